// The styling stage's frame: creation in its fixed order, the greeting and the compliments,
// the three touch handlers (thumbnails, eyes, completion), the Back key and leaving.
#include "P3_MakeUp_View.h"

#include <algorithm>

#include "GameState.h"
#include "IrisTransition.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "StageExit.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/base/Random.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Touch.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

// Runs the styling stage from creation to leaving. init resets the seven category records,
// remembers the look she came in with, publishes the two widgets and then builds scenery,
// character, button pages and catalogues. Touches are turned into touch_point and go to the open
// catalogue, the eyes or the completion check, depending on where they fall. The record whose tab
// is 1 decides which category is open. Back and scene exit both end in leave(), which acts only
// once.
constexpr int kWidgetZ = 1000;
constexpr float kGreetingDelay = 2.0f;
constexpr float kEyesHomeSeconds = 0.2f;
constexpr float kCharacterSqueeze = 0.85f;
constexpr const char* kGreeting = "TIME TO DO SOME LOVELY MAKE UP.mp3";
constexpr const char* kSparkleSound = "make up sparkle.mp3";

// By r mod 10; null rows play the open category's own compliment, or the fallback beside it.
struct ComplimentRow {
    bool categoryFirst;
    const char* line;
};
// The random number picks the row by its remainder: 25 gives row 5, which plays the open
// category's own line, or "PERFECT .mp3" if it has none.
constexpr std::array<ComplimentRow, 10> kCompliments{{
    {true, "THAT'S NICE .mp3"},
    {false, "PERFECT .mp3"},
    {false, "TOO GOOD .mp3"},
    {false, "SO STUNNING .mp3"},
    {false, "LOVELY .mp3"},
    {true, "PERFECT .mp3"},
    {false, "AWESOME .mp3"},
    {false, "WOW .mp3"},
    {false, "FANTASTIC .mp3"},
    {false, "GORGEOUS .mp3"},
}};

}  // namespace

tarnel::Scene* P3_MakeUp_View::scene() {
    auto* scene = tarnel::Scene::create();
    // If the layer cannot be created, the caller still gets a valid but empty scene.
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

P3_MakeUp_View* P3_MakeUp_View::create() { return tarnel::createAutoreleased<P3_MakeUp_View>(); }

P3_MakeUp_View::~P3_MakeUp_View() {
    // The handles point at children of this layer: none may outlive it.
    if (p3_setting == setting_) p3_setting = nullptr;
    // The comparison matters when another stage has already published its own widget: that pointer
    // must stay.
    if (p3_particle == particle_) p3_particle = nullptr;
}

bool P3_MakeUp_View::init() {
    if (!tarnel::Layer::init()) return false;
    setTouchEnabled(true);
    GoogleAnalytics::sendScreen("belvaro_Makeup");

    Running_View = kRunningView;
    for (const StyleCategoryInfo& info : styleCategories()) {
        Catalogue& catalogue = entry(info.category);
        catalogue.category = info.category;
        catalogue.record = StyleRecord{};
        // Exactly one tab starts at 1, the eyeball's, and openCategory relies on this.
        catalogue.record.tab = info.category == StyleCategory::EyeBall ? 1 : 0;
        catalogue.pager = CataloguePager(info.count, info.pageSize);
    }
    // Taken before anything is drawn: a style taken off goes back to these.
    entry_look_.fill(-1);
    for (StyleCategory c : {StyleCategory::Blush, StyleCategory::EyeShadow, StyleCategory::Lips,
                            StyleCategory::EyeLash, StyleCategory::EyeBrow}) {
        // Copies the value behind the look pointer, so later changes to the global do not alter
        // it. Hair and eyeballs keep -1.
        entry_look_[static_cast<size_t>(categoryIndex(c))] = *styleCategory(c).look;
    }

    // The panel reads Running_View while it is built.
    particle_ = ParticleSetup::create();
    setting_ = SettingPanel::create();
    // Checked before either handle is published, so a failed init leaves p3_particle and
    // p3_setting as they were.
    if (!particle_ || !setting_) {
        tarnel::log("styling: the stage widgets cannot be set up");
        return false;
    }
    p3_particle = particle_;
    addChild(particle_, kWidgetZ);
    p3_setting = setting_;
    addChild(setting_, kWidgetZ);

    demoClass::ZULPromotion_HideMoreButton();
    scheduleOnce(&P3_MakeUp_View::mainSound, kGreetingDelay);

    shift_ = static_cast<float>(I5_Height);
    // Only 933 is a design value; shift_ is already in points. With rx 2 and a shift of 40 the
    // strip stands at 1906.
    stripX_ = 933 * design::rx() + shift_;
    buildScenery();
    buildCharacter();
    buildButtonPages();
    for (const StyleCategoryInfo& info : styleCategories()) buildCatalogue(info.category);

    const float rx = design::rx();
    const float ry = design::ry();
    std::vector<tarnel::Node*> captureHidden;
    for (Catalogue& catalogue : catalogues_) {
        catalogue.layer->setPosition(Vec2(1000 * rx, 0));
        // Parked off the screen; only the one sliding in is drawn.
        catalogue.layer->setVisible(catalogue.category == StyleCategory::EyeBall);
        captureHidden.push_back(catalogue.layer);
    }
    setting_->setCaptureHiddenNodes(std::move(captureHidden));
    // The eyeball catalogue waits one second and slides in for 0.8, so it is in place after 1.8
    // seconds.
    entry(StyleCategory::EyeBall)
        .layer->runAction(tarnel::Sequence::create(
            {tarnel::DelayTime::create(1.0f),
             tarnel::EaseBackOut::create(tarnel::MoveTo::create(0.8f, Vec2(rx, ry)))}));

    // The open category's button is the one that is disabled, so it cannot be opened a second
    // time.
    for (Catalogue& catalogue : catalogues_) catalogue.button->setEnabled(catalogue.category != StyleCategory::EyeBall);
    pulse(entry(StyleCategory::EyeBall).button);

    character_->setScaleX(kCharacterSqueeze);
    // Taken once the character is built and before any touch can move the eyes. Every later eye
    // position is worked out from these homes.
    left_eye_home = leftEye_->getPosition();
    right_eye_home = rightEye_->getPosition();
    return true;
}

// --- Timers -------------------------------------------------------------------------------------

void P3_MakeUp_View::mainSound(float) {
    // The Back key is switched on together with the greeting, so it has no effect during the first
    // two seconds.
    setKeypadEnabled(true);
    voiceId_ = tarnel::audio()->playEffect(kGreeting);
}

void P3_MakeUp_View::appreciation(float) {
    const uint32_t r = tarnel::Random::instance().next();
    tarnel::Audio* sound = tarnel::audio();
    // Cuts off a greeting or compliment still playing. It has to come before the sparkle, which it
    // would silence too.
    sound->stopAllEffects();
    sound->playEffect(kSparkleSound);
    const ComplimentRow& row = kCompliments[r % kCompliments.size()];
    const char* own = styleCategory(openCategory()).compliment;
    // Only the spoken line's id is kept, so leave() stops that and not the sparkle.
    voiceId_ = sound->playEffect(row.categoryFirst && own ? own : row.line);
}

// --- Touches ------------------------------------------------------------------------------------

void P3_MakeUp_View::onTouchesBegan(const std::vector<tarnel::Touch*>& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches.front()->getLocation());
    // The window test needs the raw location; touch_point is already in this layer's space.
    if (!insideWindow(touches.front()->getLocation())) return;
    Catalogue& open = entry(openCategory());
    // Thumbnails count from 1, so 0 can mean that none was hit.
    if (const int i = thumbnailUnderTouch(open)) chooseThumbnail(open, i);
}

void P3_MakeUp_View::onTouchesMoved(const std::vector<tarnel::Touch*>& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches.front()->getLocation());
    if (!insideWindow(touches.front()->getLocation())) return;
    if (bottomBar_->boundingBox().containsPoint(touch_point)) return;
    if (touch_point.x > kCatalogueSideX * design::rx()) return;
    // Measured from home and not from the current place, so repeated moves do not add up. A finger
    // 500 points to the right of home shifts the eye by 6.
    leftEye_->setPosition(left_eye_home + (touch_point - left_eye_home) * kEyeFollow);
    rightEye_->setPosition(right_eye_home + (touch_point - right_eye_home) * kEyeFollow);
}

void P3_MakeUp_View::onTouchesEnded(const std::vector<tarnel::Touch*>& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches.front()->getLocation());
    if (!insideWindow(touches.front()->getLocation())) return;
    if (bottomBar_->boundingBox().containsPoint(touch_point)) return;
    // Only a release on the catalogue side goes on. One over the face leaves the eyes where they
    // look and skips the completion check.
    if (touch_point.x < kCatalogueSideX * design::rx()) return;
    for (auto [eye, home] : {std::pair{leftEye_, left_eye_home}, std::pair{rightEye_, right_eye_home}}) {
        // Ends a return still under way, so that two moves do not pull at the same eye.
        eye->stopAllActions();
        eye->runAction(tarnel::MoveTo::create(kEyesHomeSeconds, home));
    }
    // Runs again on each such release once all seven categories have been tried.
    if (allTried() && setting_) setting_->level_finish_action();
}

// Parked thumbnails lie off the screen and the eyes would fly after a far point: a touch the
// platform reports outside the window changes nothing.
bool P3_MakeUp_View::insideWindow(Vec2 location) {
    const tarnel::Size win = tarnel::Director::instance().getWinSize();
    if (tarnel::Rect(0, 0, win.width, win.height).containsPoint(location)) return true;
    if (!outsideLogged_) tarnel::log("styling: a touch at (%.1f, %.1f) lies outside the window; ignored", location.x, location.y);
    // Set after the first report, so a stream of stray touches writes one log line.
    outsideLogged_ = true;
    return false;
}

bool P3_MakeUp_View::allTried() const {
    return std::all_of(catalogues_.begin(), catalogues_.end(), [](const Catalogue& c) { return c.record.tried == 1; });
}

StyleCategory P3_MakeUp_View::openCategory() const {
    for (StyleCategory c : {StyleCategory::EyeBall, StyleCategory::EyeLash, StyleCategory::EyeShadow,
                            StyleCategory::EyeBrow, StyleCategory::Lips, StyleCategory::Blush, StyleCategory::Hair}) {
        if (entry(c).record.tab == 1) return c;
    }
    // Reached only if no tab is 1; callers thus always get a usable category.
    return StyleCategory::EyeBall;
}

int P3_MakeUp_View::getPageStart() const { return entry(openCategory()).pager.pageStart(); }

int P3_MakeUp_View::entryLook(StyleCategory category) const {
    return entry_look_[static_cast<size_t>(categoryIndex(category))];
}

// --- Leaving ------------------------------------------------------------------------------------

void P3_MakeUp_View::onBackPressed() {
    // The flag is only read here; leave() sets it, by way of stageLeaves or onExit.
    if (leaving_) return;
    StageExit::back(this);
}

void P3_MakeUp_View::stageLeaves() { leave(); }

void P3_MakeUp_View::onExit() {
    // Covers a scene replaced without the Back key. If stageLeaves came first, this call does
    // nothing.
    leave();
    if (p3_setting == setting_) p3_setting = nullptr;
    if (p3_particle == particle_) p3_particle = nullptr;
    tarnel::Layer::onExit();
}

void P3_MakeUp_View::leave() {
    if (leaving_) return;
    leaving_ = true;
    // A greeting timer left running would switch the keypad back on after the stage has shut it
    // off.
    unschedule(&P3_MakeUp_View::mainSound);
    unschedule(&P3_MakeUp_View::appreciation);
    // Zero means that no voice was started or that it has already been stopped.
    if (voiceId_ != 0) {
        if (tarnel::Audio* sound = tarnel::audio()) sound->stopEffect(voiceId_);
        voiceId_ = 0;
    }
    setKeypadEnabled(false);
    setTouchEnabled(false);
}
