/*
 * Bends the progress of an interval action: the easing functions are plain arithmetic on t, and
 * the wrappers feed the result to an inner action. A wrapper takes its length from the inner
 * action at init, starts it on the same node, then on each update hands it the frame's slack and
 * the eased progress. Starting must come first, since update and stop leave the inner action alone
 * while there is no target. Copies wrap a clone of the inner action, and reverses wrap its reverse
 * in a matching curve.
 */
#include "tarnel/actions/EaseActions.h"

#include <cmath>
#include <numbers>

#include "tarnel/base/Log.h"

namespace tarnel {

namespace easing {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

// Polynomial curves
float in(float t, float rate) { return std::pow(t, rate); }
float out(float t, float rate) { return std::pow(t, 1 / rate); }
float inOut(float t, float rate) {
    // Each half of the time covers half of the way, so t is stretched to 0..2 and the second half
    // mirrors the first: at rate 2, 0.25 gives 0.125 and 0.75 gives 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1 - 0.5f * std::pow(2 - t, rate);
}

// Sine curves
float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

// Exponential curves: exactly 0 and 1 at the ends
float exponentialIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float exponentialOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float exponentialInOut(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

// Bounce curves: four shrinking parabolic bounces
float bounceOut(float t) {
    // k is 2.75 squared, so the first arc reaches 1 at t = 1 / 2.75. Each later arc is centred on
    // the amount subtracted from t and lifted so that it meets 1 at its edges too: the second
    // reaches 0.5 / 2.75 to either side, which adds 0.25 to its 0.75.
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
float bounceInOut(float t) {
    if (t < 0.5f) return 0.5f * bounceIn(2 * t);
    return 0.5f * bounceOut(2 * t - 1) + 0.5f;
}

// Back curves: pull back (or overshoot) by kBackOvershoot
float backIn(float t) {
    constexpr float s = kBackOvershoot;
    // Negative while t is below s / (s + 1), about 0.63, which is the pull back: t = 0.5 gives
    // about -0.088.
    return t * t * ((s + 1) * t - s);
}
float backOut(float t) {
    constexpr float s = kBackOvershoot;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
float backInOut(float t) {
    // Each half is scaled by 0.5, which would halve the pull back as well; the larger s keeps its
    // depth near 0.1, about that of backIn.
    constexpr float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

// Elastic curves: a decaying sine wobble
float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // A quarter period of phase puts the sine at -1 when the shifted t is 0, so the curve arrives
    // at 1 without a jump.
    const float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}
float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}
float elasticInOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float s = period / 4;
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) * 0.5f + 1;
}

}  // namespace easing

// --- ActionEase --------------------------------------------------------------------------------

bool ActionEase::init(ActionInterval* action) {
    if (!action) {
        log("actions: an ease needs an action");
        return false;
    }
    inner_ = action;
    return initWithDuration(action->getExactDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    if (!target_) return;
    // The slack goes in before the update so that the inner action judges its boundaries with this
    // frame's value. Eased progress below 0 or above 1 is passed on unclamped.
    inner_->setStepSlack(stepSlack_);
    // The end is exact whatever the curve's rounding, so inner boundaries at 1 are reached.
    inner_->update(t >= 1 ? 1 : ease(t));
}

void ActionEase::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

bool EaseRateAction::init(ActionInterval* action, float rate) {
    // The negated test catches NaN as well. Rate 0 would make out() divide by zero; rate 1 is the
    // even pace.
    if (!(rate > 0)) {
        log("actions: ease rate %g is not usable, using 1", static_cast<double>(rate));
        rate = 1;
    }
    rate_ = rate;
    return ActionEase::init(action);
}

bool EaseElastic::init(ActionInterval* action, float period) {
    // The elastic curves divide by the period, so zero, negative and NaN values fall back to the
    // default.
    if (!(period > 0)) {
        log("actions: elastic period %g is not usable, using %g", static_cast<double>(period),
            static_cast<double>(easing::kElasticPeriod));
        period = easing::kElasticPeriod;
    }
    period_ = period;
    return ActionEase::init(action);
}

// --- Construction, copies and reverses ---------------------------------------------------------

namespace {
// Wraps the inner action's reverse, or gives null when it has none.
template <typename Ease, typename... Args>
ActionEase* reversedWith(const ActionInterval* inner, Args... args) {
    ActionInterval* back = inner->reverse();
    return back ? Ease::create(back, args...) : nullptr;
}
}  // namespace

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createAutoreleased<EaseIn>(action, rate); }
ActionEase* EaseIn::clone() const { return create(inner_->clone(), rate_); }
// Raising t to 1 / rate is what easing::out does with the old rate, so a slow start becomes a slow
// end. Rate 2 turns into 0.5, and t = 0.25 then gives 0.5 instead of 0.0625.
ActionEase* EaseIn::reverse() const { return reversedWith<EaseIn>(inner_.get(), 1 / rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createAutoreleased<EaseOut>(action, rate); }
ActionEase* EaseOut::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseOut::reverse() const { return reversedWith<EaseOut>(inner_.get(), 1 / rate_); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseInOut>(action, rate);
}
ActionEase* EaseInOut::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseInOut::reverse() const { return reversedWith<EaseInOut>(inner_.get(), rate_); }

// Playing a move backwards needs the curve 1 - ease(1 - t). For the sine, exponential, bounce and
// back curves that swaps In and Out, while an InOut curve maps to itself.
ActionEase* EaseSineIn::reverse() const { return reversedWith<EaseSineOut>(inner_.get()); }
ActionEase* EaseSineOut::reverse() const { return reversedWith<EaseSineIn>(inner_.get()); }
ActionEase* EaseSineInOut::reverse() const { return reversedWith<EaseSineInOut>(inner_.get()); }
ActionEase* EaseExponentialIn::reverse() const { return reversedWith<EaseExponentialOut>(inner_.get()); }
ActionEase* EaseExponentialOut::reverse() const { return reversedWith<EaseExponentialIn>(inner_.get()); }
ActionEase* EaseExponentialInOut::reverse() const { return reversedWith<EaseExponentialInOut>(inner_.get()); }
ActionEase* EaseBounceIn::reverse() const { return reversedWith<EaseBounceOut>(inner_.get()); }
ActionEase* EaseBounceOut::reverse() const { return reversedWith<EaseBounceIn>(inner_.get()); }
ActionEase* EaseBounceInOut::reverse() const { return reversedWith<EaseBounceInOut>(inner_.get()); }
ActionEase* EaseBackIn::reverse() const { return reversedWith<EaseBackOut>(inner_.get()); }
ActionEase* EaseBackOut::reverse() const { return reversedWith<EaseBackIn>(inner_.get()); }
ActionEase* EaseBackInOut::reverse() const { return reversedWith<EaseBackInOut>(inner_.get()); }

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return createAutoreleased<EaseElasticIn>(action, period);
}
ActionEase* EaseElasticIn::clone() const { return create(inner_->clone(), period_); }
// The elastic curves mirror in the same way, and keeping the period keeps the wobble's length.
ActionEase* EaseElasticIn::reverse() const { return reversedWith<EaseElasticOut>(inner_.get(), period_); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createAutoreleased<EaseElasticOut>(action, period);
}
ActionEase* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }
ActionEase* EaseElasticOut::reverse() const { return reversedWith<EaseElasticIn>(inner_.get(), period_); }

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return createAutoreleased<EaseElasticInOut>(action, period);
}
ActionEase* EaseElasticInOut::clone() const { return create(inner_->clone(), period_); }
ActionEase* EaseElasticInOut::reverse() const { return reversedWith<EaseElasticInOut>(inner_.get(), period_); }

}  // namespace tarnel
