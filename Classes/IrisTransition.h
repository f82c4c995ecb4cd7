// The game's one animated scene change: a round hole closes over the outgoing scene, the
// scenes swap at exactly half the duration while it is shut, and it opens on the incoming one.
// At the swap nothing of either scene shows: the surround covers the whole window.
//
//   tarnel::Director::instance().replaceScene(IrisTransition::create(1.0f, Level_Screen::scene()));
#pragma once

#include "tarnel/scene/TransitionScene.h"

namespace tarnel {
class Sprite;
}

class IrisTransition : public tarnel::TransitionScene {
public:
    // Null when the base transition cannot be set up (no incoming scene, or it is running).
    static IrisTransition* create(float duration, tarnel::Scene* incoming);

    void onEnter() override;
    void onExit() override;

    static constexpr int kPictureTag = static_cast<int>(0xFADEFADEu);
    static constexpr float kOpenScale = 17;
    static constexpr const char* kPicture = "iris_hole.png";
    // A child of the picture over its hole, opaque while the hole is shut.
    static constexpr int kLidTag = 0x11D;

protected:
    IrisTransition() = default;

private:
    void addLid(tarnel::Sprite* picture, float half);

    static constexpr float kLidSample = 8;      // side of the surround square the lid is cut from
    static constexpr float kLidCover = 0.25f;   // the lid's side, as a share of the picture's height
    static constexpr float kLidFromScale = 3;   // the picture's scale when the lid starts to show
};
