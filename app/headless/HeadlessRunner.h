// The headless runner: sets the engine up as a device would, starts the application, then
// plays a script against it with a fixed 1/60 s step.
//
// Frames stepped per command: wait/frames as asked; down, move, up, back and host one frame
// after the event; tap = down, frame, up, frame; drag = down, frame, STEPS x (move, frame),
// up, frame; background, foreground, surface, shot and quit none.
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
#include "app/headless/HeadlessOptions.h"
#include "app/headless/RunSummary.h"
#include "app/headless/ScriptCommand.h"
#include "tarnel/platform/RecordingAudio.h"
#include "tarnel/platform/RecordingHost.h"

namespace headless {

class HeadlessDisplay;

// Frames of the built-in demo run when there is no script.
inline constexpr int64_t kDemoFrames = 3 * 60;

class HeadlessRunner {
public:
    HeadlessRunner(Options options, AppBinding binding);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // 0 when the script ran to its end or to quit, 2 at a bad script line, 1 when the
    // application did not start or the set-up failed.
    int run(std::istream* script);

private:
    enum class Phase : uint8_t { Down, Move, Up };

    bool setUp();
    void tearDown();
    // False for quit.
    bool execute(const ScriptCommand& command);
    void stepFrames(int64_t count);
    void touch(Phase phase, tarnel::Vec2 layoutPoint);

    Options options_;
    AppBinding binding_;
    tarnel::RecordingHost host_;
    tarnel::RecordingAudio audio_;
    std::unique_ptr<HeadlessDisplay> display_;
    std::unique_ptr<tarnel::Application> app_;
    RunSummary summary_;
    std::filesystem::path temporaryWritable_;  // removed at exit; empty when --writable was given
    bool setUpDone_ = false;
};

// The resource folders used without --resources: the build's, then the repository's.
std::vector<std::string> defaultResourcePaths();

}  // namespace headless
