// Eases: wrappers that run an interval action along a curve instead of at an even pace.
//
// The wrapper hands its inner action ease(t) instead of t; every curve starts at 0 and ends
// exactly at 1. Back and elastic curves overshoot on the way. The curves themselves are in
// tarnel::easing for code that wants the numbers.
//
//   node->runAction(EaseBackOut::create(ScaleTo::create(0.4f, 1.0f)));
//   node->runAction(EaseInOut::create(MoveTo::create(1, Vec2(100, 0)), 2.0f));
//   float y = easing::bounceOut(0.5f);
#pragma once

#include "tarnel/actions/Action.h"
#include "tarnel/base/RefPtr.h"

namespace tarnel {

namespace easing {
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;

float in(float t, float rate);     // t^rate
float out(float t, float rate);    // t^(1/rate)
float inOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float elasticIn(float t, float period = kElasticPeriod);
float elasticOut(float t, float period = kElasticPeriod);
float elasticInOut(float t, float period = kElasticPeriod);
}  // namespace easing

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override { return nullptr; }
    bool callsOut() const override { return inner_->callsOut(); }

    // The curve: progress in, eased progress out.
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RefPtr<ActionInterval> inner_;
};

// A curve without parameters; Derived provides ease() and reverse().
template <typename Derived>
class EaseCurve : public ActionEase {
public:
    static Derived* create(ActionInterval* action) { return createAutoreleased<Derived>(action); }
    ActionEase* clone() const override { return create(inner_->clone()); }
};

// A curve with a rate (the power of t).
class EaseRateAction : public ActionEase {
public:
    bool init(ActionInterval* action, float rate);
    float getRate() const { return rate_; }

protected:
    float rate_ = 2;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override { return easing::in(t, rate_); }
    ActionEase* clone() const override;
    ActionEase* reverse() const override;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override { return easing::out(t, rate_); }
    ActionEase* clone() const override;
    ActionEase* reverse() const override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override { return easing::inOut(t, rate_); }
    ActionEase* clone() const override;
    ActionEase* reverse() const override;
};

#define TARNEL_EASE_CURVE(Name, curve)                                 \
    class Name : public EaseCurve<Name> {                              \
    public:                                                            \
        float ease(float t) const override { return easing::curve(t); } \
        ActionEase* reverse() const override;                          \
    };

TARNEL_EASE_CURVE(EaseSineIn, sineIn)
TARNEL_EASE_CURVE(EaseSineOut, sineOut)
TARNEL_EASE_CURVE(EaseSineInOut, sineInOut)
TARNEL_EASE_CURVE(EaseExponentialIn, exponentialIn)
TARNEL_EASE_CURVE(EaseExponentialOut, exponentialOut)
TARNEL_EASE_CURVE(EaseExponentialInOut, exponentialInOut)
TARNEL_EASE_CURVE(EaseBounceIn, bounceIn)
TARNEL_EASE_CURVE(EaseBounceOut, bounceOut)
TARNEL_EASE_CURVE(EaseBounceInOut, bounceInOut)
TARNEL_EASE_CURVE(EaseBackIn, backIn)
TARNEL_EASE_CURVE(EaseBackOut, backOut)
TARNEL_EASE_CURVE(EaseBackInOut, backInOut)

#undef TARNEL_EASE_CURVE

// Elastic curves; `period` is the length of one wobble as a fraction of the duration.
class EaseElastic : public ActionEase {
public:
    bool init(ActionInterval* action, float period);
    float getPeriod() const { return period_; }

protected:
    float period_ = easing::kElasticPeriod;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = easing::kElasticPeriod);
    float ease(float t) const override { return easing::elasticIn(t, period_); }
    ActionEase* clone() const override;
    ActionEase* reverse() const override;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = easing::kElasticPeriod);
    float ease(float t) const override { return easing::elasticOut(t, period_); }
    ActionEase* clone() const override;
    ActionEase* reverse() const override;
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = easing::kElasticPeriod);
    float ease(float t) const override { return easing::elasticInOut(t, period_); }
    ActionEase* clone() const override;
    ActionEase* reverse() const override;
};

}  // namespace tarnel
