// The first scene: the studio picture for 2.0 s (longer while the resources are still arriving),
// then the title screen. Takes no input.
//
//   director.runWithScene(SplashScreen::scene());
#pragma once

#include "tarnel/scene/Layer.h"

namespace tarnel {
class Scene;
class Sprite;
}  // namespace tarnel

class SplashScreen : public tarnel::Layer {
public:
    static tarnel::Scene* scene();
    static SplashScreen* create();
    bool init() override;

    // Hands over to the title screen, without a transition.
    void RunMyScene(float dt);

    static constexpr float kShowSeconds = 2.0f;
    // How often it looks again, past kShowSeconds, for resources still on their way.
    static constexpr float kWaitSeconds = 0.05f;

private:
    void waitForResources(float dt);

    tarnel::Sprite* splash_ = nullptr;
};
