/*
 * Changes a node's scale or rotation from the value found at the start, in proportion to the
 * progress t. startWithTarget reads the node and fixes the start values; update then writes
 * absolute values computed from the fields alone, so a change made by something else in between is
 * overwritten, unlike with the moves. ScaleBy shares ScaleTo's init and update and finds its end
 * values in its own way.
 */
#include "tarnel/actions/ScaleRotateActions.h"

#include <cmath>

#include "tarnel/base/Log.h"
#include "tarnel/scene/Node.h"

namespace tarnel {

// --- ScaleTo / ScaleBy -------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return createAutoreleased<ScaleTo>(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    argX_ = scaleX;
    argY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = argX_;
    endY_ = argY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // The end values exactly at the end, free of the interpolation's rounding.
    if (t == 1) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, argX_, argY_); }

ScaleBy* ScaleBy::create(float duration, float scale) { return createAutoreleased<ScaleBy>(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

// Skips ScaleTo's version, which takes the arguments as end values; here they are factors, so from
// scale 2 a factor of 0.5 ends at 1.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = startX_ * argX_;
    endY_ = startY_ * argY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, argX_, argY_); }

ScaleBy* ScaleBy::reverse() const {
    // One zero factor is enough to refuse: that axis has shrunk to 0 and no factor brings it back.
    if (argX_ == 0 || argY_ == 0) {
        log("actions: ScaleBy by 0 has no reverse");
        return nullptr;
    }
    return create(duration_, 1 / argX_, 1 / argY_);
}

// --- RotateTo / RotateBy -----------------------------------------------------------------------

float RotateTo::shortestTurn(float from, float to) {
    // fmod keeps the sign of the difference and leaves less than a full turn either way, so one
    // correction is enough: 350 to 10 gives -340, then +20.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return turn;
}

RotateTo* RotateTo::create(float duration, float degrees) { return createAutoreleased<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // From 350 to 10, turn_ is 20 and start_ becomes -10, so the angle written runs from -10 to
    // 10.
    turn_ = shortestTurn(target->getRotation(), end_);
    // The same look as the current angle, counted so that the turn lands on end_ itself.
    start_ = end_ - turn_;
}

void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotation(t == 1 ? end_ : start_ + turn_ * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float duration, float degrees) { return createAutoreleased<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    turn_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The turn is not reduced, so 720 makes two full rounds.
    if (target_) target_->setRotation(start_ + turn_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, turn_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -turn_); }

}  // namespace tarnel
