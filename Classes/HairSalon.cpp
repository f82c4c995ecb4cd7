// The hair salon's frame: creation, the touch flow every tool shares (the 10-point throttle,
// sounds, the working state), the strand sync, the hint hand and leaving the stage.
#include "HairSalon.h"

#include <algorithm>

#include "GameState.h"
#include "IrisTransition.h"
#include "SettingPanel.h"
#include "StageExit.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/base/Random.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Touch.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"
#include "tarnel/scene/SpriteBatchNode.h"

using tarnel::Vec2;
namespace tool = salon_layout::tool;

namespace {

constexpr float kKeyDelay = 2.0f;
constexpr int kHintSparkleTag = 7100;
// Far outside the window: where tools and the hint hand wait.
const Vec2 kParked{100000, 100000};

}  // namespace

HairSalon::HairSalon()
    : model_({design::rx(), design::ry(), design::s()}, [] { return tarnel::Random::instance().next(); }) {}

tarnel::Scene* HairSalon::scene() {
    auto* scene = tarnel::Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

HairSalon* HairSalon::create() { return tarnel::createAutoreleased<HairSalon>(); }

HairSalon::~HairSalon() {
    // The handle points into this layer's tree: nobody may reach the panel through it any more.
    if (hairSpaSetting == setting_) hairSpaSetting = nullptr;
}

void HairSalon::onExit() {
    if (hairSpaSetting == setting_) hairSpaSetting = nullptr;
    tarnel::Layer::onExit();
}

bool HairSalon::init() {
    if (!tarnel::Layer::init()) return false;
    scheduleOnce(&HairSalon::keyEnabled, kKeyDelay);
    Running_View = 1;
    tool_page = 1;
    bubble_tag = kFirstBubbleTag;
    drop_tag = kFirstDropTag;
    setTouchEnabled(true);
    sound_pending = true;
    hint_allowed = true;

    setting_ = SettingPanel::create();
    if (!setting_) {
        tarnel::log("salon: the setting panel cannot be set up");
        return false;
    }
    hairSpaSetting = setting_;
    addChild(setting_, kSettingZ);

    buildScenery();
    buildCharacter();
    buildPanel();
    buildTools();
    buildStrands();

    // The dryer's rule at a point far over the head sets the first z-orders; the default hair
    // then gives every strand its own direction and length.
    BlowerMethod(design::point(283, 1003));
    selectTool(tool::kShampoo);
    schedule(&HairSalon::ShowHint, kHintSeconds);
    ShowHint();
    SetDefaultHait();
    // The default hair is the hair the first comb or towel stroke starts from; without this the
    // first strand it touches would turn by the whole drag angle (a strand combed down would
    // stand straight up).
    SetPreviousRotation();
    return true;
}

void HairSalon::keyEnabled(float) {
    if (leaving()) return;
    keyOn_ = true;
    setKeypadEnabled(true);
}

// --- Strands ----------------------------------------------------------------------------------

void HairSalon::SetDefaultHait() {
    const float ry = design::ry();
    const auto& table = salon_layout::defaultHair();
    for (int i = 0; i < model_.size(); ++i) {
        salon_hair::Strand& st = model_.edit(i);
        st.rotation = table[static_cast<size_t>(i)].rotation;
        st.scaleY = ry * table[static_cast<size_t>(i)].k;
        st.style = salon_hair::Style::Straight;
    }
    syncStrands();
    // The picture of each strand's style, frame 1, even where the style did not change.
    for (int i = 0; i < model_.size(); ++i) atlas_.show(strands_[static_cast<size_t>(i)], model_.strand(i).style, 1);
}

void HairSalon::SetPreviousRotation() { model_.setPreviousRotation(); }

void HairSalon::syncStrands() {
    for (int i : model_.changed()) {
        const salon_hair::Strand& st = model_.strand(i);
        tarnel::Sprite* sprite = strands_[static_cast<size_t>(i)];
        sprite->setRotation(st.rotation);
        sprite->setScale(st.scaleX, st.scaleY);
        sprite->setColor(st.colour);
        sprite->setVisible(st.visible);
        if (sprite->getLocalZOrder() != st.z) reorderChild(sprite, st.z);
        // A new style shows its first frame; a flutter frame of the same style stays.
        if (sprite->getTag() != static_cast<int>(st.style)) {
            sprite->setTag(static_cast<int>(st.style));
            atlas_.show(sprite, st.style, 1);
        }
    }
    model_.clearChanged();
}

void HairSalon::startFlutter() {
    // Each alive strand swaps between its style's two frames, each with its own frame time.
    for (int i = 0; i < model_.size(); ++i) {
        const auto k = static_cast<size_t>(i);
        flutterPeriod_[k] = 0;
        if (!model_.alive(i)) continue;
        const float u = static_cast<float>(tarnel::Random::instance().next()) / 4294967295.0f;
        flutterPeriod_[k] = 0.05f + 0.15f * u;
        flutterClock_[k] = 0;
        flutterFrame_[k] = 1;
        atlas_.show(strands_[k], model_.strand(i).style, 1);
    }
    fluttering_ = true;
    schedule(&HairSalon::flutterStep);
}

void HairSalon::flutterStep(float dt) {
    for (size_t k = 0; k < strands_.size(); ++k) {
        if (flutterPeriod_[k] <= 0) continue;
        flutterClock_[k] += dt;
        const auto frame = static_cast<uint8_t>(static_cast<int>(flutterClock_[k] / flutterPeriod_[k]) % 2 + 1);
        if (frame == flutterFrame_[k]) continue;
        flutterFrame_[k] = frame;
        atlas_.show(strands_[k], model_.strand(static_cast<int>(k)).style, frame);
    }
}

void HairSalon::stopFlutter() {
    // Each strand keeps the frame it shows.
    if (!fluttering_) return;
    fluttering_ = false;
    flutterPeriod_.fill(0);
    unschedule(&HairSalon::flutterStep);
}

// --- Touch flow -------------------------------------------------------------------------------

int HairSalon::getSelectedTool() const {
    for (size_t i = 0; i < active_.size(); ++i) {
        if (active_[i]) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool HairSalon::leaving() const {
    // Once the salon is on screen, any scene change asked for (Back, or the setting panel's
    // arrows and menu) means it takes no more input.
    return leaving_ || (arrived_ && tarnel::Director::instance().getNextScene() != getParent());
}

void HairSalon::onEnterTransitionDidFinish() {
    tarnel::Layer::onEnterTransitionDidFinish();
    arrived_ = true;
}

// One finger at a time while a tool works: a resting palm would work the hair under it too, and
// its lift would end the finger's drag. A finger that has done nothing gives way to the next one.
void HairSalon::onTouchesBegan(const std::vector<tarnel::Touch*>& touches) {
    if (touches.empty() || leaving()) return;
    const tarnel::Touch* touch = finger_.take(touches, working);
    if (!touch) return;
    touchDown_ = true;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    drag_start = p;
    last_point = p;
    if (active_[tool::kDryer - 1]) {
        startFlutter();
        if (sound_pending) {
            toolSoundId_ = tarnel::audio()->playEffect("blower.mp3", true);
            sound_pending = false;
        }
    }
    if (active_[tool::kComb - 1]) probe_->setPosition(p);
}

void HairSalon::onTouchesMoved(const std::vector<tarnel::Touch*>& touches) {
    const tarnel::Touch* touch = finger_.in(touches);
    if (!touch || leaving() || !touchDown_) return;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (p.distance(last_point) < kThrottle) return;
    last_point = p;
    const int selected = getSelectedTool();
    if (selected == 0) return;
    runTool(p);
    working = true;
    if (sound_pending && selected != tool::kDryer) {
        startToolSound();
        sound_pending = false;
    }
    syncStrands();
    if (working) {
        hint_allowed = false;
        hideHintHand();
        if (hairSpaSetting) hairSpaSetting->SettingHide();
    }
}

void HairSalon::runTool(Vec2 p) {
    switch (getSelectedTool()) {
        case tool::kShampoo: Shampoo_Method(p); break;
        case tool::kTowel: Towel_Method(p); break;
        case tool::kShower: Shower_Method(p); break;
        case tool::kHairOil: HairOilMethod(p); break;
        case tool::kComb: CombMethod(p); break;
        case tool::kDryer:
            emitAt(dryerParticles_, p);
            dryerParticles_->setRotation(strands_[1]->getRotation());
            BlowerMethod(p);
            break;
        case tool::kScissors: SccisorMethod(p); break;
        case tool::kTrimmer: TrimmerMethod(p); break;
        case tool::kStraightener: StraightMethod(p); break;
        case tool::kCurler: CurlMethod(p); break;
        case tool::kSoftCurler: SoftCurlMethod(p); break;
        case tool::kRazor: RazorMethod(p); break;
        case tool::kColour: ColorMethod(p); break;
        default: break;
    }
}

const char* HairSalon::toolSound(int selected) {
    switch (selected) {
        case tool::kShampoo: return "shampoo rub.mp3";
        case tool::kTowel: return "towel.mp3";
        case tool::kShower: return "shower.mp3";
        case tool::kHairOil: return "hair restoration.mp3";
        case tool::kComb: return "comb.mp3";
        case tool::kDryer: return "blower.mp3";
        case tool::kScissors: return "scissor cut.mp3";
        case tool::kTrimmer: return "hair trimmer.mp3";
        case tool::kStraightener: return "hair straightener.mp3";
        case tool::kCurler:
        case tool::kSoftCurler: return "hair design machine sound.mp3";
        case tool::kRazor: return "razer.mp3";
        case tool::kColour: return "spray.mp3";
        default: return nullptr;
    }
}

void HairSalon::startToolSound() {
    const int selected = getSelectedTool();
    const char* file = toolSound(selected);
    if (!file) return;
    // The razor sounds once per drag; every other tool loops while it works.
    toolSoundId_ = tarnel::audio()->playEffect(file, selected != tool::kRazor);
}

void HairSalon::onTouchesEnded(const std::vector<tarnel::Touch*>& touches) {
    const tarnel::Touch* touch = finger_.in(touches);
    if (!touch || leaving()) return;
    finger_.forget();
    touchDown_ = false;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    // The dryer's flutter ends; each strand keeps the frame it shows.
    for (tarnel::Sprite* strand : strands_) strand->stopAllActions();
    stopFlutter();
    if (tryNextPage(p) || tryPrevPage(p) || tryIcons(p) || tryBottles(p)) return;
    release();
}

void HairSalon::onTouchesCancelled(const std::vector<tarnel::Touch*>& touches) {
    // A finger taken away by the system (the app going to the background) is a release, never a tap.
    if (!finger_.in(touches) || leaving()) return;
    finger_.forget();
    touchDown_ = false;
    for (tarnel::Sprite* strand : strands_) strand->stopAllActions();
    stopFlutter();
    release();
}

void HairSalon::release() {
    parkTools();
    working = false;
    if (hairSpaSetting) hairSpaSetting->SettingShow();
    sound_pending = true;
    tarnel::audio()->stopAllEffects();
    toolSoundId_ = 0;
    probe_->setScale(design::s());
    probe_->setPosition(kParked);
}

void HairSalon::parkTools() {
    for (tarnel::Node* node : std::initializer_list<tarnel::Node*>{shampooHand_, towel_, showerHead_}) node->setPosition(kParked);
    // Parked systems stop emitting: nothing of them is seen, so nothing of them is simulated or drawn.
    for (tarnel::ParticleSystem* system : {showerParticles_, dryerParticles_, oilParticles_}) {
        system->setPosition(kParked);
        system->stopSystem();
    }
}

void HairSalon::emitAt(tarnel::ParticleSystem* system, Vec2 p) {
    system->setPosition(p);
    if (!system->isActive()) system->resetSystem();
}

// --- Reset, hints, leaving --------------------------------------------------------------------

void HairSalon::ResetAllFlag() {
    tarnel::audio()->stopAllEffects();
    toolSoundId_ = 0;
    hideHintHand();
    hint_allowed = true;
    parkTools();
    for (int t = 1; t <= 12; ++t) {
        tarnel::Sprite* icon = icons_[static_cast<size_t>(t - 1)];
        icon->stopAllActions();
        icon->setPosition(iconHome(t));
    }
    for (int n = 1; n <= salon_layout::kBottleCount; ++n) {
        for (tarnel::Sprite* part : {bottleColour_[static_cast<size_t>(n - 1)], bottleGlass_[static_cast<size_t>(n - 1)]}) {
            part->stopAllActions();
            part->setPosition(bottleHome(n));
        }
    }
    active_.fill(false);
}

void HairSalon::hideHintHand() {
    hintHand_->stopAllActions();
    hintHand_->setPosition(kParked);
    hintHand_->setVisible(false);
}

void HairSalon::ShowHint(float) {
    if (!hint_allowed || leaving()) return;
    hintHand_->stopAllActions();
    hintHand_->runAction(tarnel::Sequence::create(
        {tarnel::Place::create(design::point(333, 425)), tarnel::Show::create(), tarnel::Blink::create(0.8f, 3),
         tarnel::CallFunc::create([this] { ParticleOnHint(); }), tarnel::MoveTo::create(1.0f, design::point(668, 586)),
         tarnel::CallFunc::create([this] { ParticleOnHint(); }), tarnel::Hide::create()}));
}

void HairSalon::ParticleOnHint() {
    auto* sparkle = tarnel::ParticleSystem::create("TapPartical.plist");
    // A list that cannot be read gives a system that never finishes: leave it out.
    if (sparkle->isEmpty()) return;
    sparkle->setPosition(hintHand_->getPosition() + Vec2(0, 50 * design::ry()));
    sparkle->setScale(design::rx(), design::ry());
    // Each sparkle goes once it has played out, so a long session keeps no trail of them.
    sparkle->setAutoRemoveOnFinish(true);
    addChild(sparkle, kHintZ, kHintSparkleTag);
}

int HairSalon::hintSparkleCount() const {
    return static_cast<int>(std::count_if(getChildren().begin(), getChildren().end(),
                                          [](const tarnel::Node* n) { return n->getTag() == kHintSparkleTag; }));
}

void HairSalon::RemoveChildSeq(tarnel::Node* node) {
    if (node && node->getParent() == this) removeChild(node, true);
}

void HairSalon::RemoveChildBubble(tarnel::Node* node) {
    if (node && node->getParent() == bubbles_) bubbles_->removeChild(node, true);
}

void HairSalon::RemoveChildDrop(tarnel::Node* node) {
    if (node && node->getParent() == drops_) drops_->removeChild(node, true);
}

void HairSalon::onBackPressed() {
    if (!keyOn_ || leaving()) return;
    StageExit::back(this);
}

void HairSalon::stageLeaves() { leave(); }

void HairSalon::leave() {
    // Asking for a scene change: no more input, no hint hand (the step forgets the timers).
    leaving_ = true;
    stopFlutter();
    setKeypadEnabled(false);
    setTouchEnabled(false);
    hideHintHand();
}

tarnel::Rect HairSalon::probeBoxAt(Vec2 p, float scale) const {
    const tarnel::Size size = probe_->getContentSize();
    return {p.x - size.width * scale / 2, p.y - size.height * scale / 2, size.width * scale, size.height * scale};
}
