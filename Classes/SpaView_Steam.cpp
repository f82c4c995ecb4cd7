// Page 5: the steam machine held in front of the face; the drops come 4 s after the steam
// first reaches it, whether or not the finger is still down.
#include "GameState.h"
#include "SettingPanel.h"
#include "SpaView.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

// Above the pages (100) and below the page buttons (2000), with the steam drawn over the machine.
constexpr int kMachineZ = 200;
constexpr int kSteamZ = 300;
const Vec2 kMachineHome{249, 502};
constexpr float kSteamSeconds = 4;

}  // namespace

void SpaView::buildSteam() {
    steamMachine_ = addSprite(this, "P1_big_Steam.png", kMachineHome, kMachineZ);
    steamMachine_->setScale(design::s());
    steamMachine_->setVisible(false);
    steam_ = tarnel::ParticleSystem::create("Steam.plist");
    addChild(steam_, kSteamZ);
    parkSteam();
}

// The emitter is not hidden when idle, only moved far outside the screen.
void SpaView::parkSteam() { steam_->setPosition(Vec2(20000 * design::rx(), 20000 * design::ry())); }

void SpaView::moveSteam() {
    const float rx = design::rx();
    const float ry = design::ry();
    spaSetting->SettingHide();
    // The sprite's visibility marks the first move of a carry: only then is the panel button
    // swapped for the sprite and the tap sound played.
    if (!steamMachine_->isVisible()) {
        steamMachine_->setVisible(true);
        itemForTool(spa_tool::kSteam)->setVisible(false);
        tarnel::audio()->playEffect("tap sound.mp3");
    }
    setTowelOpacity(spa_tool::kTowel5, kRestingTowel);
    cancelDrops();
    if (touch_.y < 50 * ry) {
        selectedTool_ = spa_tool::kNone;
        spaSetting->SettingShow();
        eyeOpen();
        itemForTool(spa_tool::kSteam)->setVisible(true);
        setTowelOpacity(spa_tool::kTowel5, 255);
        steamMachine_->setVisible(false);
        steamMachine_->setPosition(design::point(kMachineHome.x, kMachineHome.y));
        steam_->setPosition(Vec2(2000000 * rx, 2000000 * ry));
        return;
    }
    // Machine and steam ride 70 * ry and 90 * ry above the finger, so the hand does not cover them
    // and the steam sits 20 * ry over the machine's position.
    steamMachine_->setPosition(touch_ + Vec2(0, 70 * ry));
    steam_->setPosition(touch_ + Vec2(0, 90 * ry));
    eyeClose();
    playThroughGate("steam machine.mp3", steamSoundId_);
    // Asking again while pending keeps the first due time: 4 s after the steam first reached the face.
    if (touch_.y >= 300 * ry && steamMachine_->boundingBox().intersectsRect(blueMask_->boundingBox())) {
        // The blue mask's box stands in for the face, and it works even when the mask is at
        // opacity 0. The finger must also be at 300 * ry or higher.
        scheduleOnce(&SpaView::displaySteamDrops, kSteamSeconds);
    }
}

// Leaves displaySteamDrops scheduled, so letting go early still brings the drops; cancelPageTimers
// is what calls them off. The towel becomes usable here only if drops are already on the face.
void SpaView::endSteam() {
    eyeOpen();
    effectGate_ = 0;
    stopToolSound(steamSoundId_);
    tarnel::audio()->stopAllEffects();
    itemForTool(spa_tool::kSteam)->setVisible(true);
    if (dropsVisible()) setTowelOpacity(spa_tool::kTowel5, 255);
    steamMachine_->setVisible(false);
    steamMachine_->setPosition(design::point(kMachineHome.x, kMachineHome.y));
    parkSteam();
    selectedTool_ = spa_tool::kNone;
}

void SpaView::displaySteamDrops(float) {
    tarnel::audio()->stopAllEffects();
    spaSetting->SettingShow();
    eyeOpen();
    // Burst and voice come once, while the job and the drops repeat with each steaming. The voice
    // has to start after stopAllEffects above, or it would be silenced at once.
    if (!steamRewarded_) {
        steamRewarded_ = true;
        tool_finish_prtcl();
        playVoice(14);
    }
    setJob(SpaJob::Steam);
    itemForTool(spa_tool::kSteam)->setVisible(true);
    setTowelOpacity(spa_tool::kTowel5, 255);
    steamMachine_->setVisible(false);
    steamMachine_->setPosition(design::point(kMachineHome.x, kMachineHome.y));
    parkSteam();
    effectGate_ = 0;
    stopToolSound(steamSoundId_);
    selectedTool_ = spa_tool::kNone;
    displayDrops();
}
