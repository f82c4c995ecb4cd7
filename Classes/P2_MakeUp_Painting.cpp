// Painting: the "before" snapshot of each step, the tool picked up and put back, the stroke
// erased into the snapshot's alpha, the coverage pass with its region sparkles, the completion
// of each make-up, and the eyes that follow the finger.
#include <algorithm>

#include "GameState.h"
#include "HintAnimation.h"
#include "P2_MakeUp.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/RenderTexture.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;
namespace layout = makeup_layout;

namespace {

// While the tool keeps covering markers, its drag sound starts at most once in this time.
constexpr float kSoundGateSeconds = 0.5f;
constexpr float kTouchOffSeconds = 1.0f;
constexpr float kNextHintDelay = 0.1f;
constexpr float kHintFadeSeconds = 1.0f;
constexpr float kEyeReturnSeconds = 0.2f;
constexpr float kFinalLineDelay = 2.0f;
constexpr float kFinalLineSeconds = 2.0f;
constexpr float kBannerShownY = 720;
constexpr float kBannerHiddenY = 820;
constexpr const char* kPickUpSound = "tap sound.mp3";
constexpr const char* kRegionSound = "Sparkle 4.mp3";
constexpr const char* kFinalLine = "WOW I AM LOOKING GREAT .mp3";
// The last step has a completion of its own, because there is no following tool to light or
// snapshot to prepare.
constexpr int kLipstickStep = layout::kStepCount - 1;

// Accepts null, so a name that picture() does not find is passed over.
void show(tarnel::Sprite* sprite, bool visible) {
    if (sprite) sprite->setVisible(visible);
}

}  // namespace

Vec2 P2_MakeUp::bodyToLayer(Vec2 bodyPoint) const { return convertToNodeSpace(body_->convertToWorldSpace(bodyPoint)); }

// The reverse of the hit test: it finds where the hit rectangle's centre falls for a finger at the
// body's origin and takes that from the target. If the centre falls at (30, 40), a target of (200,
// 300) needs the finger at (170, 260). The box is built from the content size because a tool not
// in hand is scaled to 0.
Vec2 P2_MakeUp::fingerFor(int k, Vec2 bodyTarget) const {
    const layout::Step& step = layout::step(k);
    const tarnel::Sprite* tool = inHand_[static_cast<size_t>(k)];
    const tarnel::Size size = tool->getContentSize();
    // The hit rectangle of a finger at the body origin, with the tool drawn there.
    const Vec2 at = step.inHandOffset;
    const Vec2 anchor = step.inHandAnchor;
    const tarnel::Rect box{at.x - anchor.x * size.width, at.y - anchor.y * size.height, size.width, size.height};
    const tarnel::Rect hit = layout::hitRect(step.hit, Vec2(0, 0), box, size);
    return bodyToLayer(bodyTarget - Vec2(hit.getMidX(), hit.getMidY()));
}

// --- Snapshot ---------------------------------------------------------------------------------

void P2_MakeUp::reset(float) {
    // Once the last step is done there is no make-up left to photograph, and a leaving stage needs
    // no new picture.
    if (leaving_ || tool_step >= layout::kAllDone || !snapshot) return;
    const int k = tool_step / 2;
    // The order is the whole trick: set the "before" look, photograph it, then set the finished
    // look beneath. Switching on before the photograph would put the result in the snapshot, and
    // rubbing would reveal no change.
    switchOff(k);
    snapshot->beginWithClear(0, 0, 0, 0);
    // The scenery goes in as well, so that the snapshot matches the live scene behind it wherever
    // it has not been rubbed.
    snapshot->visitNode(background_);
    snapshot->visitNode(curtain_);
    // The eye-white masks are the body's lowest children: they cut the openings before anything
    // of her is drawn, and with the live eyes left out the openings stay clear.
    for (tarnel::Sprite* eye : {eyeWhites_[0], eyeWhites_[1], eyeballLeft_, eyeballRight_}) eye->setVisible(false);
    snapshot->visitNode(body_);
    // Back at once for the live scene: seen through the snapshot's clear openings, the eyes can
    // follow the finger while the rest of her is covered.
    for (tarnel::Sprite* eye : {eyeWhites_[0], eyeWhites_[1], eyeballLeft_, eyeballRight_}) eye->setVisible(true);
    snapshot->end();
    switchOn(k);
    for (tarnel::Sprite* hint : hintsOf(k)) {
        // Stopping first keeps a repeated reset() from stacking fades. The fade runs whatever the
        // hint's scale, which pickUp() sets to 1 and putBack() to 0.
        hint->stopAllActions();
        hint->setOpacity(255);
        hint->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create(
            {tarnel::FadeOut::create(kHintFadeSeconds), tarnel::FadeIn::create(kHintFadeSeconds)})));
    }
}

// What the step reveals is taken off before the snapshot...
void P2_MakeUp::switchOff(int k) {
    // Steps 0 and 1 take something away, so their "before" shows the dirt. Steps 2 to 6 add
    // something, so their "before" lacks it.
    switch (k) {
        case 0: show(picture("Char_Dirt.png"), true); break;
        case 1:
            // This picture stays on through step 2, until openEyes() replaces it and brings the
            // lashes back.
            show(picture("Char_Eye_Animatio_Whithout_Dirt.png"), true);
            for (const char* name : {"Eye_Lash_Right.png", "Eye_lash_Left.png", "Char_Eye_Lash_Right.png",
                                     "Char_Eye_lash_Left.png", "Char_Eye_Line_Left.png", "Char_Eye_Line_Right.png"}) {
                show(picture(name), false);
            }
            show(picture("Char_Eye_Dirt_1.png"), true);
            show(picture("Char_Eye_Dirt_2.png"), true);
            break;
        case 2:
            show(picture("Char_Eye_Shadow_1.png"), false);
            show(picture("Char_Eye_Shadow_2.png"), false);
            break;
        case 3:
            show(picture("Char_Eye_Lash_Right.png"), false);
            show(picture("Char_Eye_lash_Left.png"), false);
            break;
        case 4:
            show(picture("Char_Eye_Brow_Right.png"), false);
            show(picture("Char_Eye_Brow_Left.png"), false);
            break;
        case 5:
            show(picture("Char_Eye_Line_Left.png"), false);
            show(picture("Char_Eye_Line_Right.png"), false);
            break;
        case 6: show(picture("Char_Blush_Default.png"), false); break;
        // Step 7 changes nothing here; switchOn() shows the lips picture after the photograph.
        default: break;
    }
}

// ...and put on under it, where the tool uncovers it.
void P2_MakeUp::switchOn(int k) {
    switch (k) {
        case 0: show(picture("Char_Dirt.png"), false); break;
        case 1:
            show(picture("Char_Eye_Dirt_1.png"), false);
            show(picture("Char_Eye_Dirt_2.png"), false);
            break;
        case 2:
            show(picture("Char_Eye_Shadow_1.png"), true);
            show(picture("Char_Eye_Shadow_2.png"), true);
            break;
        case 3:
            show(picture("Char_Eye_Lash_Right.png"), true);
            show(picture("Char_Eye_lash_Left.png"), true);
            break;
        case 4:
            show(picture("Char_Eye_Brow_Right.png"), true);
            show(picture("Char_Eye_Brow_Left.png"), true);
            break;
        case 5:
            show(picture("Char_Eye_Line_Left.png"), true);
            show(picture("Char_Eye_Line_Right.png"), true);
            break;
        case 6: show(picture("Char_Blush_Default.png"), true); break;
        default: show(picture("Char_Lips.png"), true); break;
    }
}

void P2_MakeUp::dummy_position() {
    // The clamp keeps a finished stage on the last step's points.
    const int k = std::min(tool_step / 2, kLipstickStep);
    const auto& points = layout::markerPoints(k);
    const tarnel::Size picture = markers[0]->getContentSize();
    // Taken from the content size, since covered markers are scaled to 0 and their bounding boxes
    // would be empty. A picture 50 wide counts as 10.
    const tarnel::Size box(picture.width * kMarkerScale, picture.height * kMarkerScale);
    // If the points are refused, the count and the marker sprites stay as they were.
    if (!coverage_.load(points, layout::regionSizes(k), box)) return;
    marker_count = coverage_.markerCount();
    for (int i = 0; i < MakeUpCoverage::kMaxMarkers; ++i) {
        tarnel::Sprite* marker = markers[static_cast<size_t>(i)];
        if (i < marker_count) {
            marker->setPosition(points[static_cast<size_t>(i)]);
            marker->setScale(kMarkerScale);
        } else {
            // The sprites are shared by all steps, so those beyond this step's count are shrunk
            // away.
            marker->setScale(kCoveredScale);
        }
    }
    // A step's hints start visible, also those an earlier step finished (steps 2 and 4 share
    // theirs, step 12 uses two of step 0's).
    for (tarnel::Sprite* hint : hintsOf(k)) hint->setVisible(true);
}

// In region order, leaving out regions whose picture is not found, so an index here need not be a
// region's index.
std::vector<tarnel::Sprite*> P2_MakeUp::hintsOf(int k) const {
    std::vector<tarnel::Sprite*> hints;
    for (const layout::Region& region : layout::step(k).regions) {
        if (tarnel::Sprite* hint = picture(region.hint)) hints.push_back(hint);
    }
    return hints;
}

void P2_MakeUp::setStepHints(int k, float scale) {
    for (tarnel::Sprite* hint : hintsOf(k)) hint->setScale(scale);
}

// --- Tool in hand -----------------------------------------------------------------------------

void P2_MakeUp::moveBanner(float designY, float seconds, bool in) {
    // The latest call wins: a tool picked up while the banner is still leaving turns it round from
    // where it is.
    banner_->stopAllActions();
    auto* move = tarnel::MoveTo::create(seconds, design::point(512, designY));
    // Coming in, it overshoots and settles; going out, it draws back first. The casts give both
    // branches one type.
    banner_->runAction(in ? static_cast<tarnel::ActionInterval*>(tarnel::EaseBackOut::create(move))
                          : static_cast<tarnel::ActionInterval*>(tarnel::EaseBackIn::create(move)));
}

void P2_MakeUp::pickUp(int k) {
    const layout::Step& step = layout::step(k);
    // completeStep() leaves out this step's snapshot, so it is taken at the first pick-up. The
    // flag allows it once only: taking it again after a put-back would cover the part already
    // rubbed clear.
    if (k == 1 && !eye_snapshot_taken) {
        eye_snapshot_taken = true;
        reset();
    }
    moveBanner(kBannerShownY, 0.5f, true);
    if (P2_hint) P2_hint->HideHint();
    if (P2_setting) P2_setting->SettingHide();
    // Odd means carried and even means waiting: step 3 waits as 6, is carried as 7, and its
    // completion gives 8. Halving yields the step in either state.
    tool_step = 2 * k + 1;
    tarnel::audio()->playEffect(kPickUpSound);
    tarnel::Sprite* tray = trayTools_[static_cast<size_t>(step.trayTool)];
    // The pulse must end before the scale is set to 0, or its next tick would bring the tool in
    // the tray back into view.
    stopPulse(tray);
    tray->setScale(0);
    inHand_[static_cast<size_t>(k)]->setScale(1);
    // Uses the body_point that onTouchesBegan() has just set, so the tool appears under the finger
    // before any move.
    placeToolInHand(k);
    setStepHints(k, 1);
}

void P2_MakeUp::placeToolInHand(int k) {
    inHand_[static_cast<size_t>(k)]->setPosition(body_point + layout::step(k).inHandOffset);
}

// Released before the make-up is done: what is covered stays covered.
void P2_MakeUp::putBack(int k) {
    const layout::Step& step = layout::step(k);
    // Even again, so moves stop painting and the tool can be picked up once more. The snapshot,
    // coverage and progress are left alone.
    tool_step = 2 * k;
    moveBanner(kBannerHiddenY, 0.5f, false);
    inHand_[static_cast<size_t>(k)]->setScale(0);
    tarnel::Sprite* tray = trayTools_[static_cast<size_t>(step.trayTool)];
    tray->setScale(design::s());
    startPulse(tray);
    if (P2_hint) P2_hint->BlinkHint(hintPointFor(step.trayTool));
    setStepHints(k, 0);
}

// --- Stroke -----------------------------------------------------------------------------------

// One stamp per unit of the move, all drawn in one pass with only alpha writable.
void P2_MakeUp::stampStroke() {
    const float d = stroke_from.distance(stroke_to);
    // A move of 1 or less returns without advancing stroke_from, so very slow movement adds up
    // until it is long enough to stamp.
    if (!(d > 1) || !snapshot) return;
    const int k = tool_step / 2;
    const layout::Step& step = layout::step(k);
    const int count = static_cast<int>(d);
    // The step's stamp offset is in units of 50 design points, scaled by one axis for both
    // coordinates. With a scale of 1, an offset of (1, -0.5) becomes (50, -25). Any other unit
    // means no offset.
    const float unit = step.stampUnit == layout::StampUnit::Rx   ? 50 * design::rx()
                       : step.stampUnit == layout::StampUnit::Ry ? 50 * design::ry()
                                                                 : 0;
    const Vec2 offset = step.stampOffset * unit;
    strokeBrush_->setStamp(stamps_[static_cast<size_t>(k)]);
    // The brush gets a start, a unit direction and a count. From (0, 0) to (30, 40) the distance
    // is 50, giving the direction (0.6, 0.8) and 50 stamps.
    strokeBrush_->setStroke(stroke_from + offset, (stroke_to - stroke_from) * (1 / d), count);
    // A plain begin(), with no clearing, because the earlier strokes must stay in the snapshot.
    snapshot->begin();
    snapshot->visitWithColorMask(strokeBrush_.get(), tarnel::ColorMask::alphaOnly());
    snapshot->end();
    stroke_from = stroke_to;
}

// --- Coverage ---------------------------------------------------------------------------------

void P2_MakeUp::coverMarkers(int k) {
    const layout::Step& step = layout::step(k);
    const tarnel::Sprite* tool = inHand_[static_cast<size_t>(k)];
    // The box is read from the tool's present position, so placeToolInHand() has to run first, as
    // it does in onTouchesMoved().
    const tarnel::Rect hit = layout::hitRect(step.hit, body_point, tool->boundingBox(), tool->getContentSize());
    const MakeUpCoverage::Pass pass = coverage_.cover(hit);
    if (pass.coveredCount > 0) {
        for (int i = 0; i < pass.coveredCount; ++i) {
            // The pass reports marker indices, and dummy_position() gave sprite i and point i the
            // same index.
            markers[static_cast<size_t>(pass.covered[static_cast<size_t>(i)])]->setScale(kCoveredScale);
        }
        // The share covered, counted rather than summed, so 15 of 30 reads 50 and not 49.
        setProgress(100.0f * static_cast<float>(coverage_.coveredCount()) / static_cast<float>(marker_count));
        // The gate holds back only the sound; progress and markers are updated on each pass that
        // covers something. sound_finish() opens it again.
        if (drag_sound_ready) {
            drag_sound_ready = false;
            tarnel::audio()->playEffect(step.dragSound);
            scheduleOnce(&P2_MakeUp::sound_finish, kSoundGateSeconds);
        }
    }
    for (int i = 0; i < pass.finishedCount; ++i) {
        const layout::Region& region = step.regions[static_cast<size_t>(pass.finished[static_cast<size_t>(i)])];
        tarnel::Sprite* hint = picture(region.hint);
        if (!hint) continue;
        // The lips have no sparkle of their own: the lipstick's completion gives it.
        if (hint->isVisible() && k != kLipstickStep) {
            // Only a hint that is still visible earns the sparkle, and it is hidden just below, so
            // a region cannot sparkle twice.
            tarnel::audio()->playEffect(kRegionSound);
            if (P2_parti) P2_parti->ResetParticle(false, design::point(region.particleAt.x, region.particleAt.y), step.regionDelay);
        }
        hint->stopAllActions();
        hint->setVisible(false);
    }
    // Asked after the regions are handled, so the last region has its sparkle and loses its hint
    // before the step completes.
    if (!coverage_.isComplete()) return;
    if (k == kLipstickStep) {
        completeLipstick();
    } else {
        completeStep(k);
    }
}

// --- Completion -------------------------------------------------------------------------------

void P2_MakeUp::completeStep(int k) {
    const layout::Step& step = layout::step(k);
    // Always a real step, since coverMarkers() sends the last one to completeLipstick().
    const int next = k + 1;
    if (P2_setting) P2_setting->SettingShow();
    // The gate is opened now and its timer dropped, so the next step's first drag sound is not
    // held back by this one's.
    unschedule(&P2_MakeUp::sound_finish);
    sound_finish();
    const auto hints = hintsOf(k);
    // A hint scaled above 0 means the tool is in hand. This has to be asked before setStepHints()
    // sets the scale to 0.
    if (!hints.empty() && hints.front()->getScaleX() > 0) tarnel::audio()->playEffect(step.compliment);
    setProgress(100);
    setStepHints(k, 0);
    if (k == 0) {
        for (tarnel::Sprite* hint : hints) hint->setVisible(true);
    }
    // Wipes what is left of the "before" picture, so the finished look shows whole even where the
    // tool never passed.
    if (snapshot) snapshot->clear(0, 0, 0, 0);
    // Must come before dummy_position() and reset(), which both work out their step from
    // tool_step.
    tool_step = 2 * next;
    switch (k) {
        case 2: eye_shadow = 0; break;
        case 3: eye_lash = 0; break;
        case 4: eye_brow = 0; break;
        case 6: blush = 0; break;
        default: break;
    }
    // Before reset(), so that step 3's snapshot is taken with the eyes already open.
    if (k == 2) openEyes();
    dummy_position();
    // The dark-circle step's snapshot waits for its brush to be picked up.
    if (k != 0) reset();
    // The finger is usually still down here. Touch stays off for a second, then tochEnble()
    // forgets that finger and puts the progress back to 0; until then the bar stays at 100.
    setTouchEnabled(false);
    scheduleOnce(&P2_MakeUp::tochEnble, kTouchOffSeconds);
    moveBanner(kBannerHiddenY, 1.0f, false);

    const layout::Step& following = layout::step(next);
    startPulse(trayTools_[static_cast<size_t>(following.trayTool)]);
    // Its next tool is on the next page: the page arrow pulses too.
    const bool nextOnNextPage = k == 2 || k == 5;
    // No hand is shown in this case, as the tool is out of sight; next_tools() shows it after the
    // page turns.
    if (nextOnNextPage) startPulse(nextItem_);
    inHand_[static_cast<size_t>(k)]->setScale(0);
    trayTools_[static_cast<size_t>(step.trayTool)]->setScale(design::s());
    // Dim first, then light, so a holder that both steps use ends up lit.
    lightTools(k, false);
    lightTools(next, true);
    if (!nextOnNextPage && P2_hint) P2_hint->BlinkHint(hintPointFor(following.trayTool), kNextHintDelay);
    // After step 0 the eyes are left to tochEnble(), which sends them back a second later.
    if (k != 0) StopEyeRotation();
}

// Closes the stage much as completeStep() closes a step, but loads no markers and takes no
// snapshot.
void P2_MakeUp::completeLipstick() {
    const layout::Step& step = layout::step(kLipstickStep);
    if (P2_setting) P2_setting->SettingShow();
    unschedule(&P2_MakeUp::sound_finish);
    sound_finish();
    tarnel::audio()->playEffect(step.compliment);
    setProgress(100);
    setStepHints(kLipstickStep, 0);
    // Starts two seconds after the compliment does, and is cancelled if the stage is left before
    // then.
    speakLater(kFinalLineDelay, kFinalLine, kFinalLineSeconds);
    tarnel::audio()->playEffect(kRegionSound);
    if (P2_parti) P2_parti->ResetParticle(false, design::point(512, 270), 0);
    if (snapshot) snapshot->clear(0, 0, 0, 0);
    // With this value tochEnble() goes on to the closing particles and the panel's finish action,
    // and onTouchesBegan() picks up nothing more.
    tool_step = layout::kAllDone;
    lips = 0;
    setTouchEnabled(false);
    StopEyeRotation();
    scheduleOnce(&P2_MakeUp::tochEnble, kTouchOffSeconds);
    moveBanner(kBannerHiddenY, 1.0f, false);
    inHand_[kLipstickStep]->setScale(0);
    tarnel::Sprite* tray = trayTools_[static_cast<size_t>(step.trayTool)];
    tray->setScale(design::s());
    tray->setOpacity(kDimmed);
}

// The eye shadow is on: the eyes open with their lashes and the shadow above them. The
// eyeliner stays off until its own step reveals it.
void P2_MakeUp::openEyes() {
    for (const char* name : {"Char_Eye_Animatio_Whithout_Dirt.png", "Char_Eye_Shadow_1.png", "Char_Eye_Shadow_2.png"}) {
        show(picture(name), false);
    }
    // The two Char_ lash pictures are hidden again by step 3's switchOff(), so that its snapshot
    // shows her without them.
    for (const char* name : {"Eye_Lash_Right.png", "Eye_lash_Left.png", "Char_Eye_Lash_Right.png",
                             "Char_Eye_lash_Left.png", "Char_Eye_Shadow_Open_1.png", "Char_Eye_Shadow_Open_2.png",
                             "Char_Dirt_4.png", "Char_Dirt_5.png"}) {
        show(picture(name), true);
    }
}

// --- Eyes -------------------------------------------------------------------------------------

void P2_MakeUp::DoEyeRotation() {
    // The eyes move by a fraction of the finger's distance from a point 50 above the middle of the
    // screen size. At a factor of 0.02, a finger 200 to the right would shift them by 4.
    const Vec2 offset = (body_point - Vec2(My_ScreenSize.width / 2, My_ScreenSize.height / 2 + 50)) * layout::kEyeFollow;
    // A return still running from StopEyeRotation() would pull the eyes away from the finger.
    eyeballLeft_->stopAllActions();
    eyeballRight_->stopAllActions();
    eyeballLeft_->setPosition(layout::kEyeAimLeft + offset);
    eyeballRight_->setPosition(layout::kEyeAimRight + offset);
}

void P2_MakeUp::StopEyeRotation() {
    // Called from several places, sometimes twice for one step, so an earlier return is dropped
    // before a new one starts.
    eyeballLeft_->stopAllActions();
    eyeballRight_->stopAllActions();
    // The resting place has its own constants, separate from the kEyeAim points that following
    // starts from.
    eyeballLeft_->runAction(tarnel::MoveTo::create(kEyeReturnSeconds, layout::kEyeballLeft));
    eyeballRight_->runAction(tarnel::MoveTo::create(kEyeReturnSeconds, layout::kEyeballRight));
}
