// The spa stage's frame: creation, the touch dispatch shared by all tools, the eyes, the
// water animation, the finished-tool step, the phase test and the Back key.
#include "SpaView.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "GameState.h"
#include "HintAnimation.h"
#include "IrisTransition.h"
#include "MenuTouchDown2.h"
#include "ParticleSetup.h"
#include "ScreenHandles.h"
#include "SettingPanel.h"
#include "StageExit.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Touch.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/RenderTexture.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

constexpr float kGreetingDelay = 2.0f;
constexpr float kWaterFrameSeconds = 0.1f;
// Pictures are numbered from 1, so this is also the last picture number; at 0.1 s a frame the loop
// takes one second.
constexpr int kWaterFrames = 10;
constexpr float kBlinkWait = 5.0f;
constexpr float kBlinkClosed = 0.3f;
constexpr float kGateSeconds = 0.5f;
constexpr float kPhaseEffectDelay = 0.5f;
constexpr int kWidgetZ = 1000;
constexpr int kToolBurstZ = 1000;
constexpr int kFinalVoice = 16;

}  // namespace

// The caller gets a scene even when the stage cannot be created; it is then simply empty.
tarnel::Scene* SpaView::scene() {
    auto* scene = tarnel::Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

SpaView* SpaView::create() { return tarnel::createAutoreleased<SpaView>(); }

bool SpaView::init() {
    if (!tarnel::Layer::init()) return false;
    demoClass::ZULPromotion_HideMoreButton();
    GoogleAnalytics::sendScreen("belvaro_Spaview");
    resetLooks();
    demoClass::ZULPromotion_ShowHomeScreenPopup(false);
    Running_View = 2;

    // Published so that the handles go when this stage goes.
    publishHandle(this, spaSetting, SettingPanel::create());
    publishHandle(this, spaParti, ParticleSetup::create());
    publishHandle(this, spaHint, HintAnimation::create());
    if (!spaSetting || !spaParti || !spaHint) {
        tarnel::log("spa: the stage widgets cannot be set up");
        return false;
    }
    addChild(spaSetting, kWidgetZ);
    addChild(spaParti, kWidgetZ);
    addChild(spaHint, kWidgetZ);

    phasePending_ = true;
    whichPage_ = 0;
    pageNumber_ = 1;
    scheduleOnce(&SpaView::mainsound, kGreetingDelay);
    setTouchEnabled(true);

    I5_Height = 0;
    I5_Width = 0;
    // The order matters: buildFace() makes the face layer that buildEyes() hangs the eyeballs on,
    // and the blink actions below need the lashes and closed eyes to exist.
    buildScenery();
    buildPages();
    buildFace();
    buildEyes();
    buildMaskTools();
    buildDrops();
    buildFaceTools();
    buildCucumbers();
    buildSteam();
    buildPageButtons();

    // The princess blinks every five seconds; the closed-eye picture stands in for the lashes.
    closedEyes_->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create(
        {tarnel::DelayTime::create(kBlinkWait), tarnel::Show::create(), tarnel::DelayTime::create(kBlinkClosed),
         tarnel::Hide::create()})));
    // The lashes run the opposite cycle with the same two waits, 5.3 s in total, so they vanish
    // just as the closed eyes appear. Changing one sequence alone would make the two drift apart.
    for (tarnel::Sprite* lash : lashes_) {
        lash->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create(
            {tarnel::DelayTime::create(kBlinkWait), tarnel::Hide::create(), tarnel::DelayTime::create(kBlinkClosed),
             tarnel::Show::create()})));
    }
    schedule(&SpaView::waterAnim, kWaterFrameSeconds);

    const float s = design::s();
    faceLayer_->setScale(0.9f);
    // The masks and the head towel are children of this layer, not of the face layer, so they do
    // not inherit its 0.9 scale and need their own.
    blueMask_->setScale(0.9f * s);
    blueMask_->setPosition(design::point(528, 420));
    pinkMask_->setScale(0.85f * s);
    pinkMask_->setPosition(design::point(523, 420));
    headTowel_->setScale(0.9f * s);
    headTowel_->setPosition(design::point(520, 646));

    reset();
    return true;
}

// --- Touch dispatch ---------------------------------------------------------------------------

// One finger at a time while a tool works: a second finger (or a resting palm) would start the
// reveal stroke under it, and the next move of the first would paint a streak from there to the
// brush. A finger that carries nothing gives way to the next one.
void SpaView::onTouchesBegan(const std::vector<tarnel::Touch*>& touches) {
    // Read and cleared in one step, so the flag counts for a single touch. Without it, the finger
    // that has just picked a tool would find the stage busy and be turned away.
    const bool picked = std::exchange(toolPickedByThisTouch_, false);
    // A strip waiting on the nose does not make the stage busy, because a new finger has to be
    // able to come and pull it.
    const bool busy = selectedTool_ != spa_tool::kNone && selectedTool_ != spa_tool::kStripApplied;
    const tarnel::Touch* first = finger_.take(touches, busy && !picked);
    if (!first) return;
    touch_ = convertToNodeSpace(first->getLocation());
    // The reveal stroke starts above the finger rather than under it: with rx and ry at 1, a touch
    // at (500, 300) gives (502, 391).
    strokePrevious_ = touch_ + Vec2(2 * design::rx(), 91 * design::ry());
    // The page-4 shower needs more than being selected: onTouchesMoved() drags it only once this
    // flag is set. The test runs in the item's own space, so the item's position and scale need no
    // separate handling.
    if (const ToolButton* shower = buttonFor(spa_tool::kShower4); shower && toolsTouchable(shower->item)) {
        const Vec2 local = shower->item->convertToNodeSpace(first->getLocation());
        const tarnel::Size size = shower->item->getContentSize();
        if (tarnel::Rect(0, 0, size.width, size.height).containsPoint(local)) showerGrabbedOnPage4_ = true;
    }
    // The strip waits on the nose even while another tool was used in between.
    if (stripOnNose_ && !carryingTool() && strip_->boundingBox().containsPoint(touch_)) {
        // From here the moves go to pullNoseStrip(); while the tag is still kStripApplied, a drag
        // does nothing to the strip.
        selectedTool_ = spa_tool::kStripPulling;
        spaHint->HideHint();
    }
}

void SpaView::onTouchesMoved(const std::vector<tarnel::Touch*>& touches) {
    // Null means that the followed finger is not among these touches, so moves of other fingers
    // neither drag the tool nor change touch_.
    const tarnel::Touch* touch = finger_.in(touches);
    if (!touch) return;
    touch_ = convertToNodeSpace(touch->getLocation());
    switch (selectedTool_) {
        case spa_tool::kBlueMask: moveBrush(false); break;
        case spa_tool::kPinkMask: moveBrush(true); break;
        case spa_tool::kShower1: moveShower(false); break;
        case spa_tool::kShower2: moveShower(true); break;
        case spa_tool::kTowel1:
        case spa_tool::kTowel2:
        case spa_tool::kTowel4:
        case spa_tool::kTowel5: moveTowel(selectedTool_); break;
        case spa_tool::kPlucker: movePlucker(); break;
        case spa_tool::kPimpleRemover: movePimpleRemover(); break;
        case spa_tool::kNoseStrip: moveNoseStrip(); break;
        case spa_tool::kStripPulling: pullNoseStrip(); break;
        case spa_tool::kCucumberLeft:
        case spa_tool::kCucumberRight: moveCucumber(selectedTool_); break;
        case spa_tool::kShower4:
            if (showerGrabbedOnPage4_) movePage4Shower();
            break;
        case spa_tool::kSteam: moveSteam(); break;
        default: break;  // nothing carried, or the strip waiting on the nose
    }
    // Runs after every followed move, whatever the tool, so a job that was set outside these
    // branches is noticed at the next drag at the latest.
    testPhaseCompletion();
}

void SpaView::onTouchesEnded(const std::vector<tarnel::Touch*>& touches) {
    const tarnel::Touch* touch = finger_.release(touches);
    if (!touch) return;
    touch_ = convertToNodeSpace(touch->getLocation());
    // Comes before endTool() so that the tool has the last word on the eyes: a released mask brush
    // opens them even if this call has just closed them.
    eyesForSlices();
    spaSetting->SettingShow();
    endTool(selectedTool_);
}

void SpaView::onTouchesCancelled(const std::vector<tarnel::Touch*>& touches) { onTouchesEnded(touches); }

// Settles what the drag achieved and returns the tool to the panel. The tag is a copy, so a case
// can still test it after selectedTool_ has been cleared.
void SpaView::endTool(int tag) {
    switch (tag) {
        case spa_tool::kBlueMask:
        case spa_tool::kPinkMask: {
            const int pink = tag == spa_tool::kPinkMask ? 1 : 0;
            eyeOpen();
            // The panel item and the in-hand picture stand for the same brush, so they swap
            // visibility together.
            itemForTool(tag)->setVisible(true);
            inHandBrush_[pink]->setVisible(false);
            inHandBrush_[pink]->setPosition(design::point(114, 169));
            selectedTool_ = spa_tool::kNone;
            stopToolSound(brushSoundId_);
            break;
        }
        case spa_tool::kShower1:
        case spa_tool::kShower2: {
            const int page = tag == spa_tool::kShower2 ? 1 : 0;
            tarnel::Sprite* mask = page == 0 ? blueMask_ : pinkMask_;
            const int towel = page == 0 ? spa_tool::kTowel1 : spa_tool::kTowel2;
            // A tap that never lifted the shower off the panel pours no water.
            const bool poured = inHandShower_[static_cast<size_t>(page)]->getScaleX() != 0;
            // A mask faded to 4 or less counts as rinsed and is cleared completely: 3 becomes 0
            // and the drops appear, while 5 stays on the face. A face with no mask has opacity 0
            // and passes too, so pouring on it also leaves drops.
            if (poured && mask->getOpacity() <= 4) {
                mask->setOpacity(0);
                displayDrops();
            }
            // Drops on the face can always be dried, those of this release included.
            if (dropsShown_) setTowelOpacity(towel, 255);
            eyeOpen();
            stopToolSound(showerSoundId_);
            unschedule(page == 0 ? &SpaView::checkShower : &SpaView::checkShower2);
            putShowerBack(page);
            break;
        }
        case spa_tool::kTowel1:
        case spa_tool::kTowel2:
        case spa_tool::kTowel4:
        case spa_tool::kTowel5:
            // Reopens the sound gate at once, so the next wipe can be heard without waiting for
            // the half second to run out.
            effectGate_ = 0;
            putTowelBack(tag);
            // Cucumber slices may be lying on the eyes when this towel is released, so the eyes
            // stay shut while one shows. The other towels open them regardless.
            if (tag == spa_tool::kTowel4) {
                eyesForSlices();
            } else {
                eyeOpen();
            }
            break;
        case spa_tool::kPlucker:
        case spa_tool::kPimpleRemover:
        case spa_tool::kNoseStrip: endFaceTool(tag); break;
        case spa_tool::kCucumberLeft:
        case spa_tool::kCucumberRight: putCucumberBack(); break;
        case spa_tool::kShower4: endPage4Shower(); break;
        case spa_tool::kSteam: endSteam(); break;
        default: break;  // an applied strip stays on the nose
    }
}

// --- Phase ------------------------------------------------------------------------------------

int SpaView::doneJobCount() const { return static_cast<int>(std::count(jobs_.begin(), jobs_.end(), true)); }

// Completes the phase once all fourteen flags are set. The flags are recounted on each call, so a
// job reported twice still counts once, and phasePending_ keeps the ending from running again.
void SpaView::testPhaseCompletion() {
    if (!phasePending_ || doneJobCount() != kSpaJobCount) return;
    // Brings the count down to 13, so after the phase has ended isJobDone(SpaJob::BlueMask)
    // reports false although the mask was done.
    jobs_[static_cast<size_t>(SpaJob::BlueMask)] = false;
    spaSetting->level_finish_action();
    eyeOpen();
    // All the stops have to come before playVoice(), or they would silence the final line as well.
    tarnel::audio()->stopAllEffects();
    tarnel::audio()->stopEffect(currentVoiceId_);
    // A compliment of the last job still on its way would cut the final line off.
    unschedule(&SpaView::audioSound);
    playVoice(kFinalVoice);
    spaParti->ResetParticle(true, design::point(512, 384), kPhaseEffectDelay);
    phasePending_ = false;
}

void SpaView::tool_finish_prtcl(float) {
    eyeOpen();
    // The tool is dropped even if the finger is still down; the rest of that drag falls into the
    // default branch and moves nothing.
    selectedTool_ = spa_tool::kNone;
    unschedule(&SpaView::checkShower);
    unschedule(&SpaView::checkShower2);
    tarnel::audio()->playEffect("Sparkle 4.mp3");
    auto* burst = tarnel::ParticleSystem::create("ToolCompleteParticle.plist");
    burst->setScale(design::s());
    burst->setPosition(design::point(512, 384));
    // One burst is added per call, so without this the finished ones would pile up as children of
    // the stage.
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, kToolBurstZ);
}

void SpaView::onBackPressed() {
    StageExit::back(this);
}

// --- Eyes and water ---------------------------------------------------------------------------

void SpaView::eyeClose() {
    // Hiding and showing alone would not last: the running blink would undo it at its next step.
    // Pausing freezes both cycles at the same point, so they are still in step when eyeOpen()
    // resumes them.
    closedEyes_->pauseSchedulerAndActions();
    closedEyes_->setVisible(true);
    for (tarnel::Sprite* lash : lashes_) {
        lash->pauseSchedulerAndActions();
        lash->setVisible(false);
    }
}

// Safe to call with the eyes already open; it then at most cuts a blink short. The cycles go on
// from where they stopped, and each of their steps sets visibility outright, so no wrong state is
// carried over.
void SpaView::eyeOpen() {
    closedEyes_->setVisible(false);
    closedEyes_->resumeSchedulerAndActions();
    for (tarnel::Sprite* lash : lashes_) {
        lash->setVisible(true);
        lash->resumeSchedulerAndActions();
    }
}

// One slice is enough, because a single picture closes both eyes.
bool SpaView::faceSliceShowing() const { return faceSlices_[0]->isVisible() || faceSlices_[1]->isVisible(); }

void SpaView::eyesForSlices() {
    if (faceSliceShowing()) {
        eyeClose();
    } else {
        eyeOpen();
    }
}

void SpaView::waterAnim(float) {
    // Wraps from 10 back to 1. The counter starts at 1 and is raised before use, so the first tick
    // shows picture 2.
    waterFrame_ = waterFrame_ >= kWaterFrames ? 1 : waterFrame_ + 1;
    char name[40];
    std::snprintf(name, sizeof name, "P1_Water_Animation_%d.png", waterFrame_);
    for (tarnel::Sprite* water : showerWater_) water->setTexture(name);
}

// --- Small shared steps -----------------------------------------------------------------------

bool SpaView::playThroughGate(const char* file, unsigned& id) {
    // One gate serves all callers, so a sound just started also holds back a different one. A
    // refused call leaves id as it was, and the caller can still stop the earlier sound with it.
    if (effectGate_ != 0) return false;
    effectGate_ = 1;
    id = tarnel::audio()->playEffect(file);
    scheduleOnce(&SpaView::soundReset, kGateSeconds);
    return true;
}

// Zero stands for no sound. Clearing the caller's id makes a second stop harmless.
void SpaView::stopToolSound(unsigned& id) {
    if (id != 0) tarnel::audio()->stopEffect(id);
    id = 0;
}

tarnel::Sprite* SpaView::addSprite(tarnel::Node* parent, const char* picture, Vec2 designAt, int z) {
    tarnel::Sprite* sprite = tarnel::Sprite::create(picture);
    sprite->setPosition(design::point(designAt.x, designAt.y));
    parent->addChild(sprite, z);
    return sprite;
}

// The marker pulses from the start, though hidden, so showing it takes only setVisible(true). It
// begins at the high scale, where each 1.02 s cycle also ends, so the loop has no jump.
tarnel::Sprite* SpaView::makeMarker(Vec2 designAt, float low, float high, int z) {
    const float s = design::s();
    tarnel::Sprite* marker = addSprite(this, "Indication2.png", designAt, z);
    marker->setScale(high * s);
    marker->setVisible(false);
    marker->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create(
        {tarnel::ScaleTo::create(0.5f, low * s), tarnel::DelayTime::create(0.01f),
         tarnel::ScaleTo::create(0.5f, high * s), tarnel::DelayTime::create(0.01f)})));
    return marker;
}

tarnel::Rect SpaView::faceBox(const tarnel::Node* child) const {
    // boundingBox() is in the face layer's space, which is scaled by 0.9 about the design centre:
    // a point at x = 612 there shows at 512 + 100 * 0.9 = 602. Comparing the raw box with touch_
    // would miss by that difference.
    return faceLayer_->nodeToParentTransform().apply(child->boundingBox());
}
