// What the interval and instant actions do to a node: where they start from, the short way
// round, hops, blinking, fades, tints, frame animation, flips, and their reverses.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/Node.h"
#include "tarnel/scene/Sprite.h"

namespace tarnel {
namespace {

using test::whiteTexture;

// Runs interval and instant actions on a node and looks at the node on chosen frames. Each test
// sets a starting state, hands an action to runAction, advances with stepFrames and reads the node
// back. A one-second action takes 60 frames, so a frame count stands for a fraction of the
// duration. The node hangs under a root in the running scene, which lets tests add sprites or a
// second node beside it.
class ActionIntervalTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = Node::create();
        runSceneWith(root);
        node = Node::create();
        root->addChild(node);
    }

    Node* root = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionIntervalTest, RotateToTurnsTheShortWay) {
    const struct {
        float from, to, turn;
    } cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {180, 0, -180}, {0, 90, 90},
                 {720, 30, 30}, {-170, 170, -20}, {45, 45, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // The difference is brought within half a turn: 350 to 10 is -340, and a full turn more
        // makes 20. From 720 to 30 it is -690, and two full turns more make 30. At exactly half a
        // turn the sign of the difference stays, so 0 to 180 goes up and 180 to 0 goes down.
        EXPECT_FLOAT_EQ(RotateTo::shortestTurn(c.from, c.to), c.turn);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1, c.to));
        stepFrames(30);
        // Halfway, the node has turned half the short way (compared as a look, modulo 360).
        const float halfway = std::fmod(node->getRotation() - (c.from + c.turn / 2) + 720.0f, 360.0f);
        // An angle a hair too small leaves a remainder just under 360 and not 0, so the shorter of
        // the two distances is the one that counts.
        EXPECT_NEAR(std::min(halfway, 360 - halfway), 0, 1e-3);
        stepFrames(30);
        // The end is the angle asked for, not one that merely looks the same: from 720 to 30 it
        // must read 30, although 720 plus the turn is 750.
        EXPECT_FLOAT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(ActionIntervalTest, MovesStartFromThePositionWhenTheyStart) {
    node->setPosition(Vec2(40, 20));
    node->runAction(MoveTo::create(1, Vec2(100, 80)));
    stepFrames(30);
    // Halfway between the start (40, 20) and the target (100, 80).
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(70, 50), 1e-3f));
    stepFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(100, 80));
}

TEST_F(ActionIntervalTest, JumpByHopsToItsHeightHalfwayThroughEachHop) {
    node->setPosition(Vec2(0, 10));
    // Two hops share 60 frames, so each takes 30 and peaks at its 15th. There the node is a
    // quarter of the way along, at x = 15, and 50 above its starting height of 10.
    node->runAction(JumpBy::create(1, Vec2(60, 0), 50, 2));
    stepFrames(15);  // the apex of the first hop
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(15, 60), 1e-3f));
    stepFrames(15);  // landed between the hops
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(30, 10), 1e-3f));
    stepFrames(15);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(45, 60), 1e-3f));
    stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(60, 10));
}

TEST_F(ActionIntervalTest, JumpToEndsAtItsPoint) {
    node->setPosition(Vec2(10, 10));
    node->runAction(JumpTo::create(0.5f, Vec2(50, 30), 20, 3));
    stepFrames(30);
    // The hops add nothing at the end, so the node stands exactly on the target, which also lies
    // 20 higher than the start.
    EXPECT_EQ(node->getPosition(), Vec2(50, 30));
}

TEST_F(ActionIntervalTest, MovesOnOneNodeAddUp) {
    node->setPosition(Vec2(0, 0));
    // Both actions write the position of the same node on each frame, so each must add its own
    // change and not overwrite the other's.
    node->runAction(Spawn::create(MoveBy::create(1, Vec2(60, 0)), JumpBy::create(1, Vec2(0, 0), 30, 1)));
    stepFrames(30);
    // The move has given x = 30 and the peak of the hop y = 30. If the hop wrote its own start
    // plus offset, the node would be at (0, 30).
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(30, 30), 1e-3f));
    stepFrames(30);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(60, 0), 1e-3f));
}

TEST_F(ActionIntervalTest, ScalesUniformAndPerAxis) {
    node->setScale(2);
    // Both axes start from the uniform 2: x goes down to 1 and y up to 3, so halfway they are 1.5
    // and 2.5.
    node->runAction(ScaleTo::create(1, 1, 3));
    stepFrames(30);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.5f);
    stepFrames(30);
    node->runAction(ScaleBy::create(0.5f, 2));
    stepFrames(30);
    // ScaleBy multiplies the scale it finds, so (1, 3) becomes (2, 6) and the axes keep their
    // ratio.
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 6);
}

TEST_F(ActionIntervalTest, FadesAndTintsStartFromTheCurrentLook) {
    node->setOpacity(100);
    node->runAction(FadeIn::create(1));
    node->setColor(Color3B{200, 100, 0});
    // Runs beside the fade, which touches opacity alone. Red would reach 300 and has to stop at
    // 255, where a byte that wrapped round would show 44.
    node->runAction(TintBy::create(1, 100, -100, 50));
    stepFrames(30);
    EXPECT_EQ(node->getOpacity(), 178);  // 100 + 155 / 2, rounded
    stepFrames(30);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getColor(), (Color3B{255, 0, 50}));  // clamped
    node->runAction(Sequence::create(FadeTo::create(0.5f, 55), TintTo::create(0.5f, 10, 20, 30)));
    // Half a second each, one after the other: the tint starts when the fade ends on frame 30.
    stepFrames(60);
    EXPECT_EQ(node->getOpacity(), 55);
    EXPECT_EQ(node->getColor(), (Color3B{10, 20, 30}));
}

TEST_F(ActionIntervalTest, BlinkTurnsAwayOncePerBlinkAndPutsVisibilityBack) {
    // Both starting states must give the same flip frames, so being away means the opposite of the
    // start and not simply hidden.
    for (bool visibleAtStart : {true, false}) {
        SCOPED_TRACE(visibleAtStart);
        node->setVisible(visibleAtStart);
        node->runAction(Blink::create(1, 3));
        int flips = 0;
        bool last = visibleAtStart;
        std::vector<int> flipFrames;
        // Stops one frame short of the end, because the 60th frame finishes the action and is
        // checked on its own below.
        for (int frame = 1; frame <= 59; ++frame) {
            stepFrames(1);
            if (node->isVisible() != last) {
                last = node->isVisible();
                ++flips;
                flipFrames.push_back(frame);
            }
        }
        // Away for the first half of each third of the time: three blinks.
        EXPECT_EQ(flips, 6);
        // A blink lasts 20 frames, away for the first 10. The node is away on frames 1 to 9, back
        // from 10, away from 20, back from 30 and so on. The first flip is seen on frame 1 because
        // the node is first looked at after a step.
        EXPECT_EQ(flipFrames, (std::vector<int>{1, 10, 20, 30, 40, 50}));
        stepFrames(1);
        EXPECT_EQ(node->isVisible(), visibleAtStart);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionIntervalTest, InstantActionsChangeTheNode) {
    node->setVisible(true);
    // Instant actions take no time, so the whole sequence is over within one frame.
    node->runAction(Sequence::create(Hide::create(), Place::create(Vec2(5, 6))));
    stepFrames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    node->runAction(ToggleVisibility::create());
    stepFrames(1);
    EXPECT_TRUE(node->isVisible());
    Node* seen = nullptr;
    node->runAction(CallFuncN::create([&seen](Node* n) { seen = n; }));
    stepFrames(1);
    // The callback is handed the node the action runs on.
    EXPECT_EQ(seen, node);
}

TEST_F(ActionIntervalTest, FlipsASpriteAndLeavesPlainNodesAlone) {
    Sprite* sprite = Sprite::createWithTexture(whiteTexture(4, 4));
    root->addChild(sprite);
    sprite->runAction(Sequence::create(FlipX::create(true), FlipY::create(true)));
    stepFrames(1);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    // The reverse of flipping on is flipping off: it sets the flip to false.
    sprite->runAction(FlipX::create(true)->reverse());
    stepFrames(1);
    EXPECT_FALSE(sprite->isFlippedX());

    node->runAction(FlipX::create(true));
    stepFrames(1);
    // A plain node has no flip to set; the action leaves a log line and the run goes on.
    EXPECT_TRUE(hasLogContaining("cannot be flipped"));
}

TEST_F(ActionIntervalTest, AnimateShowsEachFrameForItsDelayAndCanRestore) {
    Texture2D* original = whiteTexture(2, 2);
    std::vector<Texture2D*> frames = {whiteTexture(3, 3), whiteTexture(4, 4), whiteTexture(5, 5)};
    Sprite* sprite = Sprite::createWithTexture(original);
    root->addChild(sprite);
    // The delays are 1, 2 and 1 units of 0.1 seconds, so one pass takes 24 frames and the two
    // passes 48. The second pass begins on frame 24 with the first texture again.
    Animation* animation = Animation::create(
        {AnimationFrame{frames[0]}, AnimationFrame{frames[1], 2}, AnimationFrame{frames[2]}}, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    // No frame has been stepped yet, so the texture was set by runAction itself.
    EXPECT_EQ(sprite->getTexture(), frames[0]);  // the first frame shows at once

    // frame, then the texture it must show: 6 frames each, the middle one twice as long.
    const struct {
        int frame;
        int shown;
    } expected[] = {{5, 0}, {6, 1}, {17, 1}, {18, 2}, {23, 2}, {24, 0}, {30, 1}, {42, 2}, {47, 2}};
    int frame = 0;
    for (const auto& e : expected) {
        // Each row names a frame counted from the start, so just the difference is stepped: from 5
        // to 6 is one frame.
        stepFrames(e.frame - frame);
        frame = e.frame;
        SCOPED_TRACE(frame);
        EXPECT_EQ(sprite->getTexture(), frames[static_cast<size_t>(e.shown)]);
    }
    // Frame 48 ends the second pass, and the texture held before the action comes back.
    stepFrames(1);
    EXPECT_EQ(sprite->getTexture(), original);
    // The frames were of other sizes, so the size has to be restored along with the texture.
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
}

TEST_F(ActionIntervalTest, AnimateOnAPlainNodeOnlyWaits) {
    Animation* animation = Animation::create({AnimationFrame{whiteTexture(2, 2)}}, 0.5f);
    node->runAction(Animate::create(animation));
    // The complaint comes when the action starts, before any frame is stepped.
    EXPECT_TRUE(hasLogContaining("cannot show animation frames"));
    // The action keeps its duration though it has nothing to show: half a second is 30 frames, so
    // it still runs on the 29th. Whatever follows it in a sequence would keep its timing.
    stepFrames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionIntervalTest, ReverseOfASequenceUndoesIt) {
    node->setPosition(Vec2(10, 10));
    node->setScale(1);
    auto* there = Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)), ScaleBy::create(0.5f, 2),
                                   RotateBy::create(0.5f, 90), JumpBy::create(0.5f, Vec2(0, 20), 10, 1));
    // The reverse runs the parts from last to first, each one reversed: the jump back down, the
    // turn by -90, the scale by a half, then the move by -30.
    auto* back = there->reverse();
    ASSERT_NE(back, nullptr);
    node->runAction(Sequence::create(there, back));
    // Four parts there and four back, 30 frames each.
    stepFrames(240);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(10, 10), 1e-3f));
    EXPECT_FLOAT_EQ(node->getScale(), 1);
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
    // One part without a reverse leaves the whole sequence without one; the result is null and not
    // a shorter sequence.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2()), MoveTo::create(1, Vec2()))->reverse(), nullptr);
}

TEST_F(ActionIntervalTest, CloneRunsIndependentlyOfItsOriginal) {
    Node* other = Node::create();
    root->addChild(other);
    auto* original = Sequence::create(MoveBy::create(1, Vec2(60, 0)), CallFunc::create([] {}));
    node->runAction(original);
    stepFrames(30);
    // The original is halfway through when it is copied, yet the copy starts from its beginning
    // and from the place of its own node.
    other->runAction(original->clone());
    stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 60);
    // The copy has had 30 frames of its 60, while the original has finished at 60; shared progress
    // would have made these two agree.
    EXPECT_NEAR(other->getPositionX(), 30, 1e-3);
}

TEST_F(ActionIntervalTest, TargetedActionMovesTheOtherNode) {
    Node* other = Node::create();
    root->addChild(other);
    // The node that runs the sequence lends its time alone: both the move and the instant hide act
    // on the other node.
    node->runAction(Sequence::create(TargetedAction::create(other, MoveBy::create(0.5f, Vec2(20, 0))),
                                     TargetedAction::create(other, Hide::create())));
    stepFrames(30);
    EXPECT_EQ(other->getPositionX(), 20);
    EXPECT_FALSE(other->isVisible());
    // The running node itself has not moved.
    EXPECT_EQ(node->getPositionX(), 0);
}

TEST_F(ActionIntervalTest, NullChildrenAreSkippedWithALine) {
    int calls = 0;
    // The null in second place does not end the list: it is dropped with a log line giving its
    // index, counted from 0, and the action after it still runs.
    auto* sequence = Sequence::create(CallFunc::create([&calls] { ++calls; }), nullptr,
                                      CallFunc::create([&calls] { ++calls; }), nullptr);
    EXPECT_EQ(sequence->size(), 2u);
    EXPECT_TRUE(hasLogContaining("null action at 1"));
    node->runAction(sequence);
    stepFrames(1);
    EXPECT_EQ(calls, 2);
    // With no inner action there is nothing to repeat, so no action is made and the caller gets
    // null.
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
}

}  // namespace
}  // namespace tarnel
