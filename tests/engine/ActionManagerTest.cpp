// The action manager: counting, stopping, pausing, step order, and actions whose callbacks
// change the very things being stepped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tarnel/actions/ActionManager.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/scene/Node.h"

namespace tarnel {
namespace {

// Reports its own destruction, to prove when a node is freed.
class WatchedNode : public Node {
public:
    // The flag has to outlive the node, because the destructor writes through the pointer without
    // a check. Autorelease leaves the caller with no reference of its own, so the node lives on
    // through the parent it is added to.
    static WatchedNode* create(bool* destroyed) {
        auto* node = new WatchedNode();
        node->destroyed_ = destroyed;
        node->autorelease();
        return node;
    }
    ~WatchedNode() override { *destroyed_ = true; }

private:
    bool* destroyed_ = nullptr;
};

class ActionManagerTest : public test::EngineTest {
protected:
    // The base fixture comes first, then root becomes the running scene. Nodes added under root
    // are thereby in the scene, which their actions need in order to step.
    void SetUp() override {
        EngineTest::SetUp();
        root = Node::create();
        runSceneWith(root);
    }

    Node* addNode() {
        Node* node = Node::create();
        root->addChild(node);
        return node;
    }

    // The text is copied into the callback, since the action fires after this call has returned.
    CallFunc* note(std::string text) {
        return CallFunc::create([this, text] { notes.push_back(text); });
    }

    Node* root = nullptr;
    std::vector<std::string> notes;
};

TEST_F(ActionManagerTest, RunningCountsActionsNotYetDone) {
    Node* node = addNode();
    // The sequence lasts 0.5 + 0.5 s, which is 60 frames: it still counts after 1 + 58 frames and
    // is gone after one more.
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(1, 0)), DelayTime::create(0.5f)));
    node->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    node->runAction(Show::create());
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    stepFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);  // the instant one is done
    stepFrames(58);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);  // the sequence counts as one until its end
    stepFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(600);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // repeating for ever is never done
}

TEST_F(ActionManagerTest, ACallbackAtTheEndSeesItsSequenceAsDone) {
    Node* node = addNode();
    // A count the node cannot have here, so the test also fails if the callback does not run.
    size_t seen = 99;
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([&] { seen = node->getNumberOfRunningActions(); })));
    stepFrames(6);
    EXPECT_EQ(seen, 0u);
}

TEST_F(ActionManagerTest, StoppingOneByTagOrAllStopsThemAtOnce) {
    Node* node = addNode();
    node->setVisible(true);
    Action* blink = node->runAction(Blink::create(1, 5));
    Action* tagged = node->runAction(MoveBy::create(1, Vec2(60, 0)));
    tagged->setTag(7);
    node->runAction(RotateBy::create(1, 60));
    // Three frames are 0.05 s, a quarter of one 0.2 s blink, so the node is caught while hidden.
    // Stopping the blink on a visible node would not show that visibility is restored.
    stepFrames(3);
    ASSERT_FALSE(node->isVisible());

    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());  // a stopped blink puts the visibility back
    EXPECT_EQ(node->getActionByTag(7), tagged);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The move is already stopped, so x must stay as it is. The rotation got 1 degree in each of
    // the first 3 frames, and the 10 frames after stopAllActions add nothing.
    const float x = node->getPositionX();
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    stepFrames(10);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_NEAR(node->getRotation(), 3, 1e-4);
}

// A screen on its way out stops what would call back, however deep the call sits, and lets its
// moves play on.
TEST_F(ActionManagerTest, StoppingWhatCallsOutFindsCallbacksInsideContainersOnly) {
    // make is a function so that each action is created in its own turn of the loop, just before
    // it runs.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        bool callsOut;
    };
    // The call is due at 0.5 s, frame 30, well after the stop at frame 6.
    const auto callAfter = [this](const char* text) { return Sequence::create(DelayTime::create(0.5f), note(text)); };
    const std::vector<Case> cases = {
        {"move", [] { return MoveBy::create(1, Vec2(60, 0)); }, false},
        {"delay then show", [] { return Sequence::create(DelayTime::create(0.5f), Show::create()); }, false},
        {"eased move for ever",
         [] { return RepeatForever::create(EaseBackOut::create(MoveBy::create(1, Vec2(1, 0)))); }, false},
        {"delay then call", [=] { return callAfter("call"); }, true},
        {"call with node",
         [this] {
             return Sequence::create(DelayTime::create(0.5f), CallFuncN::create([this](Node*) { notes.push_back("n"); }));
         },
         true},
        {"call deep in a repeat",
         [=] { return Repeat::create(Spawn::create(MoveBy::create(0.5f, Vec2(1, 0)), callAfter("r")), 3); }, true},
        {"call at a speed", [=] { return Speed::create(callAfter("s"), 0.5f); }, true},
        {"eased call", [=] { return EaseIn::create(callAfter("e"), 2); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notes.clear();
        Node* node = addNode();
        Action* action = node->runAction(c.make());
        Action* move = node->runAction(MoveBy::create(1, Vec2(0, 60)));
        EXPECT_EQ(action->callsOut(), c.callsOut);
        EXPECT_FALSE(move->callsOut());
        stepFrames(6);
        node->stopActionsThatCallOut();
        EXPECT_EQ(node->getNumberOfRunningActions(), c.callsOut ? 1u : 2u);
        // Long enough for a surviving call to show itself: the repeat's third pass would call at
        // 1.5 s, frame 90, and the half-speed call at 1 s, frame 60.
        stepFrames(120);
        EXPECT_EQ(notes, std::vector<std::string>{});
        EXPECT_NEAR(node->getPositionY(), 60, 1e-3);  // the plain move played on to its end
    }
}

TEST_F(ActionManagerTest, PausedNodeKeepsItsActionsWithoutProgress) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    stepFrames(10);
    node->pauseSchedulerAndActions();
    stepFrames(30);
    // The node moves 1 unit a frame. Ten frames before the pause give 10, the 30 paused ones give
    // nothing, and the 50 after it complete the 60, so paused time is not caught up.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->resumeSchedulerAndActions();
    stepFrames(50);
    EXPECT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionManagerTest, NodeOutsideTheSceneWaitsUntilItEnters) {
    Node* node = Node::create();
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    stepFrames(10);
    EXPECT_EQ(node->getPositionX(), 0);
    root->addChild(node);
    // Time spent outside the scene is not saved up: had the first 10 frames counted, x would reach
    // 20 here instead of 10.
    stepFrames(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
}

TEST_F(ActionManagerTest, StepsTargetsInTheOrderTheyFirstGotAnActionThenInOrderAdded) {
    Node* first = addNode();
    Node* second = addNode();
    // second gets an action before first does, although first was added to root earlier. The order
    // comes from runAction, and both of second's notes come before the turn passes to first.
    second->runAction(note("second a"));
    first->runAction(note("first a"));
    second->runAction(note("second b"));
    stepFrames(1);
    EXPECT_EQ(notes, (std::vector<std::string>{"second a", "second b", "first a"}));
}

TEST_F(ActionManagerTest, StepOrderHoldsWhileManyTargetsFinishAndOthersArrive) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 9; ++i) nodes.push_back(addNode());
    const auto ticking = [&](int i) {
        return RepeatForever::create(Sequence::create(DelayTime::create(1.0f / 60), note(std::to_string(i))));
    };
    const auto frame = [&] {
        notes.clear();
        stepFrames(1);
        return notes;
    };
    // Even nodes tick every frame, odd ones act once and are done.
    for (int i = 0; i < 8; ++i) nodes[i]->runAction(i % 2 == 0 ? static_cast<Action*>(ticking(i)) : note(std::to_string(i)));
    EXPECT_EQ(frame(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));

    // Half of the targets are gone; newcomers, and a finished node starting again, step last.
    nodes[8]->runAction(ticking(8));
    // Node 1 finished in the first frame and gave up its place, so it now steps after node 8,
    // which got its action just before.
    nodes[1]->runAction(note("1 again"));
    EXPECT_EQ(frame(), (std::vector<std::string>{"0", "2", "4", "6", "8", "1 again"}));

    nodes[2]->stopAllActions();
    EXPECT_EQ(frame(), (std::vector<std::string>{"0", "4", "6", "8"}));
    nodes[4]->stopAllActions();
    nodes[0]->stopAllActions();
    // Nodes 6 and 8 kept running while node 2 was stopped, so it joins again behind them although
    // it once stood ahead of both.
    nodes[2]->runAction(ticking(2));
    EXPECT_EQ(frame(), (std::vector<std::string>{"6", "8", "2"}));
    for (Node* node : nodes) EXPECT_EQ(node->getNumberOfRunningActions(), (node == nodes[6] || node == nodes[8] || node == nodes[2]) ? 1u : 0u);
}

TEST_F(ActionManagerTest, AnActionEndingAndAnotherStartingEveryFrameKeepsItsPlace) {
    Node* first = addNode();
    Node* second = addNode();
    // Each frame the first node's action ends and starts the next one in its own callback.
    std::function<void()> restart;
    int restarts = 0;
    // The name is declared before the lambda is assigned so that the lambda can start itself
    // again. The fourth call finds restarts at 4 and starts nothing, which leaves no action after
    // 4 frames.
    restart = [&] {
        notes.push_back("first");
        if (++restarts < 4) first->runAction(CallFunc::create([&] { restart(); }));
    };
    first->runAction(CallFunc::create([&] { restart(); }));
    second->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.0f / 60), note("second"))));
    stepFrames(4);
    // An action begun inside a callback first steps on the next frame, so "first" appears once per
    // frame. Starting it there keeps the node ahead of second, unlike a finished node that starts
    // again between frames.
    EXPECT_EQ(notes, (std::vector<std::string>{"first", "second", "first", "second", "first", "second", "first", "second"}));
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, CallbackStoppingAnotherNodesActionsStopsThemBeforeTheyStep) {
    Node* first = addNode();
    Node* second = addNode();
    first->runAction(CallFunc::create([second] { second->stopAllActions(); }));
    // Without the stop this would fire in the same frame, after first's callback. The second frame
    // shows that it was not merely put off.
    second->runAction(note("second stepped"));
    stepFrames(2);
    EXPECT_TRUE(notes.empty());
}

TEST_F(ActionManagerTest, CallbackStoppingItsOwnNodeEndsTheSequenceThere) {
    Node* node = addNode();
    // "b" is due at the same instant as "a", so the stop has to take hold in the middle of the
    // sequence's own step.
    node->runAction(Sequence::create(note("a"), CallFunc::create([node] { node->stopAllActions(); }), note("b")));
    node->runAction(note("later action of the same node"));
    stepFrames(3);
    EXPECT_EQ(notes, (std::vector<std::string>{"a"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, NodeRemovingItselfIsFreedSafelyAfterItsStep) {
    bool destroyed = false;
    Node* node = WatchedNode::create(&destroyed);
    root->addChild(node);
    // Removal falls on frame 6. The node loses its parent while its own sequence is being stepped
    // and another of its actions is still running, so it must stay alive until that step is over.
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), note("after removal")));
    node->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1, 0))));
    stepFrames(6);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(notes.empty());
    stepFrames(2);
}

TEST_F(ActionManagerTest, CallbackDestroyingAnotherNodeWithActionsIsSafe) {
    bool destroyed = false;
    Node* victim = WatchedNode::create(&destroyed);
    root->addChild(victim);
    Node* killer = addNode();
    killer->runAction(CallFunc::create([victim] { victim->removeFromParent(); }));
    victim->runAction(note("victim stepped"));
    // The killer got its action first: the victim leaves before its action ever steps.
    stepFrames(1);
    stepFrames(10);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(notes.empty());
}

TEST_F(ActionManagerTest, ActionStoppedAndRunAgainByItsOwnCallbackRestarts) {
    Node* node = addNode();
    int calls = 0;
    Action* again = nullptr;
    // The variable is captured by reference because it is assigned only after the whole sequence
    // has been built. When the callback runs, it points to the very sequence being stepped.
    again = Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                 if (++calls == 1) {
                                     node->stopAction(again);
                                     node->runAction(again);
                                 }
                             }));
    node->runAction(again);
    stepFrames(6);
    EXPECT_EQ(calls, 1);
    // The restarted sequence counts its 0.1 s from the beginning, so the second call comes on
    // frame 12. That call does not restart it.
    stepFrames(6);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionManagerTest, RefusesAnActionThatAlreadyRuns) {
    Node* a = addNode();
    Node* b = addNode();
    Action* move = a->runAction(MoveBy::create(1, Vec2(60, 0)));
    // The action is still bound to a, so b gets nothing. The refusal must also leave a's move
    // undisturbed, which still ends at 60 after 60 frames.
    b->runAction(move);
    EXPECT_TRUE(hasLogContaining("one target at a time"));
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    stepFrames(60);
    EXPECT_EQ(a->getPositionX(), 60);
}

}  // namespace
}  // namespace tarnel
