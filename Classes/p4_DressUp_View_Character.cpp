// The princess of the dress-up stage, part by part, from the looks the earlier stages chose;
// and the narrower phone re-fit of her.
#include "DressUpLooks.h"
#include "GameState.h"
#include "p4_DressUp_View.h"
#include "tarnel/base/Log.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

constexpr uint8_t kFaintLook = 150;   // brows and lashes nobody has drawn yet
// The highest of these layers: the front hair lies over the dress (7), the necklace and the lips
// (both 8).
constexpr int kFrontHairZ = 10;
constexpr int kShadowZ = 4;
constexpr int kLashZ = 5;
constexpr int kDressZ = 7;
constexpr int kNecklaceZ = 8;
constexpr int kLipsZ = 8;
constexpr float kPhoneSqueeze = 0.9f;

}  // namespace

// Takes design coordinates and records the sprite in parts_, which is what getPart reads later.
// Each part should be added once, because a second call would replace the pointer while the first
// sprite stayed on the layer.
tarnel::Sprite* p4_DressUp_View::addPart(Part part, const std::string& picture, Vec2 designAt, int z) {
    auto* sprite = tarnel::Sprite::create(picture);
    sprite->setPosition(design::point(designAt.x, designAt.y));
    sprite->setScale(design::rx(), design::ry());
    addChild(sprite, z);
    parts_[static_cast<size_t>(part)] = sprite;
    return sprite;
}

void p4_DressUp_View::buildCharacter() {
    int style = hair;
    // Both ends are valid, since style 0 is a picture too. A value outside, such as -1, is
    // replaced in the local copy only; the global hair keeps what it had.
    if (style < 0 || style > lookPictureCount(LookPart::HairFront)) {
        tarnel::log("dress-up: no hair style %d, showing style 0", style);
        style = 0;
    }
    // The back hair sprite is created even for a style without one, because wearHairStyle expects
    // it to exist and only swaps its picture or hides it.
    tarnel::Sprite* back = addPart(Part::BackHair, "Hair_0_Back.png", {499, 565}, 0);
    if (hairHasBackPart(style)) {
        back->setTexture(lookPicture(LookPart::HairBack, style));
    } else {
        back->setVisible(false);
    }
    addPart(Part::Body, "Body.png", {535, 196}, 0);
    addPart(Part::LeftEyeWhite, "P4_Eye_White_Part_Left.png", {503, 623}, 0);
    addPart(Part::RightEyeWhite, "P4_Eye_White_Part_Right.png", {505, 623}, 0);
    const std::string eyes = lookPicture(LookPart::EyeBall, eye_ball);
    addPart(Part::LeftEyeBall, eyes, {479, 620}, 0);
    addPart(Part::RightEyeBall, eyes, {527, 620}, 0);
    addPart(Part::Face, "Face.png", {503, 621}, 0);
    // A negative value means no blush was chosen. The sprite is still made, just hidden, so
    // getPart has something to return.
    addPart(Part::Blush, lookPicture(LookPart::Blush, blush), {505, 591}, 0)->setVisible(blush >= 0);
    addPart(Part::FrontHair, lookPicture(LookPart::HairFront, style), {499, 565}, kFrontHairZ);
    tarnel::Sprite* brows = addPart(Part::EyeBrows, lookPicture(LookPart::EyeBrow, eye_brow), {503, 630}, 0);
    // Unlike blush and eye shadow, brows that were not chosen stay in view, at opacity 150 of 255.
    // The lashes below follow the same rule.
    if (eye_brow < 0) brows->setOpacity(kFaintLook);
    addPart(Part::EyeShadow, lookPicture(LookPart::EyeShadow, eye_shadow), {503, 623}, kShadowZ)
        ->setVisible(eye_shadow >= 0);
    tarnel::Sprite* lashes = addPart(Part::Lashes, lookPicture(LookPart::EyeLash, eye_lash), {503, 624}, kLashZ);
    if (eye_lash < 0) lashes->setOpacity(kFaintLook);
    // Shares place and z with the lashes and starts hidden, as the princess begins with open eyes.
    addPart(Part::ClosedEyes, "P4_Eye_Animation.png", {503, 624}, kLashZ)->setVisible(false);
    addPart(Part::Dress, lookPicture(LookPart::Dress, dress), {461, 171}, kDressZ);
    addPart(Part::Necklace, lookPicture(LookPart::Necklace, necklace), {521, 498}, kNecklaceZ);
    addPart(Part::Lips, lookPicture(LookPart::Lips, lips), {503, 576}, kLipsZ);
}

// Corrects sprites that already exist, so it has to run after buildCharacter. On other devices it
// changes nothing.
void p4_DressUp_View::refitCharacter() {
    if (!isIphone5) return;
    const float narrow = kPhoneSqueeze * design::rx();
    for (Part part : {Part::BackHair, Part::Body, Part::Face, Part::FrontHair, Part::Dress, Part::Necklace, Part::Lips,
                      Part::LeftEyeWhite, Part::RightEyeWhite, Part::EyeShadow, Part::LeftEyeBall, Part::RightEyeBall,
                      Part::Lashes, Part::ClosedEyes}) {
        getPart(part)->setScaleX(narrow);
    }
    // The back hair is the one part also made shorter, to 0.9 of its height.
    getPart(Part::BackHair)->setScaleY(kPhoneSqueeze * design::ry());
    // The eyeballs have to move as well as shrink: their distance goes from 48 (479 to 527) to 43
    // (482 to 525), close to 0.9 of the original, which keeps them inside the narrowed eye whites.
    const std::pair<Part, Vec2> moved[] = {{Part::FrontHair, {501, 565}},  {Part::BackHair, {501, 567}},
                                           {Part::Dress, {468, 171}},      {Part::LeftEyeBall, {482, 620}},
                                           {Part::RightEyeBall, {525, 620}}};
    for (const auto& [part, at] : moved) getPart(part)->setPosition(design::point(at.x, at.y));
}
