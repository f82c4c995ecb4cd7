// The title screen, for now only what its creation stores and asks of the host, its title
// picture, its Back key and a way to open the language popup.
//
//   director.replaceScene(MainScreen::scene());
#pragma once

#include "tarnel/scene/Layer.h"

namespace tarnel {
class Scene;
class Sprite;
}  // namespace tarnel

class MainScreen : public tarnel::Layer {
public:
    static tarnel::Scene* scene();
    static MainScreen* create();
    bool init() override;

    // What the language button does: opens the popup on top of the screen.
    void openLanguagePopup();
    void onBackPressed() override;

    // Asks the host for its home-screen promotion.
    void ShowPopUp(float dt);

    tarnel::Sprite* getTitle() const { return title_; }

private:
    tarnel::Sprite* title_ = nullptr;
};
