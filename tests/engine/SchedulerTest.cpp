/*
 * Checks on which frame, how often and in what order scheduled callbacks run, at 60 frames to the
 * second. A test schedules callbacks that write frame numbers or names into a journal, steps a
 * number of frames and compares the journal with what it expects. Targets are either plain
 * addresses or nodes; a node's own scheduling calls also make it wait until it is in the running
 * scene. Table-driven tests start each row afresh with a director reset or by unscheduling
 * everything, because frame numbers, timers and pauses would otherwise carry over. The later tests
 * remove, pause and renew many entries to check that order, keys and pauses survive the
 * scheduler's housekeeping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tarnel/actions/Action.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/core/Scheduler.h"
#include "tarnel/scene/Node.h"

namespace tarnel {
namespace {

using test::EngineTest;

// An interval action that only notes each step.
class NoteStep : public ActionInterval {
public:
    // The action is autoreleased and only borrows the journal, which has to outlive it.
    static NoteStep* create(float d, std::vector<std::string>* journal) {
        auto* action = new NoteStep();
        action->initWithDuration(d);
        action->journal_ = journal;
        action->autorelease();
        return action;
    }
    void update(float) override { journal_->push_back("action"); }
    // A clone writes to the same journal, so its steps cannot be told from those of the original.
    NoteStep* clone() const override { return create(getDuration(), journal_); }

private:
    std::vector<std::string>* journal_ = nullptr;
};

class SchedulerTest : public EngineTest {
protected:
    Scheduler& scheduler() { return director().getScheduler(); }
    // The frame being run while a callback is called (frames count from 1).
    static uint64_t currentFrame() { return director().getTotalFrames() + 1; }
    // Records the frame of every call of the callback.
    SchedulerCallback recorder(std::vector<uint64_t>& frames) {
        // The callback holds a reference to the vector, so the vector must live as long as the
        // timer can fire. The frame being run is not yet in the director's total, hence the 1
        // added in currentFrame().
        return [&frames](float) { frames.push_back(currentFrame()); };
    }

    // Only the addresses matter: two members give two distinct targets, and their values are not
    // read.
    int target_ = 0;  // any address serves as a scheduler target
    int other_ = 0;
};

TEST_F(SchedulerTest, OnceOnlyCallbackFiresOnTheFrameTheStepsReachItsDelay) {
    struct Case {
        float delay;
        uint64_t frame;
    };
    // round(delay * 60), but never inside the call: delay 0 is the next frame. Delays between
    // frames go to the nearer one (0.108 s is 6.48 steps: frame 6).
    const Case cases[] = {{0, 1},       {0.004f, 1},  {1.0f / 60, 1}, {0.1f, 6},   {0.108f, 6},
                          {0.3f, 18},   {0.5f, 30},   {0.75f, 45},    {1.0f, 60},  {1.205f, 72},
                          {1.7f, 102},  {2.5f, 150},  {3.33f, 200},   {10.0f, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        // The reset sets the frame count back, so each row can expect its frame counted from 1.
        resetDirector();
        std::vector<uint64_t> frames;
        scheduler().scheduleOnce(recorder(frames), &target_, "once", c.delay);
        // Even a delay of 0 must not call back from inside scheduleOnce().
        EXPECT_TRUE(frames.empty());
        // The 30 frames past the due one would show a second call. As examples of the rounding,
        // 1.205 s is 72.3 steps and fires on frame 72, while 3.33 s is 199.8 steps and fires on
        // frame 200.
        stepFrames(static_cast<int>(c.frame) + 30);
        EXPECT_EQ(frames, std::vector<uint64_t>{c.frame});
        // The key is free again after the call, so the same key can be scheduled anew.
        EXPECT_FALSE(scheduler().isScheduled("once", &target_));
    }
}

TEST_F(SchedulerTest, AskingAgainWhilePendingKeepsOneCallAtTheFirstDueTime) {
    struct Case {
        const char* name;
        int askAgainAtFrame;
        float secondDelay;
    };
    const Case cases[] = {
        {"same delay later", 10, 0.5f},
        {"shorter delay later", 10, 0.1f},
        {"zero delay later", 20, 0},
        {"at once, longer", 0, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetDirector();
        std::vector<uint64_t> frames;
        scheduler().scheduleOnce(recorder(frames), &target_, "once", 0.5f);
        stepFrames(c.askAgainAtFrame);
        // The key is still pending, so this request changes nothing. If it replaced the first, the
        // rows would fire on frames 40, 16, 21 and 120 instead of 30; if it were added, there
        // would be two calls.
        scheduler().scheduleOnce(recorder(frames), &target_, "once", c.secondDelay);
        // Far enough to pass the latest frame a second call could fall on, which is 120.
        stepFrames(200);
        EXPECT_EQ(frames, std::vector<uint64_t>{30});
    }
}

TEST_F(SchedulerTest, ACallbackMayAskForItselfAgainOnceItFired) {
    std::vector<uint64_t> frames;
    SchedulerCallback again = [&](float) {
        frames.push_back(currentFrame());
        // By the time the callback runs its timer no longer counts as pending; otherwise this
        // request would be ignored and the chain would end after one call. The delay of 0 then
        // means the next frame, which gives 1, 2, 3.
        if (frames.size() < 3) scheduler().scheduleOnce(again, &target_, "again", 0);
    };
    scheduler().scheduleOnce(again, &target_, "again", 0);
    stepFrames(10);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(SchedulerTest, RepeatingTimers) {
    struct Case {
        const char* name;
        float interval;
        // Counts the calls after the first, so 2 makes three calls and 11 makes twelve.
        unsigned repeat;
        // When not 0, it stands in place of the first interval: with a delay of 1 s and an
        // interval of 0.5 s the first call is on frame 60, not 90.
        float delay;
        std::vector<uint64_t> frames;  // within the first 130 frames
    };
    const Case cases[] = {
        {"every frame, three calls", 0, 2, 0, {1, 2, 3}},
        {"quarter second, three calls", 0.25f, 2, 0, {15, 30, 45}},
        {"half second after a second's delay", 0.5f, kRepeatForever, 1.0f, {60, 90, 120}},
        {"a tenth of a second, no drift", 0.1f, 11, 0, {6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetDirector();
        std::vector<uint64_t> frames;
        // Frame numbers are compared exactly, so an error that built up over the intervals would
        // show: twelve calls at 0.1 s must end on frame 12 * 6 = 72.
        scheduler().schedule(recorder(frames), &target_, "tick", c.interval, c.repeat, c.delay);
        stepFrames(130);
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(SchedulerTest, AFrameStepsActionsThenUpdatesByPriorityThenTimersInSchedulingOrder) {
    std::vector<std::string> journal;
    Node* node = Node::create();
    runSceneWith(node);
    // Everything is scheduled in nearly the reverse of the order expected, timers first and the
    // action last, so the result can only come from the rule and not from the order of the calls.
    // The two timers share a key but not a target, so they are separate.
    scheduler().scheduleOnce([&](float) { journal.push_back("timer 1"); }, &target_, "t", 0);
    scheduler().scheduleOnce([&](float) { journal.push_back("timer 2"); }, &other_, "t", 0);
    scheduler().scheduleUpdate([&](float) { journal.push_back("update 0"); }, &target_, 0);
    scheduler().scheduleUpdate([&](float) { journal.push_back("update -5"); }, &other_, -5);
    // Ten seconds keep the action from ending within the frame that is checked.
    node->runAction(NoteStep::create(10, &journal));

    stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"action", "update -5", "update 0", "timer 1", "timer 2"}));
}

TEST_F(SchedulerTest, WhatIsScheduledDuringAnUpdateRunsFromTheNextFrame) {
    std::vector<uint64_t> onceFrames;
    std::vector<uint64_t> updateFrames;
    scheduler().scheduleOnce(
        [&](float) {
            // This runs in the middle of frame 3's timers. A timer due at once must still wait for
            // frame 4, or a callback that keeps scheduling itself could hold the frame forever.
            scheduler().scheduleOnce(recorder(onceFrames), &other_, "inner", 0);
            // The low priority would put this update ahead of the others, but the updates of frame
            // 3 are already done, so it too starts on frame 4.
            scheduler().scheduleUpdate(recorder(updateFrames), &other_, -100);
        },
        &target_, "outer", 0.05f);  // frame 3
    stepFrames(5);
    EXPECT_EQ(onceFrames, std::vector<uint64_t>{4});
    EXPECT_EQ(updateFrames, (std::vector<uint64_t>{4, 5}));
}

TEST_F(SchedulerTest, PausedTargetsDoNotAdvance) {
    std::vector<uint64_t> frames;
    std::vector<uint64_t> otherFrames;
    scheduler().scheduleOnce(recorder(frames), &target_, "once", 0.5f);
    scheduler().scheduleOnce(recorder(otherFrames), &other_, "once", 0.5f);
    stepFrames(10);
    // Ten of the 30 steps are used up. Frames 11 to 30 do not count for this target, so the
    // remaining 20 end on frame 50.
    scheduler().pauseTarget(&target_);
    EXPECT_TRUE(scheduler().isTargetPaused(&target_));
    stepFrames(20);
    scheduler().resumeTarget(&target_);
    stepFrames(40);
    // 10 frames before the pause, 20 after it.
    EXPECT_EQ(frames, std::vector<uint64_t>{50});
    EXPECT_EQ(otherFrames, std::vector<uint64_t>{30});
}

TEST_F(SchedulerTest, ANodeOutsideTheRunningSceneWaitsUntilItEnters) {
    Node* node = Node::create();
    // The node has no parent while the next five frames run, so without this reference the
    // autorelease pool would free it.
    node->retain();
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, "later", 0);
    stepFrames(5);
    EXPECT_EQ(calls, 0);
    // Entering the running scene is what lets the node's timers advance. The delay of 0 has been
    // waiting all along and is met on the first frame after it.
    runSceneWith(node);
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    // Balances the retain above.
    node->release();
}

TEST_F(SchedulerTest, UnschedulingInsideACallbackIsSafe) {
    std::vector<std::string> journal;
    scheduler().schedule(
        [&](float) {
            journal.push_back("first");
            // The callback removes its own timer while it is being called, and then one that is
            // due later in the same frame. Neither may run again, so the second is not heard even
            // once.
            scheduler().unschedule("first", &target_);
            scheduler().unschedule("second", &other_);
        },
        &target_, "first", 0, kRepeatForever, 0);
    scheduler().schedule([&](float) { journal.push_back("second"); }, &other_, "second", 0, kRepeatForever, 0);
    stepFrames(3);
    EXPECT_EQ(journal, std::vector<std::string>{"first"});
}

TEST_F(SchedulerTest, AFreedNodeLeavesNoCallbacksBehind) {
    int calls = 0;
    Node* node = Node::create();
    runSceneWith(nullptr)->addChild(node);
    // Only this timer raises the count; the per-frame update goes to the node's own update method
    // and is there to be cleaned up as well.
    node->schedule([&](float) { ++calls; }, "tick", 0);
    node->scheduleUpdate();
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    node->removeFromParent();  // the pool let go of it after the first frame: freed now
    stepFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ANodeFreedInsideItsOwnCallbackStopsItsOtherTimers) {
    Node* node = Node::create();
    runSceneWith(nullptr)->addChild(node);
    int later = 0;
    // Both timers are due on frame 1. The first takes the node out of the scene, and the second
    // must not run in the rest of that frame, nor in the two after it.
    node->scheduleOnce([node](float) { node->removeFromParent(); }, "remove", 0);
    node->scheduleOnce([&](float) { ++later; }, "after", 0);
    stepFrames(3);
    EXPECT_EQ(later, 0);
}

TEST_F(SchedulerTest, TimersKeepTheirOrderThroughRemovalsAndKeysScheduledAgain) {
    int targets[8] = {};
    std::vector<std::string> journal;
    // The index and the key are copied into the callback, so the names in the journal do not
    // depend on the loops that schedule them.
    const auto tick = [&](int i, std::string key) {
        return [&journal, i, key](float) { journal.push_back(std::to_string(i) + key); };
    };
    // Runs one frame and returns a copy of what was noted in that frame alone.
    const auto frame = [&] {
        journal.clear();
        stepFrames(1);
        return journal;
    };
    for (int i = 0; i < 8; ++i) scheduler().schedule(tick(i, "a"), &targets[i], "a", 0, kRepeatForever, 0);
    // The second key of target 6 comes last, after target 7: timers run in the order they were
    // scheduled and are not grouped by target.
    scheduler().schedule(tick(6, "b"), &targets[6], "b", 0, kRepeatForever, 0);
    EXPECT_EQ(frame(), (std::vector<std::string>{"0a", "1a", "2a", "3a", "4a", "5a", "6a", "7a", "6b"}));

    // More than half go: the rest are packed and must keep their order and their keys.
    for (int i : {1, 3, 5, 7}) scheduler().unschedule("a", &targets[i]);
    // This takes both keys of target 6, so of nine timers 9 - 4 - 2 = 3 are left: 0a, 2a and 4a.
    scheduler().unscheduleAllForTarget(&targets[6]);
    EXPECT_EQ(scheduler().getTimerCount(), 3u);
    EXPECT_EQ(scheduler().getTimerCountForTarget(&targets[6]), 0u);
    scheduler().schedule(tick(3, "a"), &targets[3], "a", 0, kRepeatForever, 0);  // the same key again: last now
    EXPECT_EQ(frame(), (std::vector<std::string>{"0a", "2a", "4a", "3a"}));

    scheduler().unschedule("a", &targets[2]);
    scheduler().unschedule("a", &targets[0]);
    // Unscheduling a key that is not there does nothing and leaves the other timers alone.
    scheduler().unschedule("a", &targets[2]);  // already gone
    EXPECT_TRUE(scheduler().isScheduled("a", &targets[4]));
    EXPECT_FALSE(scheduler().isScheduled("a", &targets[0]));
    EXPECT_EQ(frame(), (std::vector<std::string>{"4a", "3a"}));
}

TEST_F(SchedulerTest, ATimerMayUnscheduleItselfAndScheduleItsKeyAfresh) {
    std::vector<uint64_t> frames;
    std::vector<uint64_t> siblingFrames;
    bool scheduledInside = false;
    scheduler().schedule(
        [&](float) {
            frames.push_back(currentFrame());
            // Guards against replacing the timer a second time; the first call alone does the
            // swap.
            if (frames.size() > 1) return;
            scheduler().unschedule("beat", &target_);
            // The new timer takes the key while the old one's callback is still running, so the
            // removal must already have freed it. With an interval of two frames counted from
            // frame 2, it fires on frames 3 and 5.
            scheduler().schedule(recorder(frames), &target_, "beat", 2.0f / 60, kRepeatForever, 0);
            scheduledInside = scheduler().isScheduled("beat", &target_);
        },
        &target_, "beat", 0, kRepeatForever, 0);
    // A repeat of 2 gives three calls and then the timer is gone, which leaves one timer on the
    // target at the end.
    scheduler().schedule(recorder(siblingFrames), &target_, "sibling", 0, 2, 0);
    stepFrames(5);
    EXPECT_TRUE(scheduledInside);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 3, 5})) << "the new one counts from the frame after";
    EXPECT_EQ(siblingFrames, (std::vector<uint64_t>{1, 2, 3})) << "the target's other timer goes on";
    EXPECT_EQ(scheduler().getTimerCountForTarget(&target_), 1u);
}

TEST_F(SchedulerTest, APauseHoldsForWhatIsScheduledLaterUntilTheTargetIsForgotten) {
    std::vector<uint64_t> frames;
    // The pause is set before the target has anything scheduled, so the scheduler has to remember
    // it for the target itself and not just for its timers.
    scheduler().pauseTarget(&target_);
    scheduler().scheduleOnce(recorder(frames), &target_, "later", 0);
    stepFrames(3);
    EXPECT_TRUE(frames.empty());
    scheduler().resumeTarget(&target_);
    // The delay of 0 did not elapse on the three paused frames, so the call comes on frame 4, the
    // first after the resume.
    stepFrames(1);
    EXPECT_EQ(frames, std::vector<uint64_t>{4});

    // Unscheduling all of a target forgets its pause: its address may come back as a new object.
    scheduler().pauseTarget(&other_);
    scheduler().unscheduleAllForTarget(&other_);
    EXPECT_FALSE(scheduler().isTargetPaused(&other_));
    scheduler().scheduleOnce(recorder(frames), &other_, "later", 0);
    stepFrames(1);
    EXPECT_EQ(frames, (std::vector<uint64_t>{4, 5}));
}

TEST_F(SchedulerTest, ANodeStartsAfreshOnceEverythingIsUnscheduled) {
    std::vector<uint64_t> frames;
    RefPtr<Node> node(Node::create());
    node->schedule(recorder(frames), "tick", 0);
    node->scheduleUpdate();
    // The node is paused through the scheduler here, to show that unscheduling everything drops
    // the pause along with the timers.
    scheduler().pauseTarget(node.get());
    scheduler().unscheduleAll();
    EXPECT_FALSE(scheduler().isTargetPaused(node.get()));
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(scheduler().getTimerCountForTarget(node.get()), 0u);

    node->scheduleOnce(recorder(frames), "later", 0);
    EXPECT_EQ(scheduler().getTimerCountForTarget(node.get()), 1u);
    // The pause was dropped above, so this one comes from the node's own scheduling call, which
    // takes account of the node not being in the running scene.
    EXPECT_TRUE(scheduler().isTargetPaused(node.get())) << "a node outside the running scene waits";
    runSceneWith(node.get());
    stepFrames(1);
    // Only the new one-shot counts; had the old repeating timer survived, it would have written to
    // the same vector.
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(scheduler().getTimerCountForTarget(node.get()), 0u);
}

TEST_F(SchedulerTest, TimersLetGoOfAndTakenAgainKeepTheirOwnKeysAndTimes) {
    // Many timers come and go on many targets over several frames; each fires when it should, once.
    std::vector<Node*> nodes;
    for (int i = 0; i < 40; ++i) {
        Node* node = Node::create();
        nodes.push_back(node);
    }
    Node* root = Node::create();
    for (Node* node : nodes) root->addChild(node);
    runSceneWith(root);
    std::vector<std::string> fired;
    for (int round = 0; round < 4; ++round) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const std::string name = std::to_string(round) + ":" + std::to_string(i);
            // The delays are 0, 1 or 2 steps, so these timers fire on the first or second frame of
            // their round. All are done within its three frames, which matters because the next
            // round uses the same key and would be ignored while one was still pending.
            nodes[i]->scheduleOnce([&fired, name](float) { fired.push_back(name); }, "once", (i % 3) / 60.0f);
            if (i % 2 == 0) nodes[i]->schedule([&fired, name](float) { fired.push_back("tick " + name); }, "tick", 0);
        }
        stepFrames(1);
        // The repeating timers go after a single frame, so each can have fired just once in its
        // round while the one-shots of two steps are still waiting.
        for (size_t i = 0; i < nodes.size(); i += 2) nodes[i]->unschedule("tick");
        stepFrames(2);
    }
    // Per round: the ticks once each (one frame before they go), every once-timer once.
    EXPECT_EQ(fired.size(), 4u * (nodes.size() + nodes.size() / 2));
    for (int round = 0; round < 4; ++round) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const std::string name = std::to_string(round) + ":" + std::to_string(i);
            // The total alone could hide one call missing and another made twice, so each name is
            // counted by itself.
            EXPECT_EQ(std::count(fired.begin(), fired.end(), name), 1) << name;
            if (i % 2 == 0) {
                EXPECT_EQ(std::count(fired.begin(), fired.end(), "tick " + name), 1) << name;
            }
        }
    }
    EXPECT_EQ(scheduler().getTimerCount(), 0u);
}

TEST_F(SchedulerTest, KeysStayDistinctAndFindableWhileManyOthersComeAndGo) {
    std::vector<std::string> fired;
    const auto note = [&fired](std::string what) { return [&fired, what](float) { fired.push_back(what); }; };
    int targets[3] = {};
    // The length has to be given, because a string built from the bare literal would stop at the
    // zero byte and be equal to "k1". This key differs from that one only by the byte at its end.
    const std::string withNul("k1\0", 3);
    // These live through everything below: one key on two targets, and keys a character apart.
    for (int* t : {&targets[0], &targets[1]}) scheduler().schedule(note("keep"), t, "keep", 0, kRepeatForever, 0);
    // The first key is the beginning of both others, so a lookup that compared only a part, or
    // stopped at a zero byte, would mix them up.
    for (const std::string& key : {std::string("k1"), std::string("k10"), withNul}) {
        scheduler().schedule(note(key), &targets[2], key, 0, kRepeatForever, 0);
    }
    // Hundreds of keys, each on every target, come and go: texts no timer uses pile up and are let go.
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 300; ++i) {
            // With a delay of 60 frames and no frame run in between, none of these can fire; they
            // only fill and empty the scheduler's tables.
            for (int& t : targets) scheduler().scheduleOnce(note("churn"), &t, "churn" + std::to_string(round * 300 + i), 1);
        }
        for (int i = 0; i < 300; ++i) {
            // The key is built again as a new string, so it has to be found by its text and not by
            // the string object it was scheduled with.
            for (int& t : targets) scheduler().unschedule("churn" + std::to_string(round * 300 + i), &t);
        }
    }
    // Two timers under "keep" and three on the last target.
    EXPECT_EQ(scheduler().getTimerCount(), 5u);
    EXPECT_TRUE(scheduler().isScheduled("keep", &targets[0]));
    EXPECT_TRUE(scheduler().isScheduled("keep", &targets[1]));
    EXPECT_FALSE(scheduler().isScheduled("keep", &targets[2]));
    // The key exists, but on another target, so finding the text alone must not be enough.
    EXPECT_FALSE(scheduler().isScheduled("k1", &targets[0]));
    EXPECT_FALSE(scheduler().isScheduled("churn0", &targets[0]));
    EXPECT_FALSE(scheduler().isScheduled("k", &targets[2]));
    // The key is still in use on this target, so no timer is added and the old callback stays:
    // "keep" is noted below and "again" is not.
    scheduler().schedule(note("again"), &targets[0], "keep", 0, kRepeatForever, 0);  // the interval only
    EXPECT_EQ(scheduler().getTimerCount(), 5u);
    stepFrames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"keep", "keep", "k1", "k10", withNul}));

    // A key whose every timer went, asked for again, is a new timer (last in order).
    scheduler().unschedule("keep", &targets[0]);
    scheduler().unschedule("keep", &targets[1]);
    scheduler().unschedule("k1", &targets[2]);
    EXPECT_FALSE(scheduler().isScheduled("keep", &targets[1]));
    EXPECT_TRUE(scheduler().isScheduled(withNul, &targets[2]));
    // Goes behind the two keys that stayed, so it is heard last in the first of the two frames,
    // and being a one-shot it is missing from the second.
    scheduler().scheduleOnce(note("keep again"), &targets[1], "keep", 0);
    fired.clear();
    stepFrames(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"k10", withNul, "keep again", "k10", withNul}));
}

TEST_F(SchedulerTest, PerFrameUpdatesKeepPriorityOrderThroughRemovals) {
    int targets[6] = {};
    std::vector<std::string> journal;
    const auto update = [&](int i) { return [&journal, i](float) { journal.push_back(std::to_string(i)); }; };
    const auto frame = [&] {
        journal.clear();
        stepFrames(1);
        return journal;
    };
    // Equal priorities keep the order of scheduling: -5 gives 2 and 5, 0 gives 0, 1 and 4, and 3
    // gives 3.
    const int priorities[6] = {0, 0, -5, 3, 0, -5};
    for (int i = 0; i < 6; ++i) scheduler().scheduleUpdate(update(i), &targets[i], priorities[i]);
    EXPECT_EQ(frame(), (std::vector<std::string>{"2", "5", "0", "1", "4", "3"}));

    // Leaves 5, 1 and 3, so the updates scheduled next have to find their places between entries
    // that stayed.
    for (int i : {2, 0, 4}) scheduler().unscheduleUpdate(&targets[i]);
    // Joins priority -5 behind 5, which was there before it.
    scheduler().scheduleUpdate(update(0), &targets[0], -5);
    // Priority 1 falls between target 1 at 0 and target 3 at 3.
    scheduler().scheduleUpdate(update(2), &targets[2], 1);
    scheduler().scheduleUpdate(update(1), &targets[1], -100);  // already has one: kept where it was
    EXPECT_EQ(scheduler().getUpdateCount(), 5u);
    EXPECT_EQ(frame(), (std::vector<std::string>{"5", "0", "1", "2", "3"}));
}

TEST_F(SchedulerTest, APauseHoldsEveryTimerAndTheUpdateOfItsTargetWhicheverCameFirst) {
    // When the pause is asked for: before anything is scheduled, between, after, or by the
    // scheduling call itself. Nothing of the target runs until it resumes; the other target runs.
    // Targets that are plain addresses and targets that are nodes keep their pause apart.
    enum class PauseAt { Before, Between, After, WithTheCall };
    RefPtr<Node> node(Node::create());
    for (const bool asNode : {false, true}) {
        for (const PauseAt at : {PauseAt::Before, PauseAt::Between, PauseAt::After, PauseAt::WithTheCall}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(at)) + (asNode ? " node" : " address"));
            // Drops the timers, and also any pause left by the round before, since the same
            // targets are used again.
            scheduler().unscheduleAll();
            const ScheduleTarget target = asNode ? ScheduleTarget(node.get()) : ScheduleTarget(&target_);
            std::vector<std::string> journal;
            const auto note = [&journal](std::string what) { return [&journal, what](float) { journal.push_back(what); }; };
            if (at == PauseAt::Before) scheduler().pauseTarget(target);
            scheduler().schedule(note("tick"), target, "tick", 0, kRepeatForever, 0);
            if (at == PauseAt::Between) scheduler().pauseTarget(target);
            // The last argument asks for the pause within the call. It covers the whole target, so
            // it also stops the timer scheduled before it and the one scheduled after it.
            scheduler().scheduleUpdate(note("update"), target, 0, at == PauseAt::WithTheCall);
            scheduler().schedule(note("beat"), target, "beat", 0, kRepeatForever, 0);
            // Uses the same key on a target that is not paused, so its two calls show that the
            // frames ran and that the pause stayed with its own target.
            scheduler().schedule(note("other"), &other_, "tick", 0, kRepeatForever, 0);
            if (at == PauseAt::After) scheduler().pauseTarget(target);
            stepFrames(2);
            EXPECT_EQ(journal, (std::vector<std::string>{"other", "other"}));
            journal.clear();
            scheduler().resumeTarget(target);
            stepFrames(1);
            // After the resume the usual order holds: the update first, then the timers as they
            // were scheduled, wherever the pause had come.
            EXPECT_EQ(journal, (std::vector<std::string>{"update", "tick", "beat", "other"}));
        }
    }
}

TEST_F(SchedulerTest, APauseBetweenFramesHoldsFromTheNextFrameWhateverComesBetween) {
    // Nodes paused between frames, then something else happens before the frame runs.
    struct Case {
        const char* name;
        // Gets the schedule function as well, so a case can register a node again in just the way
        // the test did at first.
        std::function<void(Scheduler&, std::vector<RefPtr<Node>>& nodes, const std::function<void(Node*)>& schedule)> between;
        std::vector<bool> runs;  // per node, whether its update runs in the next frame
    };
    const Case cases[] = {
        {"paused", [](Scheduler& s, auto& n, auto&) { s.pauseTarget(n[0].get()); }, {false, true, false}},
        {"paused and resumed", [](Scheduler& s, auto& n, auto&) {
             s.pauseTarget(n[0].get());
             s.resumeTarget(n[0].get());
         }, {true, true, false}},
        {"resumed after a frame paused", [](Scheduler& s, auto& n, auto&) { s.resumeTarget(n[2].get()); }, {true, true, true}},
        {"paused, let go and scheduled again", [](Scheduler& s, auto& n, auto& schedule) {
             // Letting go of the node drops its pause, so the update scheduled afterwards runs in
             // the coming frame.
             s.pauseTarget(n[1].get());
             s.unscheduleAllForTarget(n[1].get());
             schedule(n[1].get());
         }, {true, true, false}},
        {"paused, let go, and its record taken by another node", [](Scheduler& s, auto& n, auto& schedule) {
             s.pauseTarget(n[0].get());
             s.unscheduleAllForTarget(n[0].get());
             // The new node must be in its slot before it is scheduled, because its number is
             // looked up there.
             n[0] = Node::create();
             schedule(n[0].get());
         }, {true, true, false}},
        {"all paused, all let go, new ones scheduled", [](Scheduler& s, auto& n, auto& schedule) {
             // Three separate passes: all nodes are let go before the first new one is scheduled,
             // so none of the old pauses may reach the new nodes, not even that of node 2.
             for (auto& node : n) s.pauseTarget(node.get());
             for (auto& node : n) s.unscheduleAllForTarget(node.get());
             for (auto& node : n) {
                 node = Node::create();
                 schedule(node.get());
             }
         }, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetDirector();
        std::vector<std::string> journal;
        std::vector<RefPtr<Node>> nodes;
        for (int i = 0; i < 3; ++i) nodes.emplace_back(Node::create());
        const std::function<void(Node*)> schedule = [&](Node* node) {
            // The number is the node's place in the vector, so a node put in another's slot
            // reports under the same number and can be checked against the same flag.
            const size_t index = static_cast<size_t>(std::find(nodes.begin(), nodes.end(), node) - nodes.begin());
            // Scheduled straight with the scheduler and not through the node, so the update runs
            // although the node is in no scene.
            scheduler().scheduleUpdate([&journal, index](float) { journal.push_back(std::to_string(index)); }, node, 0);
        };
        for (auto& node : nodes) schedule(node.get());
        scheduler().pauseTarget(nodes[2].get());  // paused through a frame before the case
        stepFrames(1);
        journal.clear();
        c.between(scheduler(), nodes, schedule);
        stepFrames(1);
        std::vector<std::string> expected;
        for (size_t i = 0; i < c.runs.size(); ++i) {
            if (c.runs[i]) expected.push_back(std::to_string(i));
        }
        // A node scheduled again runs behind those that stayed, for example 1 before 0. This test
        // asks only who runs, so the order is removed before comparing.
        std::sort(journal.begin(), journal.end());
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(SchedulerTest, APauseAskedForByAnEarlierUpdateHoldsALaterOneInTheSameFrame) {
    std::vector<std::string> journal;
    RefPtr<Node> first(Node::create());
    RefPtr<Node> second(Node::create());
    scheduler().scheduleUpdate([&](float) {
        journal.push_back("first");
        // The second node's update has the higher priority number and is still to come in this
        // frame. The pause must hold it at once, so it is not heard even on frame 1.
        scheduler().pauseTarget(second.get());
    }, first.get(), 0);
    scheduler().scheduleUpdate([&](float) { journal.push_back("second"); }, second.get(), 1);
    stepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "first"}));
}

TEST_F(SchedulerTest, ManyLetGoOfBetweenFramesLeaveOnlyTheRestToRun) {
    // Enough entries that letting most of them go between frames leaves the lists unswept for a
    // while; whatever is left or scheduled afresh runs once a frame, in order.
    constexpr int kCount = 300;
    struct Case {
        const char* name;
        std::vector<int> kept;     // targets whose timer and update stay
        std::vector<int> renewed;  // targets scheduled afresh after the removals, before the frame
    };
    const Case cases[] = {
        {"all go", {}, {}},
        {"all but the last go", {kCount - 1}, {}},
        {"all but a few go", {0, 150, 299}, {}},
        {"all go, some come back", {}, {7, 3}},
        {"most go, some come back", {10, 20}, {5, 20}},
    };
    // The vector keeps its size, so the addresses used as targets stay the same through all cases.
    std::vector<int> targets(kCount);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scheduler().unscheduleAll();
        std::vector<std::string> journal;
        const auto note = [&journal](std::string what) { return [&journal, what](float) { journal.push_back(what); }; };
        for (int i = 0; i < kCount; ++i) {
            scheduler().schedule(note("t" + std::to_string(i)), &targets[i], "tick", 0, kRepeatForever, 0);
            scheduler().scheduleUpdate(note("u" + std::to_string(i)), &targets[i], 0);
        }
        // One full frame before the removals makes sure that all 300 timers and 300 updates were
        // really in use.
        stepFrames(1);
        ASSERT_EQ(journal.size(), 2u * kCount);
        for (int i = 0; i < kCount; ++i) {
            if (std::find(c.kept.begin(), c.kept.end(), i) == c.kept.end()) scheduler().unscheduleAllForTarget(&targets[i]);
        }
        for (int i : c.renewed) {
            // A target may be kept and renewed at once, as 20 is in the last case. It still has
            // its timer and update then, so these calls add nothing.
            scheduler().schedule(note("t" + std::to_string(i)), &targets[i], "tick", 0, kRepeatForever, 0);
            scheduler().scheduleUpdate(note("u" + std::to_string(i)), &targets[i], 0);
        }
        std::vector<std::string> expected;
        // Updates run before timers, and within each kind those kept come before those renewed.
        // The last case gives u10, u20, u5, t10, t20, t5. The kept targets must be listed in
        // rising order, because that is how they were scheduled.
        for (const char* kind : {"u", "t"}) {
            for (int i : c.kept) expected.push_back(kind + std::to_string(i));
            for (int i : c.renewed) {
                if (std::find(c.kept.begin(), c.kept.end(), i) == c.kept.end()) expected.push_back(kind + std::to_string(i));
            }
        }
        // The second frame shows that clearing out the removed entries in or after the first
        // neither loses a live one nor runs one twice.
        for (int frame = 0; frame < 2; ++frame) {
            journal.clear();
            stepFrames(1);
            EXPECT_EQ(journal, expected) << "frame " << frame;
        }
        // Each live target is expected twice, once for its update and once for its timer, so half
        // the list is the number of each: 3 in the last case.
        const size_t live = expected.size() / 2;
        EXPECT_EQ(scheduler().getTimerCount(), live);
        EXPECT_EQ(scheduler().getUpdateCount(), live);
    }
}

}  // namespace
}  // namespace tarnel
