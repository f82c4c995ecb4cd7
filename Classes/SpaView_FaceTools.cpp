// Page 3: the eyebrow plucker with its sixteen hairs, the pimple remover with its seven
// pimples, and the nose strip (carried 9, applied 500, pulled 600) with the hint hand.
#include <algorithm>
#include <cstdio>

#include "GameState.h"
#include "HintAnimation.h"
#include "MenuTouchDown2.h"
#include "SpaLayout.h"
#include "SettingPanel.h"
#include "SpaView.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

// Tools in the hand at 200 cover the hairs and markers at 100. The burst levels are far higher, so
// effects draw over the tools.
constexpr int kInHandZ = 200;
constexpr int kHairZ = 100;
constexpr int kMarkerZ = 100;
constexpr int kPimpleZ = 14;
constexpr int kRemoverProbeZ = 3000;
constexpr int kPopBurstZ = 33300;
constexpr int kToolBurstZ = 33301;
constexpr int kBrowSparkleZ = 400;
const Vec2 kPluckerHome{102, 310};
const Vec2 kRemoverHome{105, 196};
const Vec2 kStripHome{259, 668};
const Vec2 kStripOnNose{530, 393};
// The pull thresholds, in points, for d = (464 rx + touch x) / 2; one frame per threshold reached.
constexpr float kPullThresholds[5] = {220, 223, 226, 229, 232};
// Frame 3 belongs to the third threshold, 226. From there on the dirt is hidden, although the
// strip is not finished before frame 5.
constexpr int kDirtGoesAtFrame = 3;

// Frames are numbered from 1, matching the picture names, so callers must not pass 0;
// pullNoseStrip returns early in that case.
void setStripFrame(tarnel::Sprite* strip, int frame) {
    char name[48];
    std::snprintf(name, sizeof name, "Nose_Bandaid_Animation_%d.png", frame);
    strip->setTexture(name);
}

}  // namespace

// Creates the page-3 tools and their hidden hit areas. faceLayer_ must already stand at its final
// place, because the pimple markers are worked out from its transform once, here.
void SpaView::buildFaceTools() {
    const float s = design::s();
    const float rx = design::rx();
    const float ry = design::ry();
    plucker_ = addSprite(this, "P1_big_pluker.png", kPluckerHome, kInHandZ);
    plucker_->setScale(s);
    plucker_->setVisible(false);
    for (size_t brow = 0; brow < 2; ++brow) {
        for (size_t i = 0; i < kHairsPerBrow; ++i) {
            char name[48];
            // Both brows use the same numbered pictures, with brow 0 mirrored. The index i is also
            // the slot in plucked_, so hair and flag stay paired.
            std::snprintf(name, sizeof name, "character_eyeBrow_Hair%zu.png", i + 1);
            tarnel::Sprite* strand = addSprite(this, name, spa_layout::kBrowHairs[brow][i], kHairZ);
            strand->setScale(rx, ry);
            strand->setOpacity(150);
            strand->setFlippedX(brow == 0);
            hairs_[brow][i] = strand;
        }
    }
    // The targets are never shown by the code here. Only their boxes matter: they tell movePlucker
    // and moveCucumber when a tool is near a brow and the eyes should close.
    const Vec2 targets[2] = {{400, 522}, {600, 522}};
    const Vec2 markers[2] = {{440, 542}, {600, 542}};
    for (size_t i = 0; i < 2; ++i) {
        browTargets_[i] = addSprite(this, "Brush.png", targets[i], kHairZ);
        browTargets_[i]->setScale(s);
        browTargets_[i]->setVisible(false);
        browMarkers_[i] = makeMarker(markers[i], 0.6f, 0.8f, kMarkerZ);
    }

    remover_ = addSprite(this, "P1_big_pimple-removel.png", kRemoverHome, kInHandZ);
    remover_->setScale(rx, ry);
    remover_->setFlippedX(true);
    remover_->setVisible(false);
    removerProbe_ = addSprite(this, "Brush.png", {0, 0}, kRemoverProbeZ);
    removerProbe_->setScale(0.5f * s);
    removerProbe_->setVisible(false);
    // Pimples are children of faceLayer_, while their markers are placed in the view's layout
    // coordinates. The position is converted to the scene and then divided by the factors: with rx
    // at 2, a shown x of 900 is passed on as 450.
    const tarnel::AffineTransform faceToScene = faceLayer_->nodeToParentTransform();
    for (size_t i = 0; i < pimples_.size(); ++i) {
        pimples_[i] = addSprite(faceLayer_, "P1_Pimple.png", spa_layout::kPimples[i], kPimpleZ);
        pimples_[i]->setScale(s);
        const Vec2 shown = faceToScene.apply(pimples_[i]->getPosition());
        pimpleMarkers_[i] = makeMarker({shown.x / rx, shown.y / ry}, 0.6f, 0.8f, kMarkerZ);
    }
    popBurst_ = tarnel::ParticleSystem::create("pimple_parti.plist");
    // The bursts are created stopped and parked far outside the picture. Users move them into
    // place first and then call resetSystem to start them.
    popBurst_->stopSystem();
    popBurst_->setPosition(Vec2(20000 * rx, 20000 * ry));
    addChild(popBurst_, kPopBurstZ);
    toolBurst_ = tarnel::ParticleSystem::create("ToolCompleteParticle.plist");
    toolBurst_->stopSystem();
    toolBurst_->setPosition(Vec2(20000 * rx, 20000 * ry));
    addChild(toolBurst_, kToolBurstZ);

    strip_ = addSprite(this, "Nose_Bandaid_Animation_1.png", kStripHome, kInHandZ);
    strip_->setScale(s);
    strip_->setVisible(false);
    noseMarker_ = makeMarker({520, 383}, 0.6f, 0.8f, kMarkerZ);
}

// --- Plucker ----------------------------------------------------------------------------------

void SpaView::movePlucker() {
    // Each move places the plucker, tests its tip against all hairs left on both brows and plucks
    // each one it touches. The finishing step runs once, when both brows are bare.
    const float s = design::s();
    const float rx = design::rx();
    const float ry = design::ry();
    spaSetting->SettingHide();
    if (!plucker_->isVisible()) {
        tarnel::audio()->playEffect("tap sound.mp3");
        itemForTool(spa_tool::kPlucker)->setVisible(false);
        plucker_->setVisible(true);
        for (size_t brow = 0; brow < 2; ++brow) {
            // A marker is shown only over a brow that still has at least one hair.
            const bool left = std::find(plucked_[brow].begin(), plucked_[brow].end(), false) != plucked_[brow].end();
            browMarkers_[brow]->setVisible(left);
        }
    }
    // This box is read before the plucker is moved below, so the brow test uses the place where
    // the previous move left it.
    const tarnel::Rect pluckerBox = plucker_->boundingBox();
    if (pluckerBox.intersectsRect(browTargets_[0]->boundingBox()) ||
        pluckerBox.intersectsRect(browTargets_[1]->boundingBox())) {
        eyeClose();
        for (tarnel::Sprite* marker : browMarkers_) marker->setVisible(false);
    }
    // probe_ is shared with the brushes and the nose strip, which size and place it differently.
    // Its scale and position must be set here before probeBox is read.
    probe_->setScale(0.8f * s);
    probe_->setPosition(touch_ + Vec2(-130 * rx, 20 * ry));
    plucker_->setPosition(touch_ + Vec2(-90 * rx, 20 * ry));
    // The open picture is restored on each move. pluckHair switches to the second one, which
    // therefore stays until the finger moves again.
    plucker_->setTexture("P1_big_pluker.png");
    const tarnel::Rect tip = probeBox();
    for (size_t brow = 0; brow < 2; ++brow) {
        bool pluckedNow = false;
        for (size_t i = 0; i < kHairsPerBrow; ++i) {
            // The flag is tested and not the visibility, because a plucked hair is still visible
            // while it falls.
            if (plucked_[brow][i] || !hairs_[brow][i]->boundingBox().intersectsRect(tip)) continue;
            pluckHair(static_cast<int>(brow), static_cast<int>(i));
            pluckedNow = true;
        }
        const bool browDone = std::all_of(plucked_[brow].begin(), plucked_[brow].end(), [](bool p) { return p; });
        // Both conditions are needed: browDone stays true on later moves, and pluckedNow limits
        // the sparkle to the move that took the last hair.
        if (pluckedNow && browDone) {
            tarnel::audio()->playEffect("Sparkle 4.mp3");
            // Each brow gets its own particle system, which removes itself when finished. Both
            // brows can thus sparkle at the same time without disturbing toolBurst_.
            auto* sparkle = tarnel::ParticleSystem::create("ToolCompleteParticle.plist");
            sparkle->setScale(s);
            sparkle->setPosition(brows_[brow]->getPosition());
            sparkle->setAutoRemoveOnFinish(true);
            addChild(sparkle, kBrowSparkleZ);
            if (brow == 1) {
                spaSetting->SettingShow();
                eyeOpen();
            }
        }
    }
    const bool allPlucked = std::all_of(plucked_.begin(), plucked_.end(), [](const auto& row) {
        return std::all_of(row.begin(), row.end(), [](bool p) { return p; });
    });
    // The guard keeps this block from running again on a later move, when all hairs are still
    // plucked. Voice 8 is left out if the pimples are already done.
    if (allPlucked && pluckerGuard_) {
        setJob(SpaJob::Brows);
        if (pimplesPopped_ < kPimpleCount) playVoice(8);
        for (tarnel::Sprite* marker : browMarkers_) marker->setVisible(false);
        itemForTool(spa_tool::kPlucker)->setVisible(true);
        plucker_->setVisible(false);
        plucker_->setPosition(design::point(kPluckerHome.x, kPluckerHome.y));
        pluckerGuard_ = false;
        selectedTool_ = spa_tool::kNone;
    }
}

// The hair hops in place for 0.3 s, drops for 0.5 s and hides after 0.8 s. Its flag is set at
// once, not at the end of the animation, so the next move cannot pluck it again.
void SpaView::pluckHair(int brow, int i) {
    tarnel::audio()->playEffect("plucker.mp3");
    plucker_->setTexture("P1_big_pluker2.png");
    tarnel::Sprite* strand = hairs_[static_cast<size_t>(brow)][static_cast<size_t>(i)];
    const float ry = design::ry();
    strand->runAction(tarnel::Sequence::create({tarnel::JumpBy::create(0.3f, Vec2(0, 0), 50 * ry, 1),
                                              tarnel::MoveBy::create(0.5f, Vec2(0, -500 * ry)), tarnel::Hide::create()}));
    plucked_[static_cast<size_t>(brow)][static_cast<size_t>(i)] = true;
}

// --- Pimple remover ---------------------------------------------------------------------------

void SpaView::movePimpleRemover() {
    // The remover and its unseen probe follow the finger at different heights, and the probe
    // decides the hits. One move may pop several pimples if the probe overlaps them.
    const float s = design::s();
    const float rx = design::rx();
    const float ry = design::ry();
    spaSetting->SettingHide();
    if (!remover_->isVisible()) {
        itemForTool(spa_tool::kPimpleRemover)->setVisible(false);
        remover_->setVisible(true);
        tarnel::audio()->playEffect("tap sound.mp3");
    }
    removerProbe_->setScale(0.5f * s);
    removerProbe_->setPosition(touch_ + Vec2(-5 * rx, 200 * ry));
    remover_->setPosition(touch_ + Vec2(0, 130 * ry));
    for (size_t i = 0; i < pimples_.size(); ++i) {
        if (!pimples_[i]->isVisible()) continue;
        // The marker is shown before the hit test because popPimple hides it again. In the
        // opposite order a popped pimple would keep its marker.
        pimpleMarkers_[i]->setVisible(true);
        if (faceBox(pimples_[i]).intersectsRect(removerProbe_->boundingBox())) popPimple(static_cast<int>(i));
        if (pimplesPopped_ == kPimpleCount) break;
    }
}

// Removes one pimple and, on the last one, ends the tool. It must be called once per pimple, since
// each call raises the count; movePimpleRemover ensures this by skipping hidden ones.
void SpaView::popPimple(int index) {
    const size_t i = static_cast<size_t>(index);
    const float rx = design::rx();
    const float ry = design::ry();
    ++pimplesPopped_;
    tarnel::audio()->playEffect("pimple remove.mp3");
    // The burst belongs to the view and the pimple to the face layer, so the position is
    // converted. This has to come before the pimple is moved far away below.
    popBurst_->setPosition(faceLayer_->nodeToParentTransform().apply(pimples_[i]->getPosition()));
    popBurst_->stopSystem();
    popBurst_->resetSystem();
    // A short squeeze to 0.8 of the size and back, 0.2 s in all, ending at the scale set in
    // buildFaceTools.
    remover_->runAction(tarnel::Sequence::create(
        {tarnel::ScaleTo::create(0.1f, 0.8f * rx, 0.8f * ry), tarnel::ScaleTo::create(0.1f, rx, ry)}));
    pimpleMarkers_[i]->setVisible(false);
    pimples_[i]->setPosition(Vec2(2000000 * rx, 2000000 * ry));
    pimples_[i]->setVisible(false);
    reset();  // the snapshot under the masks shows the cleaned skin
    if (pimplesPopped_ != kPimpleCount) return;
    // Guards only the burst. The job, the tool's return and voice 9 follow whenever the count
    // reaches the total.
    if (!pimplesRewarded_) {
        pimplesRewarded_ = true;
        tool_finish_prtcl();
    }
    setJob(SpaJob::Pimples);
    for (tarnel::Sprite* marker : pimpleMarkers_) marker->setVisible(false);
    itemForTool(spa_tool::kPimpleRemover)->setVisible(true);
    remover_->setVisible(false);
    remover_->setPosition(design::point(kRemoverHome.x, kRemoverHome.y));
    removerProbe_->setPosition(Vec2(2000000 * rx, 2000000 * ry));
    playVoice(9);
}

// --- Nose strip -------------------------------------------------------------------------------

void SpaView::moveNoseStrip() {
    // Carries the strip until its probe meets the nose dirt. The selection then changes to
    // kStripApplied, which marks the strip as stuck on and no longer carried.
    const float rx = design::rx();
    const float ry = design::ry();
    spaSetting->SettingHide();
    if (!strip_->isVisible()) {
        itemForTool(spa_tool::kNoseStrip)->setVisible(false);
        // The marker is a guide for the first use and is not shown again once a strip has been
        // pulled off.
        if (!stripDone_) noseMarker_->setVisible(true);
        setStripFrame(strip_, 1);
        strip_->setVisible(true);
        tarnel::audio()->playEffect("tap sound.mp3");
    }
    // The probe is shared: moved first, so that where an earlier tool left it does not count.
    strip_->setPosition(touch_ + Vec2(0, 150 * ry));
    probe_->setPosition(touch_ + Vec2(20 * rx, 150 * ry));
    if (probeBox().intersectsRect(faceBox(noseDirt_))) {
        selectedTool_ = spa_tool::kStripApplied;
        stripOnNose_ = true;
        spaSetting->SettingShow();
        noseMarker_->setVisible(false);
        // The strip snaps to a fixed place on the nose, wherever the touch met the dirt, so the
        // pull begins from the same picture position each time.
        strip_->setPosition(design::point(kStripOnNose.x, kStripOnNose.y));
        // The shared probe is parked far away, so that its last place on the nose cannot register
        // a hit for the next tool before that tool moves it.
        probe_->setPosition(Vec2(2000000 * rx, 2000000 * ry));
        tarnel::audio()->playEffect("tape apply.mp3");
        spaHint->OneWayHintAnimation(0.01f, 432 * rx, 338 * ry, 584 * rx, 338 * ry, 2147483647, 2);
    }
}

void SpaView::pullNoseStrip() {
    const float d = (464 * design::rx() + touch_.x) / 2;
    int frame = 0;
    for (float threshold : kPullThresholds) {
        if (d < threshold) break;
        ++frame;
    }
    // Below the first threshold the strip keeps the picture it has.
    if (frame == 0) return;
    setStripFrame(strip_, frame);
    // Moving the finger back lowers the frame again, but the dirt stays hidden, since no branch
    // here shows it.
    if (frame >= kDirtGoesAtFrame) noseDirt_->setVisible(false);
    if (frame == 5) completeNoseStrip();
}

// Hides the dirt before reset() takes its snapshot, so the redrawn face no longer contains it. The
// strip then returns to the panel and can be used again.
void SpaView::completeNoseStrip() {
    noseDirt_->setVisible(false);
    noseDirt_->setScale(0);
    reset();
    stripOnNose_ = false;
    setJob(SpaJob::NoseStrip);
    itemForTool(spa_tool::kNoseStrip)->setVisible(true);
    strip_->setVisible(false);
    strip_->setPosition(design::point(kStripHome.x, kStripHome.y));
    tarnel::audio()->playEffect("tape release.mp3");
    // stripDone_ is tested before it is set below, so the voice and burst come with the first
    // completed pull only.
    if (!stripDone_) {
        playVoice(10);
        tool_finish_prtcl();
    }
    stripDone_ = true;
    selectedTool_ = spa_tool::kNone;
}

// Puts a page-3 tool back before its work is finished. Plucked hairs and popped pimples are kept,
// so the next pick-up goes on with what is left. Any tag other than the first two is treated as
// the nose strip.
void SpaView::endFaceTool(int tag) {
    switch (tag) {
        case spa_tool::kPlucker:
            eyeOpen();
            itemForTool(tag)->setVisible(true);
            plucker_->setVisible(false);
            plucker_->setPosition(design::point(kPluckerHome.x, kPluckerHome.y));
            for (tarnel::Sprite* marker : browMarkers_) marker->setVisible(false);
            break;
        case spa_tool::kPimpleRemover:
            // Hiding all the markers loses nothing, as movePimpleRemover shows them again for the
            // pimples that remain.
            for (tarnel::Sprite* marker : pimpleMarkers_) marker->setVisible(false);
            itemForTool(tag)->setVisible(true);
            remover_->setVisible(false);
            remover_->setPosition(design::point(kRemoverHome.x, kRemoverHome.y));
            break;
        default:
            noseMarker_->setVisible(false);
            itemForTool(tag)->setVisible(true);
            strip_->setVisible(false);
            strip_->setPosition(design::point(kStripHome.x, kStripHome.y));
            break;
    }
    selectedTool_ = spa_tool::kNone;
}
