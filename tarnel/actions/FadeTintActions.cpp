/*
 * Changes a node's opacity, colour and visibility as an action progresses. Each action records the
 * node's value when it starts, and every update works from that record rather than from the node's
 * present value, so rounding never builds up and starting must come before updating. Fades and
 * tints blend through mix, while both ways of updating a blink end in showAt. Updates without a
 * target do nothing.
 */
#include "tarnel/actions/FadeTintActions.h"

#include <algorithm>
#include <cmath>

#include "tarnel/scene/Node.h"

namespace tarnel {

namespace {
// Eases may overshoot, so the mix is clamped to the channel's range.
uint8_t mix(int from, double change, float t) {
    // The clamp has to come before the cast, because converting a double outside 0..255 to uint8_t
    // is undefined. From 200 with a change of 100, t = 0.8 gives 280 and is stored as 255.
    const double value = std::round(from + change * static_cast<double>(t));
    return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}
}  // namespace

// --- Fades -------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // The change is signed, so one formula fades both ways: from 55 to 255, t = 0.5 gives 155.
    if (target_) target_->setOpacity(mix(start_, static_cast<double>(end_) - start_, t));
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration, uint8_t{255}); }
FadeIn* FadeIn::clone() const { return create(duration_); }
// The way back ends at 0, not at the opacity the fade in began with.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration, uint8_t{0}); }
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- Tints -------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return createAutoreleased<TintTo>(duration, red, green, blue);
}

bool TintTo::init(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    end_ = Color3B{red, green, blue};
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B{mix(start_.r, double(end_.r) - start_.r, t), mix(start_.g, double(end_.g) - start_.g, t),
                              mix(start_.b, double(end_.b) - start_.b, t)});
}

TintTo* TintTo::clone() const { return create(duration_, end_.r, end_.g, end_.b); }

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return createAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    deltaR_ = deltaRed;
    deltaG_ = deltaGreen;
    deltaB_ = deltaBlue;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B{mix(start_.r, deltaR_, t), mix(start_.g, deltaG_, t), mix(start_.b, deltaB_, t)});
}

TintBy* TintBy::clone() const { return create(duration_, deltaR_, deltaG_, deltaB_); }

TintBy* TintBy::reverse() const {
    // This restores the old colour only if no channel was clamped: 200 plus 100 stops at 255, and
    // minus 100 then gives 155.
    return create(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                  static_cast<int16_t>(-deltaB_));
}

// --- Blink -------------------------------------------------------------------------------------

Blink* Blink::create(float duration, unsigned blinks) { return createAutoreleased<Blink>(duration, blinks); }

bool Blink::init(float duration, unsigned blinks) {
    blinks_ = blinks;
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

// Progress handed over by a wrapper such as an ease arrives here and is turned into seconds first.
void Blink::update(float t) { showAt(static_cast<double>(t) * duration_, boundarySlack(), t >= 1); }

void Blink::updateElapsed(double elapsed) { showAt(elapsed, stepSlack_, elapsed >= duration_); }

void Blink::showAt(double time, double slack, bool atEnd) {
    if (!target_) return;
    // Leaving here with no blinks or no duration also keeps the divisions below away from zero.
    if (atEnd || blinks_ == 0 || duration_ <= 0) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Which half-slice we are in, with the frame's slack so each toggle lands on the frame the
    // fixed-step rule picks for its time.
    const double halfSlice = duration_ / (2.0 * blinks_);
    // With 2 blinks in 2 seconds a half-slice lasts 0.5, so without slack 0.6 falls in half 1 and
    // 1.2 in half 2. An ease that pulls back can make the time negative, which counts as half 0.
    const auto half = static_cast<unsigned long long>(std::max(0.0, std::floor((time + slack) / halfSlice)));
    // Even halves show the opposite of the starting visibility, so a node that began hidden blinks
    // into view.
    const bool flipped = half % 2 == 0;
    target_->setVisible(flipped ? !originalVisible_ : originalVisible_);
}

void Blink::stop() {
    // A blink cut short in a flipped half must not leave the node that way, and the base stop
    // comes after the target's last use.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

Blink* Blink::clone() const { return create(duration_, blinks_); }
// The copy keeps the same order, with the flipped half first in each slice.
Blink* Blink::reverse() const { return clone(); }

}  // namespace tarnel
