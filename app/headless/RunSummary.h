// What a run leaves to report at its end: the screens it reached, in the order first reached,
// the live node, texture, action and timer counts, the frames it drew and the process's peak memory.
//
//   RunSummary summary;
//   summary.noteTrace(line);                        // from the trace sink: "scene NAME" lines count
//   std::fputs(summary.text(director.getTotalFrames()).c_str(), stderr);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

class RunSummary {
public:
    // Takes the screen of a "scene NAME" line; other lines are ignored.
    void noteTrace(const std::string& line);
    const std::vector<std::string>& screens() const { return screens_; }
    bool reached(const std::string& screen) const;

    // "screens reached: A B C\n", "live nodes N, textures T, actions A, timers M\n", then
    // "frames N, peak memory M MB\n".
    std::string text(uint64_t frames) const;

private:
    std::vector<std::string> screens_;
};

// The process's peak resident memory in KiB (0 when the system cannot tell).
uint64_t peakMemoryKiB();

}  // namespace headless
