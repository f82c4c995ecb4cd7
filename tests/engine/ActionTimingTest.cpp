// When actions act, counted in fixed 1/60 s frames: instant actions inside sequences and
// repeats fire on the frame the elapsed steps reach their moment, and exactly once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "tarnel/actions/ActionManager.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/scene/Node.h"

namespace tarnel {
namespace {

// node and mark() are public because the lambdas in the case tables reach them through a plain
// ActionTimingTest reference. The class that TEST_F derives from this one could not use protected
// members that way.
class ActionTimingTest : public test::EngineTest {
public:
    // A CallFunc that records the frame it fires on.
    CallFunc* mark() {
        return CallFunc::create([this] { fired.push_back(frameNow()); });
    }

    Node* node = nullptr;

protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        runSceneWith(node);
    }

    // The frame being run, counting the first frame after the action started as 1.
    int frameNow() { return static_cast<int>(director().getTotalFrames()) + 1 - startFrame; }

    // The frame count is taken just before the action starts. During the first step the director's
    // total still has that value, so frameNow() gives 1; after stepFrames(n) it gives n + 1.
    void run(Action* action) {
        startFrame = static_cast<int>(director().getTotalFrames());
        node->runAction(action);
    }

    int startFrame = 0;
    std::vector<int> fired;
};

// build is handed the fixture instead of capturing it. expected lists each firing, so a frame in
// which two marks fire appears twice.
struct FiringCase {
    const char* name;
    std::function<Action*(ActionTimingTest&)> build;
    int frames;
    std::vector<int> expected;
};

TEST_F(ActionTimingTest, InstantActionsFireOnTheFrameTheirMomentIsReached) {
    const std::vector<FiringCase> cases = {
        {"delay 0.5, call, delay 0.5",
         [](ActionTimingTest& t) {
             // 0.5 s at 60 frames a second is frame 30. The trailing delay puts the mark in the
             // middle of the sequence, not at its end.
             return Sequence::create(DelayTime::create(0.5f), t.mark(), DelayTime::create(0.5f));
         },
         70, {30}},
        {"repeat (delay 1, call) 3 times",
         [](ActionTimingTest& t) { return Repeat::create(Sequence::create(DelayTime::create(1), t.mark()), 3); }, 200,
         {60, 120, 180}},
        {"call first, then two calls after 0.1",
         [](ActionTimingTest& t) { return Sequence::create(t.mark(), DelayTime::create(0.1f), t.mark(), t.mark()); },
         20, {1, 6, 6}},
        {"0.505 s rounds to frame 30",
         [](ActionTimingTest& t) { return Sequence::create(DelayTime::create(0.505f), t.mark(), DelayTime::create(1)); },
         40, {30}},
        {"0.51 s rounds to frame 31",
         [](ActionTimingTest& t) { return Sequence::create(DelayTime::create(0.51f), t.mark(), DelayTime::create(1)); },
         40, {31}},
        {"thirds of a second do not drift",
         [](ActionTimingTest& t) {
             // One third has no exact float value, yet the ninth pass still ends on frame 180: the
             // small error of each pass must not add up to a lost or gained frame.
             return Repeat::create(Sequence::create(DelayTime::create(1.0f / 3), t.mark()), 9);
         },
         200, {20, 40, 60, 80, 100, 120, 140, 160, 180}},
        {"ten tenths in a row",
         [](ActionTimingTest& t) {
             std::vector<FiniteTimeAction*> steps;
             for (int i = 0; i < 10; ++i) {
                 steps.push_back(DelayTime::create(0.1f));
                 steps.push_back(t.mark());
             }
             return Sequence::create(steps);
         },
         70, {6, 12, 18, 24, 30, 36, 42, 48, 54, 60}},
        {"repeat forever a quarter second",
         [](ActionTimingTest& t) { return RepeatForever::create(Sequence::create(DelayTime::create(0.25f), t.mark())); },
         60, {15, 30, 45, 60}},
        {"spawn of two delayed calls",
         [](ActionTimingTest& t) {
             return Spawn::create(Sequence::create(DelayTime::create(0.2f), t.mark()),
                                  Sequence::create(DelayTime::create(0.3f), t.mark()));
         },
         30, {12, 18}},
        {"repeat of an instant call",
         [](ActionTimingTest& t) { return Repeat::create(t.mark(), 3); }, 5, {1, 1, 1}},
        {"nested repeat, then a call",
         [](ActionTimingTest& t) {
             // The inner repeat ends its second pass on frame 12, and the outer mark is due at
             // that same moment, so it fires in that frame too.
             return Sequence::create(Repeat::create(Sequence::create(DelayTime::create(0.1f), t.mark()), 2), t.mark());
         },
         20, {6, 12, 12}},
        {"linear ease keeps inner moments",
         [](ActionTimingTest& t) {
             // EaseIn raises progress to the power of its rate. A rate of 1 leaves it unchanged,
             // so halfway stays on frame 30.
             return EaseIn::create(Sequence::create(DelayTime::create(0.5f), t.mark(), DelayTime::create(0.5f)), 1);
         },
         70, {30}},
        {"speed 2 halves the times",
         [](ActionTimingTest& t) {
             return Speed::create(Sequence::create(DelayTime::create(1), t.mark(), DelayTime::create(1)), 2);
         },
         70, {30}},
        {"spawn beside a repeat lasting decades",
         [](ActionTimingTest& t) {
             // One pass is a tiny fraction of the repeat's length, and its marks must still land
             // on frames 60 and 120 while the short sibling fires on frame 15.
             return Spawn::create(Repeat::create(Sequence::create(DelayTime::create(1), t.mark()), 2147483647),
                                  Sequence::create(DelayTime::create(0.25f), t.mark()));
         },
         130, {15, 60, 120}},
        {"speed 2 on a repeat lasting decades",
         [](ActionTimingTest& t) {
             return Speed::create(Repeat::create(Sequence::create(DelayTime::create(1), t.mark()), 2147483647), 2);
         },
         100, {30, 60, 90}},
        {"targeted repeat lasting decades",
         [](ActionTimingTest& t) {
             return TargetedAction::create(
                 t.node, Repeat::create(Sequence::create(DelayTime::create(0.5f), t.mark()), 1316134911));
         },
         70, {30, 60}},
    };
    for (const FiringCase& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        // Repeats from an earlier case can still be running here and would add their own marks to
        // this one.
        node->stopAllActions();
        run(c.build(*this));
        stepFrames(c.frames);
        EXPECT_EQ(fired, c.expected);
    }
}

// Repeats standing for "as long as the scene is shown": every frame still shows its own moment,
// and each frame runs only the passes it crosses (the mark closes every pass).
TEST_F(ActionTimingTest, RepeatsLastingDecadesKeepEveryFrame) {
    const struct {
        const char* name;
        std::function<Action*(ActionTimingTest&)> build;
        float (*probe)(const Node&);
        // The frames have to go up within a case, because the loop below can only step forwards.
        std::vector<std::pair<int, float>> samples;  // frame, value
        int firstPassEnd;                            // frame of the first mark; one more every 60 frames
    } cases[] = {
        {"pulse of 1316134911 one-second passes",
         [](ActionTimingTest& t) {
             // The scale reaches 2 on frame 30 of a pass and is back at 1 on frame 60. Frame 10005
             // is 166 passes of 60 frames plus 45, halfway down, hence 1.5.
             return Repeat::create(
                 Sequence::create(ScaleTo::create(0.5f, 2), ScaleTo::create(0.5f, 1), t.mark()), 1316134911);
         },
         [](const Node& n) { return n.getScaleX(); },
         {{15, 1.5f}, {30, 2}, {45, 1.5f}, {60, 1}, {90, 2}, {10005, 1.5f}, {10020, 1}, {10050, 2}},
         60},
        {"lead-in, then 2147483647 passes there and back",
         [](ActionTimingTest& t) {
             // The passes start after the 66 frames of lead-in, and x changes by 1 a frame. Frame
             // 10041 is 66 + 166 * 60 + 15, hence 15.
             return Sequence::create(
                 DelayTime::create(1.1f),
                 Repeat::create(Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)), MoveBy::create(0.5f, Vec2(-30, 0)),
                                                 t.mark()),
                                2147483647));
         },
         [](const Node& n) { return n.getPositionX(); },
         {{66, 0}, {67, 1}, {81, 15}, {96, 30}, {111, 15}, {126, 0}, {156, 30}, {10026, 0}, {10041, 15}},
         126},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->stopAllActions();
        // The case before stops part-way through a pass and leaves its scale or position on the
        // node, so both are put back.
        node->setScale(1);
        node->setPosition(Vec2(0, 0));
        fired.clear();
        run(c.build(*this));
        for (const auto& [frame, value] : c.samples) {
            SCOPED_TRACE(frame);
            // frameNow() is one past the frames already run: after the sample at 15 it is 16, and
            // reaching 30 takes 30 - 16 + 1 = 15 more.
            stepFrames(frame - frameNow() + 1);
            EXPECT_NEAR(c.probe(*node), value, 1e-3);
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        std::vector<int> passes;
        // The frame given by frameNow() has not run yet, hence the strict comparison. After the
        // sample at 10050 the last expected mark is 10020.
        for (int end = c.firstPassEnd; end < frameNow(); end += 60) passes.push_back(end);
        EXPECT_EQ(fired, passes);
    }
}

TEST_F(ActionTimingTest, AClockJumpRunsAtMostTheCapOfPassesThenCarriesOn) {
    int calls = 0;
    // These passes add up to 10000 s, so the repeat cannot run out during the test.
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.0001f), CallFunc::create([&calls] { ++calls; })), 100000000));
    // The 1 s frame reaches 1.5 s (half a step of slack, as for anything due): 15000 passes, capped.
    director().mainLoop(1);
    EXPECT_LE(calls, kMaxPassesPerStep + 1);
    EXPECT_TRUE(hasLogContaining("skipped passes"));
    const int afterJump = calls;
    // From there every pass runs again: those due from 1.5 s up to 2 s and half a frame.
    stepFrames(60);
    // This is 0.50833 / 0.0001, about 5083 passes. Passes dropped at the jump are not made up
    // later, or they would be added to this count.
    EXPECT_NEAR(calls - afterJump, (2 + 0.5 / 60 - 1.5) / 0.0001, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTimingTest, OneLongFrameFiresEveryPassedInstantOnceInOrder) {
    std::vector<std::string> calls;
    auto call = [&](std::string name) { return CallFunc::create([&calls, name] { calls.push_back(name); }); };
    node->runAction(Sequence::create(call("a"), DelayTime::create(0.1f), call("b"), DelayTime::create(0.1f), call("c"),
                                     DelayTime::create(5)));
    // A single frame of 1 s crosses 0, 0.1 and 0.2 s together. The 5 s delay keeps the sequence
    // running, so the 10 frames that follow would reveal a call made twice.
    director().mainLoop(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    stepFrames(10);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ActionTimingTest, OneLongFrameRunsEveryPassOfARepeatForever) {
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&calls] { ++calls; }))));
    // Passes due at 0.1, 0.2 and, within half of this long step as for anything due, 0.3.
    director().mainLoop(0.25f);
    EXPECT_EQ(calls, 3);
    // Elapsed time becomes 0.3 s, with 0.025 s of slack: the pass at 0.3 has already fired and the
    // one at 0.4 is not due. The next frame reaches 0.4 s and brings the fourth call.
    director().mainLoop(0.05f);
    EXPECT_EQ(calls, 3);
    director().mainLoop(0.1f);
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionTimingTest, IntervalIsDoneOnTheFrameItsDurationRoundsTo) {
    const struct {
        // The done frame is the duration times 60, rounded: 0.505 s is 30.3 and gives 30, 0.51 s
        // is 30.6 and gives 31. A duration of 0 still takes one step and counts as running until
        // then.
        float duration;
        int doneFrame;
    } cases[] = {{0, 1}, {1.0f / 60, 1}, {0.5f, 30}, {0.505f, 30}, {0.51f, 31}, {2, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        node->stopAllActions();
        node->runAction(MoveBy::create(c.duration, Vec2(60, 0)));
        stepFrames(c.doneFrame - 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        stepFrames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTimingTest, FirstStepAdvancesAWholeFrame) {
    node->setPosition(Vec2(0, 0));
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    // The first step already carries a full frame of time. If it only marked the start, x would
    // still be 0 here.
    stepFrames(1);
    EXPECT_NEAR(node->getPositionX(), 1, 1e-4);
}

TEST_F(ActionTimingTest, ActionStartedByAnotherActionFirstStepsOnTheNextFrame) {
    Node* other = Node::create();
    node->addChild(other);
    node->runAction(Sequence::create(DelayTime::create(10.0f / 60), CallFunc::create([other] {
                                         other->runAction(MoveBy::create(1.0f / 60, Vec2(5, 0)));
                                     })));
    // `other` already has actions and steps after `node`: the new one still waits a frame.
    other->runAction(DelayTime::create(10));
    // The callback runs on frame 10, and `other` has its turn later in that same frame. Stepped
    // then, the one-frame move would already show 5.
    stepFrames(10);
    EXPECT_EQ(other->getPositionX(), 0);
    EXPECT_EQ(other->getNumberOfRunningActions(), 2u);
    stepFrames(1);
    EXPECT_EQ(other->getPositionX(), 5);
}

TEST_F(ActionTimingTest, SequenceChildStartsFromTheValueWhenReached) {
    node->setPosition(Vec2(0, 0));
    node->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, Vec2(100, 0))));
    stepFrames(15);
    // The node is moved while the delay still runs. A start value taken when the sequence began
    // would put the halfway point at 50 instead of 75.
    node->setPosition(Vec2(50, 0));
    stepFrames(30);
    // Halfway through the move from 50, where the node stood when the move began.
    EXPECT_NEAR(node->getPositionX(), 75, 1e-3);
    stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
}

}  // namespace
}  // namespace tarnel
