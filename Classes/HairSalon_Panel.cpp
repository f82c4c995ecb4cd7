// The salon's scenery, the princess, the strands, and the six-page tool panel: icons, colour
// bottles, the page buttons and how a tool is chosen.
#include <cmath>

#include "GameState.h"
#include "HairSalon.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/ParticleConfig.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/Sprite.h"
#include "tarnel/scene/SpriteBatchNode.h"

using tarnel::Vec2;
namespace tool = salon_layout::tool;

namespace {

constexpr int kCharacterZ = 1;
constexpr float kBounceSeconds = 0.8f;
constexpr float kBounceHeight = 30;
constexpr float kPressSeconds = 0.15f;
constexpr float kBottleScale = 0.75f;
constexpr float kBlinkWait = 5.0f;
constexpr float kBlinkClosed = 0.3f;

}  // namespace

// designAt is in design points and is converted here, while the scales are used as given, so
// callers multiply by rx and ry themselves.
tarnel::Sprite* HairSalon::addSprite(const char* picture, Vec2 designAt, int z, float scaleX, float scaleY) {
    tarnel::Sprite* sprite = tarnel::Sprite::create(picture);
    sprite->setPosition(design::point(designAt.x, designAt.y));
    sprite->setScale(scaleX, scaleY);
    addChild(sprite, z);
    return sprite;
}

void HairSalon::buildScenery() {
    const float rx = design::rx();
    const float ry = design::ry();
    if (isIphone5) {
        I5_Height = 44;
        // These two pictures are shown at scale 1; the pair in the other branch is stretched by
        // the design ratios.
        background_ = addSprite("BackGround_iphone.png", {512, 384}, 0, 1, 1);
        panel_ = addSprite("Panel_iphone.png", {512, 89}, kPanelZ, 1, 1);
    } else {
        background_ = addSprite("BackGround_ipad.png", {512, 384}, 0, rx, ry);
        panel_ = addSprite("Tool_Panel.png", {512, 89}, kPanelZ, rx, ry);
    }
}

void HairSalon::buildCharacter() {
    // Narrows the parts themselves, not the distances between them, which come from addSprite().
    const float x = 0.9f * design::rx();
    const float y = design::ry();
    // All the parts share kCharacterZ, so z does not say which one covers which; keep the order of
    // these calls.
    addSprite("Character_EyeWhitePart.png", {513, 485}, kCharacterZ, x, y);
    addSprite("Character_EyeLance.png", {448, 484}, kCharacterZ, x, y);
    addSprite("Character_EyeLance.png", {575, 484}, kCharacterZ, x, y);
    addSprite("Character_Body.png", {519, 344}, kCharacterZ, x, y);
    addSprite("Character_Eyebrow.png", {512, 533}, kCharacterZ, x, y);
    addSprite("Character_EyeLiner.png", {513, 485}, kCharacterZ, x, y);
    lashes_ = addSprite("Character_eyelash.png", {513, 493}, kCharacterZ, x, y);
    closedEyes_ = addSprite("Character_EyeAnimation.png", {513, 493}, kCharacterZ, x, y);
    closedEyes_->setVisible(false);
    // The blink is two separate loops, closed eyes and lashes, that mirror each other: 5 s open,
    // 0.3 s closed, a period of 5.3 s. Both need the same durations, or they drift apart and show
    // both pictures or neither.
    closedEyes_->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create(
        {tarnel::DelayTime::create(kBlinkWait), tarnel::Show::create(), tarnel::DelayTime::create(kBlinkClosed),
         tarnel::Hide::create()})));
    lashes_->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create(
        {tarnel::DelayTime::create(kBlinkWait), tarnel::Hide::create(), tarnel::DelayTime::create(kBlinkClosed),
         tarnel::Show::create()})));

    drops_ = tarnel::SpriteBatchNode::create("sprywater.png", kBatchCapacity);
    // At the origin, so that positions inside the batch equal positions in the salon; the bubble
    // batch is placed the same way.
    drops_->setPosition(Vec2(0, 0));
    addChild(drops_, kDropBatchZ);
    bubbles_ = tarnel::SpriteBatchNode::create("ShampooBubble.png", kBatchCapacity);
    bubbles_->setPosition(Vec2(0, 0));
    addChild(bubbles_, kBubbleBatchZ);
}

void HairSalon::buildPanel() {
    const float rx = design::rx();
    const float ry = design::ry();
    // Moves the two page buttons outwards, next to the right and previous to the left, so I5_Width
    // must hold its value before this runs.
    const float shift = static_cast<float>(I5_Width);
    nextButton_ = tarnel::Sprite::create("Next_Button.png");
    nextButton_->setPosition(Vec2(994 * rx + shift, 193 * ry));
    nextButton_->setScale(rx, ry);
    addChild(nextButton_, kPanelZ);
    prevButton_ = tarnel::Sprite::create("Prev_Button.png");
    prevButton_->setPosition(Vec2(30 * rx - shift, 199 * ry));
    prevButton_->setScale(rx, ry);
    addChild(prevButton_, kPanelZ);

    for (int t = 1; t <= 12; ++t) {
        const salon_layout::Icon& icon = salon_layout::kIcons[static_cast<size_t>(t - 1)];
        tarnel::Sprite* sprite = addSprite(icon.picture, icon.at, kPanelZ, rx, ry);
        // The same anchor as showerHead_ in buildTools(), so the icon and the tool in use sit
        // alike around a given position.
        if (t == tool::kShower) sprite->setAnchorPoint(Vec2(0.7f, 0.85f));
        // The panel starts on page 1; showPageItems() switches the icons from then on.
        sprite->setVisible(icon.page == 1);
        icons_[static_cast<size_t>(t - 1)] = sprite;
    }
    hintHand_ = addSprite("HairSalonHand.png", {380, 387}, kHintZ, 0.7f * rx, 0.7f * ry);
    hintHand_->setRotation(20);
    hintHand_->setVisible(false);
    for (int n = 1; n <= salon_layout::kBottleCount; ++n) {
        const Vec2 home = bottleHome(n);
        // A bottle is two sprites at the same place: this one is tinted with the palette colour,
        // the glass keeps its own. The {0, 0} position is replaced by home below.
        tarnel::Sprite* colour = addSprite("Color_Bottle_Part2.png", {0, 0}, kPanelZ, kBottleScale * rx, kBottleScale * ry);
        colour->setColor(salon_layout::kPalette[static_cast<size_t>(n - 1)]);
        tarnel::Sprite* glass = addSprite("Color_Bottle_Part1.png", {0, 0}, kPanelZ, kBottleScale * rx, kBottleScale * ry);
        for (tarnel::Sprite* part : {colour, glass}) {
            part->setPosition(home);
            // Hidden at first, because bottles belong to pages 5 and 6.
            part->setVisible(false);
        }
        bottleColour_[static_cast<size_t>(n - 1)] = colour;
        bottleGlass_[static_cast<size_t>(n - 1)] = glass;
    }
    // A helper that the cutting and styling tools move to the touch point; RazorMethod() also
    // measures its bounding box.
    probe_ = addSprite("Black_Dot.png", {650, 100}, kProbeZ, rx, ry);
}

void HairSalon::buildTools() {
    const float rx = design::rx();
    const float ry = design::ry();
    shampooHand_ = addSprite("ShampooHand.png", {0, 0}, kPanelZ, rx, ry);
    towel_ = addSprite("Towel_On_Face.png", {0, 0}, kPanelZ, rx, ry);
    showerHead_ = addSprite("Panel_Shower.png", {0, 0}, kPanelZ, rx, ry);
    showerHead_->setAnchorPoint(Vec2(0.7f, 0.85f));
    // The shower's drops are sized for the design height.
    if (auto config = tarnel::loadParticleConfig("shower_view1_particle.plist")) {
        // The sizes are changed in the configuration before the system is made, unlike the dryer
        // and oil systems below, which are scaled as nodes.
        config->startSize *= ry;
        config->startSizeVar *= ry;
        // kSameAsStart is a marker and not a size; multiplied by ry it would no longer be
        // recognised.
        if (config->endSize != tarnel::kSameAsStart) config->endSize *= ry;
        config->endSizeVar *= ry;
        showerParticles_ = tarnel::ParticleSystem::createWithConfig(*config);
    }
    // Covers both a configuration that did not load and a system that could not be made from it;
    // the drops then keep the sizes in the file.
    if (!showerParticles_) showerParticles_ = tarnel::ParticleSystem::create("shower_view1_particle.plist");
    dryerParticles_ = tarnel::ParticleSystem::create("drier.plist");
    oilParticles_ = tarnel::ParticleSystem::create("magic.plist");
    dryerParticles_->setScale(rx, ry);
    oilParticles_->setScale(rx, ry);
    for (tarnel::ParticleSystem* system : {showerParticles_, dryerParticles_, oilParticles_}) addChild(system, kPanelZ);
    parkTools();
}

// Fills strands_ and the model in the same order, front strands 0..163 and then back strands
// 164..211. The order has to match, because other methods use the model's strand numbers as
// indices into strands_.
void HairSalon::buildStrands() {
    const float rx = design::rx();
    const float ry = design::ry();
    const auto& front = salon_layout::frontAnchors();
    const auto& back = salon_layout::backAnchors();
    // The result can be ignored: without an atlas, show() gives each strand its own picture.
    atlas_.build();
    for (int i = 0; i < salon_hair::kStrandCount; ++i) {
        const bool isBack = i >= salon_hair::kFrontCount;
        // The back anchors are already multiplied by rx and ry, the front ones are not; scaling
        // the back ones again would move them off the head.
        const Vec2 root = isBack ? back[static_cast<size_t>(i - salon_hair::kFrontCount)]
                                 : Vec2(front[static_cast<size_t>(i)].x * rx, front[static_cast<size_t>(i)].y * ry);
        tarnel::Sprite* strand = tarnel::Sprite::create();
        atlas_.show(strand, salon_hair::Style::Straight, 1);
        strand->setAnchorPoint(salon_hair::kStrandAnchor);
        strand->setPosition(root);
        strand->setScale(rx, ry);
        strand->setColor(salon_hair::kHairColour);
        // The tag carries the number of the style the strand was given.
        strand->setTag(static_cast<int>(salon_hair::Style::Straight));
        const int z = isBack ? kBackZ : kFrontZ;
        addChild(strand, z);
        strands_[static_cast<size_t>(i)] = strand;
        // The model takes one picture size for all strands. It is read after show() has given the
        // first sprite its picture and before the first strand is added.
        if (i == 0) model_.setPictureSize(strand->getContentSize());
        model_.addStrand(root, isBack, z);
    }
    model_.clearChanged();
}

// --- Homes ------------------------------------------------------------------------------------

Vec2 HairSalon::iconHome(int t) const {
    const Vec2 at = salon_layout::kIcons[static_cast<size_t>(t - 1)].at;
    return design::point(at.x, at.y);
}

Vec2 HairSalon::bottleHome(int n) const {
    // Pages 5 and 6 share the six places: bottle 7 gives (7 - 1) % 6 = 0, the same x = 125 as
    // bottle 1. Visibility decides which of the two is seen.
    return design::point(salon_layout::kBottleX[static_cast<size_t>((n - 1) % 6)], salon_layout::kBottleY);
}

// --- Choosing ---------------------------------------------------------------------------------

void HairSalon::bounce(tarnel::Sprite* sprite) {
    // A jump with no displacement ends where it began, so the item keeps its home. The endless
    // action also marks the choice: panelTapAllowed() refuses a button with a running action, so a
    // bouncing item cannot be chosen again.
    sprite->runAction(tarnel::RepeatForever::create(
        tarnel::JumpBy::create(kBounceSeconds, Vec2(0, 0), kBounceHeight * design::ry(), 1)));
}

void HairSalon::selectTool(int t) {
    // The spray has number 13 but no entry among the twelve icons, so it must branch off before
    // icons_ is indexed. The bottle comes from tool_page, which has to be up to date by now.
    if (t == tool::kColour) {
        selectBottle(salon_layout::firstBottleOfPage(tool_page));
        return;
    }
    // Nothing here switches off the previous tool; changePage() and tryIcons() call ResetAllFlag()
    // beforehand. t must be 1 to 12 at this point.
    active_[static_cast<size_t>(t - 1)] = true;
    bounce(icons_[static_cast<size_t>(t - 1)]);
}

void HairSalon::selectBottle(int n) {
    // Also catches the 0 that firstBottleOfPage() gives for a page without bottles.
    if (n < 1 || n > salon_layout::kBottleCount) return;
    active_[tool::kColour - 1] = true;
    // ColorMethod() passes this colour to the model for as long as the bottle stays chosen.
    paint_colour = salon_layout::kPalette[static_cast<size_t>(n - 1)];
    bounce(bottleColour_[static_cast<size_t>(n - 1)]);
    bounce(bottleGlass_[static_cast<size_t>(n - 1)]);
}

// Besides the hit test, a button is refused while it is hidden, while an action runs on it or
// while working is set. A page button therefore ignores taps during its own 0.3 s press animation.
bool HairSalon::panelTapAllowed(const tarnel::Sprite* button, Vec2 p) const {
    return button->boundingBox().containsPoint(p) && button->getNumberOfRunningActions() == 0 && button->isVisible() &&
           !working;
}

bool HairSalon::tryNextPage(Vec2 p) {
    // On the last page there is nothing to turn to; false tells the caller that the tap was not
    // used.
    if (!panelTapAllowed(nextButton_, p) || tool_page > salon_layout::kPageCount - 1) return false;
    changePage(tool_page + 1);
    nextButton_->runAction(pressAnimation());
    return true;
}

bool HairSalon::tryPrevPage(Vec2 p) {
    if (!panelTapAllowed(prevButton_, p) || tool_page <= 1) return false;
    changePage(tool_page - 1);
    prevButton_->runAction(pressAnimation());
    return true;
}

tarnel::Action* HairSalon::pressAnimation() {
    const float s = design::s();
    // The buttons are scaled (rx, ry) at rest and come back to the mean scale, as the panel's
    // other press animations do.
    return tarnel::Sequence::create({tarnel::ScaleTo::create(kPressSeconds, 0.9f * s), tarnel::ScaleTo::create(kPressSeconds, s)});
}

void HairSalon::changePage(int page) {
    const bool forward = page > tool_page;
    ResetAllFlag();
    tarnel::audio()->playEffect("tap button.mp3");
    clearWater();
    (forward ? prevButton_ : nextButton_)->setVisible(true);
    // Must run while tool_page still holds the old page, so that the old items are the ones
    // hidden.
    showPageItems(tool_page, false);
    tool_page = page;
    showPageItems(tool_page, true);
    // Comes after tool_page is updated, because on a colour page selectTool() reads it to pick
    // bottle 1 or 7.
    selectTool(salon_layout::firstToolOfPage(tool_page));
    // Turning forward has shown the previous button and turning back the next one, so here just
    // the ends need hiding: from 5 to 6 next disappears, from 6 to 5 it returns.
    if (tool_page == salon_layout::kPageCount) nextButton_->setVisible(false);
    if (tool_page == 1) prevButton_->setVisible(false);
}

void HairSalon::showPageItems(int page, bool shown) {
    for (int t = 1; t <= 12; ++t) {
        // Looks up each icon's page instead of using a range, since tool numbers do not follow the
        // pages: the razor is number 12 but stands on page 3.
        if (salon_layout::kIcons[static_cast<size_t>(t - 1)].page == page) icons_[static_cast<size_t>(t - 1)]->setVisible(shown);
    }
    const int first = salon_layout::firstBottleOfPage(page);
    if (first == 0) return;
    // Page 5 covers bottles 1 to 6, page 6 bottles 7 to 12.
    for (int n = first; n < first + 6; ++n) {
        bottleColour_[static_cast<size_t>(n - 1)]->setVisible(shown);
        bottleGlass_[static_cast<size_t>(n - 1)]->setVisible(shown);
    }
}

bool HairSalon::tryIcons(Vec2 p) {
    for (int t = 1; t <= 12; ++t) {
        // Icons of different pages overlap, such as shampoo at (170, 216) and hair oil at (179,
        // 224); the visibility test keeps a tap on the open page.
        if (!panelTapAllowed(icons_[static_cast<size_t>(t - 1)], p)) continue;
        ResetAllFlag();
        tarnel::audio()->playEffect("tap button.mp3");
        selectTool(t);
        return true;
    }
    return false;
}

bool HairSalon::tryBottles(Vec2 p) {
    for (int n = 1; n <= salon_layout::kBottleCount; ++n) {
        // Testing the coloured part is enough, as the glass shares its position, scale, visibility
        // and bounce.
        if (!panelTapAllowed(bottleColour_[static_cast<size_t>(n - 1)], p)) continue;
        ResetAllFlag();
        tarnel::audio()->playEffect("tap button.mp3");
        selectBottle(n);
        return true;
    }
    return false;
}

void HairSalon::clearWater() {
    // Every child of the two batches is a bubble or a drop of this salon (tags from 5000 and 2000).
    bubbles_->removeAllChildren();
    drops_->removeAllChildren();
}
