// Page 4: two cucumber slices laid on the eyes, and the page-4 shower that rinses the face
// and sends the slices back to their plate.
#include "GameState.h"
#include "MenuTouchDown2.h"
#include "SettingPanel.h"
#include "SpaView.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

// Slices on the face at 150 draw above the eye markers at 100, and a slice in the hand is raised
// to 4000 so that nothing at these levels can cover it while it is carried.
constexpr int kSliceZ = 100;
constexpr int kCarriedSliceZ = 4000;
constexpr int kFaceSliceZ = 150;
constexpr int kMarkerZ = 100;
// The positions in this block are unscaled layout coordinates. Code that moves a sprite back to
// one of them must pass it through design::point first, as putCucumberBack and takeSlicesOff do.
const Vec2 kSliceHome{108, 327};
const Vec2 kFaceSliceAt[2] = {{436, 439}, {593, 439}};
const Vec2 kPlateSliceAt[2] = {{195, 160}, {245, 160}};
// Index of this shower in inHandShower_ and showerWater_, and also the argument that makes
// putShowerBack restore the kShower4 item.
constexpr size_t kPage4Shower = 2;

}  // namespace

// One carried sprite serves both plate slices, while each eye has its own face slice, created
// hidden at its final place. Laying a slice therefore only swaps visibility and never moves the
// carried sprite onto the face.
void SpaView::buildCucumbers() {
    const float s = design::s();
    inHandSlice_ = addSprite(this, "P1_Cucumber_Left1.png", kSliceHome, kSliceZ);
    inHandSlice_->setScale(s);
    inHandSlice_->setVisible(false);
    const char* pictures[2] = {"P1_Cucumber_Left1.png", "P1_Cucumber_Right.png"};
    const Vec2 markers[2] = {{412, 429}, {613, 429}};
    for (size_t eye = 0; eye < 2; ++eye) {
        faceSlices_[eye] = addSprite(this, pictures[eye], kFaceSliceAt[eye], kFaceSliceZ);
        faceSlices_[eye]->setScale(s);
        faceSlices_[eye]->setVisible(false);
        eyeMarkers_[eye] = makeMarker(markers[eye], 0.5f, 0.8f, kMarkerZ);
    }
}

void SpaView::moveCucumber(int tag) {
    if (getNumberOfRunningActions() > 0) return;
    const float ry = design::ry();
    // While the job is open the flags are cleared on each move, so a slice laid then sparkles.
    // Once the job is done a set flag stays set, and laying a slice on that eye again gives no
    // second burst.
    if (!isJobDone(SpaJob::CucumbersOn)) sparkleGiven_ = {false, false};
    spaSetting->SettingHide();
    tarnel::MenuItemImage* item = itemForTool(tag);
    // The panel item is still visible only on the first move of a carry, so the pick-up steps run
    // once. Markers appear just over eyes that have no slice yet.
    if (item->isVisible()) {
        reorderChild(inHandSlice_, kCarriedSliceZ);
        inHandSlice_->setVisible(true);
        item->setVisible(false);
        setTowelOpacity(spa_tool::kTowel4, kRestingTowel);
        tarnel::audio()->playEffect("tap sound.mp3");
        for (size_t eye = 0; eye < 2; ++eye) eyeMarkers_[eye]->setVisible(!faceSlices_[eye]->isVisible());
    }
    // Low on the screen the slice goes back to its plate. The return matters, because the code
    // below would place the carried sprite under the finger again.
    if (touch_.y < 50 * ry) {
        spaSetting->SettingShow();
        putCucumberBack();
        return;
    }
    // The sprite has to move before its box is read, since every hit test below uses the slice and
    // not the finger.
    inHandSlice_->setPosition(touch_ + Vec2(0, 130 * ry));
    const tarnel::Rect slice = inHandSlice_->boundingBox();
    if (slice.intersectsRect(pinkMask_->boundingBox())) cancelDrops();
    // Near the brows the markers are hidden, but the loop below still tests their boxes. They act
    // as targets whether or not they can be seen.
    if (slice.intersectsRect(browTargets_[0]->boundingBox()) || slice.intersectsRect(browTargets_[1]->boundingBox())) {
        eyeClose();
        for (tarnel::Sprite* marker : eyeMarkers_) marker->setVisible(false);
    }
    // The left eye is tried first.
    for (size_t eye = 0; eye < 2; ++eye) {
        // An occupied eye is skipped, so a slice held over both markers with the left eye taken
        // goes to the right one. The return after placeSlice limits one carry to one slice.
        if (faceSlices_[eye]->isVisible() || !slice.intersectsRect(eyeMarkers_[eye]->boundingBox())) continue;
        placeSlice(static_cast<int>(eye), tag);
        return;
    }
}

// Turns a carried slice into one on the face. The panel item stays hidden, because its slice is
// now in use; putCucumberBack is not involved, and showCucumberOnPannel brings both items back
// after a rinse.
void SpaView::placeSlice(int eye, int tag) {
    const size_t e = static_cast<size_t>(eye);
    tarnel::audio()->playEffect("Cucumber put.mp3");
    eyeClose();
    faceSlices_[e]->setVisible(true);
    // Counted from the face: a slice rinsed home or taken off with the page no longer counts.
    slicesPlaced_ = static_cast<int>(faceSlices_[0]->isVisible()) + static_cast<int>(faceSlices_[1]->isVisible());
    inHandSlice_->setVisible(false);
    inHandSlice_->setPosition(design::point(kSliceHome.x, kSliceHome.y));
    reorderChild(inHandSlice_, kSliceZ);
    for (tarnel::Sprite* marker : eyeMarkers_) marker->setVisible(false);
    // toolBurst_ is created in buildFaceTools and shared with other tools, so it is moved to this
    // eye before it restarts.
    if (!sparkleGiven_[e]) {
        sparkleGiven_[e] = true;
        toolBurst_->setPosition(faceSlices_[e]->getPosition());
        toolBurst_->resetSystem();
        tarnel::audio()->playEffect("Sparkle 4.mp3");
    }
    // Voice 11 depends on order and side. With the right slice laid first it plays at a count of
    // 1; a left slice laid second plays it on the left eye, or the GOOD sound on the right eye.
    if (slicesPlaced_ == 1 && tag == spa_tool::kCucumberRight) playVoice(11);
    if (slicesPlaced_ == 2) {
        setJob(SpaJob::CucumbersOn);
        if (tag == spa_tool::kCucumberLeft) {
            if (eye == 0) {
                playVoice(11);
            } else {
                tarnel::audio()->playEffect("GOOD 1 .mp3");
            }
        }
    }
    selectedTool_ = spa_tool::kNone;
}

void SpaView::putCucumberBack() {
    eyesForSlices();
    inHandSlice_->setVisible(false);
    inHandSlice_->setPosition(design::point(kSliceHome.x, kSliceHome.y));
    reorderChild(inHandSlice_, kSliceZ);
    // selectedTool_ names the item to restore, so it must be read here before it is cleared below.
    // The null check covers a selection that has no panel item.
    if (tarnel::MenuItemImage* item = itemForTool(selectedTool_)) item->setVisible(true);
    for (tarnel::Sprite* marker : eyeMarkers_) marker->setVisible(false);
    selectedTool_ = spa_tool::kNone;
}

// Slices on the eyes, or on their way back to the plate, come off with the page.
void SpaView::takeSlicesOff() {
    for (size_t eye = 0; eye < faceSlices_.size(); ++eye) {
        // The actions stop first, otherwise a running trip to the plate would go on moving the
        // slice after it has been reset. The position is then restored, since a stopped trip can
        // leave the slice halfway.
        faceSlices_[eye]->stopAllActions();
        faceSlices_[eye]->setVisible(false);
        faceSlices_[eye]->setPosition(design::point(kFaceSliceAt[eye].x, kFaceSliceAt[eye].y));
    }
    slicesPlaced_ = 0;
    // A showCucumberOnPannel timer that fires after this finds both flags clear and cannot
    // complete the CucumbersBack job.
    sliceLeaving_ = {false, false};
}

// --- The page-4 shower ------------------------------------------------------------------------

void SpaView::movePage4Shower() {
    const float rx = design::rx();
    const float ry = design::ry();
    tarnel::Sprite* shower = inHandShower_[kPage4Shower];
    spaSetting->SettingHide();
    // A scale of 0 means the shower is in its holder; putShowerBack sets it again. The pick-up
    // steps therefore run once per carry.
    if (shower->getScaleX() == 0) {
        showerParticles_->resetSystem();
        itemForTool(spa_tool::kShower4)->setVisible(false);
        shower->setScale(design::s());
        showerWater_[kPage4Shower]->setVisible(true);
        tarnel::audio()->playEffect("tap sound.mp3");
    }
    playThroughGate("shower.mp3", showerSoundId_);
    if (touch_.y < 0 && touch_.x > 100 * rx) {
        stopToolSound(showerSoundId_);
        tarnel::audio()->stopAllEffects();
        eyesForSlices();
        putShowerBack(static_cast<int>(kPage4Shower));
        spaSetting->SettingShow();
        return;
    }
    showerParticles_->setPosition(touch_ + Vec2(-100 * rx, 230 * ry));
    shower->setPosition(touch_ + Vec2(90 * rx, -1000 * ry));
    // Water counts only over the pink mask or the head towel. Past this line towel 4 becomes fully
    // opaque and drops are raised, even if no slice is on the eyes.
    if (!pinkMask_->boundingBox().containsPoint(touch_) && !headTowel_->boundingBox().containsPoint(touch_)) return;
    setTowelOpacity(spa_tool::kTowel4, 255);
    if (!dropsShown_) raiseFadingDrops(false);
    // The slices need a narrower area than the drops. With both factors at 1, a touch at (600,
    // 400) rinses them, while (500, 400) only wets the face.
    if (touch_.x < 583 * rx || touch_.y < 350 * ry) return;
    for (size_t eye = 0; eye < 2; ++eye) {
        if (!faceSlices_[eye]->isVisible()) continue;
        // Both menus stay disabled while a slice is leaving, so no slice or towel can be picked
        // from them until showCucumberOnPannel enables them again.
        menuForTool(spa_tool::kCucumberLeft)->setEnabled(false);
        menuForTool(spa_tool::kTowel4)->setEnabled(false);
        // Moves keep arriving while the slice travels. Without this flag each one would start
        // another sequence and push the timer call again.
        if (sliceLeaving_[eye]) continue;
        sliceLeaving_[eye] = true;
        const Vec2 home = design::point(kFaceSliceAt[eye].x, kFaceSliceAt[eye].y);
        // The slice waits 1 s, slides for 0.5 s, hides, and is then placed back on its eye unseen,
        // ready for placeSlice to show it.
        faceSlices_[eye]->runAction(tarnel::Sequence::create(
            {tarnel::DelayTime::create(1), tarnel::MoveTo::create(0.5f, design::point(kPlateSliceAt[eye].x, kPlateSliceAt[eye].y)),
             tarnel::Hide::create(), tarnel::Place::create(home)}));
        // 1.5 s is the 1 s wait plus the 0.5 s slide, so the panel items return as the left slice
        // reaches the plate. The right slice's timer is 0.2 s longer.
        scheduleOnce(&SpaView::showCucumberOnPannel, eye == 0 ? 1.5f : 1.7f);
    }
}

// Ends the shower without finishing a job. Slices already leaving keep their sequence and timer,
// so they still reach the plate after the shower is back.
void SpaView::endPage4Shower() {
    effectGate_ = 0;
    stopToolSound(showerSoundId_);
    tarnel::audio()->stopAllEffects();
    if (dropsShown_) setTowelOpacity(spa_tool::kTowel4, 255);
    eyesForSlices();
    // Clearing dropsShown_ with drops still on the face lets the next raiseFadingDrops call
    // through. That method passes over visible drops and restarts only the hidden ones.
    if (dropsVisible()) {
        setTowelOpacity(spa_tool::kTowel4, 255);
        dropsShown_ = false;  // the next contact brings the wiped drops back
    }
    showerGrabbedOnPage4_ = false;
    putShowerBack(static_cast<int>(kPage4Shower));
}

void SpaView::showCucumberOnPannel(float) {
    menuForTool(spa_tool::kCucumberLeft)->setEnabled(true);
    menuForTool(spa_tool::kTowel4)->setEnabled(true);
    effectGate_ = 0;
    stopToolSound(showerSoundId_);
    tarnel::audio()->stopAllEffects();
    eyeOpen();
    showerGrabbedOnPage4_ = false;
    setTowelOpacity(spa_tool::kTowel4, 255);
    if (!dropsShown_) raiseFadingDrops(false);
    // Both slices must have left in the same rinse, so the flags are read here and cleared only
    // near the end. The job check keeps the voice and the reward to one time.
    if (!isJobDone(SpaJob::CucumbersBack) && sliceLeaving_[0] && sliceLeaving_[1]) {
        tool_finish_prtcl();
        playVoice(12);
        setJob(SpaJob::CucumbersBack);
    }
    // putShowerBack clears selectedTool_, yet another tool may have been picked up during the
    // delay. That selection is saved and put back; the page-4 shower itself is dropped.
    const int held = selectedTool_;
    putShowerBack(static_cast<int>(kPage4Shower));
    if (held != spa_tool::kShower4) selectedTool_ = held;
    spaSetting->SettingShow();
    itemForTool(spa_tool::kCucumberLeft)->setVisible(true);
    itemForTool(spa_tool::kCucumberRight)->setVisible(true);
    tarnel::audio()->playEffect("Cucumber pick out.mp3");
    sliceLeaving_ = {false, false};
    // This job comes by timer, perhaps as the last one: the finger may never move again.
    testPhaseCompletion();
}
