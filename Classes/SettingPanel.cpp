/*
 * Builds the row of buttons a stage shows and carries out what each one does. init creates an item
 * and a menu per button, folds the row and lets left_side_panel place it, reading Running_View on
 * the way, so that global must hold the stage number before a panel is created. The gear flips
 * panel_state, which decides whether runFoldAnimation plays kUnfold or kFold. The two switches
 * keep their flag, volume and picture in step. Menu, Prev and Next leave through StageExit::leave
 * with the panel's parent, which is why the panel has to be a direct child of the stage layer.
 */
#include "SettingPanel.h"

#include <algorithm>
#include <array>

#include "ButtonPress.h"
#include "GameState.h"
#include "StageChain.h"
#include "StageExit.h"
#include "bridge/demoClass.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Scene.h"

namespace {

// Menu z-orders and design positions (x before the I5_Width shift).
constexpr int kGearZ = 499;
constexpr int kMenuZ = 502;
constexpr int kSoundZ = 503;
constexpr int kShareZ = 504;
constexpr int kArrowZ = 502;

constexpr tarnel::Vec2 kGearAt{60, 700};
constexpr tarnel::Vec2 kMenuAt{150, 700};
constexpr tarnel::Vec2 kSoundAt{240, 700};
constexpr tarnel::Vec2 kMusicAt{330, 700};
constexpr tarnel::Vec2 kShareAt{420, 700};
constexpr tarnel::Vec2 kPrevAt{60, 590};
constexpr tarnel::Vec2 kNextAt{964, 700};
constexpr tarnel::Vec2 kNextAtInStyling{800, 700};
constexpr int kStylingStage = 4;

// Every button's fold or unfold: a delay, then three 0.1 s scale steps. The first two are
// per-axis design factors, the last a multiple of the design scale s (0 collapses the button).
struct ScaleStep {
    float x = 0;
    float y = 0;
};
struct FoldMove {
    SettingButton button;
    float delay = 0;
    ScaleStep first;
    ScaleStep second;
    float last = 0;
};
constexpr float kFoldStep = 0.1f;
constexpr std::array<FoldMove, 5> kUnfold{{
    {SettingButton::Gear, 0.0f, {0.9f, 0.7f}, {0.7f, 0.9f}, 1.2f},
    {SettingButton::Menu, 0.1f, {0.9f, 0.7f}, {0.7f, 1.0f}, 1.2f},
    {SettingButton::Music, 0.2f, {0.9f, 0.7f}, {0.7f, 1.0f}, 1.2f},
    {SettingButton::Sound, 0.3f, {0.9f, 0.7f}, {0.7f, 1.0f}, 1.2f},
    {SettingButton::Share, 0.4f, {0.9f, 0.7f}, {0.7f, 1.0f}, 1.2f},
}};
// Runs in the opposite order to kUnfold: share starts first at 0.1 s and the gear last at 0.5 s. A
// last factor of 0 collapses the four fold-out buttons, while the gear returns to its resting 1.2.
constexpr std::array<FoldMove, 5> kFold{{
    {SettingButton::Gear, 0.5f, {0.9f, 0.7f}, {0.7f, 0.9f}, 1.2f},
    {SettingButton::Menu, 0.4f, {0.9f, 0.7f}, {0.7f, 0.9f}, 0.0f},
    {SettingButton::Music, 0.3f, {0.9f, 0.7f}, {0.7f, 0.9f}, 0.0f},
    {SettingButton::Sound, 0.2f, {0.9f, 0.7f}, {0.7f, 0.9f}, 0.0f},
    {SettingButton::Share, 0.1f, {0.9f, 0.7f}, {0.7f, 0.9f}, 0.0f},
}};

constexpr float kButtonScale = 1.2f;   // times s
constexpr float kPressScale = 0.7f;    // times s
constexpr float kPulseScale = 1.1f;    // times s
constexpr float kPulseHalf = 0.5f;
// One repeat takes two halves of 0.5 s, so at one pulse a second the count outlasts any stay on a
// stage.
constexpr unsigned kPulseRepeats = 1316134911u;
constexpr float kSwitchPressHalf = 0.5f;
constexpr float kArrowPressHalf = 0.1f;
constexpr float kStageIris = 0.5f;
constexpr float kLevelIris = 1.0f;

// Takes width and height factors separately, so a button is squashed on the way. The closing step
// of a fold uses one factor for both axes instead.
tarnel::ScaleTo* scaleToDesign(float duration, ScaleStep step) {
    return tarnel::ScaleTo::create(duration, step.x * design::rx(), step.y * design::ry());
}

void playClick() { tarnel::audio()->playEffect(SettingPanel::kClickSound, false); }

const char* soundPicture(bool on) { return on ? "sound-on.png" : "sound-off.png"; }
const char* musicPicture(bool on) { return on ? "sound-on-bg.png" : "sound-off-bg.png"; }

// Both states get the same picture, as in addButton, so a switch never shows its old picture while
// it is held down.
void setPicture(tarnel::MenuItemImage* item, const char* picture) {
    item->setNormalImage(picture);
    item->setSelectedImage(picture);
}

}  // namespace

SettingPanel* SettingPanel::create() { return tarnel::createAutoreleased<SettingPanel>(); }

bool SettingPanel::init() {
    if (!tarnel::Layer::init()) return false;
    // Menu shows this button again on the way out; Prev and Next leave it hidden.
    demoClass::ZULPromotion_HideMoreButton();
    panel_state = kFolded;

    addButton("setting.png", &SettingPanel::Setting, kGearZ, setting_item, setting_menu);
    addButton("menu.png", &SettingPanel::Menu, kMenuZ, menu_item, menu_menu);
    // The pictures come from the global flags, so a new stage's panel shows the switches as the
    // last one left them.
    addButton(soundPicture(sound_flag == 1), &SettingPanel::Sound, kSoundZ, sound_item, sound_menu);
    addButton(musicPicture(sound_flag_bg == 1), &SettingPanel::Sound_bg, kSoundZ, sound_bg_item, sound_bg_menu);
    addButton("share.png", &SettingPanel::Share, kShareZ, share_item, share_menu);
    addButton("next.png", &SettingPanel::Next, kArrowZ, next_item, next_menu);
    addButton("perivios.png", &SettingPanel::Prev, kArrowZ, prev_item, prev_menu);
    for (tarnel::MenuItemImage* folded : {menu_item, sound_item, sound_bg_item, share_item}) folded->setScale(0);
    // Scale 0 and menus without touch together make up the folded state that panel_state already
    // claims.
    fun_settingTouchOff();

    // Has to come before left_side_panel, which reads I5_Width as the sideways shift.
    if (isIphone5 || isIphone) I5_Width = 0;
    const float s = design::s();
    for (tarnel::MenuItemImage* shown : {prev_item, next_item, setting_item}) shown->setScale(kButtonScale * s);

    // The chain's ends: no way back from the first stage, none onwards from the last.
    tarnel::MenuItemImage* collapsed = Running_View == kFirstStage ? prev_item
                                       : Running_View == kLastStage ? next_item
                                                                    : nullptr;
    // Hiding alone would not last, because SettingShow makes all seven items visible again. The
    // x-scale of 0 and the disabled state survive that, and level_finish_action tests the same
    // scale. This must follow the loop above, which would otherwise set the scale back to 1.2 s.
    if (collapsed) {
        collapsed->setVisible(false);
        collapsed->setEnabled(false);
        collapsed->setScaleX(0);
    }

    left_side_panel();
    return true;
}

// Fills the caller's item and menu members through the references. A menu per button lets each one
// be placed, stacked and closed to touch separately.
void SettingPanel::addButton(const char* picture, void (SettingPanel::*action)(), int z,
                             tarnel::MenuItemImage*& item, tarnel::Menu*& menu) {
    item = tarnel::MenuItemImage::create(picture, picture, [this, action](tarnel::Ref*) { (this->*action)(); });
    menu = tarnel::Menu::create({item});
    addChild(menu, z);
}

void SettingPanel::left_side_panel() {
    const auto place = [](tarnel::Menu* menu, tarnel::Vec2 at, float shift) {
        const tarnel::Vec2 point = design::point(at.x, at.y);
        menu->setPosition(tarnel::Vec2(point.x + shift, point.y));
    };
    // The shift is added after the design point is converted, so it is not scaled with it. With
    // I5_Width at 40, the left-hand buttons move 40 to the left and the next arrow 40 to the
    // right.
    const float left = -static_cast<float>(I5_Width);
    place(setting_menu, kGearAt, left);
    place(menu_menu, kMenuAt, left);
    place(sound_menu, kSoundAt, left);
    place(sound_bg_menu, kMusicAt, left);
    place(share_menu, kShareAt, left);
    place(prev_menu, kPrevAt, left);
    place(next_menu, Running_View == kStylingStage ? kNextAtInStyling : kNextAt, static_cast<float>(I5_Width));
}

// The callers here use the result without a null check, so a new SettingButton needs its case in
// this switch before it is used in a table or list.
tarnel::MenuItemImage* SettingPanel::getItem(SettingButton button) const {
    switch (button) {
        case SettingButton::Gear: return setting_item;
        case SettingButton::Menu: return menu_item;
        case SettingButton::Sound: return sound_item;
        case SettingButton::Music: return sound_bg_item;
        case SettingButton::Share: return share_item;
        case SettingButton::Next: return next_item;
        case SettingButton::Prev: return prev_item;
    }
    return nullptr;
}

tarnel::Menu* SettingPanel::getMenu(SettingButton button) const {
    switch (button) {
        case SettingButton::Gear: return setting_menu;
        case SettingButton::Menu: return menu_menu;
        case SettingButton::Sound: return sound_menu;
        case SettingButton::Music: return sound_bg_menu;
        case SettingButton::Share: return share_menu;
        case SettingButton::Next: return next_menu;
        case SettingButton::Prev: return prev_menu;
    }
    return nullptr;
}

// --- Gear ------------------------------------------------------------------------------------

void SettingPanel::Setting() {
    // Only the gear's own actions count. It is busy for 0.3 s when unfolding but for 0.5 + 0.3 =
    // 0.8 s when folding, so a second press can arrive while the share button, which needs 0.7 s,
    // is still opening.
    if (setting_item->getNumberOfRunningActions() > 0) return;  // still wobbling

    for (tarnel::Node* node : {static_cast<tarnel::Node*>(setting_menu), static_cast<tarnel::Node*>(sound_menu),
                               static_cast<tarnel::Node*>(sound_bg_menu), static_cast<tarnel::Node*>(share_menu),
                               static_cast<tarnel::Node*>(menu_menu)}) {
        node->stopAllActions();
    }
    // A fold-out button still pressing or unfolding must not end up at full size once folded.
    for (tarnel::Node* item : {static_cast<tarnel::Node*>(menu_item), static_cast<tarnel::Node*>(sound_item),
                               static_cast<tarnel::Node*>(sound_bg_item), static_cast<tarnel::Node*>(share_item)}) {
        // The gear item is not in this list: the check at the top has already made sure it has no
        // action running.
        item->stopAllActions();
    }

    if (panel_state == kFolded) {
        panel_state = kUnfolded;
        playClick();
        runFoldAnimation(true);
        fun_settingTouchOn();
    } else if (panel_state == kUnfolded) {
        playClick();
        panel_state = kFolded;
        runFoldAnimation(false);
        unschedule(&SettingPanel::fun_settingTouchOn);
        unschedule(&SettingPanel::fun_settingTouchOff);
        // The row stays touchable for the rest of this frame's input.
        scheduleOnce(&SettingPanel::fun_settingTouchOff, 0);
    }
}

void SettingPanel::runFoldAnimation(bool unfold) {
    const float s = design::s();
    for (const FoldMove& move : unfold ? kUnfold : kFold) {
        getItem(move.button)
            ->runAction(tarnel::Sequence::create({
                tarnel::DelayTime::create(move.delay),
                scaleToDesign(kFoldStep, move.first),
                scaleToDesign(kFoldStep, move.second),
                tarnel::ScaleTo::create(kFoldStep, move.last * s),
            }));
    }
}

// The time argument is unused; it is there so that the method can serve as a timer callback as
// well as a direct call.
void SettingPanel::fun_settingTouchOn(float) {
    for (tarnel::Menu* menu : {menu_menu, sound_menu, sound_bg_menu, share_menu}) menu->setTouchEnabled(true);
}

void SettingPanel::fun_settingTouchOff(float) {
    for (tarnel::Menu* menu : {menu_menu, sound_menu, sound_bg_menu, share_menu}) menu->setTouchEnabled(false);
}

// --- Switches --------------------------------------------------------------------------------

void SettingPanel::runPress(tarnel::Node* item, float half) {
    const float s = design::s();
    // The duration is per direction: an arrow's 0.1 gives a 0.2 s press, a switch's 0.5 a full
    // second.
    item->runAction(buttonPress(half, kPressScale, s, s));
}

// The click goes out at the volume in force before the switch: turning effects off is heard,
// turning them on is not.
void SettingPanel::Sound() {
    runPress(sound_item, kSwitchPressHalf);
    playClick();
    // Only 1 counts as on, so any other value turns the effects on.
    sound_flag = sound_flag == 1 ? 0 : 1;
    tarnel::audio()->setEffectsVolume(sound_flag == 1 ? 1.0f : 0.0f);
    setPicture(sound_item, soundPicture(sound_flag == 1));
}

void SettingPanel::Sound_bg() {
    runPress(sound_bg_item, kSwitchPressHalf);
    playClick();
    sound_flag_bg = sound_flag_bg == 1 ? 0 : 1;
    // Only the volume changes; the music is neither paused nor stopped here.
    tarnel::audio()->setBackgroundMusicVolume(sound_flag_bg == 1 ? 1.0f : 0.0f);
    setPicture(sound_bg_item, musicPicture(sound_flag_bg == 1));
}

// --- Leaving ---------------------------------------------------------------------------------

// The stage's timers and pending calls are forgotten by the one way out, as the change is asked.
void SettingPanel::Menu() {
    tarnel::Audio* sound = tarnel::audio();
    sound->resumeBackgroundMusic();
    demoClass::ZULPromotion_ShowMoreButton();
    sound->stopAllEffects();
    // Must follow stopAllEffects, which would cut the click off. Prev and Next keep the same
    // order.
    playClick();
    // Only the state is reset; no fold animation runs on the way out.
    panel_state = kFolded;
    runPress(menu_item, kSwitchPressHalf);
    StageExit::leave(getParent(), levelScreenScene, kLevelIris);
}

void SettingPanel::Prev() {
    setKeypadEnabled(false);
    tarnel::audio()->resumeBackgroundMusic();
    // Disabled before the change is asked for, so a second tap during the iris cannot ask again.
    prev_item->setEnabled(false);
    runPress(prev_item, kArrowPressHalf);
    tarnel::audio()->stopAllEffects();
    playClick();
    goToStage(previousStage(Running_View));
}

void SettingPanel::Next() {
    setKeypadEnabled(false);
    next_item->setEnabled(false);
    runPress(next_item, kArrowPressHalf);
    tarnel::audio()->stopAllEffects();
    playClick();
    goToStage(nextStage(Running_View));
}

void SettingPanel::goToStage(int stage) {
    if (stage == 0) return;
    // The lambda copies the stage number, so it stays valid if the scene is built after this
    // method has returned.
    StageExit::leave(getParent(), [stage] { return stageScene(stage); }, kStageIris);
}

// --- For the stages --------------------------------------------------------------------------

void SettingPanel::SettingHide() {
    for (SettingButton button : {SettingButton::Share, SettingButton::Sound, SettingButton::Music, SettingButton::Menu,
                                 SettingButton::Gear, SettingButton::Prev, SettingButton::Next}) {
        getItem(button)->setVisible(false);
    }
}

void SettingPanel::SettingShow() {
    for (SettingButton button : {SettingButton::Share, SettingButton::Sound, SettingButton::Music, SettingButton::Menu,
                                 SettingButton::Gear, SettingButton::Prev, SettingButton::Next}) {
        // Folded buttons become visible too, but at scale 0 they still cannot be seen.
        getItem(button)->setVisible(true);
    }
}

void SettingPanel::level_finish_action() {
    // Without this check a second call would add another pulse working on the same scale.
    if (next_item->getActionByTag(kPulseTag)) return;
    if (next_item->getScaleX() == 0) return;  // the last stage has no next arrow to pulse
    const float s = design::s();
    auto* pulse = tarnel::Repeat::create(tarnel::Sequence::create({
                                             tarnel::ScaleTo::create(kPulseHalf, kPulseScale * s),
                                             tarnel::ScaleTo::create(kPulseHalf, s),
                                         }),
                                         kPulseRepeats);
    // The tag is what the check at the top finds on the next call. The arrow rests at 1.2 s, so
    // the first half shrinks it to 1.1 s; from then on it swings between 1.1 s and s.
    pulse->setTag(kPulseTag);
    next_item->runAction(pulse);
}
