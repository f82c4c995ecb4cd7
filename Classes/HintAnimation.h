// The hint layer a stage puts above its content: a pointing hand that slides along a path or
// blinks in place, and a pulse marker. Every hint is an action sequence on one of the two
// sprites, so starting a hint replaces whatever that sprite was doing.
//
//   spaHint = HintAnimation::create();
//   addChild(spaHint, 1000);
//   spaHint->OneWayHintAnimation(0.01f, 432 * rx, 338 * ry, 584 * rx, 338 * ry, 2147483647, 2);
//   spaHint->BlinkHint(point, 1.1f);
//   spaHint->HideHint();
#pragma once

#include <vector>

#include "tarnel/base/Geometry.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
class Scene;
class Sprite;
}  // namespace tarnel

class HintAnimation : public tarnel::Layer {
public:
    static HintAnimation* create();
    // A scene holding one hint layer (not used by the stages).
    static tarnel::Scene* scene();
    bool init() override;

    // The hand slides from -> to (both shifted right by 50 rx so the fingertip follows the
    // path), hides, comes back to the start 0.2 s later, repeatCount times.
    void OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeatCount,
                             int moveSeconds);
    // The hand slides from -> to and back, repeatCount times.
    void TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeatCount,
                             int moveSeconds);
    // Stops and parks both sprites.
    void HideHint();
    // The hand blinks at `point`, now or from `delay` seconds on.
    void BlinkHint(tarnel::Vec2 point);
    void BlinkHint(tarnel::Vec2 point, float delay);
    // The pulse marker pulses at `point` from `delay` seconds on.
    void RoundHint(tarnel::Vec2 point, float delay);
    // Stops and parks the pulse marker only.
    void HideRoundHint();

    void onTouchesBegan(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<tarnel::Touch*>& touches) override;

    tarnel::Sprite* getHand() const { return hand_; }
    tarnel::Sprite* getPulseMarker() const { return marker_; }

    static constexpr const char* kHandPicture = "Indication_Hand.png";
    static constexpr const char* kMarkerPicture = "Indication.png";
    static constexpr int kMarkerZ = 100000;
    // Where a parked sprite waits, out of sight.
    static constexpr float kParkedX = 10000;
    static constexpr float kParkedY = 100000;

private:
    void park(tarnel::Sprite* sprite);
    // The repeating blink of the hand: in 0.5 s, hold 0.5 s, out 0.3 s, wait 0.2 s.
    void runBlinkCycle();
    void recordTouch(const std::vector<tarnel::Touch*>& touches);

    tarnel::Vec2 touchPoint_;
    tarnel::Sprite* hand_ = nullptr;     // child of this layer
    tarnel::Sprite* marker_ = nullptr;   // child of this layer
    int rotation_ = 0;                   // every hint starts its sprite upright
};
