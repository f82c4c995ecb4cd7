#include "tarnel/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "tarnel/base/Log.h"
#include "tarnel/base/Timing.h"

namespace tarnel {

namespace {

// Children finish on the frame whose time plus the slack passes their end, so each one lands
// on the frame the fixed-step rule picks. A child that ends with its container waits for the
// container's own end (t = 1), which the container's step decides with the same rule.
bool childFinished(double time, double end, double total, double slack, float t) {
    if (end >= total - kProgressEpsilon * total) return t >= 1;
    return time + slack > end;
}

// The progress to hand a child that runs from `start` for `duration` seconds. Only the first
// child may see a negative value (an overshooting ease before it); later ones start at 0.
float childProgress(double time, double start, double duration, bool first) {
    const double local = (time - start) / duration;
    return static_cast<float>(first ? std::min(local, 1.0) : std::clamp(local, 0.0, 1.0));
}

// Copies the non-null actions; a null anywhere but at the end is a mistake worth a line.
std::vector<RefPtr<FiniteTimeAction>> collect(const std::vector<FiniteTimeAction*>& actions, const char* what) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    size_t lastNonNull = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]) lastNonNull = i + 1;
    }
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]) {
            kept.emplace_back(actions[i]);
        } else if (i < lastNonNull) {
            log("actions: %s with a null action at %zu, skipped", what, i);
        }
    }
    return kept;
}

// Most passes a single frame can hold before the rest is dropped (a clock jump, a tiny action).
constexpr int kMaxPassesPerStep = 1000;

}  // namespace

// --- DelayTime ---------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

// --- Sequence ----------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = collect(actions, "Sequence");
    starts_.clear();
    total_ = 0;
    for (const auto& action : actions_) {
        starts_.push_back(total_);
        total_ += action->getDuration();
    }
    return initWithDuration(static_cast<float>(total_));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::update(float t) {
    const double slack = boundarySlack();
    const double time = static_cast<double>(t) * total_;
    const unsigned run = runCount_;
    while (stillRunning(run) && current_ < actions_.size()) {
        FiniteTimeAction* child = actions_[current_].get();
        const double start = starts_[current_];
        const double duration = child->getDuration();
        child->setStepSlack(slack);
        if (!childFinished(time, start + duration, total_, slack, t)) {
            if (duration > 0) child->update(childProgress(time, start, duration, current_ == 0));
            return;
        }
        child->update(1);
        // Each call below may run game code that stops or restarts this sequence: then this pass is over.
        if (!stillRunning(run)) return;
        child->stop();
        if (!stillRunning(run)) return;
        if (++current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
    }
}

void Sequence::stop() {
    if (target_ && current_ < actions_.size()) actions_[current_]->stop();
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_) copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) {
            log("actions: a Sequence child has no reverse, so neither has the sequence");
            return nullptr;
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

// --- Spawn -------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = collect(actions, "Spawn");
    total_ = 0;
    for (const auto& action : actions_) total_ = std::max(total_, static_cast<double>(action->getDuration()));
    finished_.assign(actions_.size(), false);
    return initWithDuration(static_cast<float>(total_));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    const unsigned run = runCount_;
    for (auto& action : actions_) {
        if (!stillRunning(run)) return;
        action->startWithTarget(target);
    }
}

void Spawn::update(float t) {
    const double slack = boundarySlack();
    const double time = static_cast<double>(t) * total_;
    const unsigned run = runCount_;
    for (size_t i = 0; i < actions_.size() && stillRunning(run); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* child = actions_[i].get();
        const double duration = child->getDuration();
        child->setStepSlack(slack);
        if (!childFinished(time, duration, total_, slack, t)) {
            if (duration > 0) child->update(childProgress(time, 0, duration, true));
            continue;
        }
        finished_[i] = true;
        child->update(1);
        if (!stillRunning(run)) return;
        child->stop();
    }
}

void Spawn::stop() {
    if (target_) {
        for (size_t i = 0; i < actions_.size(); ++i) {
            if (!finished_[i]) actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_) copies.push_back(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& action : actions_) {
        FiniteTimeAction* back = action->reverse();
        if (!back) {
            log("actions: a Spawn child has no reverse, so neither has the spawn");
            return nullptr;
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

// --- Repeat ------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("actions: Repeat of a null action");
        return false;
    }
    inner_ = action;
    times_ = times;
    innerDuration_ = action->getDuration();
    total_ = innerDuration_ * times;
    return initWithDuration(static_cast<float>(total_));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    pass_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    const double slack = boundarySlack();
    const double time = static_cast<double>(t) * total_;
    const unsigned run = runCount_;
    while (stillRunning(run) && pass_ < times_) {
        const double start = pass_ * innerDuration_;
        inner_->setStepSlack(slack);
        if (!childFinished(time, start + innerDuration_, total_, slack, t)) {
            if (innerDuration_ > 0) inner_->update(childProgress(time, start, innerDuration_, pass_ == 0));
            return;
        }
        inner_->update(1);
        if (!stillRunning(run)) return;
        inner_->stop();
        if (!stillRunning(run)) return;
        if (++pass_ < times_) inner_->startWithTarget(target_);
    }
}

void Repeat::stop() {
    if (target_ && pass_ < times_) inner_->stop();
    ActionInterval::stop();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

// --- RepeatForever -----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        log("actions: RepeatForever of a null action");
        return false;
    }
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

bool RepeatForever::restartInner() {
    const unsigned run = runCount_;
    inner_->update(1);
    if (!stillRunning(run)) return false;
    inner_->stop();
    if (!stillRunning(run)) return false;
    inner_->startWithTarget(target_);
    return stillRunning(run);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    stepSlack_ = 0.5 * dt;
    const double length = inner_->getDuration();
    inner_->setStepSlack(stepSlack_);
    if (length <= 0) {
        restartInner();
        return;
    }
    // elapsed_ counts the time into the pass in progress, carried over exactly between passes.
    elapsed_ += dt;
    const double slack = std::max(stepSlack_, kProgressEpsilon * length);
    for (int passes = 0; elapsed_ + slack > length; ++passes) {
        if (passes == kMaxPassesPerStep) {
            log("actions: RepeatForever skipped passes after a long frame");
            elapsed_ = 0;
            break;
        }
        if (!restartInner()) return;
        elapsed_ -= length;
    }
    inner_->update(static_cast<float>(std::clamp(elapsed_ / length, 0.0, 1.0)));
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back) : nullptr;
}

// --- TargetedAction ----------------------------------------------------------------------------

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return createAutoreleased<TargetedAction>(target, action);
}

bool TargetedAction::init(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        log("actions: TargetedAction needs a target and an action");
        return false;
    }
    forced_ = target;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(forced_.get());
}

void TargetedAction::update(float t) {
    if (!target_ || (duration_ <= 0 && t < 1)) return;
    inner_->setStepSlack(boundarySlack());
    inner_->update(t);
}

void TargetedAction::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

TargetedAction* TargetedAction::clone() const { return create(forced_.get(), inner_->clone()); }

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(forced_.get(), back) : nullptr;
}

// --- Speed -------------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) { return createAutoreleased<Speed>(action, speed); }

bool Speed::init(ActionInterval* action, float speed) {
    if (!action) {
        log("actions: Speed of a null action");
        return false;
    }
    inner_ = action;
    speed_ = speed;
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::step(float dt) { inner_->step(dt * speed_); }

void Speed::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

Speed* Speed::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? create(back, speed_) : nullptr;
}

}  // namespace tarnel
