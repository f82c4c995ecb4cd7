// The game's one animated scene change: a round hole closes over the outgoing scene, the
// scenes swap at exactly half the duration while it is shut, and it opens on the incoming one.
//
//   tarnel::Director::instance().replaceScene(IrisTransition::create(1.0f, Level_Screen::scene()));
#pragma once

#include "tarnel/scene/TransitionScene.h"

class IrisTransition : public tarnel::TransitionScene {
public:
    // Null when the base transition cannot be set up (no incoming scene, or it is running).
    static IrisTransition* create(float duration, tarnel::Scene* incoming);

    void onEnter() override;
    void onExit() override;

    static constexpr int kPictureTag = static_cast<int>(0xFADEFADEu);
    static constexpr float kOpenScale = 17;
    static constexpr const char* kPicture = "iris_hole.png";

protected:
    IrisTransition() = default;
};
