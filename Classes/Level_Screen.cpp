/*
 * Shows the building whose rooms lead to the game's stages. init() assembles the scene and starts
 * timers for the Back key, the ads and the tool animations. A touch is tested against the rooms,
 * then the language and home buttons, and the first hit acts. Rooms and home leave through an
 * IrisTransition, while the Back key either closes the language popup or swaps scenes directly.
 * roomChosen_ and isOpenMultiLanguage carry the state between timers, touches and the Back key.
 */
#include "Level_Screen.h"

#include <algorithm>

#include "ButtonPress.h"
#include "GameState.h"
#include "IrisTransition.h"
#include "LanguageSelection.h"
#include "MainScreen.h"
#include "ParticleSetup.h"
#include "ScreenHandles.h"
#include "StageChain.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Touch.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"

using namespace tarnel;

namespace {

constexpr float kKeyDelay = 1.0f;
constexpr float kAdDelay = 1.0f;
constexpr float kCutterDelay = 4.0f;

constexpr Vec2 kHome{48, 701};
constexpr Vec2 kLanguage{148, 701};

// The corner buttons grow back to 1.2 s between their calls for attention.
constexpr float kCornerGrown = 1.2f;

// A pressed corner button peaks at 1.3 s and rests at 1.1 s.
Action* press() {
    const float rest = 1.1f * design::s();
    return buttonPress(0.1f, 1.3f, rest, rest);
}

// A null sprite is never hit. The box is in the coordinates of the sprite's parent, so the point
// must be too.
bool hit(const Sprite* sprite, Vec2 point) { return sprite && sprite->boundingBox().containsPoint(point); }

}  // namespace

Scene* Level_Screen::scene() {
    auto* scene = Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

Level_Screen* Level_Screen::create() { return createAutoreleased<Level_Screen>(); }

// Rooms and stages are numbered differently: the spa is stage 2 and the hair salon stage 1. Any
// other value gives 0.
int Level_Screen::stageOf(Room room) {
    switch (room) {
        case kSpa: return 2;
        case kMakeUp: return 3;
        case kStyling: return 4;
        case kDressUp: return 5;
        case kHairSalon: return 1;
        default: return 0;
    }
}

bool Level_Screen::init() {
    if (!Layer::init()) return false;

    GoogleAnalytics::sendScreen("belvaro_LevelScreen");

    // The Back key works only once this timer has fired, 1 s after the screen is built.
    scheduleOnce(&Level_Screen::keyEnabled, kKeyDelay);
    setTouchEnabled(true);
    // LanguageSelection reads this flag: while it is false, closing the popup does not bring up
    // the home-screen popup.
    isMainScreen = false;
    isOpenMultiLanguage = false;

    demoClass::ZULPromotion_ShowHomeScreenPopup(false);
    demoClass::ZULPromotion_HideMoreButton();

    // Both calls wait 1 s, which gives cancelAdRequests() time to withdraw them if the player taps
    // something first.
    scheduleOnce(&Level_Screen::showMoreButton, kAdDelay);
    scheduleOnce(&Level_Screen::ShowFullscreenad, kAdDelay);

    // With no burst the screen still works; openRoom() checks the handle again before using it.
    if (ParticleSetup* burst = publishHandle(this, level_particle, ParticleSetup::create())) addChild(burst, 1000);

    buildSky();
    buildButtons();
    buildBuilding();
    buildSpaRoom();
    buildMakeUpRoom();
    buildStylingRoom();
    buildDressUpRoom();
    buildHitBoxes();
    buildHairSalon();

    scheduleOnce(&Level_Screen::Cutter_texture_change, kCutterDelay);

    // Starts both corner buttons at the size given to their pulses as kCornerGrown.
    const float big = 1.2f * design::s();
    homeButton_->setScale(big);
    languageButton_->setScale(big);
    return true;
}

void Level_Screen::buildButtons() {
    homeButton_ = addSprite("perivios.png", kHome, 0);
    homeButton_->runAction(cornerPulse(3, kCornerGrown));
    languageButton_ = addSprite("Level Multi.png", kLanguage, 0);
    languageButton_->runAction(cornerPulse(2, kCornerGrown));
}

// --- Scheduled callbacks ------------------------------------------------------------------

void Level_Screen::keyEnabled(float) {
    // A room tapped within the first second has already switched the key off; this late timer must
    // not switch it on again during the transition.
    if (!roomChosen_) setKeypadEnabled(true);
}

void Level_Screen::showMoreButton(float) { demoClass::ZULPromotion_ShowMoreButton(); }

void Level_Screen::ShowFullscreenad(float) { demoClass::ShowFullScreenAd(); }

// Each tool is animated only if its sprite exists. The tweezers rest 2 s between runs and the
// scissors 1 s, so they do not move in step.
void Level_Screen::Cutter_texture_change(float) {
    if (tweezers_) {
        tweezers_->runAction(RepeatForever::create(Sequence::create(
            {Animate::create(Animation::createWithFiles(
                 {"Level_spa_eye_brow_cutter_1.png", "Level_spa_eye_brow_cutter_2.png"}, 0.5f)),
             DelayTime::create(2.0f)})));
    }
    if (scissors_) {
        scissors_->runAction(RepeatForever::create(
            Sequence::create({Animate::create(Animation::createWithFiles({"scissor1.png", "scissor2.png"}, 0.2f)),
                              DelayTime::create(1.0f)})));
    }
}

// --- Touches ------------------------------------------------------------------------------

void Level_Screen::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint_ = convertToNodeSpace(touches.front()->getLocation());
    const Vec2 p = touchPoint_;

    // A room still bouncing from a tap is passed over, so a quick second tap opens nothing twice.
    for (int i = kSpa; i <= kDressUp; ++i) {
        // The loop counts through the enum, so the rooms from kSpa to kDressUp must stay adjacent
        // in Room.
        const RoomNodes& room = rooms_[static_cast<size_t>(i)];
        // getNumberOfRunningActions() is above 0 while the bounce from openRoom() runs. A room
        // without a bounce node is passed over as well.
        if (hit(room.hitBox, p) && room.bounce && room.bounce->getNumberOfRunningActions() == 0) {
            openRoom(static_cast<Room>(i));
            return;
        }
    }
    // The hair salon is tested apart from the loop, without the bounce condition.
    if (hit(rooms_[kHairSalon].hitBox, p)) {
        openRoom(kHairSalon);
    } else if (hit(languageButton_, p)) {
        openLanguagePopup();
    } else if (hit(homeButton_, p)) {
        goHome();
    }
}

void Level_Screen::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (!touches.empty()) touchPoint_ = convertToNodeSpace(touches.front()->getLocation());
}

void Level_Screen::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (!touches.empty()) touchPoint_ = convertToNodeSpace(touches.front()->getLocation());
}

void Level_Screen::openRoom(Room room) {
    const RoomNodes& nodes = rooms_[room];
    // Set together with switching the key off, so that neither Back nor the pending keyEnabled()
    // timer interferes while the iris closes.
    roomChosen_ = true;
    setKeypadEnabled(false);
    if (level_particle) {
        level_particle->ResetParticle(false, nodes.hitBox->getPosition(), room == kHairSalon ? 0.1f : 0.0f);
    }
    audio()->playEffect(kRoomSound, false);
    if (nodes.bounce) {
        const float rx = design::rx();
        const float ry = design::ry();
        // Swells by 1% and returns to the design scale. It lasts 1 s in all, the time during which
        // onTouchesBegan() ignores another tap on this room.
        nodes.bounce->runAction(
            Sequence::create({ScaleTo::create(0.5f, 1.01f * rx, 1.01f * ry), ScaleTo::create(0.5f, rx, ry)}));
    }
    // The spa and the make-up application start from a fresh face, and take the ad's place.
    if (room == kSpa || room == kMakeUp) {
        // The other rooms leave the ad timers running and keep the current looks.
        cancelAdRequests();
        resetLooks();
    }
    // create() returns null when the transition cannot be set up; this screen then simply stays.
    if (auto* iris = IrisTransition::create(kRoomIrisSeconds, stageScene(stageOf(room)))) {
        Director::instance().replaceScene(iris);
    }
}

// Has an effect only in the first second, before the two timers have fired.
void Level_Screen::cancelAdRequests() {
    unschedule(&Level_Screen::showMoreButton);
    unschedule(&Level_Screen::ShowFullscreenad);
}

// The pending timers go first, or the More button and the ad could appear over the popup.
void Level_Screen::openLanguagePopup() {
    cancelAdRequests();
    languageButton_->runAction(press());
    audio()->playEffect(kClickSound, false);
    if (LanguageSelection* popup = publishHandle(this, Multi_level, LanguageSelection::create())) {
        addChild(popup, 1000);
    }
    // From here on Back closes the popup instead of leaving the screen.
    isOpenMultiLanguage = true;
}

// Clears the looks, so a game started again from the main screen does not carry them over.
void Level_Screen::goHome() {
    homeButton_->runAction(press());
    resetLooks();
    cancelAdRequests();
    audio()->playEffect(kClickSound, false);
    if (auto* iris = IrisTransition::create(kHomeIrisSeconds, MainScreen::scene())) {
        Director::instance().replaceScene(iris);
    }
}

// --- Back key -----------------------------------------------------------------------------

void Level_Screen::onBackPressed() {
    // Without an open popup, Back goes to the main screen at once, with no iris.
    if (!isOpenMultiLanguage) {
        Director::instance().replaceScene(MainScreen::scene());
        return;
    }
    // The popup hid this button in its init(). Back bypasses the popup's own close handler, so the
    // button and the flag are restored here.
    demoClass::ZULPromotion_ShowMoreButton();
    isOpenMultiLanguage = false;
    // Only a popup that is still ours is removed; the handle may be left from another screen.
    const auto& children = getChildren();
    // The search compares addresses only, so a handle left from another screen is not followed,
    // just not found.
    if (Multi_level &&
        std::find(children.begin(), children.end(), static_cast<Node*>(Multi_level)) != children.end()) {
        removeChild(Multi_level, true);
    }
    withdrawHandle(this, Multi_level);
    log("level: language popup closed by Back");
}
