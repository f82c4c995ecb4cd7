// The princess: body and face marks in the face layer, lips, masks, brows, lashes and eyes.
#include "GameState.h"
#include "SpaView.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

constexpr int kFaceLayerZ = 13;
constexpr float kFaceLayerScale = 0.9f;

// The face layer is scaled about the design centre: the point of its own space that shows at `shown`.
Vec2 inFaceLayer(Vec2 shown) {
    const Vec2 centre{512, 384};
    return centre + (shown - centre) / kFaceLayerScale;
}

}  // namespace

void SpaView::buildFace() {
    const float s = design::s();
    const float rx = design::rx();
    const float ry = design::ry();
    faceLayer_ = tarnel::Layer::create();
    addChild(faceLayer_, kFaceLayerZ);
    // Set now so that markers placed over face-layer sprites line up; the creation ends with the same scale.
    faceLayer_->setScale(kFaceLayerScale);
    addSprite(faceLayer_, "P1_Body.png", {522, 249}, 4)->setScale(rx, ry);
    dirt1_ = addSprite(faceLayer_, "P1_dirt1.png", {512, 420}, 15);
    dirt1_->setScale(rx, ry);
    dirt1_->setOpacity(200);
    dirt2_ = addSprite(faceLayer_, "P1_dirt2.png", {520, 420}, 15);
    dirt2_->setScale(rx, ry);
    noseDirt_ = addSprite(faceLayer_, "P1_Nose_Dirt.png", {512, 390}, 15);
    noseDirt_->setScale(rx, ry);

    addSprite(this, "Char_Lips_Default.png", {519, 315}, 25)->setScale(rx, ry);
    blueMask_ = addSprite(this, "P1_Mask_1.png", {528, 420}, 15);
    blueMask_->setOpacity(0);
    pinkMask_ = addSprite(this, "P1_Mask_2.png", {523, 420}, 14);
    pinkMask_->setOpacity(0);
    // Never shown: its box is where a towel rubs the face.
    faceZone_ = addSprite(this, "face_hidden.png", {512, 384}, 220);
    faceZone_->setScale(3 * s);
    faceZone_->setOpacity(0);
    headTowel_ = addSprite(this, "P1_spa_towel.png", {520, 646}, 17);
}

void SpaView::buildEyes() {
    const float s = design::s();
    const float rx = design::rx();
    const float ry = design::ry();
    const struct {
        const char* white;
        Vec2 at;
    } eyes[2] = {{"Eye_White_Part_Left.png", {430, 490}}, {"Eye_White_Part_Right.png", {596, 490}}};
    for (const auto& eye : eyes) {
        addSprite(faceLayer_, eye.white, inFaceLayer(eye.at), 3)->setScale(rx, ry);
        addSprite(faceLayer_, "Eye_ball_Default.png", inFaceLayer(eye.at), 3)->setScale(rx, ry);
    }
    const char* browPictures[2] = {"P1_Eye_Brow_Left.png", "P1_Eye_Brow_Right.png"};
    const Vec2 browAt[2] = {{443, 537}, {600, 537}};
    const char* lashPictures[2] = {"Eye_lash_Left.png", "Eye_Lash_Right.png"};
    const Vec2 lashAt[2] = {{427, 492}, {596, 492}};
    for (size_t i = 0; i < 2; ++i) {
        brows_[i] = addSprite(this, browPictures[i], browAt[i], 16);
        brows_[i]->setScale(0.95f * s);
        brows_[i]->setOpacity(150);
        lashes_[i] = addSprite(this, lashPictures[i], lashAt[i], 100);
        lashes_[i]->setScale(rx, ry);
        lashes_[i]->setOpacity(150);
    }
    closedEyes_ = addSprite(this, "Eye_Animation.png", {520, 490}, 101);
    closedEyes_->setScale(rx, ry);
    closedEyes_->setVisible(false);
}
