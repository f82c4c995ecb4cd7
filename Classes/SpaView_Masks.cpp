// The two facial masks: the reveal texture and its eraser, the 96 coverage dots, painting,
// and rinsing with the page-1 and page-2 showers (per move and per frame).
#include "GameState.h"
#include "SpaLayout.h"
#include "SettingPanel.h"
#include "SpaView.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Random.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/RenderTexture.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

// The mask at 13 lies directly below the reveal texture at 14. Painting cuts holes in the texture,
// and the mask shows through them; if this order were reversed the whole mask would be seen at
// once.
constexpr int kMaskZWhilePainting = 13;
constexpr int kRevealZ = 14;
constexpr int kDotZ = 1000;
constexpr int kEraserZ = -100;
constexpr int kInHandZ = 200;
constexpr int kShowerZ = 301;
constexpr int kShowerWaterZ = 500;
constexpr int kProbeZ = 3000000;
// A fade ends at opacity 10 and not at 0, and the rest is removed in one step. Opacity 0 is thus
// left to mean already rinsed.
constexpr uint8_t kFadeFloor = 10;
const Vec2 kBrushHome{114, 169};
const Vec2 kShowerHome{153, 212};

// Slot 0 is the blue mask and slot 1 the pink one, the same order as inHandBrush_ and maskOnFace_.
const char* const kMaskPicture[2] = {"P1_Mask_1.png", "P1_Mask_2.png"};
const char* const kBrushSound[2] = {"blue mask.mp3", "pink mask.mp3"};

}  // namespace

// Sets up brushes, the coverage dots, the reveal texture with its eraser, and the showers. The
// dots hang on faceLayer_, which must exist already.
void SpaView::buildMaskTools() {
    const float s = design::s();
    const float rx = design::rx();
    const float ry = design::ry();
    const char* brushPictures[2] = {"P1_blue_facial_brush_use.png", "P1_pink_facial_brush_use.png"};
    for (size_t i = 0; i < 2; ++i) {
        inHandBrush_[i] = addSprite(this, brushPictures[i], kBrushHome, kInHandZ);
        inHandBrush_[i]->setScale(rx, ry);
        inHandBrush_[i]->setVisible(false);
    }
    // An unseen sprite used only for its box. Brushes, plucker and nose strip share it, so each
    // must place it before it asks for probeBox.
    probe_ = addSprite(this, "P1_Pimple.png", {0, 0}, kProbeZ);
    probe_->setScale(0.7f * rx, 0.7f * ry);
    probe_->setVisible(false);

    const auto& points = spa_layout::dotPoints();
    for (size_t i = 0; i < dots_.size(); ++i) {
        // Dots are never shown; their scale holds the state. Above 0 means not yet painted, and
        // moveBrush sets it to 0 when the brush covers the dot.
        tarnel::Sprite* dot = addSprite(faceLayer_, "Brush.png", points[i], kDotZ);
        dot->setPosition(dot->getPosition() - Vec2(10 * rx, 20 * ry));
        dot->setScale(1.5f * s);
        dot->setVisible(false);
        dots_[i] = dot;
    }

    reveal_ = tarnel::RenderTexture::create(kRevealWidth, kRevealHeight);
    reveal_->setPosition(Vec2(kRevealWidth / 2.0f, kRevealHeight / 2.0f));
    reveal_->getSprite()->setBlendFunc(tarnel::BlendFunc::straightAlpha());
    addChild(reveal_, kRevealZ);
    eraser_ = tarnel::Sprite::create("Brush.png");
    eraser_->setScale(3 * s);
    // This blend adds nothing of the eraser itself and multiplies what is there by one minus the
    // brush's alpha. A brush alpha of 0.25 leaves 75 percent, and a full alpha leaves a hole.
    eraser_->setBlendFunc({tarnel::blend::ZERO, tarnel::blend::ONE_MINUS_SRC_ALPHA});
    eraser_->setPosition(Vec2(100000, 100000));
    addChild(eraser_, kEraserZ);

    for (size_t i = 0; i < inHandShower_.size(); ++i) {
        inHandShower_[i] = addSprite(this, "P1_big_shower_1.png", kShowerHome, kShowerZ);
        // Scale 0 marks a shower as being in its holder; the move methods test it to detect the
        // pick-up.
        inHandShower_[i]->setScale(0);
        // showerWater_ may have fewer slots than inHandShower_, so the index is checked here and
        // again in putShowerBack. The water is a child of the shower and so moves and scales with
        // it.
        if (i < showerWater_.size()) {
            tarnel::Sprite* water = tarnel::Sprite::create("P1_Water_Animation_1.png");
            water->setPosition(Vec2(-30, 150));
            water->setVisible(false);
            inHandShower_[i]->addChild(water, -1);
            showerWater_[i] = water;
        }
    }
    showerParticles_ = tarnel::ParticleSystem::create("shower_view1_particle.plist");
    showerParticles_->stopSystem();
    showerParticles_->setPosition(Vec2(20000 * rx, 20000 * ry));
    addChild(showerParticles_, kShowerWaterZ);
}

// --- The reveal texture -----------------------------------------------------------------------

void SpaView::reset() {
    // Redraws an opaque picture of background, chair and face, back to front, which closes all
    // holes made by the eraser. The masks are not visited, so they stay covered until painted
    // free. Call it again after a change to the face, or the old picture stays on top.
    reveal_->beginWithClear(0, 0, 0, 1);
    reveal_->visitNode(background_);
    reveal_->visitNode(chair_);
    reveal_->visitNode(faceLayer_);
    reveal_->end();
}

// Must run between begin and end of reveal_, as in stampStroke. Only alpha is written, so the
// snapshot keeps its colours where it is partly erased.
void SpaView::drawTexture() { reveal_->visitWithColorMask(eraser_, tarnel::ColorMask::alphaOnly()); }

// Erases along a line from the last point by stamping about once per unit of length, so quick
// finger moves leave no gaps. From (100, 100) to (103, 104) the distance is 5, giving five stamps
// at 0, 0.2, 0.4, 0.6 and 0.8 of the way.
void SpaView::stampStroke(Vec2 to) {
    const float d = strokePrevious_.distance(to);
    // Also prevents a division by zero in the step fraction below.
    if (d == 0) return;
    reveal_->begin();
    const Vec2 step = to - strokePrevious_;
    const int stamps = static_cast<int>(d);
    for (int i = 0; i < stamps; ++i) {
        eraser_->setPosition(strokePrevious_ + step * (static_cast<float>(i) / d));
        eraser_->setRotation(static_cast<float>(tarnel::Random::instance().next() % 360));
        drawTexture();
    }
    eraser_->setPosition(to);
    // The end point is not stamped in this call; it becomes the start of the next stroke, which
    // stamps it first.
    strokePrevious_ = to;
    reveal_->end();
}

// Makes all dots paintable again with the scale they had in buildMaskTools, so the two values must
// agree. dotCounter_ is not touched here; the caller has to clear it too.
void SpaView::restoreDots() {
    const float s = design::s();
    for (tarnel::Sprite* dot : dots_) dot->setScale(1.5f * s);
}

tarnel::Rect SpaView::probeBox() const { return probe_->boundingBox(); }

// --- Painting ---------------------------------------------------------------------------------

void SpaView::moveBrush(bool pink) {
    // The dots and dotCounter_ serve both masks, while the flag, brush and sound are chosen by m.
    const size_t m = pink ? 1 : 0;
    const int tag = pink ? spa_tool::kPinkMask : spa_tool::kBlueMask;
    const float rx = design::rx();
    const float ry = design::ry();
    tarnel::Sprite* mask = pink ? pinkMask_ : blueMask_;
    tarnel::Sprite* brush = inHandBrush_[m];
    tarnel::MenuItemImage* panelBrush = itemForTool(tag);
    spaSetting->SettingHide();
    if (!brush->isVisible() && panelBrush->isVisible()) {
        panelBrush->setVisible(false);
        brush->setVisible(true);
        reorderChild(mask, kMaskZWhilePainting);
        // An opacity of 255 means the coat was begun but not rinsed, so painting goes on with the
        // holes and count it has. Any other value means water has reached the mask.
        if (mask->getOpacity() != 255) {
            // A fresh coat: the snapshot is redrawn and coverage counts from zero.
            reset();
            mask->setOpacity(255);
            dotCounter_ = 0;
            // A rinse check still running would go on fading the new coat.
            unschedule(pink ? &SpaView::checkShower2 : &SpaView::checkShower);
            restoreDots();
        }
        mask->setTexture(kMaskPicture[m]);
        tarnel::audio()->playEffect("tap sound.mp3");
    }
    brush->setPosition(touch_ + Vec2(-30 * rx, 70 * ry));
    // The brush tip lies up and to the left of the finger. Both the dot test and the erased stroke
    // use this point, so coverage matches what is seen.
    const Vec2 tip = touch_ + Vec2(-50 * rx, 150 * ry);
    probe_->setPosition(tip);
    probe_->setScale(2 * design::s());

    const tarnel::Rect tipBox = probeBox();
    if (tipBox.intersectsRect(mask->boundingBox())) {
        playThroughGate(kBrushSound[m], brushSoundId_);
        bool touchedAny = false;
        for (tarnel::Sprite* dot : dots_) {
            if (!faceBox(dot).intersectsRect(tipBox)) continue;
            touchedAny = true;
            // A covered dot is passed over, so rubbing one spot repeatedly cannot raise the
            // counter.
            if (dot->getScaleX() <= 0) continue;
            maskOnFace_[m] = true;
            dot->setScale(0);
            // Equality makes the completion run once as the counter passes the goal, even if
            // further dots are covered in the same move.
            if (++dotCounter_ == kDotsToFinish) completeMask(pink);
        }
        if (touchedAny) {
            // Fresh mask covers a rinsed face again.
            setTowelOpacity(pink ? spa_tool::kTowel2 : spa_tool::kTowel1, kDimmedTowel);
            cancelDrops();
        }
    }
    stampStroke(tip);
}

void SpaView::completeMask(bool pink) {
    const size_t m = pink ? 1 : 0;
    // The texture becomes fully transparent, so the whole mask shows, including spots the brush
    // never reached.
    reveal_->clear(0, 0, 0, 0);
    spaSetting->SettingShow();
    itemForTool(pink ? spa_tool::kPinkMask : spa_tool::kBlueMask)->setVisible(true);
    eyeOpen();
    bool& rewarded = pink ? pinkRewarded_ : blueRewarded_;
    // Voice and burst come only with the first finished coat. The flag is also read by
    // completeTowel and finishRinse, which give less for a mask that was never finished.
    if (!rewarded) {
        playVoice(pink ? 5 : 2);
        tool_finish_prtcl();
        rewarded = true;
    }
    setJob(pink ? SpaJob::PinkMask : SpaJob::BlueMask);
    selectedTool_ = spa_tool::kNone;
    inHandBrush_[m]->setVisible(false);
    inHandBrush_[m]->setPosition(design::point(kBrushHome.x, kBrushHome.y));
}

// --- Rinsing ----------------------------------------------------------------------------------

void SpaView::moveShower(bool pink) {
    // Handles one finger move of the page-1 or page-2 shower: pick-up, return to the holder, or a
    // rinse step over the face.
    const int page = pink ? 1 : 0;
    const int tag = pink ? spa_tool::kShower2 : spa_tool::kShower1;
    const float rx = design::rx();
    const float ry = design::ry();
    tarnel::Sprite* shower = inHandShower_[static_cast<size_t>(page)];
    spaSetting->SettingHide();
    if (shower->getScaleX() == 0) {
        showerParticles_->resetSystem();
        itemForTool(tag)->setVisible(false);
        shower->setScale(design::s());
        showerWater_[static_cast<size_t>(page)]->setVisible(true);
        tarnel::audio()->playEffect("tap sound.mp3");
    }
    playThroughGate("shower.mp3", showerSoundId_);
    if (touch_.y < 0 && touch_.x > 100 * rx) {
        spaSetting->SettingShow();
        eyeOpen();
        stopToolSound(showerSoundId_);
        scheduleOnce(&SpaView::stopSound, 0.01f);
        putShowerBack(page);
        return;
    }
    showerParticles_->setPosition(touch_ + Vec2(-100 * rx, 230 * ry));
    shower->setPosition(touch_ + Vec2(90 * rx, -1000 * ry));
    // The per-frame check lets the rinse go on while the finger rests, when no moves arrive. Moves
    // add their own fade steps, so a moving shower rinses faster.
    schedule(pink ? &SpaView::checkShower2 : &SpaView::checkShower);

    tarnel::Sprite* mask = pink ? pinkMask_ : blueMask_;
    const bool overFace = mask->boundingBox().containsPoint(touch_) || headTowel_->boundingBox().containsPoint(touch_);
    if (!overFace || touch_.y < 500 * ry || touch_.x < 300 * rx) return;
    eyeClose();
    // Rinsing a clean face only wets it.
    if (!maskOnFace_[static_cast<size_t>(page)] && !dropsShown_) raiseFadingDrops(true);
    // True means the rinse has just ended and the shower is already put back, so nothing more may
    // be done with it in this move.
    if (maskFadeStep(page)) return;
    // The dirt fades only under a mask with enough dots covered. It does so in the same moves as
    // the mask, and whichever reaches the floor first ends the rinse.
    if (dotCounter_ >= kDotsToFinish && maskOnFace_[static_cast<size_t>(page)] && touch_.x > 300 * rx &&
        touch_.y > 500 * ry) {
        dirtFadeStep(page);
    }
}

// Works from the last touch position, so it needs no new event. It runs until finishRinse,
// putShowerBack or a fresh coat in moveBrush unschedules it. The mask fades from y 300 up, the
// dirt only above 500.
void SpaView::checkShower(float) {
    const float rx = design::rx();
    const float ry = design::ry();
    if (touch_.x < 300 * rx || touch_.y < 300 * ry) return;
    eyeClose();
    if (maskFadeStep(0)) return;
    if (dotCounter_ >= kDotsToFinish && maskOnFace_[0] && touch_.y > 500 * ry) dirtFadeStep(0);
}

// Same as checkShower, but for the pink mask and the second dirt layer.
void SpaView::checkShower2(float) {
    const float rx = design::rx();
    const float ry = design::ry();
    if (touch_.x < 300 * rx || touch_.y < 300 * ry) return;
    eyeClose();
    if (maskFadeStep(1)) return;
    if (dotCounter_ >= kDotsToFinish && maskOnFace_[1] && touch_.y > 500 * ry) dirtFadeStep(1);
}

// Lowers the mask's opacity by one per call and returns true only on the call that ends the rinse.
// From 255 it takes 245 calls to reach 10, and the 246th calls finishRinse.
bool SpaView::maskFadeStep(int page) {
    tarnel::Sprite* mask = page == 0 ? blueMask_ : pinkMask_;
    const uint8_t opacity = mask->getOpacity();
    if (opacity > kFadeFloor) {
        mask->setOpacity(static_cast<uint8_t>(opacity - 1));
        return false;
    }
    // Already rinsed: false lets the caller go on to the dirt and keeps finishRinse from running
    // twice.
    if (opacity == 0) return false;
    finishRinse(page, false);
    return true;
}

// The same countdown for the dirt under the mask. Its end is reported to finishRinse as fromDirt,
// which changes the sound handling and the conditions for the reward.
bool SpaView::dirtFadeStep(int page) {
    tarnel::Sprite* dirt = page == 0 ? dirt1_ : dirt2_;
    const uint8_t opacity = dirt->getOpacity();
    if (opacity > kFadeFloor) {
        dirt->setOpacity(static_cast<uint8_t>(opacity - 1));
        return false;
    }
    if (opacity == 0) return false;
    finishRinse(page, true);
    return true;
}

// Both fades end the same way, whichever gets there first: the face is clean and wet.
void SpaView::finishRinse(int page, bool fromDirt) {
    tarnel::Sprite* mask = page == 0 ? blueMask_ : pinkMask_;
    tarnel::Sprite* dirt = page == 0 ? dirt1_ : dirt2_;
    const int shower = page == 0 ? spa_tool::kShower1 : spa_tool::kShower2;
    const bool painted = isJobDone(page == 0 ? SpaJob::BlueMask : SpaJob::PinkMask);
    const bool maskRewarded = page == 0 ? blueRewarded_ : pinkRewarded_;
    // Worked out before rewardRinse sets its flag, because the delay of the sound stop below
    // depends on it.
    const bool rewardFollows = (fromDirt || maskRewarded) && !rinseRewarded_[static_cast<size_t>(page)];
    mask->setOpacity(0);
    // If the mask ends first, the dirt goes with it only when that mask's job is done. Rinsing off
    // an unfinished coat leaves the dirt on the face.
    if (fromDirt || painted) dirt->setOpacity(0);
    unschedule(page == 0 ? &SpaView::checkShower : &SpaView::checkShower2);
    if (fromDirt) {
        effectGate_ = 0;
        stopToolSound(showerSoundId_);
        scheduleOnce(&SpaView::stopSound, 0.01f);
        eyeOpen();
    } else {
        // The shower's sound may trail off, unless a compliment follows: the stop would cut it.
        scheduleOnce(&SpaView::stopSound, rewardFollows ? 0.01f : 0.6f);
    }
    reset();
    parkShowerWater();
    itemForTool(shower)->setVisible(true);
    putShowerBack(page);
    setJob(page == 0 ? SpaJob::Rinse1 : SpaJob::Rinse2);
    // Full opacity makes this page's towel ready for the drops raised on the next line.
    setTowelOpacity(page == 0 ? spa_tool::kTowel1 : spa_tool::kTowel2, 255);
    if (!dropsShown_) raiseFadingDrops(true);
    if (rewardFollows) rewardRinse(page);
    // The rinse check may finish it with the finger held still, perhaps as the last job.
    testPhaseCompletion();
}

// Gives the page's compliment once. The voice number is stored in voiceToPlay_ for the audioSound
// timer, which fires at 0.03 s, after the sound stop at 0.01 s.
void SpaView::rewardRinse(int page) {
    bool& rewarded = rinseRewarded_[static_cast<size_t>(page)];
    if (rewarded) return;
    rewarded = true;
    voiceToPlay_ = page == 0 ? 3 : 6;
    scheduleOnce(&SpaView::audioSound, 0.03f);
    scheduleOnce(&SpaView::tool_finish_prtcl, 0.01f);
}

// Every way a shower goes back ends here, so its rinse check never outlives it: a bare
// finger held over the face must not go on rinsing.
void SpaView::putShowerBack(int showerIndex) {
    // Only the first two showers have a per-frame check, so index 2 has nothing to unschedule.
    if (showerIndex == 0) unschedule(&SpaView::checkShower);
    if (showerIndex == 1) unschedule(&SpaView::checkShower2);
    tarnel::Sprite* shower = inHandShower_[static_cast<size_t>(showerIndex)];
    // The order must match inHandShower_: slots 0, 1 and 2 are the showers of tools kShower1,
    // kShower2 and kShower4.
    static constexpr int kTags[3] = {spa_tool::kShower1, spa_tool::kShower2, spa_tool::kShower4};
    if (showerIndex < 3) itemForTool(kTags[showerIndex])->setVisible(true);
    // Scale 0 is what the move methods read as not in the hand, so the next move with this tool
    // runs the pick-up steps again.
    shower->setScale(0);
    shower->setPosition(design::point(kShowerHome.x, kShowerHome.y));
    if (static_cast<size_t>(showerIndex) < showerWater_.size()) {
        showerWater_[static_cast<size_t>(showerIndex)]->setVisible(false);
    }
    parkShowerWater();
    // This clears any selection, not only a shower. A caller that may run while another tool is
    // held must save it first, as showCucumberOnPannel does.
    selectedTool_ = spa_tool::kNone;
}

// Stops the shared particles and moves them far away. The next pick-up restarts them with
// resetSystem, and each move then sets their position again.
void SpaView::parkShowerWater() {
    showerParticles_->stopSystem();
    showerParticles_->setPosition(Vec2(2000000 * design::rx(), 2000000 * design::ry()));
}
