// Plays a belvaro-headless script against the real-time desktop loop.
//
// The commands are those of the headless runner (ScriptReader parses them), with time made
// real: "wait S" and "frames N" wait S (N / 60) seconds of the loop's clock, the clock the
// game's frames advance by; after a touch, Back or host callback one frame passes, as in
// the headless runner (tap = down, frame, up, frame), and none after a `recording` line. A shot
// is read from the next frame, and the script goes on after that frame.
//
//   ScriptPlayer script(stream);
//   // each turn of the loop, before the frame:
//   for (const ScriptStep& step : script.due(clock, framesDrawn)) run(step);
//   if (script.finished()) ...;  if (script.failed()) print(script.errorText());
#pragma once

#include <cstdint>
#include <deque>
#include <istream>
#include <string>
#include <vector>

#include "app/desktop/InputMapper.h"
#include "app/headless/ScriptCommand.h"
#include "app/headless/ScriptReader.h"

namespace desktop {

struct ScriptStep {
    enum class Kind : uint8_t { Touch, Back, Background, Foreground, Surface, Host, Shot, Quit };
    Kind kind = Kind::Quit;
    ActionKind touch = ActionKind::TouchesBegin;   // Touch: begin, move, end or cancel
    tarnel::Vec2 layoutPoint;                       // Touch: in the 1024 x 768 layout space
    int finger = kMouseFinger;                      // Touch: the finger's id
    headless::HostCallback callback = headless::HostCallback::ScaleMyView;
    std::string argument;                           // Host argument, Shot file
};

class ScriptPlayer {
public:
    explicit ScriptPlayer(std::istream& in) : reader_(in) {}

    // The steps due now. `clock` counts seconds since the script started, `frames` the turns of
    // the frame loop (they go on in the background, where nothing is drawn).
    std::vector<ScriptStep> due(double clock, uint64_t frames);
    // At the end of the script, after quit, or at a bad line.
    bool finished() const { return finished_; }
    bool failed() const { return reader_.failed(); }
    std::string errorText() const { return reader_.errorText(); }

private:
    struct Item {
        enum class Kind : uint8_t { Step, WaitFrames, WaitSeconds };
        Kind kind = Kind::Step;
        ScriptStep step;
        double amount = 0;  // frames or seconds to wait
    };

    void expand(const headless::ScriptCommand& command);
    void addStep(ScriptStep step) { pending_.push_back({Item::Kind::Step, std::move(step), 0}); }
    // The frame a single input takes, except in a recording; taps and drags always take theirs.
    void addFrame(bool always = false) {
        if (always || !recording_) pending_.push_back({Item::Kind::WaitFrames, {}, 1});
    }
    void addTouch(ActionKind kind, tarnel::Vec2 point, int finger = kMouseFinger, bool alwaysFrame = false);
    // True while the wait started last has not run out.
    bool waiting(double clock, uint64_t frames) const;

    headless::ScriptReader reader_;
    std::deque<Item> pending_;
    bool finished_ = false;
    bool recording_ = false;  // after a `recording` line inputs take no frames
    bool waitingForFrames_ = false;
    uint64_t waitUntilFrame_ = 0;
    double waitUntilClock_ = 0;
};

}  // namespace desktop
