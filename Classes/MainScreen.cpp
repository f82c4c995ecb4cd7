/*
 * Builds the title screen and turns taps into its actions: opening the language popup, speaking
 * the title, switching voice or music, and moving on to the level building. init lays out the
 * sprites, starts their endless loops and arms timers for the promotion popup, the title voice and
 * the idle animations. Touches are handled when they begin, and the first matching button wins.
 * titleLock_ keeps the title voice from being restarted too soon, while titleVoice_ lets the voice
 * be stopped when the player leaves. Sound switches, the language and the popup state live in
 * globals, so their values outlast the screen.
 */
#include "MainScreen.h"

#include <algorithm>
#include <string>

#include "ButtonPress.h"
#include "GameState.h"
#include "IrisTransition.h"
#include "Language.h"
#include "LanguageSelection.h"
#include "Level_Screen.h"
#include "ParticleSetup.h"
#include "ScreenHandles.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/base/Random.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Touch.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/SkeletonAnimation.h"
#include "tarnel/scene/Sprite.h"

using namespace tarnel;

namespace {

// Design points of the screen's pieces.
constexpr Vec2 kBackground{512, 385};
// The title and its tap area both start far above their resting places and drop in. They are
// separate sprites with separate moves, so a change to one resting place usually needs the same
// change to the other.
constexpr Vec2 kTitleStart{738, 1539};
constexpr Vec2 kTitleRest{738, 527};
constexpr Vec2 kTapAreaStart{743, 1539};
constexpr Vec2 kTapAreaRest{743, 539};
constexpr Vec2 kFirstPrincess{350, 47};
constexpr Vec2 kSecondPrincess{127, 44};
constexpr Vec2 kPlay{767, 263};
// Phone places (always in force: start-up sets isIphone5).
constexpr float kCornerButtonsY = 700;
constexpr float kVoiceX = 48;
constexpr float kLanguageX = 148;
constexpr Vec2 kSound{938, 195};
// The star, in the play button's own space.
constexpr Vec2 kStar{82, 54};

constexpr float kIdleSeconds = 10;
constexpr float kPopUpDelay = 0.3f;
constexpr float kVoiceDelay = 2.0f;
constexpr float kVoiceLockAfterVoice = 3.0f;
constexpr float kVoiceLockAfterTap = 2.0f;

Vec2 at(Vec2 designPoint) { return design::point(designPoint.x, designPoint.y); }

// A corner button's place: the design x in points, less the phone offset in force.
Vec2 cornerPlace(float designX, float designY) {
    // The offset is subtracted after scaling, so it is in points and not in design units.
    // I5_Height must already hold its final value when this is called.
    return Vec2(designX * design::rx() - static_cast<float>(I5_Height), designY * design::ry());
}

// The corner buttons grow back to 1.3 s between their calls for attention.
constexpr float kCornerGrown = 1.3f;
constexpr float kPressStep = 0.1f;

// The point must be in the layer's space, because boundingBox is given in the parent's space. It
// therefore suits direct children of the layer, but not the star, which sits inside the play
// button. A null sprite counts as not hit.
bool hit(const Sprite* sprite, Vec2 point) { return sprite && sprite->boundingBox().containsPoint(point); }

}  // namespace

// If the layer cannot be created, the caller still gets a scene, only an empty one.
Scene* MainScreen::scene() {
    auto* scene = Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

MainScreen* MainScreen::create() { return createAutoreleased<MainScreen>(); }

bool MainScreen::init() {
    if (!Layer::init()) return false;

    // Must come before buildTitle, which picks the title picture from LanguageID.
    LanguageID = Language::languageForTitleScreen();
    log("title: language %d", LanguageID);

    GoogleAnalytics::sendScreen("belvaro_MainScreen");
    demoClass::ZULPromotion_ShowMoreButton();

    isMainScreen = true;
    // The lock stays on until titlereset runs. mainSound comes after 2 s and schedules the reset 3
    // s later, so the title can first be tapped about 5 s after the screen is built.
    titleLock_ = true;
    scheduleOnce(&MainScreen::ShowPopUp, kPopUpDelay);
    scheduleOnce(&MainScreen::mainSound, kVoiceDelay);

    // The published handle is how play() reaches the burst later. Creation may yield null, in
    // which case nothing is added and play() skips the effect.
    if (ParticleSetup* burst = publishHandle(this, playPratrticle, ParticleSetup::create())) addChild(burst, 100);
    setKeypadEnabled(true);
    setTouchEnabled(true);

    // Cleared before buildButtons, because cornerPlace subtracts it. A value left from elsewhere
    // would shift both corner buttons sideways.
    I5_Height = 0;
    background_ = Sprite::create("Background-i-phone-5.png");
    background_->setPosition(at(kBackground));
    addChild(background_, 0);

    buildButtons();
    buildTitle();
    buildPrincesses();
    schedule(&MainScreen::idle_animation, kIdleSeconds);

    // The play button, its star and the music switch.
    const float rx = design::rx();
    const float ry = design::ry();
    playButton_ = Sprite::create("play-button.png");
    playButton_->setPosition(at(kPlay));
    playButton_->setScale(1.2f * rx, 1.2f * ry);
    addChild(playButton_, 2);
    // Both steps have absolute targets, so the loop soon overrides any scale set elsewhere. The
    // larger size given further down is only where the first shrink starts; after that the button
    // swings between 0.9 and 1.2.
    playButton_->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, 0.9f * design::s()), ScaleTo::create(0.5f, 1.2f * rx, 1.2f * ry)})));

    // The picture follows the global switch, so music turned off on an earlier visit is shown as
    // off when the screen is built again.
    soundButton_ = Sprite::create(sound_flag_bg == 0 ? "sound-off-button.png" : "sound-on-button.png");
    soundButton_->setScale(rx, ry);
    addChild(soundButton_, 2);
    soundButton_->runAction(
        RepeatForever::create(Sequence::create({RotateBy::create(2, -10), RotateBy::create(2, 10)})));

    star_ = Sprite::create("star-1_anim.png");
    star_->setPosition(kStar);
    // As a child of the play button the star follows its place and pulse. That is why kStar is
    // used as it stands, without conversion from design points.
    playButton_->addChild(star_);
    star_->runAction(RepeatForever::create(Animate::create(
        Animation::createWithFiles({"star-1_anim.png", "star-2_anim.png", "star-3_anim.png"}, 0.5f))));

    // Phone sizes and places.
    const float big = 1.3f * design::s();
    // Runs after all four buttons exist and replaces the scales they were built with. The
    // positions below likewise replace the corner buttons' earlier height of 721 with 700, so
    // edits to the earlier values do not show in the final layout.
    for (Sprite* button : {playButton_, soundButton_, voiceButton_, languageButton_}) button->setScale(big);
    soundButton_->setPosition(at(kSound));
    voiceButton_->setPosition(cornerPlace(kVoiceX, kCornerButtonsY));
    languageButton_->setPosition(cornerPlace(kLanguageX, kCornerButtonsY));
    return true;
}

void MainScreen::buildButtons() {
    const float rx = design::rx();
    const float ry = design::ry();
    voiceButton_ = Sprite::create("vocal-on-button.png");
    voiceButton_->setPosition(cornerPlace(kVoiceX, 721));
    voiceButton_->setScale(rx, ry);
    addChild(voiceButton_, 0);
    voiceButton_->runAction(cornerPulse(3, kCornerGrown));
    if (sound_flag == 0) voiceButton_->setTexture("vocal-off-button.png");

    languageButton_ = Sprite::create("muilty-button.png");
    languageButton_->setPosition(cornerPlace(kLanguageX, 721));
    languageButton_->setScale(rx, ry);
    addChild(languageButton_, 0);
    languageButton_->runAction(cornerPulse(3, kCornerGrown));
}

void MainScreen::buildTitle() {
    const float rx = design::rx();
    const float ry = design::ry();
    title_ = Sprite::create(Language::titlePicture(LanguageID));
    title_->setPosition(at(kTitleStart));
    title_->setScale(rx, ry);
    addChild(title_, 3);
    // Two actions run side by side: the drop takes 2 s, and the hop loop waits 2.1 s before its
    // first jump. The wait must stay longer than the drop, or both would move the title at once.
    // It is part of the loop, so a pass lasts 7.1 s.
    title_->runAction(EaseBounceInOut::create(MoveTo::create(2, at(kTitleRest))));
    title_->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(2.1f), JumpBy::create(5, Vec2(), 10, 3)})));

    // Nearly transparent, so it can be hit where the title stands whatever the language.
    titleTapArea_ = Sprite::create("English.png");
    titleTapArea_->setPosition(at(kTapAreaStart));
    titleTapArea_->setScale(0.8f * rx, 0.8f * ry);
    titleTapArea_->setOpacity(1);
    addChild(titleTapArea_, 3);
    // The area arrives after 3 s, one second later than the title. The lock opens later still, so
    // the title does not react before both are in place.
    titleTapArea_->runAction(Sequence::create({DelayTime::create(1), MoveTo::create(2, at(kTapAreaRest))}));
}

void MainScreen::buildPrincesses() {
    const float rx = design::rx();
    const float ry = design::ry();
    firstPrincess_ = SkeletonAnimation::createWithFile("character_1.json", "character_1.atlas", 1);
    firstPrincess_->setAnimation(0, "Ideal2_EB", true);
    firstPrincess_->setTimeScale(0.8f);
    addChild(firstPrincess_, 12);
    firstPrincess_->setScale(rx, ry);
    firstPrincess_->setPosition(at(kFirstPrincess));

    secondPrincess_ = SkeletonAnimation::createWithFile("character_2.json", "character_2.atlas", 1);
    secondPrincess_->setAnimation(0, "Ideal_EB", true);
    secondPrincess_->setTimeScale(0.8f);
    addChild(secondPrincess_, 12);
    secondPrincess_->setScale(rx, ry);
    secondPrincess_->setPosition(at(kSecondPrincess));
}

// --- Scheduled callbacks ------------------------------------------------------------------

void MainScreen::ShowPopUp(float) { demoClass::ZULPromotion_ShowHomeScreenPopup(true); }

// The returned id is kept so that leaving() can cut the voice short. The unlock is scheduled from
// here, so it counts from the start of the voice and not from the building of the screen.
void MainScreen::mainSound(float) {
    titleVoice_ = audio()->playEffect(kTitleVoice, false);
    scheduleOnce(&MainScreen::titlereset, kVoiceLockAfterVoice);
}

void MainScreen::titlereset(float) { titleLock_ = false; }

void MainScreen::idle_animation(float) {
    // The remainder is 0 to 2, so k is 1 to 3 and the default branch below stands for 3. The same
    // choice may come up twice running.
    const int k = static_cast<int>(Random::instance().next() % 3) + 1;
    log("title: idle animation %d", k);
    // Both skeletons are emptied and put back in their setup pose first. Otherwise parts that the
    // new animation does not move could keep the pose the old one left them in.
    for (SkeletonAnimation* princess : {firstPrincess_, secondPrincess_}) {
        princess->clearTrack(0);
        princess->setToSetupPose();
    }
    switch (k) {
        case 1:
            firstPrincess_->setAnimation(0, "Ideal_EB", true);
            // Played once, with the looping animation queued behind it on the same track. Without
            // the queued one she would have nothing left to play until the next idle change, up to
            // 10 s later.
            secondPrincess_->setAnimation(0, "Ideal2", false);
            secondPrincess_->addAnimation(0, "Ideal_EB", true);
            break;
        case 2:
            firstPrincess_->setAnimation(0, "Ideal2_EB", true);
            secondPrincess_->setAnimation(0, "Ideal_EB", true);
            break;
        default:
            firstPrincess_->setAnimation(0, "Ideal2", true);
            secondPrincess_->setAnimation(0, "Ideal2", false);
            secondPrincess_->addAnimation(0, "Ideal_EB", true);
            break;
    }
}

// --- Touches ------------------------------------------------------------------------------

void MainScreen::onTouchesBegan(const std::vector<Touch*>& touches) {
    // front() on an empty vector is undefined, so this check has to come first. Only the first
    // touch of a batch is looked at.
    if (touches.empty()) return;
    touchPoint_ = convertToNodeSpace(touches.front()->getLocation());
    const Vec2 p = touchPoint_;

    // The order decides where areas overlap, and one touch starts at most one action. While the
    // title is locked its area is skipped, so a tap there can still reach a button tested later.
    if (hit(languageButton_, p)) {
        openLanguagePopup();
    } else if (!titleLock_ && hit(titleTapArea_, p)) {
        playTitleVoice();
    } else if (hit(voiceButton_, p)) {
        toggleVoice();
    } else if (hit(playButton_, p)) {
        play();
    } else if (hit(soundButton_, p)) {
        toggleMusic();
    }
}

void MainScreen::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (!touches.empty()) touchPoint_ = convertToNodeSpace(touches.front()->getLocation());
}

void MainScreen::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (!touches.empty()) touchPoint_ = convertToNodeSpace(touches.front()->getLocation());
}

void MainScreen::openLanguagePopup() {
    languageButton_->runAction(buttonPress(kPressStep, 1.4f, 1.2f * design::s(), 1.2f * design::s()));
    // onBackPressed reads this flag to choose between closing the popup and passing the key to the
    // host, so it has to be set whenever the popup is opened.
    isOpenMultiLanguage = true;
    audio()->playEffect(kClickSound, false);
    if (LanguageSelection* popup = publishHandle(this, Multi, LanguageSelection::create())) addChild(popup, 1000);
}

void MainScreen::playTitleVoice() {
    // Locking before the voice starts makes further taps on the title do nothing for 2 s. The flip
    // below takes 0.4 + 0.7 = 1.1 s, so it is over before another can begin.
    titleLock_ = true;
    scheduleOnce(&MainScreen::titlereset, kVoiceLockAfterTap);
    titleVoice_ = audio()->playEffect(kTitleVoice, false);
    const float rx = design::rx();
    const float ry = design::ry();
    // Going from a positive to a negative x scale squeezes the title through zero width and
    // mirrors it, which looks like a turn. The second step brings it back unmirrored with a
    // bounce.
    title_->runAction(Sequence::create(
        {ScaleTo::create(0.4f, -rx, ry), EaseBounceOut::create(ScaleTo::create(0.7f, design::s()))}));
}

// The volume changes between the two clicks: exactly one of them is heard.
void MainScreen::toggleVoice() {
    audio()->playEffect(kClickSound, false);
    voiceButton_->runAction(buttonPress(kPressStep, 1.4f, 1.2f * design::s(), 1.2f * design::s()));
    if (sound_flag == 0) {
        sound_flag = 1;
        audio()->setEffectsVolume(1.0f);
        voiceButton_->setTexture("vocal-on-button.png");
    } else {
        sound_flag = 0;
        audio()->setEffectsVolume(0.0f);
        voiceButton_->setTexture("vocal-off-button.png");
    }
    audio()->playEffect(kClickSound, false);
}

void MainScreen::toggleMusic() {
    soundButton_->runAction(buttonPress(kPressStep, 1.3f, 1.1f * design::s(), 1.1f * design::s()));
    audio()->playEffect(kClickSound, false);
    // Only the music volume changes; playback is not stopped, so the music need not be restarted
    // when it is switched on. Both clicks use the effects volume, which this switch does not
    // touch.
    if (sound_flag_bg == 0) {
        audio()->setBackgroundMusicVolume(1.0f);
        soundButton_->setTexture("sound-on-button.png");
        sound_flag_bg = 1;
    } else {
        audio()->setBackgroundMusicVolume(0.0f);
        soundButton_->setTexture("sound-off-button.png");
        sound_flag_bg = 0;
    }
    audio()->playEffect(kClickSound, false);
}

void MainScreen::play() {
    // Comes first so that the title voice is cut before the play sound starts and no timer of this
    // screen fires during the iris.
    leaving();
    audio()->playEffect(kPlaySound, false);
    if (playPratrticle) playPratrticle->ResetParticle(false, playButton_->getPosition(), 0);
    playButton_->runAction(buttonPress(kPressStep, 1.3f, design::rx(), design::ry()));
    // The building's scene is an argument, so it is fully built before the transition is created.
    // If no transition results, this screen simply stays.
    if (auto* iris = IrisTransition::create(kIrisSeconds, Level_Screen::scene())) {
        Director::instance().replaceScene(iris);
    }
}

// The title's own flow ends here: the building is coming, so no promotion is asked for and no
// title voice is heard over it (the idle cycle and the pulses only show through the iris).
void MainScreen::leaving() {
    unschedule(&MainScreen::ShowPopUp);
    unschedule(&MainScreen::mainSound);
    unschedule(&MainScreen::titlereset);
    // Zero means that no voice has been started. The id is cleared after the stop, so a second
    // call does not try to stop the same sound again.
    if (titleVoice_ != 0) audio()->stopEffect(titleVoice_);
    titleVoice_ = 0;
}

// --- Back key -----------------------------------------------------------------------------

void MainScreen::onBackPressed() {
    // With no popup open, the host decides what the Back key does, and nothing on this screen
    // changes.
    if (!isOpenMultiLanguage) {
        demoClass::TitleScreenBackKey();
        return;
    }
    // Only a popup that is still ours is removed; the handle may be left from another screen.
    const auto& children = getChildren();
    // Only the pointer's address is compared with the children, so a handle left from another
    // screen is not followed. Calling removeChild without this search would pass it a node that
    // may not belong here.
    if (Multi && std::find(children.begin(), children.end(), static_cast<Node*>(Multi)) != children.end()) {
        removeChild(Multi, true);
    }
    // The handle is withdrawn only after the removal, which still needs it to name the child.
    withdrawHandle(this, Multi);
    demoClass::ZULPromotion_ShowMoreButton();
    isOpenMultiLanguage = false;
    log("title: language popup closed by Back");
    demoClass::ZULPromotion_ShowHomeScreenPopup(true);
}
