// A node's look over time: opacity fades, colour tints and blinking.
//
// Fades and tints start from the node's value when they start (FadeIn goes from the current
// opacity up to 255). Blink(d, n) hides the node for the first half of each of n equal slices
// and puts back the visibility it started with when it stops.
//
//   sprite->setOpacity(0);
//   sprite->runAction(FadeIn::create(0.3f));
//   star->runAction(Blink::create(1.0f, 3));
#pragma once

#include <cstdint>

#include "tarnel/actions/Action.h"
#include "tarnel/base/Color.h"

namespace tarnel {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool init(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

private:
    Color3B end_;
    Color3B start_;
};

// Adds signed amounts to each channel (clamped to 0..255 on the way).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

private:
    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    Color3B start_;
};

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned blinks);
    bool init(float duration, unsigned blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override;

protected:
    void updateElapsed(double elapsed) override;

private:
    // Shows what is due `time` seconds in (the end restores), a toggle counting `slack` early.
    void showAt(double time, double slack, bool atEnd);

    unsigned blinks_ = 1;
    bool originalVisible_ = true;
};

}  // namespace tarnel
