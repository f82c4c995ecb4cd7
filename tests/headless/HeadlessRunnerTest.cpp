// The runner drives an application the way a device would: touches land on the layout points
// the script names, one frame apart as documented, and host callbacks and lifecycle calls arrive.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/HeadlessRunner.h"
#include "tarnel/base/Ref.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Touch.h"
#include "tarnel/scene/Layer.h"
#include "tarnel/scene/Scene.h"

namespace headless {
namespace {

// What the probe application saw, as "what x y @frame".
std::vector<std::string> seen;

// Runs small scripts through a HeadlessRunner against a probe application and compares what the
// probe saw with an exact list. Script points are in a 1024 by 768 layout, while the probe's layer
// reports them in its 568 by 320 design size. Touch handlers, lifecycle calls and the host
// callback all write through note, which stamps the Director's frame count, so the lists pin order
// and timing as well as place. The shared list has to be cleared before each run, which runScript
// does and the replay test does by hand.
void note(const std::string& what, tarnel::Vec2 point) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %.1f %.1f @%llu", what.c_str(), point.x, point.y,
                  static_cast<unsigned long long>(tarnel::Director::instance().getTotalFrames()));
    seen.emplace_back(line);
}

class ProbeLayer : public tarnel::Layer {
public:
    // A failed base init is passed on before any input is switched on. Touch and keypad input are
    // both enabled here because the handlers below are the probe's only view of them.
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    // The first touch is enough here: each script command moves a single finger, so two fingers
    // give two separate notes.
    void onTouchesBegan(const std::vector<tarnel::Touch*>& touches) override { note("began", touches[0]->getLocation()); }
    void onTouchesMoved(const std::vector<tarnel::Touch*>& touches) override { note("moved", touches[0]->getLocation()); }
    void onTouchesEnded(const std::vector<tarnel::Touch*>& touches) override { note("ended", touches[0]->getLocation()); }
    // Back has no position, so the empty point prints as "0.0 0.0"; the lifecycle and host notes
    // do the same.
    void onBackPressed() override { note("back", {}); }
};

class ProbeApplication : public tarnel::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto& director = tarnel::Director::instance();
        // ExactFit stretches each axis on its own, so windows of different shapes give the same
        // design points and one expected list serves both 1280x720 and 960x640.
        director.setDesignResolutionSize(568, 320, tarnel::ResolutionPolicy::ExactFit);
        auto* scene = tarnel::Scene::create();
        scene->addChild(tarnel::createAutoreleased<ProbeLayer>());
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { note("background", {}); }
    void applicationWillEnterForeground() override { note("foreground", {}); }
};

AppBinding probeBinding() {
    AppBinding binding;
    binding.name = "probe";
    binding.createApplication = [] { return std::make_unique<ProbeApplication>(); };
    binding.hostCallback = [](HostCallback callback, const std::string& argument) {
        // The callback is noted by its enum number followed by its argument, so "host ScaleMyView
        // 42" shows up as "host0:42". Reordering the enum would change the expected lists.
        note("host" + std::to_string(static_cast<int>(callback)) + ":" + argument, {});
    };
    return binding;
}

// Returns the runner's exit code and leaves the notes in seen. The window text is split at its
// "x": "960x640" gives 960 from the part before and 640 from the part after. An empty record path
// leaves the option at no recording.
int runScript(const std::string& text, const char* window = "1280x720", const std::string& record = {}) {
    seen.clear();
    Options options;
    options.record = record;
    std::string size(window);
    options.windowWidth = std::stoi(size.substr(0, size.find('x')));
    options.windowHeight = std::stoi(size.substr(size.find('x') + 1));
    std::istringstream script(text);
    HeadlessRunner runner(options, probeBinding());
    return runner.run(&script);
}

TEST(HeadlessRunner, TapAndDragLandOnTheLayoutPointsOneFrameApart) {
    for (const char* window : {"1280x720", "960x640"}) {
        SCOPED_TRACE(window);
        ASSERT_EQ(runScript("frames 2\ntap 512 384\ndrag 0 0 1024 768 4\n", window), 0);
        // Layout (512, 384) becomes 512/1024*568 = 284 and 384/768*320 = 160. The tap goes down on
        // frame 2 and up on frame 3. The drag goes down on 4, makes its four moves on 5 to 8, each
        // a quarter of the way, and lifts on 9.
        const std::vector<std::string> expected = {
            "began 284.0 160.0 @2", "ended 284.0 160.0 @3",
            "began 0.0 0.0 @4",     "moved 142.0 80.0 @5",   "moved 284.0 160.0 @6",
            "moved 426.0 240.0 @7", "moved 568.0 320.0 @8",  "ended 568.0 320.0 @9",
        };
        EXPECT_EQ(seen, expected);
    }
}

TEST(HeadlessRunner, EachCommandStepsItsDocumentedFrames) {
    // The shot goes below /dev/null, which is no folder, so no picture can be written there, and
    // the run must still end with 0.
    ASSERT_EQ(runScript("wait 0.5\ndown 0 768\nmove 1024 0\nup 1024 0\nback\nbackground\nforeground\n"
                        "host ScaleMyView 42\nhost AdColonyVideoShown\nshot /dev/null/x.png\nback\n"),
              0);
    // Half a second is 30 frames, so the first touch lands on frame 30. Down, move, up, back and
    // host each step one frame; background, foreground and shot step none, which is why three
    // notes share frame 34.
    const std::vector<std::string> expected = {
        "began 0.0 320.0 @30", "moved 568.0 0.0 @31", "ended 568.0 0.0 @32", "back 0.0 0.0 @33",
        "background 0.0 0.0 @34", "foreground 0.0 0.0 @34", "host0:42 0.0 0.0 @34", "host2: 0.0 0.0 @35",
        "back 0.0 0.0 @36",
    };
    EXPECT_EQ(seen, expected);
}

TEST(HeadlessRunner, ABadLineStopsTheRunWithExitCodeTwoAfterTheLinesBeforeIt) {
    EXPECT_EQ(runScript("back\nwait 1\ntap 1\nback\n"), 2);
    // The first back has already run when the bad "tap 1" is met, and the back after it must not
    // run.
    EXPECT_EQ(seen, std::vector<std::string>{"back 0.0 0.0 @0"});
}

TEST(HeadlessRunner, QuitEndsTheRunCleanly) {
    // Nothing after quit is looked at: the last line is no command, yet the exit code stays 0.
    EXPECT_EQ(runScript("back\nquit\nback\nnot a command\n"), 0);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(HeadlessRunner, InARecordingInputsTakeNoFramesAndFingersKeepTheirIds) {
    // After "recording" only the frames lines advance the count, so both downs stay on frame 0 and
    // the rest on frame 2. Finger 0 lifts where it went down although finger 3 moved in between.
    // The cancel leaves no note, since the probe has no handler for it, and this shows that it
    // does not arrive as an ended touch.
    ASSERT_EQ(runScript("recording\ndown 512 384\ndown 0 0 3\nframes 2\nmove 1024 768 3\nup 512 384\n"
                        "cancel 1024 768 3\nback\nframes 1\n"),
              0);
    const std::vector<std::string> expected = {
        "began 284.0 160.0 @0", "began 0.0 0.0 @0",   "moved 568.0 320.0 @2",
        "ended 284.0 160.0 @2", "back 0.0 0.0 @2",
    };
    EXPECT_EQ(seen, expected);
}

TEST(HeadlessRunner, ARecordedRunReplaysToTheSameInputsOnTheSameFrames) {
    const std::string path = ::testing::TempDir() + "/runner-recording.txt";
    ASSERT_EQ(runScript("wait 0.1\ntap 100 700\ndrag 10 20 900 600 3\ndown 5 5 4\nback\nwait 1.5\nup 5 5 4\n"
                        "background\nforeground\nhost ScaleMyView 42\nframes 3\n",
                        "960x640", path),
              0);
    // Copied because the replay clears and refills the shared list.
    const std::vector<std::string> live = seen;
    // Keeps the comparison below from passing on two nearly empty lists; this script gives 13
    // notes.
    ASSERT_GE(live.size(), 10u);
    std::ifstream recording(path);
    std::string first;
    std::getline(recording, first);
    // The args line carries the seed, window and language, so a replay started with default
    // Options still runs under the recorded conditions.
    EXPECT_EQ(first, "# args: --seed 1 --window 960x640 --lang en");
    recording.close();

    std::ifstream replay(path);
    Options options;  // the window comes from the recording's args line
    HeadlessRunner runner(options, probeBinding());
    seen.clear();
    ASSERT_EQ(runner.run(&replay), 0);
    EXPECT_EQ(seen, live);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace headless
