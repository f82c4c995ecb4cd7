#include "app/headless/SessionRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/headless/ViewMapping.h"
#include "tarnel/base/Log.h"

namespace headless {
namespace {

// Frames without input after which the count so far is written, so a crash loses at most this many.
constexpr uint64_t kFramesPerFlush = 60;

// The shortest text that reads back as the same float.
std::string shortest(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

std::string sessionFileIn(const std::string& folder) {
    const std::filesystem::path dir(folder);
    std::error_code error;
    if (std::filesystem::exists(dir / kLastSessionFile, error)) {
        std::filesystem::rename(dir / kLastSessionFile, dir / kPreviousSessionFile, error);
        if (error) tarnel::log("recording: cannot keep the last session as %s: %s", kPreviousSessionFile,
                               error.message().c_str());
    }
    return (dir / kLastSessionFile).string();
}

SessionRecorder::~SessionRecorder() {
    for (File& file : files_) ::close(file.fd);
}

bool SessionRecorder::addFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        tarnel::log("recording: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    files_.push_back({fd, path});
    return true;
}

void SessionRecorder::write(const std::string& text) {
    // One write per line: a crash leaves whole lines, the last one at worst cut short.
    for (auto it = files_.begin(); it != files_.end();) {
        const char* data = text.data();
        size_t left = text.size();
        bool failed = false;
        while (left > 0) {
            const ssize_t written = ::write(it->fd, data, left);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                failed = true;
                break;
            }
            data += written;
            left -= static_cast<size_t>(written);
        }
        if (failed) {
            tarnel::log("recording: writing %s failed (%s); it stops here", it->path.c_str(), std::strerror(errno));
            ::close(it->fd);
            it = files_.erase(it);
        } else {
            ++it;
        }
    }
}

void SessionRecorder::start(const std::string& args) {
    // Both lines at once, so a replay never meets half of the second one.
    write("# args: " + args + "\nrecording\n");
}

void SessionRecorder::writeFramesUpTo(uint64_t frame) {
    if (frame <= framesWritten_) return;
    write("frames " + std::to_string(frame - framesWritten_) + "\n");
    framesWritten_ = frame;
}

void SessionRecorder::touch(uint64_t frame, std::string_view phase, tarnel::TouchPoint point, tarnel::Size winSize,
                            tarnel::Size frameSize) {
    // The director drops such points; a line the replay cannot read must not stand in for them.
    if (!recording() || !std::isfinite(point.x) || !std::isfinite(point.y)) return;
    const tarnel::Vec2 layout = viewToLayout({point.x, point.y}, winSize, frameSize);
    std::string line(phase);
    line += " " + shortest(layout.x) + " " + shortest(layout.y);
    if (point.id != 0) line += " " + std::to_string(point.id);
    input(frame, line);
}

void SessionRecorder::input(uint64_t frame, const std::string& line) {
    if (!recording()) return;
    writeFramesUpTo(frame);
    write(line + "\n");
}

void SessionRecorder::frameDone(uint64_t frame) {
    if (recording() && frame >= framesWritten_ + kFramesPerFlush) writeFramesUpTo(frame);
}

void SessionRecorder::finish(uint64_t frame) {
    if (!recording()) return;
    writeFramesUpTo(frame);
    write("# end of the session\n");
    for (File& file : files_) ::close(file.fd);
    files_.clear();
}

}  // namespace headless
