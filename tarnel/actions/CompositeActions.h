// Actions made of actions: waiting, one after another, together, repeated, on another node,
// faster or slower.
//
// Instant actions inside a Sequence or Repeat act exactly when their moment comes, once per
// pass, even when one frame steps over several of them; every child starts from the node's
// values at the moment it is reached. Children are handed exact seconds, so a repeat lasting
// decades keeps its frames, and a frame costs only the passes it crosses (at most
// kMaxPassesPerStep; the rest of a clock jump is dropped).
//
//   node->runAction(Sequence::create(MoveBy::create(1, Vec2(50, 0)), CallFunc::create(done)));
//   node->runAction(Spawn::create(FadeIn::create(0.5f), ScaleTo::create(1.0f, 2)));
//   node->runAction(Repeat::create(Sequence::create(DelayTime::create(1), CallFunc::create(tick)), 3));
//   node->runAction(RepeatForever::create(RotateBy::create(2, 360)));
#pragma once

#include <initializer_list>
#include <type_traits>
#include <vector>

#include "tarnel/actions/Action.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/scene/Node.h"

namespace tarnel {

// Most passes of a repeat one frame runs before the rest is dropped (a clock jump, a tiny action).
inline constexpr int kMaxPassesPerStep = 1000;

// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

// Null entries are skipped (a trailing null, as in create(a, b, nullptr), silently).
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest>
        requires(std::is_convertible_v<Rest, FiniteTimeAction*> && ...)
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;
    // The children reversed, last first; null when one of them has no reverse.
    Sequence* reverse() const override;
    bool callsOut() const override;

    size_t size() const { return actions_.size(); }

protected:
    void updateElapsed(double elapsed) override;

private:
    // Runs the children up to `time` seconds, counting a boundary reached `slack` seconds early.
    void advance(double time, double slack);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;  // seconds from the start of the sequence
    double total_ = 0;
    size_t current_ = 0;          // the child running now (already started)
};

// Runs its children together; it lasts as long as the longest, each stops when its time is up.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest>
        requires(std::is_convertible_v<Rest, FiniteTimeAction*> && ...)
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;
    Spawn* reverse() const override;
    bool callsOut() const override;

protected:
    void updateElapsed(double elapsed) override;

private:
    void advance(double time, double slack);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
    double total_ = 0;
};

// Runs `action` `times` times in a row, restarting it for every pass.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    bool callsOut() const override { return inner_->callsOut(); }

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    void updateElapsed(double elapsed) override;

private:
    void advance(double time, double slack);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned pass_ = 0;
    double innerDuration_ = 0;
    double total_ = 0;
};

// Restarts `action` whenever it ends; never done. A zero-length action runs once per frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool callsOut() const override { return inner_->callsOut(); }

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    // Ends the pass in progress and starts the next; false when the inner action stopped us.
    bool restartInner();

    RefPtr<FiniteTimeAction> inner_;
};

// Runs `action` on `target` instead of the node it is run on.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    bool init(Node* target, FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    TargetedAction* clone() const override;
    TargetedAction* reverse() const override;
    bool callsOut() const override { return inner_->callsOut(); }

    Node* getForcedTarget() const { return forced_.get(); }

protected:
    void updateElapsed(double elapsed) override;

private:
    RefPtr<Node> forced_;
    RefPtr<FiniteTimeAction> inner_;
};

// Plays `action` at `speed` times its pace (2 = twice as fast).
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool init(ActionInterval* action, float speed);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return inner_->isDone(); }
    Speed* clone() const override;
    Speed* reverse() const override;
    bool callsOut() const override { return inner_->callsOut(); }

    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

private:
    RefPtr<ActionInterval> inner_;
    float speed_ = 1;
};

}  // namespace tarnel
