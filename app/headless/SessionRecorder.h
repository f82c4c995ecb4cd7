// Writes what a run's game received as a script that belvaro-headless replays frame for frame.
//
// The file starts "# args: OPTIONS" (what the replay needs: seed, window, language) and
// "recording", after which every input is one line that steps no frame of its own and
// "frames N" counts the frames between inputs. Each line goes to the file whole as it happens,
// and the frames are written at least once a second, so a crash leaves the recording whole up
// to the crash.
//
//   SessionRecorder recorder;
//   recorder.addFile(sessionFileIn(dataFolder));     // also keeps the last session's recording
//   recorder.start("--seed 7 --window 1136x640 --lang fr");
//   recorder.touch(director.getTotalFrames(), "down", {10, 20, 0}, winSize, frameSize);
//   recorder.frameDone(director.getTotalFrames());   // after each frame
//   recorder.finish(director.getTotalFrames());      // at the end of the run
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tarnel/base/Geometry.h"
#include "tarnel/core/Director.h"

namespace headless {

inline constexpr const char* kLastSessionFile = "last-session.txt";
inline constexpr const char* kPreviousSessionFile = "previous-session.txt";

// The path of the session recording in `folder`, after the one that was there became the previous one.
std::string sessionFileIn(const std::string& folder);

class SessionRecorder {
public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Creates (or empties) `path` and records into it too; false and one log line when it cannot.
    bool addFile(const std::string& path);
    bool recording() const { return !files_.empty(); }

    void start(const std::string& args);
    // `phase` is down, move, up or cancel; the point is in surface pixels.
    void touch(uint64_t frame, std::string_view phase, tarnel::TouchPoint point, tarnel::Size winSize,
               tarnel::Size frameSize);
    // Any other input, as its script line ("back", "host ScaleMyView 42", "background").
    void input(uint64_t frame, const std::string& line);
    void frameDone(uint64_t frame);
    // The frames since the last input, then the end mark; nothing more is written.
    void finish(uint64_t frame);

private:
    struct File {
        int fd = -1;
        std::string path;
    };
    void writeFramesUpTo(uint64_t frame);
    void write(const std::string& text);

    std::vector<File> files_;
    uint64_t framesWritten_ = 0;
};

}  // namespace headless
