#include "MainScreen.h"

#include <algorithm>

#include "GameState.h"
#include "Language.h"
#include "LanguageSelection.h"
#include "ParticleSetup.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "tarnel/base/Log.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"

tarnel::Scene* MainScreen::scene() {
    auto* scene = tarnel::Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

MainScreen* MainScreen::create() { return tarnel::createAutoreleased<MainScreen>(); }

bool MainScreen::init() {
    if (!tarnel::Layer::init()) return false;

    LanguageID = Language::languageForTitleScreen();
    tarnel::log("title: language %d", LanguageID);

    GoogleAnalytics::sendScreen("belvaro_MainScreen");
    demoClass::ZULPromotion_ShowMoreButton();

    isMainScreen = true;
    scheduleOnce(&MainScreen::ShowPopUp, 0.3f);

    playPratrticle = ParticleSetup::create();
    if (playPratrticle) addChild(playPratrticle, 100);
    setKeypadEnabled(true);
    setTouchEnabled(true);

    I5_Height = 0;

    title_ = tarnel::Sprite::create(Language::titlePicture(LanguageID));
    title_->setPosition(design::point(738, 527));
    title_->setScale(design::rx(), design::ry());
    addChild(title_, 3);
    return true;
}

void MainScreen::ShowPopUp(float) { demoClass::ZULPromotion_ShowHomeScreenPopup(true); }

void MainScreen::openLanguagePopup() {
    isOpenMultiLanguage = true;
    tarnel::audio()->playEffect("Other button.mp3", false);
    Multi = LanguageSelection::create();
    if (Multi) addChild(Multi, 1000);
}

void MainScreen::onBackPressed() {
    if (!isOpenMultiLanguage) {
        demoClass::TitleScreenBackKey();
        return;
    }
    // Only a popup that is still ours is removed; the handle may be left from another screen.
    const auto& children = getChildren();
    if (Multi && std::find(children.begin(), children.end(), static_cast<tarnel::Node*>(Multi)) != children.end()) {
        removeChild(Multi, true);
    }
    Multi = nullptr;
    demoClass::ZULPromotion_ShowMoreButton();
    isOpenMultiLanguage = false;
    tarnel::log("title: language popup closed by Back");
    demoClass::ZULPromotion_ShowHomeScreenPopup(true);
}
