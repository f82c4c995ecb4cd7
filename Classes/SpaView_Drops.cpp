// Water drops left by a rinse or the steam, and the four towels that wipe them one per move.
#include <algorithm>

#include "GameState.h"
#include "MenuTouchDown2.h"
#include "SpaLayout.h"
#include "SettingPanel.h"
#include "SpaView.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

// Towels at 200 draw above the drops at 102, so a drop passes under the cloth that wipes it.
constexpr int kDropZ = 102;
constexpr int kTowelZ = 200;
constexpr int kWipeProbeZ = 3000;
const Vec2 kTowelHome{108, 327};
// Zero-length intervals are given one tick of a millisecond.
constexpr float kInstant = 0.001f;

// Drop 0 has an index of 0, so its wait and glide would both come out as 0 s; here each becomes
// 0.001 s.
float atLeastInstant(float seconds) { return std::max(seconds, kInstant); }

// After the fall, even drops wait i * 0.1 s and glide home in as long; odd ones wait i * 0.15 s and jump.
tarnel::FiniteTimeAction* dripReturn(size_t i, Vec2 home) {
    // Drop 4 waits 0.4 s and glides for 0.4 s, so with the 1 s fall its cycle takes about 1.8 s.
    // Drop 5 waits 0.75 s and jumps, about 1.75 s in all. The differing lengths keep the drops out
    // of step.
    const float index = static_cast<float>(i);
    if (i % 2 == 0) {
        return tarnel::Sequence::create({tarnel::DelayTime::create(atLeastInstant(index * 0.1f)),
                                         tarnel::MoveTo::create(atLeastInstant(index * 0.1f), home)});
    }
    return tarnel::Sequence::create({tarnel::DelayTime::create(atLeastInstant(index * 0.15f)), tarnel::Place::create(home)});
}

}  // namespace

// Creates every drop and towel hidden. The later methods only show, move and animate these
// sprites, so this has to run before any of them.
void SpaView::buildDrops() {
    const float s = design::s();
    for (size_t i = 0; i < drops_.size(); ++i) {
        drops_[i] = addSprite(this, "Phase1_water-drop.png", spa_layout::kDropHomes[i], kDropZ);
        drops_[i]->setScale(0.8f * s);
        drops_[i]->setVisible(false);
    }
    for (size_t i = 0; i < inHandTowel_.size(); ++i) {
        inHandTowel_[i] = addSprite(this, "P1_big_towel.png", kTowelHome, kTowelZ);
        inHandTowel_[i]->setScale(s);
        inHandTowel_[i]->setVisible(false);
    }
    // An unseen box that follows the finger and decides which drop is wiped. The towel's own
    // picture is not used for that test.
    wipeProbe_ = addSprite(this, "Phase1_water-drop.png", {0, 0}, kWipeProbeZ);
    wipeProbe_->setScale(1.5f * design::rx(), 1.5f * design::ry());
    wipeProbe_->setVisible(false);
}

// Does nothing while a set is already up. Its cycle uses Hide and Show, so during the wait and
// return a drop is not visible, and moveTowel passes over it until it shows again.
void SpaView::displayDrops() {
    if (dropsShown_) return;
    // Every drop is due on the face again after this call, so the count of wiped ones has to start
    // from zero.
    dropsWiped_ = 0;
    const float fall = 30 * design::ry();
    for (size_t i = 0; i < drops_.size(); ++i) {
        tarnel::Sprite* drop = drops_[i];
        if (drop->isVisible()) continue;
        const Vec2 home = design::point(spa_layout::kDropHomes[i].x, spa_layout::kDropHomes[i].y);
        drop->setVisible(true);
        // A hidden drop may still be inside an earlier cycle. Two cycles on one sprite would both
        // move it, so the old one is stopped before position and opacity are set.
        drop->stopAllActions();
        drop->setOpacity(255);
        drop->setPosition(home);
        drop->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create(
            {tarnel::MoveBy::create(1, Vec2(0, -fall)), tarnel::Hide::create(), dripReturn(i, home), tarnel::Show::create()})));
    }
    dropsShown_ = true;
}

// Does not look at dropsShown_ itself; callers test it first. The cycle changes opacity instead of
// visibility, so a faded drop still counts as visible for moveTowel and dropsVisible. With
// oddDelay the odd drops come in later than the even ones.
void SpaView::raiseFadingDrops(bool oddDelay) {
    dropsWiped_ = 0;
    const float fall = 30 * design::ry();
    for (size_t i = 0; i < drops_.size(); ++i) {
        tarnel::Sprite* drop = drops_[i];
        if (drop->isVisible()) continue;
        const Vec2 home = design::point(spa_layout::kDropHomes[i].x, spa_layout::kDropHomes[i].y);
        drop->stopAllActions();
        drop->setOpacity(255);
        drop->setPosition(home);
        // The delayed Show runs beside the falling cycle started below. Drop 1 makes its first 1 s
        // fall hidden, then fades out, waits 0.15 s, jumps home and fades in, so it is first
        // clearly seen after about 1.15 s.
        if (i % 2 == 1 && oddDelay) {
            drop->runAction(tarnel::Sequence::create({tarnel::DelayTime::create(1), tarnel::Show::create()}));
        } else {
            drop->setVisible(true);
        }
        drop->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create(
            {tarnel::MoveBy::create(1, Vec2(0, -fall)), tarnel::FadeOut::create(kInstant), dripReturn(i, home),
             tarnel::FadeIn::create(kInstant)})));
    }
    dropsShown_ = true;
}

// Removes the drops without counting them as wiped. Opacity is restored because a cycle can be
// stopped while its drop is faded out, and clearing dropsShown_ lets a later rinse raise a new
// set.
void SpaView::cancelDrops() {
    for (tarnel::Sprite* drop : drops_) {
        drop->stopAllActions();
        drop->setVisible(false);
        drop->setOpacity(255);
    }
    dropsShown_ = false;
}

bool SpaView::dropsVisible() const {
    return std::any_of(drops_.begin(), drops_.end(), [](const tarnel::Sprite* d) { return d->isVisible(); });
}

// --- Towels -----------------------------------------------------------------------------------

void SpaView::moveTowel(int tag) {
    // A dimmed towel may not be used yet.
    if (!towelUsable(tag)) return;
    const float ry = design::ry();
    // towelIndex maps the tool tag to the slot used for the sprite, the reward flag and the voice
    // number, so these arrays must keep the same order.
    tarnel::Sprite* towel = inHandTowel_[static_cast<size_t>(towelIndex(tag))];
    spaSetting->SettingHide();
    if (!towel->isVisible()) {
        itemForTool(tag)->setVisible(false);
        towel->setVisible(true);
        tarnel::audio()->playEffect("tap sound.mp3");
    }
    // Returning the towel leaves dropsWiped_ and the wiped drops as they are, so wiping can go on
    // from the same count at the next pick-up.
    if (touch_.y < 50 * ry) {
        putTowelBack(tag);
        eyeOpen();
        return;
    }
    towel->setPosition(touch_ + Vec2(0, 40 * ry));
    wipeProbe_->setPosition(touch_ + Vec2(0, 50 * ry));
    // Carrying towel 1 or 2 above the panel marks that page's mask as gone, before any drop is
    // touched. moveShower then treats the face as clean and only wets it, until moveBrush covers a
    // new dot.
    if (tag == spa_tool::kTowel1) maskOnFace_[0] = false;
    if (tag == spa_tool::kTowel2) maskOnFace_[1] = false;

    // Towel 1 needs its box on the blue mask and the finger inside the face zone; for the others
    // an overlap of the boxes is enough. The result drives only the eyes and the sound, not the
    // wiping.
    const bool rubbing = tag == spa_tool::kTowel1
                             ? towel->boundingBox().intersectsRect(blueMask_->boundingBox()) &&
                                   faceZone_->boundingBox().containsPoint(touch_)
                             : faceZone_->boundingBox().intersectsRect(towel->boundingBox());
    if (rubbing) {
        eyeClose();
        playThroughGate("towel.mp3", towelSoundId_);
    } else {
        effectGate_ = 0;
        stopToolSound(towelSoundId_);
    }
    const tarnel::Rect wipe = wipeProbe_->boundingBox();
    for (tarnel::Sprite* drop : drops_) {
        if (!drop->isVisible() || !drop->boundingBox().intersectsRect(wipe)) continue;
        drop->stopAllActions();
        drop->setVisible(false);
        ++dropsWiped_;
        break;  // one drop per move
    }
    // The count grows by at most one per move, so an equality test cannot step over the total.
    if (dropsWiped_ == kDropCount) completeTowel(tag);
}

// Finishes a towel after its last drop. Sound, voice and burst come first, then the job, and at
// the end the towel is dimmed so that moveTowel refuses it until a rinse or shower sets full
// opacity again.
void SpaView::completeTowel(int tag) {
    spaSetting->SettingShow();
    stopToolSound(towelSoundId_);
    tarnel::audio()->stopAllEffects();
    eyeOpen();
    const size_t index = static_cast<size_t>(towelIndex(tag));
    // Indexed by towelIndex, so slot 0 speaks voice 4 and slot 3 voice 16, each only the first
    // time that towel is finished.
    static constexpr int kVoices[4] = {4, 7, 13, 16};
    if (!towelRewarded_[index]) {
        towelRewarded_[index] = true;
        playVoice(kVoices[index]);
        tool_finish_prtcl();
    }
    // The first three cases count only after the step before them: a finished blue mask, a
    // finished pink mask, or both cucumbers laid. Wiping a merely wet face still earns the voice,
    // but not the job.
    switch (tag) {
        case spa_tool::kTowel1:
            if (blueRewarded_) setJob(SpaJob::Towel1);
            break;
        case spa_tool::kTowel2:
            if (pinkRewarded_) setJob(SpaJob::Towel2);
            break;
        case spa_tool::kTowel4:
            if (isJobDone(SpaJob::CucumbersOn)) setJob(SpaJob::Towel4);
            break;
        default: setJob(SpaJob::Towel5); break;
    }
    // The drops are all wiped, so the flag is cleared to let the next rinse raise a full set.
    dropsShown_ = false;
    setTowelOpacity(tag, kDimmedTowel);
    itemForTool(tag)->setVisible(true);
    inHandTowel_[index]->setVisible(false);
    selectedTool_ = spa_tool::kNone;
}

// Puts the towel back unfinished. It does not dim the towel, so the same one can be picked up
// again at once.
void SpaView::putTowelBack(int tag) {
    tarnel::Sprite* towel = inHandTowel_[static_cast<size_t>(towelIndex(tag))];
    selectedTool_ = spa_tool::kNone;
    stopToolSound(towelSoundId_);
    tarnel::audio()->stopAllEffects();
    itemForTool(tag)->setVisible(true);
    towel->setVisible(false);
    towel->setPosition(design::point(kTowelHome.x, kTowelHome.y));
}
