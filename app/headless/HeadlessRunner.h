// The headless runner: sets the engine up as a device would, starts the application, then
// plays a script against it with a fixed 1/60 s step.
//
// Frames stepped per command: wait/frames as asked; down, move, up, cancel, back and host one
// frame after the event; tap = down, frame, up, frame; drag = down, frame, STEPS x (move,
// frame), up, frame; background, foreground, surface, shot and quit none. After a `recording`
// line the single inputs step none: a recording counts its frames itself.
//
// With --record every input the game gets is written to a recording as it happens.
//
//   HeadlessRunner runner(options, appBinding());
//   int exitCode = runner.run(&scriptStream);    // null: the built-in demo
#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/AppBinding.h"
#include "app/headless/GameInput.h"
#include "app/headless/HeadlessOptions.h"
#include "app/headless/RunSummary.h"
#include "app/headless/SessionRecorder.h"
#include "app/headless/ScriptCommand.h"
#include "tarnel/platform/RecordingAudio.h"
#include "tarnel/platform/RecordingHost.h"

namespace headless {

class HeadlessDisplay;

// Frames of the built-in demo run when there is no script.
inline constexpr int64_t kDemoFrames = 3 * 60;

class HeadlessRunner : public GameInput {
public:
    HeadlessRunner(Options options, AppBinding binding);
    ~HeadlessRunner() override;
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // 0 when the script ran to its end or to quit, 2 at a bad script line, 1 when the
    // application did not start or the set-up failed.
    int run(std::istream* script);

    // GameInput: each input is recorded (with --record) and handed to the game.
    void touch(TouchPhase phase, tarnel::TouchPoint viewPoint) override;
    void back() override;
    void background() override;
    void foreground() override;
    void surface() override;
    void host(HostCallback callback, const std::string& argument) override;
    void stepFrames(int64_t count) override;

private:
    bool setUp();
    void tearDown();
    // False for quit.
    bool execute(const ScriptCommand& command);
    void touchAt(TouchPhase phase, tarnel::Vec2 layoutPoint, int finger);
    // One frame after a single input, unless the script is a recording.
    void frameAfterInput();
    // What a replay of this run needs to start the same way.
    std::string replayArgs() const;

    Options options_;
    AppBinding binding_;
    tarnel::RecordingHost host_;
    tarnel::RecordingAudio audio_;
    std::unique_ptr<HeadlessDisplay> display_;
    std::unique_ptr<tarnel::Application> app_;
    RunSummary summary_;
    SessionRecorder recorder_;
    bool replaying_ = false;  // after a `recording` line
    std::filesystem::path temporaryWritable_;  // removed at exit; empty when --writable was given
    bool setUpDone_ = false;
};

// The resource folders used without --resources: the build's, then the repository's.
std::vector<std::string> defaultResourcePaths();

}  // namespace headless
