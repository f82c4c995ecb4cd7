/*
 * Builds larger actions from smaller ones: in order, side by side, repeated, on another node or at
 * another speed. Sequence, Spawn and Repeat turn time since their start into time within a child
 * in advance(), which serves both update() and updateElapsed(). A child that is over is given its
 * full duration and then stop(), before any successor starts. Those calls may run game code that
 * ends or restarts the container, so the run number is noted first and checked with stillRunning()
 * before more state is touched. RepeatForever and Speed work from step() instead.
 */
#include "tarnel/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "tarnel/base/Log.h"
#include "tarnel/base/Timing.h"

namespace tarnel {

namespace {

// Children finish on the frame whose time plus the slack passes their end, so each one lands
// on the frame the fixed-step rule picks. A child that ends with its container (`last`) waits
// for the container's own end, which the container's step decides with the same rule.
bool childFinished(double time, double end, double total, double slack, bool last) {
    // With a slack of 0.05, a child ending at 1.0 is over at 0.96 (1.01 > 1.0) but not at 0.94. If
    // it is the last one, it waits until the time reaches the total, and the slack is not added.
    if (last) return time >= total;
    return time + slack > end;
}

// How far summed float frame steps may overshoot a moment `time` seconds in.
double stepRounding(double time) { return std::min(kProgressEpsilon * std::abs(time), kMaxRoundingSlack); }

// Seconds into a child that runs from `start` for `duration` seconds. Only the first child may
// be before its start (an overshooting ease before it); later ones start at 0, also when the
// frame that reached them overshot their start by no more than rounding.
double childTime(double time, double start, double duration, bool first) {
    // For a child from 2 to 3, time 2.5 gives 0.5. Time 1.99 gives 0 for a later child, reached
    // early through the slack, while a first child may receive a negative value. The upper end is
    // held at the duration in both cases.
    const double local = time - start;
    if (first) return std::min(local, duration);
    return local <= stepRounding(time) ? 0 : std::min(local, duration);
}

// Copies the non-null actions; a null anywhere but at the end is a mistake worth a line.
std::vector<RefPtr<FiniteTimeAction>> collect(const std::vector<FiniteTimeAction*>& actions, const char* what) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    size_t lastNonNull = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        // One past the last real action. For {a, null, b, null} it is 3, so the null at 1 is
        // logged and the one at 3 is dropped silently.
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
        // Durations 1, 0.5 and 2 give starts 0, 1 and 1.5 and a total of 3.5. The sums use exact
        // durations because advance() compares against them.
        total_ += action->getExactDuration();
    }
    return initWithDuration(total_);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    // Only the first child starts here. The others start in advance() when the one before them has
    // stopped, so they begin from the state it left on the node.
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::update(float t) { advance(static_cast<double>(t) * total_, boundarySlack()); }

void Sequence::updateElapsed(double elapsed) { advance(elapsed, stepSlack_); }

void Sequence::advance(double time, double slack) {
    const unsigned run = runCount_;
    // One call may finish several children: with durations 0.1, 0.1 and 1, time 0.25 completes the
    // first two and gives the third 0.05.
    while (stillRunning(run) && current_ < actions_.size()) {
        FiniteTimeAction* child = actions_[current_].get();
        const double start = starts_[current_];
        const double duration = child->getExactDuration();
        // Passed down so that a nested container judges its own boundaries with the same
        // tolerance.
        child->setStepSlack(slack);
        // `last` is decided by time, not by index: with durations 1 and 0 both children end at the
        // total, so both wait for it and finish in the same pass.
        if (!childFinished(time, start + duration, total_, slack, start + duration >= total_)) {
            // A child without length gets no update before it is finished; it has no progress to
            // show.
            if (duration > 0) updateElapsedOf(child, childTime(time, start, duration, current_ == 0));
            return;
        }
        // The full duration, not the time reached, so the child lands on its end state even when
        // the frame overshoots.
        updateElapsedOf(child, duration);
        // Each call below may run game code that stops or restarts this sequence: then this pass is over.
        if (!stillRunning(run)) return;
        child->stop();
        if (!stillRunning(run)) return;
        // The index moves on before the start, so a stop() from inside that start reaches the new
        // child. After the last child it equals the size, and stop() has nothing left to stop.
        if (++current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
    }
}

void Sequence::stop() {
    // Children before the current one were stopped in advance(), and those after it have not
    // started.
    if (target_ && current_ < actions_.size()) actions_[current_]->stop();
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_) copies.push_back(action->clone());
    return create(copies);
}

bool Sequence::callsOut() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->callsOut(); });
}

// Reverses the order as well as each child. A single child without a reverse makes the result
// null, so callers must check for it.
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
    // The longest child sets the length: children of 1 s and 3 s make a Spawn of 3 s.
    for (const auto& action : actions_) total_ = std::max(total_, action->getExactDuration());
    finished_.assign(actions_.size(), false);
    return initWithDuration(total_);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on every start, because the same Spawn can run again, for instance inside a Repeat.
    finished_.assign(actions_.size(), false);
    const unsigned run = runCount_;
    for (auto& action : actions_) {
        if (!stillRunning(run)) return;
        action->startWithTarget(target);
    }
}

void Spawn::update(float t) { advance(static_cast<double>(t) * total_, boundarySlack()); }

void Spawn::updateElapsed(double elapsed) { advance(elapsed, stepSlack_); }

void Spawn::advance(double time, double slack) {
    const unsigned run = runCount_;
    for (size_t i = 0; i < actions_.size() && stillRunning(run); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* child = actions_[i].get();
        const double duration = child->getExactDuration();
        child->setStepSlack(slack);
        // Children as long as the Spawn wait for its own end. Beside a 3 s child, a 1 s child is
        // over once time plus slack passes 1.
        if (!childFinished(time, duration, total_, slack, duration >= total_)) {
            // All children start at 0, so each is treated as a first child and may receive the
            // negative time of an overshooting ease.
            if (duration > 0) updateElapsedOf(child, childTime(time, 0, duration, true));
            continue;
        }
        finished_[i] = true;
        updateElapsedOf(child, duration);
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

bool Spawn::callsOut() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->callsOut(); });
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
    innerDuration_ = action->getExactDuration();
    total_ = innerDuration_ * times;
    return initWithDuration(total_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    pass_ = 0;
    // With zero times the inner action is not started, and stop() skips it by comparing the same
    // two counters.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) { advance(static_cast<double>(t) * total_, boundarySlack()); }

void Repeat::updateElapsed(double elapsed) { advance(elapsed, stepSlack_); }

void Repeat::advance(double time, double slack) {
    const unsigned run = runCount_;
    for (int passes = 0; stillRunning(run) && pass_ < times_; ++passes) {
        // Bounds the work of one long frame; passes beyond the limit are jumped over without being
        // run.
        if (passes == kMaxPassesPerStep) {
            // The inner action was just restarted: move it on to the pass this frame reaches.
            log("actions: Repeat skipped passes after a long frame");
            // For an inner action of 0.01 s and a time of 5.004 s without slack, floor(500.4)
            // makes pass 500 the next one. Passes without length have no due time, so the jump
            // goes to the last.
            const double due = innerDuration_ > 0 ? std::floor((time + slack) / innerDuration_) : times_ - 1.0;
            // The clamp keeps the count from going backwards and leaves the last pass to be run,
            // so the Repeat still ends through the normal path.
            pass_ = static_cast<unsigned>(std::clamp(due, static_cast<double>(pass_), times_ - 1.0));
        }
        // Multiplied rather than added up pass by pass, so rounding does not build up: pass 2 of a
        // 0.5 s action starts at 1.0.
        const double start = pass_ * innerDuration_;
        const bool last = pass_ + 1 == times_;
        inner_->setStepSlack(slack);
        if (!childFinished(time, start + innerDuration_, total_, slack, last)) {
            if (innerDuration_ > 0) updateElapsedOf(inner_.get(), childTime(time, start, innerDuration_, pass_ == 0));
            return;
        }
        updateElapsedOf(inner_.get(), innerDuration_);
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
    // An inner action without a reverse makes this null too.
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
    // The duration is that of a single pass; step() does not use it to end the action.
    return initWithDuration(action->getExactDuration());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Finishes the pass in progress and begins the next. False means that one of the calls ended or
// restarted this action, and the caller must return without touching its state.
bool RepeatForever::restartInner() {
    const unsigned run = runCount_;
    updateElapsedOf(inner_.get(), inner_->getExactDuration());
    if (!stillRunning(run)) return false;
    inner_->stop();
    if (!stillRunning(run)) return false;
    inner_->startWithTarget(target_);
    return stillRunning(run);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    // Half a frame, so a boundary falls on the frame nearest to it.
    stepSlack_ = 0.5 * dt;
    const double length = inner_->getExactDuration();
    inner_->setStepSlack(stepSlack_);
    // Without a length the loop below could not use up any time, so such an action runs one pass
    // per frame.
    if (length <= 0) {
        restartInner();
        return;
    }
    // elapsed_ counts the time into the pass in progress, carried over exactly between passes.
    elapsed_ += dt;
    bool restarted = false;
    // With a length of 1, a dt of 0.1 and elapsed_ at 0.96, the slack makes 1.01 and a new pass
    // begins. elapsed_ becomes -0.04, the inner action is shown at 0, and the next frame puts it
    // at 0.06, so the early start does not shift later passes.
    for (int passes = 0; elapsed_ + stepSlack_ > length; ++passes) {
        if (passes == kMaxPassesPerStep) {
            log("actions: RepeatForever skipped passes after a long frame");
            // Drops the time still owed; otherwise the following frames would have to catch up on
            // it as well.
            elapsed_ = 0;
            break;
        }
        if (!restartInner()) return;
        elapsed_ -= length;
        restarted = true;
    }
    // A pass just begun by no more than rounding is at its start.
    const bool atStart = restarted && elapsed_ <= stepRounding(length);
    updateElapsedOf(inner_.get(), atStart ? 0 : std::clamp(elapsed_, 0.0, length));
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
    return initWithDuration(action->getExactDuration());
}

void TargetedAction::startWithTarget(Node* target) {
    // The base keeps the node the action was run on while the inner action gets forced_. Pausing
    // or removing actions therefore goes by the first node, not by the one being changed.
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(forced_.get());
}

void TargetedAction::update(float t) {
    // Without a duration, only the end is passed on.
    if (!target_ || (duration_ <= 0 && t < 1)) return;
    inner_->setStepSlack(boundarySlack());
    // The fraction can be handed over unchanged because both have the same duration.
    inner_->update(t);
}

void TargetedAction::updateElapsed(double elapsed) {
    if (!target_) return;
    inner_->setStepSlack(stepSlack_);
    updateElapsedOf(inner_.get(), elapsed);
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
    // No duration is set: the inner action keeps its own time, and Speed only scales what it is
    // fed.
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

// At speed 2 a dt of 0.1 steps the inner action by 0.2, so an action of 1 s takes half a second.
void Speed::step(float dt) { inner_->step(dt * speed_); }

void Speed::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

Speed* Speed::reverse() const {
    ActionInterval* back = inner_->reverse();
    // The speed stays as it is; the change of direction comes from the inner action alone.
    return back ? create(back, speed_) : nullptr;
}

}  // namespace tarnel
