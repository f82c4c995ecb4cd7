// The make-up stage's scene tree: scenery, the princess and her parts, the make-up and hint
// pictures, the tray tools with the tools in hand and their eraser stamps, the snapshot, the
// progress banner and the page arrows.
#include "GameState.h"
#include "P2_MakeUp.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/scene/Label.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/ProgressTimer.h"
#include "tarnel/scene/RenderTexture.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;
namespace layout = makeup_layout;

namespace {

// Builds the make-up stage as one tree of sprites in a fixed stack of z orders. addPicture places
// a sprite and files it under its picture name, so it can be found again through getPicture. The
// princess, the hint layer and the layer for tools in hand share one position and scale, so a
// layout point means the same spot on all three. buildBody has to run before buildMakeUpPictures,
// buildHints and buildTools, because they add children to the sprites it creates. Hints and tools
// in hand start at scale zero, markers and eraser stamps start invisible.
constexpr int kSceneryZ = 0;
constexpr int kBodyZ = 3;
constexpr int kSnapshotZ = 9;
constexpr int kTrayZ = 10;
constexpr int kHintOverlayZ = 15;
constexpr int kTrayToolZ = 20;
constexpr int kBannerZ = 100;
constexpr int kToolOverlayZ = 500;
constexpr int kArrowZ = 1100;
// From here on the values order children inside their own parent, so they cannot be compared with
// the stage values above. On the body, back hair at -3 lies below the eyes at -2, and lashes at 5
// lie below the lips at 6.
constexpr int kBackHairZ = -3;
constexpr int kEyeZ = -2;
constexpr int kEyeMaskZ = -15;
constexpr int kLowMakeUpZ = 5;
constexpr int kHighMakeUpZ = 6;
constexpr int kFrontHairZ = 10;
constexpr int kHintZ = 6;
constexpr int kMarkerZ = 16;
constexpr int kInHandZ = 200;
constexpr uint8_t kDefaultLookOpacity = 150;
constexpr float kBannerHiddenY = 820;
constexpr const char* kBannerFont = "ShermlockSolid";
constexpr float kBannerFontSize = 17;
constexpr uint8_t kBarOpacity = 200;
constexpr int kBarZ = 4;

// Adds no colour of its own and keeps what is already there times one minus the sprite's alpha:
// alpha 1 wipes a pixel out, alpha 0.25 leaves three quarters of it.
const tarnel::BlendFunc kErasing{tarnel::blend::ZERO, tarnel::blend::ONE_MINUS_SRC_ALPHA};

}  // namespace

tarnel::Sprite* P2_MakeUp::addPicture(tarnel::Node* parent, const char* name, Vec2 at, int z, bool visible) {
    tarnel::Sprite* sprite = tarnel::Sprite::create(name);
    sprite->setPosition(at);
    sprite->setVisible(visible);
    parent->addChild(sprite, z);
    // Eye_ball_Default.png is added twice, right eye first, so that name finds the right eyeball
    // and the left one is reached through eyeballLeft_. Sprites created without addPicture, such
    // as stamps and markers, are not filed at all.
    pictures_.emplace(name, sprite);  // the first of a name is the one looked up
    return sprite;
}

tarnel::Sprite* P2_MakeUp::getPicture(const std::string& name) const {
    // A name that was not added, or not yet, gives null, so the result has to be checked before
    // use.
    const auto found = pictures_.find(name);
    return found == pictures_.end() ? nullptr : found->second;
}

tarnel::Sprite* P2_MakeUp::picture(const char* name) const { return getPicture(name); }

void P2_MakeUp::buildScenery() {
    const tarnel::Size win = tarnel::Director::instance().getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    background_ = addPicture(this, "i5_BG.png", centre, kSceneryZ, true);
    curtain_ = addPicture(this, "i5_Caurtain.png", centre, kSceneryZ, true);
    tray_ = addPicture(this, "i5_Panel.png", design::point(513, 86), kTrayZ, true);
}

void P2_MakeUp::buildBody() {
    const float s = design::s();
    // Only the body's own place goes through design::point. Its children take their layout points
    // unchanged, because the body's position and scale already carry them to the window.
    const Vec2 at = design::point(layout::kBodyAt.x, layout::kBodyAt.y);
    body_ = addPicture(this, "Char_Body.png", at, kBodyZ, true);
    body_->setScale(s);
    addPicture(body_, "Char_Hair_Default_Back.png", layout::kHairAt, kBackHairZ, true);
    // Index 0 is the left eye and index 1 the right, whatever the order of creation.
    eyeWhites_[1] = addPicture(body_, "Eye_White_Part_Right.png", layout::kEyeWhiteRight, kEyeZ, true);
    eyeWhites_[0] = addPicture(body_, "Eye_White_Part_Left.png", layout::kEyeWhiteLeft, kEyeZ, true);
    eyeballRight_ = addPicture(body_, "Eye_ball_Default.png", layout::kEyeballRight, kEyeZ, true);
    eyeballLeft_ = addPicture(body_, "Eye_ball_Default.png", layout::kEyeballLeft, kEyeZ, true);
    // The eye openings are cut out of whatever was drawn below them.
    for (const auto& [name, point] : {std::pair{"Eye_White_Part_Right.png", layout::kEyeWhiteRight},
                                      std::pair{"Eye_White_Part_Left.png", layout::kEyeWhiteLeft}}) {
        // Created directly, so the picture names keep pointing at the visible eye whites. At z -15
        // the masks come before the back hair at -3 and the eyes at -2, and so do not erase them.
        tarnel::Sprite* mask = tarnel::Sprite::create(name);
        mask->setPosition(point);
        mask->setBlendFunc(kErasing);
        body_->addChild(mask, kEyeMaskZ);
    }
    // The default lashes and brows are drawn at 150 of 255, about 59 percent. buildMakeUpPictures
    // puts the made-up versions at the same points and z, hidden.
    addPicture(body_, "Eye_Lash_Right.png", layout::kLashRight, kLowMakeUpZ, true)->setOpacity(kDefaultLookOpacity);
    addPicture(body_, "Eye_lash_Left.png", layout::kLashLeft, kLowMakeUpZ, true)->setOpacity(kDefaultLookOpacity);
    addPicture(body_, "Eye_Brow_Right.png", layout::kBrowRight, kLowMakeUpZ, true)->setOpacity(kDefaultLookOpacity);
    addPicture(body_, "Eye_Brow_Left.png", layout::kBrowLeft, kLowMakeUpZ, true)->setOpacity(kDefaultLookOpacity);
    addPicture(body_, "Char_Lips_Default.png", layout::kLips, kHighMakeUpZ, true);

    // Two transparent layers of the body's size above it: hints and markers, tools in hand.
    hintOverlay_ = addPicture(this, "hint_Body_size_layer.png", at, kHintOverlayZ, true);
    // Has to stay equal to the body's scale, or hints drift off the features they mark. The front
    // hair hangs here and not on the body, which keeps it above the snapshot: stage z 15 against
    // 9.
    hintOverlay_->setScale(s);
    addPicture(hintOverlay_, "Char_Hair_Default_Front.png", layout::kHairAt, kFrontHairZ, true);
    // Uses the same picture as the hint overlay but stays out of pictures_. At z 500 a tool in
    // hand passes over the tray tools and the banner, yet under the page arrows at 1100.
    toolOverlay_ = tarnel::Sprite::create("hint_Body_size_layer.png");
    toolOverlay_->setPosition(at);
    toolOverlay_->setScale(s);
    addChild(toolOverlay_, kToolOverlayZ);
}

void P2_MakeUp::buildMakeUpPictures() {
    struct Piece {
        const char* name;
        Vec2 at;
        int z;
    };
    // The dirt has to stay the first row: the loop shows the entry at the address of pieces[0] and
    // hides the other fifteen.
    const Piece pieces[] = {
        {"Char_Dirt.png", layout::kDirt, kHighMakeUpZ},
        {"Char_Eye_Animatio_Whithout_Dirt.png", layout::kClosedEyes, kHighMakeUpZ},
        {"Char_Eye_Dirt_1.png", layout::kEyeDirtLeft, kHighMakeUpZ},
        {"Char_Eye_Dirt_2.png", layout::kEyeDirtRight, kHighMakeUpZ},
        {"Char_Eye_Shadow_1.png", layout::kShadowLeft, kHighMakeUpZ},
        {"Char_Eye_Shadow_2.png", layout::kShadowRight, kHighMakeUpZ},
        {"Char_Eye_Shadow_Open_1.png", layout::kOpenShadowLeft, kLowMakeUpZ},
        {"Char_Eye_Shadow_Open_2.png", layout::kOpenShadowRight, kLowMakeUpZ},
        {"Char_Eye_Lash_Right.png", layout::kLashRight, kLowMakeUpZ},
        {"Char_Eye_lash_Left.png", layout::kLashLeft, kLowMakeUpZ},
        {"Char_Eye_Brow_Right.png", layout::kBrowRight, kLowMakeUpZ},
        {"Char_Eye_Brow_Left.png", layout::kBrowLeft, kLowMakeUpZ},
        {"Char_Eye_Line_Left.png", layout::kLinerLeft, kHighMakeUpZ},
        {"Char_Eye_Line_Right.png", layout::kLinerRight, kHighMakeUpZ},
        {"Char_Blush_Default.png", layout::kBlush, kLowMakeUpZ},
        {"Char_Lips.png", layout::kLips, kHighMakeUpZ},
    };
    // The reference is needed, since the address of a copy would never equal that of pieces[0].
    for (const Piece& piece : pieces) {
        // Only the dirt is on her face when she comes in.
        addPicture(body_, piece.name, piece.at, piece.z, &piece == &pieces[0]);
    }
}

void P2_MakeUp::buildHints() {
    struct Hint {
        const char* name;
        Vec2 at;
    };
    // Each hint uses the layout point of the picture it belongs to, so moving a feature in the
    // layout moves both.
    const Hint hints[] = {
        {"Char_Dirt_1.png", layout::kDirt},         {"Char_Dirt_2.png", layout::kDirt},
        {"Char_Dirt_3.png", layout::kDirt},         {"Char_Dirt_4.png", layout::kDirt},
        {"Char_Dirt_5.png", layout::kDirt},         {"Char_Eye_Dirt_hint_1.png", layout::kEyeDirtLeft},
        {"Char_Eye_Dirt_hint_2.png", layout::kEyeDirtRight}, {"Char_Eye_lash_1.png", layout::kLashLeft},
        {"Char_Eye_lash_2.png", layout::kLashRight}, {"Char_Eye_Brow_1.png", layout::kBrowLeft},
        {"Char_Eye_Brow_2.png", layout::kBrowRight}, {"Char_Eye_Line_1.png", layout::kLinerLeft},
        {"Char_Eye_Line_2.png", layout::kLinerRight}, {"Char_Lips_Indication.png", layout::kLips},
    };
    // Hints are visible but have no size, so one appears by being scaled up, not by setVisible.
    // Their z of 6 keeps them under the front hair at 10.
    for (const Hint& hint : hints) addPicture(hintOverlay_, hint.name, hint.at, kHintZ, true)->setScale(0);
    // The reference to the pointer makes the new sprite land in the markers array. No position is
    // set here, so a marker has to be placed before it is shown.
    for (tarnel::Sprite*& marker : markers) {
        marker = tarnel::Sprite::create("Eye_ball_Default.png");
        marker->setVisible(false);
        marker->setScale(kCoveredScale);
        hintOverlay_->addChild(marker, kMarkerZ);
    }
}

void P2_MakeUp::buildTools() {
    const float s = design::s();
    for (int i = 0; i < layout::kTrayToolCount; ++i) {
        const layout::TrayTool& tool = layout::kTray[static_cast<size_t>(i)];
        tarnel::Sprite* sprite = tarnel::Sprite::create(tool.picture);
        sprite->setScale(s);
        // Tools of any page but the first wait aside. The shift is in design units and is added
        // before design::point, so it scales with the screen.
        const float away = tool.page == 1 ? 0 : layout::kPageShift;
        sprite->setPosition(design::point(tool.home.x + away, tool.home.y));
        addChild(sprite, kTrayToolZ);
        trayTools_[static_cast<size_t>(i)] = sprite;
    }
    // Index k ties a step to its tool in hand and its stamp, so both arrays have to keep the order
    // of the steps.
    for (int k = 0; k < layout::kStepCount; ++k) {
        const layout::Step& step = layout::step(k);
        tarnel::Sprite* tool = tarnel::Sprite::create(step.inHand);
        tool->setAnchorPoint(step.inHandAnchor);
        // Zero scale hides the tool and also the powder added below, as a child takes on its
        // parent's scale. The overlay already carries s, so full size is 1 here.
        tool->setScale(0);
        toolOverlay_->addChild(tool, kInHandZ);
        inHand_[static_cast<size_t>(k)] = tool;
        if (step.hit == layout::HitShape::Blush) {
            // Powder on the brush.
            tarnel::Sprite* powder = tarnel::Sprite::create(step.stamp);
            const tarnel::Size size = tool->getContentSize();
            powder->setPosition(Vec2(size.width / 2, size.height / 2));
            tool->addChild(powder, 1);
        }
        tarnel::Sprite* stamp = tarnel::Sprite::create(step.stamp);
        stamp->setAnchorPoint(step.stampAnchor);
        // The stamp hangs on the stage itself, not on the scaled overlay, so it needs s of its
        // own.
        stamp->setScale(s);
        stamp->setBlendFunc(kErasing);
        stamp->setVisible(false);  // only ever drawn into the snapshot
        addChild(stamp, step.stampZ);
        stamps_[static_cast<size_t>(k)] = stamp;
    }
    // The brush is not added to the tree here, so this reference is what keeps it alive.
    strokeBrush_ = tarnel::RefPtr<MakeUpStrokeBrush>(MakeUpStrokeBrush::create());

    const tarnel::Size win = tarnel::Director::instance().getWinSize();
    // The snapshot covers the whole window; the casts drop any fraction of a point. If it cannot
    // be created, a 1 x 1 texture stands in so that later code still has an object to work with.
    snapshot = tarnel::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!snapshot) {
        tarnel::log("make-up: no snapshot of %g x %g; the make-up shows at once", win.width, win.height);
        snapshot = tarnel::RenderTexture::create(1, 1);
    }
    // The small texture can fail as well, and then snapshot stays null.
    if (snapshot) {
        snapshot->setPosition(Vec2(win.width / 2, win.height / 2));
        snapshot->getSprite()->setBlendFunc(tarnel::BlendFunc::straightAlpha());
        addChild(snapshot, kSnapshotZ);
    }
}

void P2_MakeUp::buildBanner() {
    banner_ = addPicture(this, "P2_Back_Part.png", design::point(512, kBannerHiddenY), kBannerZ, true);
    banner_->setScale(design::s());
    const tarnel::Size size = banner_->getContentSize();
    auto* percent = tarnel::Label::create("%", kBannerFont, kBannerFontSize);
    percent->setColor(tarnel::Color3B::BLACK);
    // Places inside the banner are fractions of its unscaled size, and the banner's own scale fits
    // them to the screen. With a width of 600 the sign sits at x 100 and the number at 60.
    percent->setPosition(Vec2(size.width / 6, size.height / 2.05f));
    banner_->addChild(percent);
    percentLabel_ = tarnel::Label::create("0", kBannerFont, kBannerFontSize);
    percentLabel_->setColor(tarnel::Color3B::BLACK);
    percentLabel_->setPosition(Vec2(size.width / 10, size.height / 2.1f));
    banner_->addChild(percentLabel_);
    progressBar_ = tarnel::ProgressTimer::create(tarnel::Sprite::create("P2_Front_part_Trime.png"));
    progressBar_->setType(tarnel::ProgressTimerType::Bar);
    // Midpoint x 0 with a change rate of (1, 0) lets the bar grow sideways only, from its left
    // end.
    progressBar_->setMidpoint(Vec2(0, 0));
    progressBar_->setBarChangeRate(Vec2(1, 0));
    progressBar_->setPosition(Vec2(size.width / 1.68f, size.height / 2.05f));
    progressBar_->setOpacity(kBarOpacity);
    progressBar_->setPercentage(0);
    banner_->addChild(progressBar_, kBarZ);
}

void P2_MakeUp::buildArrows() {
    const float s = design::s();
    const float shift = static_cast<float>(I5_Height);
    nextItem_ = tarnel::MenuItemImage::create("P2_Next_Buttons.png", "P2_Next_Buttons.png",
                                              [this](tarnel::Ref*) { next_tools(); });
    nextItem_->setScale(s);
    // The shift is added after design::point and is therefore in points, not design units. The
    // previous arrow moves by the same amount the other way.
    nextItem_->setPosition(design::point(960, 165) + Vec2(shift, 0));
    nextMenu_ = tarnel::Menu::create({nextItem_});
    // With the menu at the origin, the item's position counts in the stage's own coordinates.
    nextMenu_->setPosition(Vec2(0, 0));
    addChild(nextMenu_, kArrowZ);
    prevItem_ = tarnel::MenuItemImage::create("P2_Preview_Buttons.png", "P2_Preview_Buttons.png",
                                              [this](tarnel::Ref*) { prev_tools(); });
    prevItem_->setScale(s);
    prevItem_->setPosition(design::point(60, 165) - Vec2(shift, 0));
    prevMenu_ = tarnel::Menu::create({prevItem_});
    prevMenu_->setPosition(Vec2(0, 0));
    // The stage opens on the first tray page, so there is nothing to go back to yet.
    prevMenu_->setOpacity(kDimmed);
    addChild(prevMenu_, kArrowZ);
}
