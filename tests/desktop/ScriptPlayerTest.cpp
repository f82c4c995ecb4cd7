// Headless scripts played on the real-time clock.
#include <gtest/gtest.h>

#include <sstream>

#include "app/desktop/ScriptPlayer.h"

namespace {

using desktop::ActionKind;
using desktop::ScriptPlayer;
using Kind = desktop::ScriptStep::Kind;

// Feeds short scripts to a ScriptPlayer and asks it, by clock time and frame number, which steps
// are now due. A wait is released by the clock, while the halves of a tap or drag are released by
// a new frame number. The calls to due() must follow one another as a run would, since the player
// keeps its place in the script between them.
TEST(ScriptPlayer, WaitsRunOnTheClockAndTouchesOneFrameApart) {
    std::istringstream text("wait 2\ntap 767 263\nshot out/level.png\n");
    ScriptPlayer script(text);
    EXPECT_TRUE(script.due(0, 0).empty());
    EXPECT_TRUE(script.due(1.99, 119).empty());

    auto steps = script.due(2.0, 120);  // a sum of frame times may fall a hair short: still due
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, Kind::Touch);
    EXPECT_EQ(steps[0].touch, ActionKind::TouchesBegin);
    EXPECT_FLOAT_EQ(steps[0].layoutPoint.x, 767);
    EXPECT_TRUE(script.due(2.5, 120).empty());  // no frame drawn since the touch came down

    // The time is earlier than in the call before; the new frame number 121 is what lets the
    // finger lift.
    steps = script.due(2.02, 121);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].touch, ActionKind::TouchesEnd);
    EXPECT_FALSE(script.finished());

    steps = script.due(2.03, 122);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, Kind::Shot);
    EXPECT_EQ(steps[0].argument, "out/level.png");
    EXPECT_FALSE(script.finished());  // not before the frame the shot is read from
    EXPECT_TRUE(script.due(2.04, 123).empty());
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.failed());
}

TEST(ScriptPlayer, ADragMovesInEvenStepsAFrameEach) {
    std::istringstream text("drag 0 0 100 50 4\n");
    ScriptPlayer script(text);
    std::vector<desktop::ScriptStep> seen;
    for (uint64_t frame = 0; frame < 10; ++frame) {
        for (auto& step : script.due(0, frame)) seen.push_back(step);
    }
    // One touch down, four moves and one lift make six; the ten frames leave room to spare for any
    // extra step to show up.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.front().touch, ActionKind::TouchesBegin);
    EXPECT_EQ(seen.back().touch, ActionKind::TouchesEnd);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(seen[i].touch, ActionKind::TouchesMove);
        // 100 over 4 steps is 25 each, so the moves land at 25, 50, 75 and 100, the last on the
        // end point.
        EXPECT_FLOAT_EQ(seen[i].layoutPoint.x, 25.f * i);
    }
}

TEST(ScriptPlayer, QuitEndsItAndABadLineFailsWithItsNumber) {
    std::istringstream quitting("background\nforeground\nquit\nback\n");
    ScriptPlayer script(quitting);
    const auto steps = script.due(0, 0);
    // The line after quit is never handed out.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, Kind::Background);
    EXPECT_EQ(steps[1].kind, Kind::Foreground);
    EXPECT_EQ(steps[2].kind, Kind::Quit);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(script.due(10, 10).empty());

    std::istringstream bad("# comment\nwait 1\njump 3\n");
    ScriptPlayer broken(bad);
    broken.due(0, 0);
    broken.due(1, 60);
    EXPECT_TRUE(broken.finished());
    EXPECT_TRUE(broken.failed());
    EXPECT_NE(broken.errorText().find("line 3"), std::string::npos);
}

TEST(ScriptPlayer, InARecordingFingersComeTogetherAndOnlyFramesWait) {
    std::istringstream text("recording\ndown 10 20 1\ndown 30 40 2\nframes 2\nup 10 20 1\ncancel 30 40 2\n");
    ScriptPlayer script(text);
    auto steps = script.due(0, 0);
    // Both fingers come down in one call, where a played tap would wait a frame between its
    // touches.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].finger, 1);
    EXPECT_EQ(steps[1].finger, 2);
    EXPECT_EQ(steps[1].layoutPoint, tarnel::Vec2(30, 40));
    EXPECT_TRUE(script.due(1.5 / 60, 1).empty());
    steps = script.due(2.0 / 60, 2);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].touch, ActionKind::TouchesEnd);
    EXPECT_EQ(steps[1].touch, ActionKind::TouchesCancel);
    EXPECT_EQ(steps[1].finger, 2);
}

}  // namespace
