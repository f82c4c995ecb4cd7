/*
 * Resolves relative names to full paths, then reads, writes or removes the files there. A name
 * passes acceptName() before it is joined to a search path or the writable folder. An empty path
 * is the shared signal for "refused or not found", which callers turn into std::nullopt or false.
 * One mutex guards the settings; it is held just long enough to copy or change them, never during
 * file access.
 */
#include "tarnel/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tarnel/base/Log.h"
#include "tarnel/base/Trace.h"

namespace tarnel {
namespace fs = std::filesystem;

namespace {

// Nothing the game ships or writes comes near this; a bigger file is a mistake, not data.
constexpr size_t kMaxFileBytes = 256u << 20;

// The name as it can be shown in one log line: no control bytes, bounded length.
std::string printable(std::string_view name) {
    std::string shown;
    // Each control byte becomes one '?', so a newline in a name cannot split the log line. A
    // 250-byte name shows its first 200 bytes and "...".
    for (char c : name.substr(0, 200)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (name.size() > 200) shown += "...";
    return shown;
}

bool isRegularFile(const fs::path& path) {
    // The error_code overload does not throw when the path cannot be examined; such a path counts
    // as no file.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    // write() may take fewer bytes than offered: if it takes 6 of 10, the next call offers the
    // remaining 4. An interrupted call is retried; after any other error errno is left for the
    // caller to report.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; failure here does not undo a finished write.
void syncDirectory(const fs::path& dir) {
    // The name lives in the directory, not in the file, so syncing the file alone does not cover
    // the rename.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

// --- Names

bool FileUtils::isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    // Checks whole segments between slashes: "a/../b" is refused at its second segment, while
    // "a..b" passes. For "a/" the first round leaves start at 2, equal to the size, so the loop
    // runs once more and ends with an empty last segment, which is refused below.
    size_t start = 0;
    std::string_view segment;
    while (start <= name.size()) {
        const size_t slash = std::min(name.find('/', start), name.size());
        segment = name.substr(start, slash - start);
        if (segment == "..") return false;
        start = slash + 1;
    }
    return segment != "" && segment != ".";  // the last segment must name a file
}

bool FileUtils::acceptName(std::string_view name) {
    if (isSafeName(name)) return true;
    log("file: refusing name \"%s\"", printable(name).c_str());
    return false;
}

// --- Resource lookup

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    std::lock_guard lock(mutex_);
    searchPaths_ = std::move(paths);
}

void FileUtils::addSearchPath(const std::string& dir) {
    std::lock_guard lock(mutex_);
    searchPaths_.push_back(dir);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!acceptName(name)) return {};
    // The loop runs over a copy, so the mutex is free during the disk checks and a concurrent
    // addSearchPath() cannot disturb the iteration.
    for (const std::string& dir : getSearchPaths()) {
        const fs::path candidate = fs::path(dir) / name;
        if (isRegularFile(candidate)) return candidate.string();
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readWholeFile(path);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    auto bytes = getDataFromFile(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> FileUtils::readWholeFile(const std::string& path) {
    // Non-blocking so a pipe under the name cannot hang the game at open; regular files read as usual.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Both of these codes mean that nothing exists under the path, which is an ordinary miss
        // and stays silent.
        if (errno != ENOENT && errno != ENOTDIR) log("file: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    // Asks the open descriptor rather than the path, so the answer describes the very file about
    // to be read. Folders and pipes can be opened read-only and are turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        log("file: %s is not a regular file", path.c_str());
        return std::nullopt;
    }
    // Tested before the buffer is allocated, so a huge file costs no memory. Exactly 268435456
    // bytes still pass.
    if (static_cast<uint64_t>(info.st_size) > kMaxFileBytes) {
        ::close(fd);
        log("file: %s is too large (%lld bytes)", path.c_str(), static_cast<long long>(info.st_size));
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // Reads up to the size fstat() reported. Bytes appended since then are left out; if the file
    // has shrunk, read() returns 0, the loop ends early and the count check below fails.
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    if (done != bytes.size()) {
        log("file: cannot read %s", path.c_str());
        return std::nullopt;
    }
    return bytes;
}

// --- Writable folder

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard lock(mutex_);
    writablePath_ = dir;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(mutex_);
    return writablePath_;
}

std::string FileUtils::writableFilePath(const std::string& name) const {
    if (!acceptName(name)) return {};
    const std::string dir = getWritablePath();
    if (dir.empty()) {
        log("file: no writable folder for %s", name.c_str());
        return {};
    }
    return (fs::path(dir) / name).string();
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromWritableFile(const std::string& name) const {
    const std::string path = writableFilePath(name);
    if (path.empty()) return std::nullopt;
    return readWholeFile(path);
}

bool FileUtils::writeFileAtomically(const std::string& name, std::string_view text) {
    // The bytes go out exactly as held, with no terminator or newline added.
    return writeFileAtomically(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool FileUtils::writeFileAtomically(const std::string& name, std::span<const uint8_t> bytes) {
    const std::string target = writableFilePath(name);
    if (target.empty()) return false;
    const fs::path targetPath(target);
    // The temporary sits beside the target because rename() can replace a file atomically only
    // within one file system.
    const std::string temporary = target + ".tmp";
    std::error_code ignored;
    fs::create_directories(targetPath.parent_path(), ignored);  // a failure shows up at open

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("file: cannot write %s: %s", name.c_str(), std::strerror(errno));
        return false;
    }
    // Syncing before the rename keeps the new name from appearing with contents that have not
    // reached the disk. errno is saved at once, because the close() and unlink() below may
    // overwrite it.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    // A failing close() also counts as a failed write, but it does not hide an earlier error.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Until this call succeeds the old file is untouched, so each earlier failure needs only the
    // temporary removed.
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        log("file: cannot write %s: %s", name.c_str(), std::strerror(error));
        return false;
    }
    syncDirectory(targetPath.parent_path());
    trace("file " + name);
    return true;
}

bool FileUtils::removeWritableFile(const std::string& name) {
    const std::string path = writableFilePath(name);
    if (path.empty()) return false;
    std::error_code error;
    // A missing file, a folder or a path that cannot be examined returns false here without a log
    // line.
    if (!fs::is_regular_file(path, error)) return false;
    const bool removed = fs::remove(path, error);
    if (error) log("file: cannot remove %s: %s", name.c_str(), error.message().c_str());
    return removed;
}

void FileUtils::setResourcesArrived(bool arrived) {
    std::lock_guard lock(mutex_);
    resourcesArrived_ = arrived;
}

bool FileUtils::resourcesArrived() const {
    std::lock_guard lock(mutex_);
    return resourcesArrived_;
}

void FileUtils::reset() {
    std::lock_guard lock(mutex_);
    searchPaths_.clear();
    writablePath_.clear();
    // True is the initial state too, so resources count as present unless someone says otherwise.
    resourcesArrived_ = true;
}

}  // namespace tarnel
