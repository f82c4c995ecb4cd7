// Choosing in the dress-up stage: a thumbnail puts its dress, hair style or necklace on the
// princess, the same thumbnail again takes it off; sparkles, compliments and the invitation
// to finish once all three catalogues were tried.
#include "DressUpLooks.h"
#include "GameState.h"
#include "ParticleSetup.h"
#include "p4_DressUp_View.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Random.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

constexpr float kVocalDelay = 0.1f;
constexpr float kPulseHalf = 0.3f;
constexpr float kSparkleDelay = 0.1f;
constexpr float kInviteHalf = 0.5f;
constexpr float kInviteScale = 1.2f;   // times s
constexpr const char* kTapSound = "tap sound.mp3";

// Returns 0 for a sender that is not a node. Thumbnail numbers start at 1, so the range checks of
// the three select methods turn it away.
int thumbnailOf(tarnel::Ref* sender) {
    auto* item = dynamic_cast<tarnel::Node*>(sender);
    return item ? item->getTag() : 0;
}

Vec2 designAt(Vec2 p) { return design::point(p.x, p.y); }

}  // namespace

// Handles what the three catalogues have in common: the tap is noted, a busy thumbnail is refused,
// then come sound and pulse, and the toggle decides between on and off. putOn is written only when
// the result is true.
bool p4_DressUp_View::beginChoice(DressUpCatalogue catalogue, int n, bool& putOn) {
    WornToggle& toggle = toggles_[index(catalogue)];
    // Runs for refused taps too, whereas turn() further down is reached only by a tap that is
    // handled.
    toggle.tapped(n);
    tarnel::MenuItemImage* item = thumbs_[index(catalogue)][n].item;
    // The pulse lasts 0.6 s; until it ends, the same thumbnail cannot be switched again.
    if (item->getNumberOfRunningActions() > 0) return false;

    // Odd thumbnails sparkle at once. Even ones leave the sound to random_vocal, which plays the
    // same sparkle and adds a compliment: number 3 only sparkles, number 4 also brings a voice 0.1
    // s later.
    if (n % 2 == 1) {
        tarnel::audio()->playEffect(catalogueSparkle(catalogue));
    } else {
        scheduleOnce(&p4_DressUp_View::random_vocal, kVocalDelay);
    }
    const float rx = design::rx(), ry = design::ry();
    const ThumbScale pulse = thumbPulseScale(catalogue, n);
    const ThumbScale base = thumbBaseScale(catalogue, n);
    // Ends on the thumbnail's own base scale rather than on the scale it had when tapped, so
    // repeated taps cannot make it grow or shrink.
    item->runAction(tarnel::Sequence::create({tarnel::ScaleTo::create(kPulseHalf, pulse.x * rx, pulse.y * ry),
                                              tarnel::ScaleTo::create(kPulseHalf, base.x * rx, base.y * ry)}));
    putOn = toggle.turn();
    if (!putOn) tarnel::audio()->playEffect(kTapSound);
    return true;
}

void p4_DressUp_View::select_dress(tarnel::Ref* sender) {
    const int n = thumbnailOf(sender);
    // Thumbnails past choosable are ignored entirely, without sound or invitation.
    if (n < 1 || n > catalogueBounds(DressUpCatalogue::Dress).choosable) return;
    bool putOn = false;
    if (beginChoice(DressUpCatalogue::Dress, n, putOn)) {
        if (putOn) {
            putDressOn(n);
        } else {
            takeDressOff();
        }
    }
    // Also reached after a refused tap, which is harmless because inviteToFinish checks its own
    // conditions.
    inviteToFinish();
}

void p4_DressUp_View::putDressOn(int n) {
    tarnel::Sprite* sprite = getPart(Part::Dress);
    if (sprite->getNumberOfRunningActions() > 0) return;
    if (particle) particle->ResetParticle(false, design::point(512, 384), kSparkleDelay);
    sprite->setTexture(lookPicture(LookPart::Dress, n));
    sprite->setTag(n);
    // The global carries the choice: buildCharacter reads it when the stage is built anew.
    dress = n;
    // Records that the catalogue was tried, so takeDressOff does not clear it.
    dress_chosen = true;
    // Every dress has its own position, so picture and position must change together.
    sprite->setPosition(designAt(dressPosition(n)));
}

// Picture 0 stands for no chosen dress and has a position of its own. The tag becomes -1 while the
// global becomes 0.
void p4_DressUp_View::takeDressOff() {
    tarnel::Sprite* sprite = getPart(Part::Dress);
    sprite->setTexture(lookPicture(LookPart::Dress, 0));
    sprite->setTag(-1);
    dress = 0;
    sprite->setPosition(designAt(kDressTakenOff));
}

void p4_DressUp_View::select_hair(tarnel::Ref* sender) {
    const int n = thumbnailOf(sender);
    if (n < 1 || n > catalogueBounds(DressUpCatalogue::Hair).choosable) return;
    bool putOn = false;
    if (beginChoice(DressUpCatalogue::Hair, n, putOn)) {
        // Any handled tap counts as having tried the hair, whether the style goes on or comes off.
        hair_chosen = true;
        if (particle) particle->ResetParticle(false, getPart(Part::FrontHair)->getPosition(), kSparkleDelay);
        // Taking a style off means wearing style 0, since the princess is never without hair.
        wearHairStyle(putOn ? n : 0);
        getPart(Part::FrontHair)->setTag(putOn ? n : -1);
    }
    // On this phone the height of the back hair depends on the thumbnail: 568 for number 7, 572
    // for the others. It replaces the 567 set by refitCharacter.
    if (isIphone5) getPart(Part::BackHair)->setPosition(design::point(501, n == 7 ? 568 : 572));
    inviteToFinish();
}

// A hidden back part keeps its old picture; the next style that has one sets the new picture along
// with making it visible.
void p4_DressUp_View::wearHairStyle(int style) {
    tarnel::Sprite* front = getPart(Part::FrontHair);
    tarnel::Sprite* back = getPart(Part::BackHair);
    front->setTexture(lookPicture(LookPart::HairFront, style));
    if (hairHasBackPart(style)) {
        back->setVisible(true);
        back->setTexture(lookPicture(LookPart::HairBack, style));
    } else {
        back->setVisible(false);
    }
    hair = style;
}

void p4_DressUp_View::select_neckless(tarnel::Ref* sender) {
    const int n = thumbnailOf(sender);
    if (n < 1 || n > catalogueBounds(DressUpCatalogue::Necklace).choosable) return;
    bool putOn = false;
    if (beginChoice(DressUpCatalogue::Necklace, n, putOn)) {
        necklace_chosen = true;
        if (putOn) {
            putNecklaceOn(n);
        } else {
            takeNecklaceOff();
        }
    }
    inviteToFinish();
}

void p4_DressUp_View::putNecklaceOn(int n) {
    tarnel::Sprite* sprite = getPart(Part::Necklace);
    if (particle) particle->ResetParticle(false, sprite->getPosition(), kSparkleDelay);
    sprite->setTexture(lookPicture(LookPart::Necklace, n));
    sprite->setTag(n);
    necklace = n;
    // The necklaces hang at different places, so the position is looked up for each number just as
    // for the dresses.
    sprite->setPosition(designAt(necklacePosition(n)));
}

void p4_DressUp_View::takeNecklaceOff() {
    tarnel::Sprite* sprite = getPart(Part::Necklace);
    sprite->setTexture(lookPicture(LookPart::Necklace, 0));
    sprite->setTag(-1);
    necklace = 0;
    sprite->setPosition(designAt(kNecklaceTakenOff));
}

void p4_DressUp_View::inviteToFinish() {
    // All three catalogues must have been tried. The finished_ test keeps a late call from
    // starting the button again after finish() has stopped and hidden it.
    if (!dress_chosen || !hair_chosen || !necklace_chosen || finished_) return;
    // The pulse repeats forever, so a running action means the invitation is already on; another
    // one would fight it over the scale.
    if (done_button->getNumberOfRunningActions() > 0) return;
    const float s = design::s();
    done_button->setScale(s);
    done_button->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create(
        {tarnel::ScaleTo::create(kInviteHalf, s), tarnel::ScaleTo::create(kInviteHalf, kInviteScale * s)})));
}

void p4_DressUp_View::random_vocal(float) {
    // Silences whatever still sounds, including an earlier voice, before the new compliment. It
    // therefore has to come before the sparkle is played.
    tarnel::audio()->stopAllEffects();
    if (dress_tab != 1 && hair_tab != 1 && necklace_tab != 1) return;
    const DressUpCatalogue catalogue = openCatalogue();
    tarnel::audio()->playEffect(catalogueSparkle(catalogue));
    // The random number is handed over unreduced; compliment() turns it into a recording for the
    // open catalogue.
    const uint32_t r = tarnel::Random::instance().next();
    playVoice(compliment(catalogue, r));
}
