/*
 * Runs the two hint sprites by actions alone. init() creates both far off screen at opacity 0, and
 * each hint method stops its sprite, places it and starts a new delayed sequence. The hand's
 * slides and blinks share one sprite, so a new one must clear the last, while the pulse marker
 * runs independently beside it. Hiding parks a sprite rather than removing it, so both are ready
 * for the next hint. The touch handlers only note where the first finger is.
 */
#include "HintAnimation.h"

#include <algorithm>

#include "GameState.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Touch.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"

namespace {

// Where the hand waits before its first hint.
constexpr float kStartAway = 1000000;
// The fingertip sits this many design units left of the hand picture's centre.
constexpr float kFingertipShift = 50;
// Seconds the hidden hand rests at the start of the path before it shows again.
constexpr float kReturnPause = 0.2f;

// Repeat takes an unsigned count. Without this check -1 would turn into 4294967295 rounds;
// 2147483647 passes unchanged.
unsigned repeats(int repeatCount) {
    if (repeatCount < 0) {
        tarnel::log("hint: repeat count %d taken as 0", repeatCount);
        return 0;
    }
    return static_cast<unsigned>(repeatCount);
}

// Whole seconds become the float the actions take; a negative time is logged and becomes 0.
float seconds(int moveSeconds) {
    if (moveSeconds < 0) {
        tarnel::log("hint: move time %d taken as 0", moveSeconds);
        return 0;
    }
    return static_cast<float>(moveSeconds);
}

// Clamps without a log line, unlike the two helpers above: -0.5 gives 0, 1.1 stays 1.1.
float nonNegative(float delay) { return std::max(delay, 0.0f); }

}  // namespace

HintAnimation* HintAnimation::create() { return tarnel::createAutoreleased<HintAnimation>(); }

tarnel::Scene* HintAnimation::scene() {
    auto* scene = tarnel::Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

bool HintAnimation::init() {
    if (!tarnel::Layer::init()) return false;
    setTouchEnabled(true);
    const float s = design::s();
    // The pairs hold the addresses of the two fields, so one loop body fills both and gives them
    // the same hidden start.
    for (auto [sprite, picture] : {std::pair{&hand_, kHandPicture}, std::pair{&marker_, kMarkerPicture}}) {
        *sprite = tarnel::Sprite::create(picture);
        (*sprite)->setScale(s);
        (*sprite)->setPosition(tarnel::Vec2(kStartAway, kStartAway));
        addChild(*sprite);
        (*sprite)->setOpacity(0);
    }
    return true;
}

// The actions stop first, or a running move or fade would undo the new place or opacity.
// Visibility and scale stay as the last hint left them, so each hint has to set the ones it
// depends on.
void HintAnimation::park(tarnel::Sprite* sprite) {
    sprite->stopAllActions();
    sprite->setPosition(tarnel::Vec2(kParkedX, kParkedY));
    sprite->setOpacity(0);
}

// --- The hand ----------------------------------------------------------------------------------

void HintAnimation::OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeatCount,
                                        int moveSeconds) {
    const float shift = kFingertipShift * design::rx();
    const tarnel::Vec2 from(fromX + shift, fromY);
    const tarnel::Vec2 to(toX + shift, toY);
    delay = nonNegative(delay);

    // Clears the previous hint first; its moves and fades would otherwise compete with the new
    // ones.
    hand_->stopAllActions();
    hand_->setRotation(static_cast<float>(rotation_));
    hand_->setPosition(from);
    // A slide stopped between its Hide and its Show leaves the hand invisible, so this second
    // sequence shows it again when the delay ends.
    hand_->runAction(tarnel::Sequence::create({tarnel::DelayTime::create(delay), tarnel::Show::create()}));
    // FadeIn over 0 s makes the parked hand opaque as the slide begins. Hide comes before the jump
    // back so that the return is not seen. With moveSeconds 2 a round takes 2 + 0.2 = 2.2 s.
    hand_->runAction(tarnel::Sequence::create({
        tarnel::DelayTime::create(delay),
        tarnel::FadeIn::create(0),
        tarnel::Repeat::create(tarnel::Sequence::create({
                                   tarnel::MoveTo::create(seconds(moveSeconds), to),
                                   tarnel::Hide::create(),
                                   tarnel::MoveTo::create(0, from),
                                   tarnel::DelayTime::create(kReturnPause),
                                   tarnel::Show::create(),
                               }),
                               repeats(repeatCount)),
    }));
}

void HintAnimation::TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeatCount,
                                        int moveSeconds) {
    // The ends are used as given, without the fingertip shift of the one-way slide.
    const tarnel::Vec2 from(fromX, fromY);
    const tarnel::Vec2 to(toX, toY);
    const float move = seconds(moveSeconds);

    hand_->stopAllActions();
    hand_->setRotation(static_cast<float>(rotation_));
    hand_->runAction(tarnel::Show::create());
    hand_->setPosition(from);
    // The way back is part of the hint, so the hand is not hidden between moves. With moveSeconds
    // 2 a round takes 4 s.
    hand_->runAction(tarnel::Sequence::create({
        tarnel::DelayTime::create(nonNegative(delay)),
        tarnel::FadeIn::create(0),
        tarnel::Repeat::create(
            tarnel::Sequence::create({tarnel::MoveTo::create(move, to), tarnel::MoveTo::create(move, from)}),
            repeats(repeatCount)),
    }));
}

void HintAnimation::HideHint() {
    park(hand_);
    park(marker_);
}

// One round lasts 0.5 + 0.5 + 0.3 + 0.2 = 1.5 s. It does not stop other actions, so callers must
// do that first, or two cycles would both drive the opacity.
void HintAnimation::runBlinkCycle() {
    hand_->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create({
        tarnel::FadeIn::create(0.5f),
        tarnel::DelayTime::create(0.5f),
        tarnel::FadeOut::create(0.3f),
        tarnel::DelayTime::create(0.2f),
    })));
}

void HintAnimation::BlinkHint(tarnel::Vec2 point) {
    hand_->stopAllActions();
    hand_->setRotation(static_cast<float>(rotation_));
    hand_->setVisible(true);
    hand_->setPosition(point);
    runBlinkCycle();
}

void HintAnimation::BlinkHint(tarnel::Vec2 point, float delay) {
    // Scale 0 keeps the hand out of sight until the delayed pop-up, whatever its opacity.
    hand_->setScale(0);
    // Must come before the pop-up is scheduled, because it would remove that too.
    hand_->stopAllActions();
    // The blink starts with the call, not with the pop-up: with a delay of 1.1 the hand appears
    // 1.1 s into the 1.5 s round.
    hand_->runAction(tarnel::Sequence::create({
        tarnel::DelayTime::create(nonNegative(delay)),
        tarnel::ScaleTo::create(0, design::rx(), design::ry()),
    }));
    hand_->setRotation(static_cast<float>(rotation_));
    hand_->setVisible(true);
    hand_->setPosition(point);
    runBlinkCycle();
}

// --- The pulse marker --------------------------------------------------------------------------

void HintAnimation::RoundHint(tarnel::Vec2 point, float delay) {
    const float s = design::s();
    marker_->setScale(s);
    marker_->stopAllActions();
    marker_->setLocalZOrder(kMarkerZ);
    // Runs beside the endless pulse below. A parked marker pulses unseen at opacity 0 until this
    // sequence raises it to 255 after the delay.
    marker_->runAction(tarnel::Sequence::create({
        tarnel::DelayTime::create(nonNegative(delay)),
        tarnel::FadeTo::create(0.01f, 255),
        tarnel::ScaleTo::create(0, 0.8f * s),
    }));
    marker_->setRotation(static_cast<float>(rotation_));
    marker_->setVisible(true);
    marker_->setPosition(point);
    // Swings between 0.6 and 0.8 of the design scale; a round takes 1.02 s.
    marker_->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create({
        tarnel::ScaleTo::create(0.5f, 0.6f * s),
        tarnel::DelayTime::create(0.01f),
        tarnel::ScaleTo::create(0.5f, 0.8f * s),
        tarnel::DelayTime::create(0.01f),
    })));
}

void HintAnimation::HideRoundHint() { park(marker_); }

// --- Touches: remembered, never taken ----------------------------------------------------------

void HintAnimation::recordTouch(const std::vector<tarnel::Touch*>& touches) {
    // Only the first touch counts. An empty list or a null first entry keeps the previous point.
    if (!touches.empty() && touches.front()) touchPoint_ = touches.front()->getLocation();
}

void HintAnimation::onTouchesBegan(const std::vector<tarnel::Touch*>& touches) { recordTouch(touches); }
void HintAnimation::onTouchesMoved(const std::vector<tarnel::Touch*>& touches) { recordTouch(touches); }
void HintAnimation::onTouchesEnded(const std::vector<tarnel::Touch*>& touches) { recordTouch(touches); }
