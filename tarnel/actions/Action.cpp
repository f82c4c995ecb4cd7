/*
 * Turns frame steps into progress for interval actions and into a single update for instant ones.
 * Starting an action clears its finished state, so the same object can run again.
 */
#include "tarnel/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "tarnel/base/Log.h"
#include "tarnel/base/Timing.h"

namespace tarnel {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    ++runCount_;
}

// The original target stays readable after a stop.
void Action::stop() { target_ = nullptr; }

void FiniteTimeAction::updateElapsed(double elapsed) {
    // A zero duration counts as complete, which also avoids dividing by zero.
    update(duration_ > 0 ? static_cast<float>(elapsed / duration_) : 1.0f);
}

// --- ActionInterval ----------------------------------------------------------------------------

bool ActionInterval::initWithDuration(double duration) {
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(duration >= 0) || !std::isfinite(duration)) {
        log("action: duration %g is not usable, using 0", duration);
        duration = 0;
    }
    duration_ = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    stepSlack_ = 0.5 * dt;
    // Done before the last update, so a callback run by it already sees this action as finished.
    if (duration_ <= 0 || timeReached(elapsed_, duration_, dt)) {
        done_ = true;
        updateElapsed(duration_);
        return;
    }
    updateElapsed(std::clamp(elapsed_, 0.0, duration_));
}

double ActionInterval::boundarySlack() const {
    // Only the rounding part is capped: at 60 Hz the half step of 1/120 s exceeds the 1/600 cap
    // and wins.
    return std::max(stepSlack_, std::min(kProgressEpsilon * duration_, kMaxRoundingSlack));
}

// --- ActionInstant -----------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    if (done_) return;
    // Set before the update: if that restarts this action, setting it afterwards would mark the
    // new run finished.
    done_ = true;
    update(1);
}

}  // namespace tarnel
