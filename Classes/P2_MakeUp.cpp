// The make-up stage's frame: creation in its fixed order, the touch handlers that route to the
// step in hand, the stage's timers and voice lines, the Back key, and what leaving cancels.
#include "P2_MakeUp.h"

#include "GameState.h"
#include "HintAnimation.h"
#include "IrisTransition.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "StageExit.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Touch.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/Label.h"
#include "tarnel/scene/ProgressTimer.h"
#include "tarnel/scene/RenderTexture.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;
namespace layout = makeup_layout;

namespace {

constexpr float kGreetingDelay = 2.0f;
constexpr float kFirstSnapshotDelay = 0.01f;
constexpr float kFirstHintDelay = 1.0f;
constexpr float kOpeningLineDelay = 1.0f;
constexpr float kOpeningLineSeconds = 3.0f;
constexpr int kWidgetZ = 100000;
constexpr int kSettingZ = 10000;
constexpr const char* kGreeting = "TIME TO TAKE SOME FACE TREATMENT.mp3";
constexpr const char* kOpeningLine = "TIME TO DO SOME LOVELY make up sparkle.mp3.mp3";

}  // namespace

tarnel::Scene* P2_MakeUp::scene() {
    auto* scene = tarnel::Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

P2_MakeUp* P2_MakeUp::create() { return tarnel::createAutoreleased<P2_MakeUp>(); }

P2_MakeUp::~P2_MakeUp() {
    // The handles point into this stage's tree, which goes with it.
    if (P2_setting && P2_setting->getParent() == this) P2_setting = nullptr;
    if (P2_hint && P2_hint->getParent() == this) P2_hint = nullptr;
    if (P2_parti && P2_parti->getParent() == this) P2_parti = nullptr;
}

bool P2_MakeUp::init() {
    if (!tarnel::Layer::init()) return false;
    resetLooks();
    tool_step = 0;
    drag_sound_ready = true;
    eye_snapshot_taken = false;
    Running_View = kRunningView;

    GoogleAnalytics::sendScreen("belvaro_Makeupapplyingview");
    demoClass::ZULPromotion_HideMoreButton();
    scheduleOnce(&P2_MakeUp::mainSound, kGreetingDelay);

    auto* particles = ParticleSetup::create();
    auto* hint = HintAnimation::create();
    auto* setting = SettingPanel::create();
    if (!particles || !hint || !setting) {
        tarnel::log("make-up: the stage widgets cannot be set up");
        return false;
    }
    P2_parti = particles;
    P2_hint = hint;
    P2_setting = setting;
    addChild(P2_parti, kWidgetZ);
    addChild(P2_hint, kWidgetZ);
    addChild(P2_setting, kSettingZ);
    setTouchEnabled(true);

    I5_Height = 0;
    buildScenery();
    buildBody();
    buildMakeUpPictures();
    buildHints();
    buildTools();
    buildBanner();
    buildArrows();

    for (int i = 0; i < layout::kTrayToolCount; ++i) trayTools_[static_cast<size_t>(i)]->setOpacity(kDimmed);
    lightTools(0, true);
    startPulse(trayTools_[layout::tray::kSponge]);
    P2_hint->BlinkHint(hintPointFor(layout::tray::kSponge), kFirstHintDelay);
    speakLater(kOpeningLineDelay, kOpeningLine, kOpeningLineSeconds);

    scheduleOnce(&P2_MakeUp::reset, kFirstSnapshotDelay);
    dummy_position();
    return true;
}

// --- Touches ----------------------------------------------------------------------------------

// One finger at a time while a tool is carried: a second finger (or a resting palm) would set the
// stroke's start and the next move of the first would paint a streak from it to the tool. A
// finger that carries nothing gives way to the next one.
void P2_MakeUp::onTouchesBegan(const std::vector<tarnel::Touch*>& touches) {
    const bool carrying = tool_step % 2 != 0;
    if (touches.empty() || !stillInCharge()) return;
    const tarnel::Touch* touch = finger_.take(touches, carrying);
    if (!touch) return;
    const Vec2 location = touch->getLocation();
    touch_point = convertToNodeSpace(location);
    body_point = body_->convertToNodeSpace(location);
    stroke_from = touch_point;
    if (tool_step % 2 != 0 || tool_step >= layout::kAllDone) return;
    const int k = tool_step / 2;
    if (!trayTools_[static_cast<size_t>(layout::step(k).trayTool)]->boundingBox().containsPoint(touch_point)) return;
    pickUp(k);
}

void P2_MakeUp::onTouchesMoved(const std::vector<tarnel::Touch*>& touches) {
    const tarnel::Touch* touch = finger_.in(touches);
    if (!touch || !stillInCharge()) return;
    const Vec2 location = touch->getLocation() + Vec2(static_cast<float>(I5_Width), 0);
    touch_point = convertToNodeSpace(location);
    body_point = body_->convertToNodeSpace(location);
    if (touch_point.y > 190 * design::ry()) DoEyeRotation();
    if (tool_step % 2 == 0) return;
    const int k = tool_step / 2;
    stroke_to = touch_point;
    stampStroke();
    placeToolInHand(k);
    coverMarkers(k);
}

void P2_MakeUp::onTouchesEnded(const std::vector<tarnel::Touch*>& touches) {
    if (!finger_.release(touches) || !stillInCharge()) return;
    stroke_from = stroke_to = Vec2(-100, -100);
    StopEyeRotation();
    if (P2_setting) P2_setting->SettingShow();
    if (tool_step % 2 != 0) putBack(tool_step / 2);
}

// A finger the system takes away (a call, the app sent away) ends the stroke as a lift would,
// or the tool would hang in the air with the panel hidden until the next touch.
void P2_MakeUp::onTouchesCancelled(const std::vector<tarnel::Touch*>& touches) { onTouchesEnded(touches); }

// --- Timers -----------------------------------------------------------------------------------

void P2_MakeUp::mainSound(float) {
    if (!stillInCharge()) return;
    setKeypadEnabled(true);
    tarnel::audio()->playEffect(kGreeting);
}

void P2_MakeUp::sound_finish(float) { drag_sound_ready = true; }

void P2_MakeUp::tochEnble(float) {
    if (!stillInCharge()) return;
    StopEyeRotation();
    // The finger of the finished step was lifted while touch was off.
    finger_.forget();
    setTouchEnabled(true);
    setProgress(0);
    if (tool_step != layout::kAllDone) return;
    if (P2_parti) P2_parti->ResetParticle(true, design::point(512, 270), 0);
    if (P2_setting) P2_setting->level_finish_action();
}

void P2_MakeUp::setProgress(float value) {
    progress_value = value;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(progress_value));
    percentLabel_->setString(text);
    progressBar_->setPercentage(progress_value);
}

// A spoken line inside an action sequence, unless the stage is on its way out by then.
void P2_MakeUp::speakLater(float delay, const char* line, float seconds) {
    const std::string file = line;
    auto* speak = tarnel::CallFunc::create([this, file, seconds] {
        if (!stillInCharge()) return;
        if (auto* sound = SoundAction::create(file, seconds)) {
            sound->setTag(kVoiceTag);
            runAction(sound);
        }
    });
    auto* sequence = tarnel::Sequence::create({tarnel::DelayTime::create(delay), speak});
    sequence->setTag(kVoiceTag);
    runAction(sequence);
}

// --- Leaving ----------------------------------------------------------------------------------

void P2_MakeUp::onBackPressed() {
    if (!stillInCharge()) return;
    StageExit::back(this);
}

void P2_MakeUp::stageLeaves() { stopAsLeaving(); }

bool P2_MakeUp::sceneChangeAsked() {
    const tarnel::Director& director = tarnel::Director::instance();
    const tarnel::Node* mine = getParent();
    if (mine && director.getRunningScene() == mine && director.getNextScene() == mine) {
        wasRunning_ = true;
        return false;
    }
    // Until it has run, the stage is only coming in (inside the iris that brings it).
    return wasRunning_;
}

bool P2_MakeUp::stillInCharge() {
    if (leaving_) return false;
    if (!sceneChangeAsked()) return true;
    stopAsLeaving();
    return false;
}

void P2_MakeUp::stopAsLeaving() {
    if (leaving_) return;
    leaving_ = true;
    unscheduleAllCallbacks();
    while (tarnel::Action* voice = getActionByTag(kVoiceTag)) stopAction(voice);
    setTouchEnabled(false);
    setKeypadEnabled(false);
}
