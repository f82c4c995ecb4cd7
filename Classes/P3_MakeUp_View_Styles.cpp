// The styling princess and her looks: the character layer drawn from the look globals, the
// thumbnail tap that puts a style on or takes it off, and where the sparkles burst.
#include "GameState.h"
#include "P3_MakeUp_View.h"
#include "ParticleSetup.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

// The two halves make a pop of 0.2 s, during which thumbnailUnderTouch skips the thumbnail, so a
// quick second tap on it does nothing.
constexpr float kPopHalf = 0.1f;
constexpr float kComplimentDelay = 0.1f;
constexpr float kSparkleDelay = 0.01f;
constexpr const char* kSparkleSound = "make up sparkle.mp3";
constexpr const char* kTap = "tap sound.mp3";

const char* pattern(StyleCategory category) { return styleCategory(category).stylePattern; }

}  // namespace

// Adds to character_, which must exist by then. The picture is stretched by rx and ry separately;
// a caller wanting an even scale sets it afterwards.
tarnel::Sprite* P3_MakeUp_View::addPart(const std::string& picture, Vec2 designAt, int z) {
    tarnel::Sprite* sprite = tarnel::Sprite::create(picture);
    sprite->setPosition(design::point(designAt.x, designAt.y));
    sprite->setScale(design::rx(), design::ry());
    character_->addChild(sprite, z);
    return sprite;
}

// Every part starts with its picture number 0, then the stored looks are drawn over that. The
// sprites stay for good, and later changes only swap textures, visibility, opacity and the hair's
// place.
void P3_MakeUp_View::buildCharacter() {
    const float s = design::s();
    character_ = tarnel::Layer::create();
    character_->setPosition(Vec2(0, 0));
    addChild(character_, 0);

    addPart("P3_Body.png", {522, 249}, 5);
    addPart("Eye_White_Part_Right.png", {601, 460}, 3);
    addPart("Eye_White_Part_Left.png", {424, 460}, 3);
    rightEye_ = addPart(numberedPicture(pattern(StyleCategory::EyeBall), 0), {602, 464}, 3);
    // Replaces the separate rx and ry factors with one, so the iris keeps its proportions on a
    // screen of another shape.
    rightEye_->setScale(s);
    leftEye_ = addPart(numberedPicture(pattern(StyleCategory::EyeBall), 0), {425, 464}, 3);
    leftEye_->setScale(s);
    brows_ = addPart(numberedPicture(pattern(StyleCategory::EyeBrow), 0), {516, 507}, 5);
    frontHair_ = addPart("P3_Hair_0_Front.png", kFrontHairHome, 7);
    // At z 0 this lies behind the body at 5, while the front piece at 7 lies before all the other
    // parts.
    backHair_ = addPart("P3_Hair_0_Back.png", kBackHairHome, 0);
    lashes_ = addPart(numberedPicture(pattern(StyleCategory::EyeLash), 0), {512, 475}, 6);
    shadow_ = addPart(numberedPicture(pattern(StyleCategory::EyeShadow), 0), {512, 475}, 5);
    lips_ = addPart(numberedPicture(pattern(StyleCategory::Lips), 0), {518, 301}, 5);
    blush_ = addPart(numberedPicture(pattern(StyleCategory::Blush), 0), {518, 353}, 5);

    for (const StyleCategoryInfo& info : styleCategories()) {
        // Hair is left out because showLook passes it to wearHair, which would also move the
        // pieces to the style's own places.
        if (info.category != StyleCategory::Hair) showLook(info.category, *info.look);
    }
    // Hair keeps the creation places whatever the style; only a tap moves it.
    if (hairHasBackPart(hair)) {
        backHair_->setVisible(true);
        const HairPictures pictures = hairPictures(hair);
        frontHair_->setTexture(pictures.front);
        // The optional is read on the strength of hairHasBackPart, so that function and
        // hairPictures must agree on which styles have a back piece.
        backHair_->setTexture(*pictures.back);
    } else {
        frontHair_->setTexture(hairPictures(hair).front);
        backHair_->setVisible(false);
    }
}

// The face as a look value draws it: below zero the first picture, faint or hidden.
void P3_MakeUp_View::showLook(StyleCategory category, int look) {
    // Looks of -1 and 0 load the same picture 0, and the cases below tell them apart: brows and
    // lashes turn faint, shadow and blush are hidden, and eyes and lips look the same for both.
    const std::string picture = numberedPicture(pattern(category), look < 0 ? 0 : look);
    switch (category) {
        case StyleCategory::EyeBall:
            leftEye_->setTexture(picture);
            rightEye_->setTexture(picture);
            break;
        case StyleCategory::EyeBrow:
            brows_->setTexture(picture);
            // Set on both branches, so that putting on a style after a faint look brings back full
            // opacity.
            brows_->setOpacity(look < 0 ? kFaintLook : 255);
            break;
        case StyleCategory::EyeLash:
            lashes_->setTexture(picture);
            lashes_->setOpacity(look < 0 ? kFaintLook : 255);
            break;
        case StyleCategory::EyeShadow:
            shadow_->setTexture(picture);
            shadow_->setVisible(look >= 0);
            break;
        case StyleCategory::Lips:
            lips_->setTexture(picture);
            lips_->setVisible(true);
            break;
        case StyleCategory::Blush:
            blush_->setTexture(picture);
            blush_->setVisible(look >= 0);
            break;
        case StyleCategory::Hair: wearHair(look < 0 ? 0 : look); break;
    }
}

// A style without a back picture hides that sprite instead of removing it, so a later style can
// show it again. If hairPlacement gives no back place, the sprite keeps its last one.
void P3_MakeUp_View::wearHair(int style) {
    const HairPictures pictures = hairPictures(style);
    frontHair_->setTexture(pictures.front);
    if (pictures.back) {
        backHair_->setVisible(true);
        backHair_->setTexture(*pictures.back);
    } else {
        backHair_->setVisible(false);
    }
    const HairPlacement place = hairPlacement(style);
    frontHair_->setPosition(design::point(place.front.x, place.front.y));
    if (place.back) backHair_->setPosition(design::point(place.back->x, place.back->y));
}

// --- Tapping a thumbnail --------------------------------------------------------------------------

int P3_MakeUp_View::thumbnailUnderTouch(const Catalogue& catalogue) const {
    // In the catalogue's own space: a strip still parked or sliding in has nothing under the finger.
    const Vec2 local = catalogue.layer->convertToNodeSpace(convertToWorldSpace(touch_point));
    // Eye colour and eyebrow stop at 10 and hair at 22: their last thumbnails are shown but put
    // nothing on, so the dress-up stage's pictures need only cover the numbers set here.
    const int responding = styleCategory(catalogue.category).responding;
    // The lowest number wins if two boxes overlap. Numbers start at 1, which leaves 0 free to mean
    // that nothing was hit.
    for (int i = 1; i <= responding; ++i) {
        const tarnel::Sprite* thumbnail = getThumbnail(catalogue.category, i);
        if (!thumbnail || thumbnail->getNumberOfRunningActions() > 0) continue;  // sliding or still popping
        if (thumbnail->boundingBox().containsPoint(local)) return i;
    }
    return 0;
}

// The number must be one getThumbnail knows, such as a result of thumbnailUnderTouch other than 0,
// because the sprite is used untested. The catalogue's record decides whether the tap puts the
// style on or takes it off.
void P3_MakeUp_View::chooseThumbnail(Catalogue& catalogue, int i) {
    const float s = design::s();
    tarnel::Sprite* thumbnail = getThumbnail(catalogue.category, i);
    thumbnail->runAction(tarnel::Sequence::create(
        {tarnel::ScaleTo::create(kPopHalf, 0.8f * s), tarnel::ScaleTo::create(kPopHalf, s)}));
    if (catalogue.record.tap(thumbnailTag(catalogue.category, i)) == StyleTap::PutOn) {
        putOn(catalogue.category, i);
        if (particle_) {
            const tarnel::Sprite* at = sparkleSprite(catalogue.category);
            // The sprite's position is in character_'s space and ResetParticle wants one in
            // particle_'s own, so it goes through world space.
            const Vec2 world = character_->convertToWorldSpace(at->getPosition());
            particle_->ResetParticle(false, particle_->convertToNodeSpace(world), kSparkleDelay);
        }
        // Style 4 schedules appreciation after 0.1 s, while style 3 plays the sparkle sound at
        // once.
        if (i % 2 == 0) {
            scheduleOnce(&P3_MakeUp_View::appreciation, kComplimentDelay);
        } else {
            tarnel::audio()->playEffect(kSparkleSound);
        }
    } else {
        takeOff(catalogue.category);
        if (catalogue.category != StyleCategory::Hair) tarnel::audio()->playEffect(kTap);
    }
}

// Draws the style and then stores its number through the category's look pointer, the same value
// buildCharacter reads when the stage is built again.
void P3_MakeUp_View::putOn(StyleCategory category, int style) {
    if (category == StyleCategory::Hair) {
        wearHair(style);
    } else {
        showLook(category, style);
    }
    *styleCategory(category).look = style;
}

// Back to the look the stage was entered with; eye colour and hair have none and go to style 0.
void P3_MakeUp_View::takeOff(StyleCategory category) {
    if (category == StyleCategory::Hair) {
        frontHair_->setPosition(design::point(kFrontHairHome.x, kFrontHairHome.y));
        backHair_->setPosition(design::point(kBackHairHome.x, kBackHairHome.y));
        // The style being taken off may have hidden the back piece, so it is shown again along
        // with its picture.
        backHair_->setVisible(true);
        frontHair_->setTexture("P3_Hair_0_Front.png");
        backHair_->setTexture("P3_Hair_0_Back.png");
        hair = 0;
        return;
    }
    // The entry look can be below zero. With -1 the brows go back to faint and -1 is stored again,
    // so the category counts as unstyled.
    const int look = category == StyleCategory::EyeBall ? 0 : entryLook(category);
    showLook(category, look);
    *styleCategory(category).look = look;
}

// The default covers eye colour, lashes and shadow. Hair bursts at the brows, so the effect does
// not depend on where a style places its hair pieces.
tarnel::Sprite* P3_MakeUp_View::sparkleSprite(StyleCategory category) const {
    switch (category) {
        case StyleCategory::EyeBrow:
        case StyleCategory::Hair: return brows_;
        case StyleCategory::Lips:
        case StyleCategory::Blush: return lips_;
        default: return lashes_;
    }
}
