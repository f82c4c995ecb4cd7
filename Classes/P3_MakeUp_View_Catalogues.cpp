// The styling stage's scenery, its category buttons on two button pages, the seven thumbnail
// catalogues with their paging, and the arrows that switch button pages.
#include <algorithm>
#include <array>

#include "GameState.h"
#include "P3_MakeUp_View.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

constexpr int kBarZ = 20;
constexpr int kCurtainZ = 100;
constexpr int kArrowZ = 100;
constexpr int kButtonPageZ = 21;
constexpr int kPagingMenuZ = 2;
constexpr float kParkedPage = 10000;   // times rx: a button page out of view
// Also multiplied by rx. openCatalogue parks every catalogue but the chosen one here, so a parked
// catalogue slides in from the right when it is opened again.
constexpr float kParkedCatalogue = 1000;
constexpr float kSlideIn = 0.8f;
constexpr float kPageMove = 0.5f;
// Two halves take 0.6 s against the 0.5 s of kPageMove. A paging button refuses presses while it
// squashes, so it cannot start a second slide in the same direction over the first. Keep twice
// this value above kPageMove.
constexpr float kSquashHalf = 0.3f;
constexpr float kButtonPageMove = 0.3f;
constexpr float kPulseHalf = 1.0f;
constexpr const char* kClick = "Other button.mp3";
constexpr const char* kTap = "tap sound.mp3";

// Strip slots (design y), top to bottom: parked above, the page's slots, parked below.
constexpr std::array<float, 4> kFourSlots{630, 520, 410, 300};
// Used for hair alone. The length has to suit the page size the pager works with, since
// slotPosition clamps a higher slot to the last entry and thumbnails would then lie on top of each
// other.
constexpr std::array<float, 3> kThreeSlots{610, 468, 318};
constexpr float kAboveY = 1200;
constexpr float kBelowY = -500;

struct CategoryButton {
    StyleCategory category;
    int page;
    Vec2 at;
    float scaleY;  // times ry
};
// Rows may stand in any order because buildButtonPages looks everything up by category. Each
// category needs its row, though: the array would still compile with one missing, filled with
// zeros, and openCatalogue uses the button of every catalogue.
constexpr std::array<CategoryButton, kStyleCategoryCount> kButtons{{
    {StyleCategory::EyeBall, 1, {196, 134}, 1.0f},
    {StyleCategory::EyeLash, 1, {396, 164}, 1.0f},
    {StyleCategory::EyeShadow, 1, {596, 114}, 1.0f},
    {StyleCategory::EyeBrow, 1, {796, 154}, 0.95f},
    {StyleCategory::Lips, 2, {225, 154}, 1.0f},
    {StyleCategory::Blush, 2, {512, 164}, 1.0f},
    {StyleCategory::Hair, 2, {796, 134}, 1.0f},
}};

using SelectHandler = void (P3_MakeUp_View::*)();
using PagingHandler = void (P3_MakeUp_View::*)(tarnel::Ref*);
// Pairs the method a category button calls with the one shared by that catalogue's up and down
// buttons. Unlike kButtons, the rows of kHandlers do not name their category, so a row out of
// categoryIndex order would open or page the wrong catalogue.
struct Handlers {
    SelectHandler select;
    PagingHandler paging;
};
// By category index.
constexpr std::array<Handlers, kStyleCategoryCount> kHandlers{{
    {&P3_MakeUp_View::selectBlush, &P3_MakeUp_View::blushAction},
    {&P3_MakeUp_View::selectEyeBall, &P3_MakeUp_View::eyeBallAction},
    {&P3_MakeUp_View::selectEyeShadow, &P3_MakeUp_View::eyeShadowAction},
    {&P3_MakeUp_View::selectEyeBrow, &P3_MakeUp_View::eyeBrowAction},
    {&P3_MakeUp_View::selectEyeLash, &P3_MakeUp_View::eyeLashAction},
    {&P3_MakeUp_View::selectHair, &P3_MakeUp_View::hairAction},
    {&P3_MakeUp_View::selectLipstick, &P3_MakeUp_View::lipsAction},
}};

// Takes design coordinates and leaves the scale alone. Callers that need one, as for the curtain
// and the chair, set it on the returned sprite.
tarnel::Sprite* addSprite(tarnel::Node* parent, const char* picture, Vec2 designAt, int z) {
    tarnel::Sprite* sprite = tarnel::Sprite::create(picture);
    sprite->setPosition(design::point(designAt.x, designAt.y));
    parent->addChild(sprite, z);
    return sprite;
}

// Gives an item a menu of its own, so that placing the menu places the button. Unlike addSprite it
// expects a position already scaled to the screen.
tarnel::Menu* oneItemMenu(tarnel::MenuItemImage* item, tarnel::Node* parent, Vec2 at, int z) {
    auto* menu = tarnel::Menu::create({item});
    menu->setPosition(at);
    parent->addChild(menu, z);
    return menu;
}

}  // namespace

// --- Scenery and the button-page arrows -----------------------------------------------------------

void P3_MakeUp_View::buildScenery() {
    const float s = design::s();
    const float rx = design::rx();
    const float ry = design::ry();
    addSprite(this, "BackGround_iphone.png", {512, 384}, 0);
    bottomBar_ = addSprite(this, "Panel_iphone.png", {512, 85}, kBarZ);
    addSprite(this, "Curtain_iphone.png", {148, 384}, kCurtainZ)->setScaleX(0.9f * s);
    addSprite(this, "Chair.png", {531, 365}, 0)->setScale(rx, ry);

    auto* next = tarnel::MenuItemImage::create("P1_Next_Button.png", "P1_Next_Button.png",
                                               [this](tarnel::Ref*) { Next(); });
    next->setScale(s);
    // shift_ moves the two arrows outward by the same amount: with rx at 1 and a shift_ of 20,
    // this one stands at x 980 and the previous arrow at 40.
    nextMenu_ = oneItemMenu(next, this, Vec2(960 * rx + shift_, 110 * ry), kArrowZ);
    auto* previous = tarnel::MenuItemImage::create("P1_Preview_Button.png", "P1_Preview_Button.png",
                                                   [this](tarnel::Ref*) { Previous(); });
    previous->setScale(s);
    prevMenu_ = oneItemMenu(previous, this, Vec2(60 * rx - shift_, 110 * ry), kArrowZ);
    // Button page 1 is shown first, so there is nothing to go back to. The dimmed opacity is also
    // the lock: Previous() returns unless it reads exactly 255.
    prevMenu_->setOpacity(kDimmed);
}

// The arrow's opacity doubles as its state, and anything but 255 means the press is ignored. The
// old page jumps out of view at once while the new one slides in from the right.
void P3_MakeUp_View::Next() {
    if (nextMenu_->getOpacity() != 255) return;
    tarnel::audio()->playEffect(kClick);
    const float rx = design::rx();
    buttonPage2_->setPosition(Vec2(2000 * rx, 0));
    buttonPage2_->runAction(tarnel::MoveTo::create(kButtonPageMove, Vec2(0, 0)));
    buttonPage1_->setPosition(Vec2(kParkedPage * rx, 0));
    // The fade takes no time, so the other arrow jumps to full opacity once the 0.3 s slide is
    // over. Lit earlier, it would let Previous() park buttonPage2_ while its MoveTo was still
    // moving it.
    prevMenu_->runAction(
        tarnel::Sequence::create({tarnel::DelayTime::create(kButtonPageMove), tarnel::FadeTo::create(0, 255)}));
    nextMenu_->setOpacity(kDimmed);
}

void P3_MakeUp_View::Previous() {
    if (prevMenu_->getOpacity() != 255) return;
    tarnel::audio()->playEffect(kClick);
    const float rx = design::rx();
    // Page 1 returns from the left, mirroring Next(). It starts 1000 design units away instead of
    // 2000, so in the same 0.3 s it travels at half the speed.
    buttonPage1_->setPosition(Vec2(-1000 * rx, 0));
    buttonPage1_->runAction(tarnel::MoveTo::create(kButtonPageMove, Vec2(0, 0)));
    buttonPage2_->setPosition(Vec2(kParkedPage * rx, 0));
    nextMenu_->runAction(
        tarnel::Sequence::create({tarnel::DelayTime::create(kButtonPageMove), tarnel::FadeTo::create(0, 255)}));
    prevMenu_->setOpacity(kDimmed);
}

// --- Category buttons -----------------------------------------------------------------------------

void P3_MakeUp_View::buildButtonPages() {
    const float rx = design::rx();
    const float ry = design::ry();
    buttonPage1_ = tarnel::Layer::create();
    buttonPage1_->setPosition(Vec2(0, 0));
    addChild(buttonPage1_, kButtonPageZ);
    buttonPage2_ = tarnel::Layer::create();
    buttonPage2_->setPosition(Vec2(kParkedPage * rx, 0));
    addChild(buttonPage2_, kButtonPageZ);
    for (const CategoryButton& b : kButtons) {
        const SelectHandler select = kHandlers[static_cast<size_t>(categoryIndex(b.category))].select;
        const char* picture = styleCategory(b.category).buttonPicture;
        // The click comes long after this loop has ended, so the handler is captured by value.
        auto* item = tarnel::MenuItemImage::create(picture, picture, [this, select](tarnel::Ref*) { (this->*select)(); });
        Catalogue& catalogue = entry(b.category);
        // Kept so that openCatalogue can restore the exact size after cutting a pulse short. For
        // the eyebrow button the height factor is 0.95 * ry instead of ry.
        catalogue.buttonScale = Vec2(rx, b.scaleY * ry);
        item->setScale(catalogue.buttonScale.x, catalogue.buttonScale.y);
        catalogue.button = item;
        oneItemMenu(item, b.page == 1 ? buttonPage1_ : buttonPage2_, design::point(b.at.x, b.at.y), 0);
    }
}

// One beat lasts 2 s, shrinking to nine tenths and growing back. It never ends by itself;
// openCatalogue stops it when another category is chosen.
void P3_MakeUp_View::pulse(tarnel::MenuItemImage* button) {
    const float rx = design::rx();
    const float ry = design::ry();
    button->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create(
        {tarnel::ScaleTo::create(kPulseHalf, 0.9f * rx, 0.9f * ry), tarnel::ScaleTo::create(kPulseHalf, rx, ry)})));
}

// kHandlers stores plain member pointers with no room for an argument, so each of these methods
// stands for one fixed category.
void P3_MakeUp_View::selectBlush() { openCatalogue(StyleCategory::Blush); }
void P3_MakeUp_View::selectEyeBall() { openCatalogue(StyleCategory::EyeBall); }
void P3_MakeUp_View::selectEyeShadow() { openCatalogue(StyleCategory::EyeShadow); }
void P3_MakeUp_View::selectEyeBrow() { openCatalogue(StyleCategory::EyeBrow); }
void P3_MakeUp_View::selectEyeLash() { openCatalogue(StyleCategory::EyeLash); }
void P3_MakeUp_View::selectHair() { openCatalogue(StyleCategory::Hair); }
void P3_MakeUp_View::selectLipstick() { openCatalogue(StyleCategory::Lips); }

// Makes one catalogue the open one: parks and hides the others, slides this one in, puts it back
// on its first page, and moves the pulse and the disabled state to its button. It can be called
// whatever was open before, since every catalogue is set anew.
void P3_MakeUp_View::openCatalogue(StyleCategory category) {
    const float rx = design::rx();
    const float ry = design::ry();
    Catalogue& open = entry(category);
    tarnel::audio()->playEffect(kTap);
    open.button->runAction(tarnel::Sequence::create({tarnel::RotateTo::create(0.1f, -5), tarnel::RotateTo::create(0.1f, 5),
                                                     tarnel::RotateTo::create(0.1f, 0)}));
    for (Catalogue& catalogue : catalogues_) {
        // An earlier slide-in may still be running, and it would go on moving a layer that is
        // about to be parked.
        catalogue.layer->stopAllActions();
        if (&catalogue == &open) {
            catalogue.layer->setVisible(true);
            // No start is set, so the slide begins wherever the layer stands, which is
            // kParkedCatalogue * rx if another category was opened last. The easing overshoots the
            // target a little before settling.
            catalogue.layer->runAction(tarnel::EaseBackOut::create(tarnel::MoveTo::create(kSlideIn, Vec2(rx, ry))));
        } else {
            catalogue.layer->setPosition(Vec2(kParkedCatalogue * rx, 0));
            catalogue.layer->setVisible(false);  // off the screen: not drawn
        }
        catalogue.record.tab = &catalogue == &open ? 1 : 0;
    }
    // A slide still running from a page change would carry a thumbnail off its new slot.
    for (tarnel::Sprite* thumbnail : open.thumbnails) thumbnail->stopAllActions();
    applyMoves(open, open.pager.firstPage(), false);
    open.up->setOpacity(kDimmed);
    // When everything fits on one page the first page is also the last. Both paging buttons are
    // then dimmed, and pageCatalogue ignores them.
    open.down->setOpacity(open.pager.onLastPage() ? kDimmed : 255);
    // The open category's button stays disabled until another is chosen; a second press would
    // restart the slide and stack another endless pulse on the button.
    for (Catalogue& catalogue : catalogues_) catalogue.button->setEnabled(&catalogue != &open);
    // This may overlap the wiggle started above, but one action changes the scale and the other
    // the rotation, so they do not disturb each other.
    pulse(open.button);
    for (Catalogue& catalogue : catalogues_) {
        if (&catalogue == &open) continue;
        // Stopped mid-pulse or mid-wiggle, a button would stay shrunk or tilted.
        catalogue.button->stopAllActions();
        catalogue.button->setScale(catalogue.buttonScale.x, catalogue.buttonScale.y);
        catalogue.button->setRotation(0);
    }
}

// --- Catalogues -----------------------------------------------------------------------------------

Vec2 P3_MakeUp_View::slotPosition(StyleCategory category, int slot) const {
    const float ry = design::ry();
    float y = kBelowY;
    // y starts at the lower parking place, so a negative slot other than kAbove ends there. Slots
    // count from 0: slot 1 gives 468 * ry for hair and 520 * ry for the other categories.
    if (slot == CataloguePager::kAbove) {
        y = kAboveY;
    } else if (slot >= 0) {
        if (category == StyleCategory::Hair) {
            // The clamp keeps a slot that is too high from reading past the array: slot 3 would
            // use index 2, at height 318.
            y = kThreeSlots[static_cast<size_t>(std::min(slot, static_cast<int>(kThreeSlots.size()) - 1))];
        } else {
            y = kFourSlots[static_cast<size_t>(std::min(slot, static_cast<int>(kFourSlots.size()) - 1))];
        }
    }
    return Vec2(stripX_, y * ry);
}

// Thumbnail numbers start at 1 and vector indexes at 0, so number 1 is thumbnails[0]. Numbers
// outside the catalogue give null, which applyMoves and thumbnailUnderTouch skip.
tarnel::Sprite* P3_MakeUp_View::getThumbnail(StyleCategory category, int i) const {
    const Catalogue& catalogue = entry(category);
    if (i < 1 || i > static_cast<int>(catalogue.thumbnails.size())) return nullptr;
    return catalogue.thumbnails[static_cast<size_t>(i - 1)];
}

// Must run once per category and before openCatalogue, which uses the layer and both paging
// buttons of every catalogue. A second run would append the thumbnails again.
void P3_MakeUp_View::buildCatalogue(StyleCategory category) {
    const StyleCategoryInfo& info = styleCategory(category);
    const float s = design::s();
    const float rx = design::rx();
    const float ry = design::ry();
    Catalogue& catalogue = entry(category);
    catalogue.layer = tarnel::Layer::create();
    addChild(catalogue.layer, 0);

    const Vec2 panelAt(942 * rx + shift_, 453 * ry);
    // The front part at z 1 covers the thumbnails at z 0, so they slide behind it. The paging
    // buttons lie above both.
    for (auto [picture, z] : {std::pair{"P3_PanelBack_Part.png", 0}, std::pair{"P3_PanelFront_Part.png", 1}}) {
        tarnel::Sprite* panel = tarnel::Sprite::create(picture);
        panel->setPosition(panelAt);
        panel->setScale(rx, 1.14f * ry);
        catalogue.layer->addChild(panel, z);
    }
    for (int i = 1; i <= info.count; ++i) {
        tarnel::Sprite* thumbnail = tarnel::Sprite::create(numberedPicture(info.thumbnailPattern, i));
        thumbnail->setScale(s);
        thumbnail->setTag(thumbnailTag(category, i));
        catalogue.layer->addChild(thumbnail, 0);
        catalogue.thumbnails.push_back(thumbnail);
    }
    // Has to follow the loop, because applyMoves finds thumbnails through the vector and passes
    // over numbers not yet in it.
    applyMoves(catalogue, catalogue.pager.firstPage(), false);

    const PagingHandler paging = kHandlers[static_cast<size_t>(categoryIndex(category))].paging;
    // Capturing by reference is fine here because makeButton is used only inside this call. The
    // click handler within it lives on, so it copies the method pointer.
    const auto makeButton = [&](const char* picture, int tag, float y) {
        auto* item = tarnel::MenuItemImage::create(picture, picture,
                                                   [this, paging](tarnel::Ref* sender) { (this->*paging)(sender); });
        item->setTag(tag);
        item->setScale(0.9f * s);
        oneItemMenu(item, catalogue.layer, Vec2(939 * rx + shift_, y * ry), kPagingMenuZ);
        return item;
    };
    catalogue.up = makeButton("Up_Button.png", upButtonTag(category), 719);
    catalogue.up->setOpacity(kDimmed);
    catalogue.down = makeButton("Down_Button.png", downButtonTag(category), 211);
}

// Carries out the pager's list of thumbnail and slot pairs, either at once or as a slide. Slots of
// 0 and up are on the page; negative ones are parking places.
void P3_MakeUp_View::applyMoves(Catalogue& catalogue, const std::vector<CataloguePager::Move>& moves, bool animated) {
    for (const CataloguePager::Move& move : moves) {
        tarnel::Sprite* thumbnail = getThumbnail(catalogue.category, move.thumbnail);
        if (!thumbnail) continue;
        // Parked thumbnails lie off the screen: hidden there, so only the page is drawn.
        const Vec2 to = slotPosition(catalogue.category, move.slot);
        const bool inSlot = move.slot >= 0;
        if (!animated) {
            thumbnail->setPosition(to);
            thumbnail->setVisible(inSlot);
        } else if (inSlot) {
            // It was hidden while parked, so it must be shown before it starts to move.
            thumbnail->setVisible(true);
            thumbnail->runAction(tarnel::MoveTo::create(kPageMove, to));
        } else {
            // Hiding comes last in the sequence; done first, the outgoing page would vanish
            // instead of sliding away.
            thumbnail->runAction(tarnel::Sequence::create({tarnel::MoveTo::create(kPageMove, to), tarnel::Hide::create()}));
        }
    }
}

// Both paging buttons of a catalogue arrive at the same method, so the sender is passed on and
// pageCatalogue tells up from down by its tag.
void P3_MakeUp_View::blushAction(tarnel::Ref* item) { pageCatalogue(StyleCategory::Blush, item); }
void P3_MakeUp_View::eyeBallAction(tarnel::Ref* item) { pageCatalogue(StyleCategory::EyeBall, item); }
void P3_MakeUp_View::eyeShadowAction(tarnel::Ref* item) { pageCatalogue(StyleCategory::EyeShadow, item); }
void P3_MakeUp_View::eyeBrowAction(tarnel::Ref* item) { pageCatalogue(StyleCategory::EyeBrow, item); }
void P3_MakeUp_View::eyeLashAction(tarnel::Ref* item) { pageCatalogue(StyleCategory::EyeLash, item); }
void P3_MakeUp_View::hairAction(tarnel::Ref* item) { pageCatalogue(StyleCategory::Hair, item); }
void P3_MakeUp_View::lipsAction(tarnel::Ref* item) { pageCatalogue(StyleCategory::Lips, item); }

// All checks on the sender and the button's state come before the pager is asked for moves, so an
// ignored press leaves the page as it was.
void P3_MakeUp_View::pageCatalogue(StyleCategory category, tarnel::Ref* item) {
    const auto* node = dynamic_cast<const tarnel::Node*>(item);
    if (!node) return;
    Catalogue& catalogue = entry(category);
    const bool up = node->getTag() == upButtonTag(category);
    if (!up && node->getTag() != downButtonTag(category)) return;
    tarnel::MenuItemImage* pressed = up ? catalogue.up : catalogue.down;
    tarnel::MenuItemImage* other = up ? catalogue.down : catalogue.up;
    // Dimmed at the ends; busy while its squash (longer than the slide) runs.
    if (pressed->getOpacity() != 255 || pressed->getNumberOfRunningActions() > 0) return;
    const std::vector<CataloguePager::Move> moves = up ? catalogue.pager.previousPage() : catalogue.pager.nextPage();
    if (moves.empty()) return;

    tarnel::audio()->playEffect(kClick);
    const float s = design::s();
    pressed->runAction(tarnel::Sequence::create({tarnel::ScaleTo::create(kSquashHalf, design::rx(), 0.7f * design::ry()),
                                                 tarnel::ScaleTo::create(kSquashHalf, s)}));
    // After any page change there is a page to go back to, so the opposite button lights up even
    // if it was dimmed at an end.
    other->setOpacity(255);
    applyMoves(catalogue, moves, true);
    // Asked after the pager has moved. With two pages, pressing down on the first lights up and
    // dims down straight away.
    if (up ? catalogue.pager.onFirstPage() : catalogue.pager.onLastPage()) pressed->setOpacity(kDimmed);
}
