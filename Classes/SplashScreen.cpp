/*
 * Shows one full-screen picture, then replaces the scene with the title screen once the minimum
 * time has passed and the resources have arrived; a one-shot timer makes the first check and a
 * repeating one takes over if files are still on their way.
 */
#include "SplashScreen.h"

#include "GameState.h"
#include "MainScreen.h"
#include "bridge/demoClass.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"

tarnel::Scene* SplashScreen::scene() {
    auto* scene = tarnel::Scene::create();
    // If the layer cannot be created, the scene is still returned, but empty and with no timer to
    // move on.
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

SplashScreen* SplashScreen::create() { return tarnel::createAutoreleased<SplashScreen>(); }

bool SplashScreen::init() {
    if (!tarnel::Layer::init()) return false;
    // Touches are taken and ignored: the splash cannot be skipped.
    setTouchEnabled(true);
    demoClass::ZULPromotion_HideMoreButton();

    splash_ = tarnel::Sprite::create("splash_lumivo.png");
    splash_->setPosition(design::point(512, 384));
    splash_->setScale(design::rx(), design::ry());
    addChild(splash_);

    scheduleOnce(&SplashScreen::RunMyScene, kShowSeconds);
    return true;
}

void SplashScreen::RunMyScene(float) {
    // The title's files may still be downloading (the browser starts on the splash's alone).
    if (!tarnel::FileUtils::instance().resourcesArrived()) {
        schedule(&SplashScreen::waitForResources, kWaitSeconds);
        return;
    }
    tarnel::Director::instance().replaceScene(MainScreen::scene());
}

void SplashScreen::waitForResources(float) {
    if (!tarnel::FileUtils::instance().resourcesArrived()) return;
    // Stops the repeating check before the hand-over, so a second tick cannot replace the scene
    // again.
    unschedule(&SplashScreen::waitForResources);
    tarnel::Director::instance().replaceScene(MainScreen::scene());
}
