// Base classes of actions: something that changes a node over time.
//
// An action is started on a target by the action manager (Node::runAction), stepped once
// per frame with the frame's dt, and removed when done. Interval actions count elapsed
// seconds in double precision and apply them in updateElapsed(), which by default hands
// progress t in 0..1 to update(t); instant actions act once, at t = 1. Containers override
// updateElapsed() and pass their children exact seconds, so an action lasting years still
// lands every inner moment on its frame; update(t) stays for custom actions and eases.
//
// Writing a custom interval action:
//   class Pulse : public ActionInterval {
//   public:
//       static Pulse* create(float d) { return createAutoreleased<Pulse>(d); }
//       bool init(float d) { return initWithDuration(d); }
//       void update(float t) override { getTarget()->setOpacity(uint8_t(255 * t)); }
//       Pulse* clone() const override { return create(getDuration()); }
//       Pulse* reverse() const override { return create(getDuration()); }
//   };
#pragma once

#include "tarnel/base/Ref.h"
#include "tarnel/base/SlotPool.h"

namespace tarnel {

class Node;

// A tenth of a 60 Hz frame: the most that rounding slack may be, so it never moves a moment to another frame.
inline constexpr double kMaxRoundingSlack = 1.0 / 600;

class Action : public Ref {
public:
    // A node's actions are made together and freed together: from a pool that keeps them in the
    // order they were made, a teardown walks memory forwards.
    static void* operator new(size_t bytes) {
        return SlotPool::kEnabled ? actionSlotPool().allocate(bytes) : ::operator new(bytes);
    }
    static void operator delete(void* action, size_t bytes) noexcept {
        if constexpr (SlotPool::kEnabled) {
            actionSlotPool().deallocate(action, bytes);
        } else {
            ::operator delete(action);
        }
    }

    // An autoreleased copy that has not started.
    virtual Action* clone() const = 0;
    // An autoreleased action that undoes this one, or null when there is none.
    virtual Action* reverse() const { return nullptr; }

    // Called when the action starts on `target`; interval actions take their start values here.
    virtual void startWithTarget(Node* target);
    // Called once when the action is removed, done or not; the target is forgotten.
    virtual void stop();
    // Advances by one frame of dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t in 0..1.
    virtual void update(float t) {}
    virtual bool isDone() const { return true; }
    // True when it holds something that calls code outside the engine (a callback, a sound),
    // whether or not it already ran: what a screen on its way out stops, while its plain
    // moves and fades play on.
    virtual bool callsOut() const { return false; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    // For containers calling into game code: false once this run was stopped or restarted.
    bool stillRunning(unsigned run) const { return target_ && runCount_ == run; }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = -1;
    unsigned runCount_ = 0;  // how many times it was started, naming the current run
};

// An action with a duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(duration_); }
    // The length as the action counts it: a long container's exact sum, which a float cannot hold.
    double getExactDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

    // Half of the frame step being applied, in seconds. Containers pass it to their children
    // so an inner boundary counts as reached on the same frame the fixed-step rule of
    // tarnel/base/Timing.h would pick for it.
    void setStepSlack(double seconds) { stepSlack_ = seconds; }
    double getStepSlack() const { return stepSlack_; }

protected:
    // Applies the state `elapsed` seconds after the start, 0..duration (the end is exactly the
    // duration). By default update() with the progress.
    virtual void updateElapsed(double elapsed);
    // How containers reach their children's updateElapsed().
    static void updateElapsedOf(FiniteTimeAction* action, double elapsed) { action->updateElapsed(elapsed); }

    double duration_ = 0;
    double stepSlack_ = 0;
};

// Runs over its duration; done on the frame at which the elapsed steps reach it.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(double duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    double getElapsed() const { return elapsed_; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    // Seconds of slack for inner boundaries found from progress t (update(t)): the step slack,
    // widened to cover the float rounding of t, but never by more than kMaxRoundingSlack.
    double boundarySlack() const;

    double elapsed_ = 0;
    bool done_ = false;
};

// Acts once when stepped (or when its container reaches it).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    bool done_ = false;
};

}  // namespace tarnel
