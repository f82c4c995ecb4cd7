// The spa's scenery, its five tool pages, the page buttons and what leaving a page puts back.
#include <algorithm>

#include "GameState.h"
#include "HintAnimation.h"
#include "MenuTouchDown2.h"
#include "SpaView.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/RenderTexture.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

// These orders compare among children of the spa layer: pages at 100 cover the panel (20) and
// chair (1) but pass under the curtain (200), and the page buttons at 2000 lie above all of these.
constexpr int kPageZ = 100;
constexpr int kToolMenuZ = 4;
constexpr int kPageButtonZ = 2000;
// Multiplied by design::rx() before use. A page that is not current keeps its menus and waits this
// far to the right instead of being removed.
constexpr float kParkedPageX = 10000;
constexpr float kSlideSeconds = 0.3f;

}  // namespace

void SpaView::buildScenery() {
    const float s = design::s();
    background_ = addSprite(this, "BackGround_iphone.png", {512, 384}, 0);
    panel_ = addSprite(this, "Panel_iphone.png", {512, 85}, 20);
    tarnel::Sprite* curtain = addSprite(this, "Curtain_iphone.png", {148, 384}, 200);
    // Changes the width alone; the height keeps the scale that addSprite gave it.
    curtain->setScaleX(0.9f * s);
    chair_ = addSprite(this, "Chair.png", {531, 365}, 1);
    chair_->setScale(0.9f * design::rx(), design::ry());
}

// One picture serves as both normal and pressed image. Button_Action tells tools apart by tag
// alone, so the tag must be right even for items sharing a menu. The position is in design
// coordinates, and the two scales are separate because the cucumber slices stretch by rx and ry
// while the other tools use one factor.
tarnel::MenuItemImage* SpaView::makeItem(const char* picture, int tag, Vec2 at, float scaleX, float scaleY) {
    auto* item = tarnel::MenuItemImage::create(picture, picture, [this](tarnel::Ref* sender) { Button_Action(sender); });
    item->setTag(tag);
    item->setPosition(design::point(at.x, at.y));
    item->setScale(scaleX, scaleY);
    return item;
}

// Hangs the menu on its page and files one record per listed pair, which buttonFor later searches
// by tag. The page layer must already exist. A menu may hold items that are not listed; those are
// shown, but itemForTool cannot find them.
void SpaView::addToolButton(int page, MenuTouchDown2* menu,
                            std::initializer_list<std::pair<tarnel::MenuItemImage*, int>> items) {
    menu->setPosition(Vec2(0, 0));
    pages_[static_cast<size_t>(page)]->addChild(menu, kToolMenuZ);
    for (const auto& [item, tag] : items) buttons_.push_back({tag, page, item, menu});
}

void SpaView::buildPages() {
    const float s = design::s();
    const float rx = design::rx();
    const float ry = design::ry();
    // All layers are made before the first tool because addToolButton indexes pages_. Indexes
    // start at 0, so "page 3" in the comments below is index 2 in the calls.
    for (int page = 0; page < kPageCount; ++page) {
        auto* layer = tarnel::Layer::create();
        layer->setPosition(page == 0 ? Vec2(0, 0) : Vec2(kParkedPageX * rx, 0));
        addChild(layer, kPageZ);
        pages_[static_cast<size_t>(page)] = layer;
    }
    // Pages 1 and 2: a mask (jar and brush), its shower and its towel, dimmed until rinsed.
    const struct {
        const char* jar;
        const char* brush;
        int mask, shower, towel;
    } maskPages[2] = {
        {"P1_blue_facial.png", "P1_blue_facial_brush.png", spa_tool::kBlueMask, spa_tool::kShower1, spa_tool::kTowel1},
        {"P1_pink_facial.png", "P1_pink_facial_brush.png", spa_tool::kPinkMask, spa_tool::kShower2, spa_tool::kTowel2},
    };
    for (int page = 0; page < 2; ++page) {
        const auto& p = maskPages[page];
        auto* jar = makeItem(p.jar, p.mask, {225, 138}, s, s);
        auto* brush = makeItem(p.brush, p.mask, {254, 147}, s, s);
        // Jar and brush carry the same tag, so touching either picks the mask, but only the brush
        // is registered. itemForTool therefore returns the brush, and hiding that item leaves the
        // jar standing on the panel.
        addToolButton(page, MenuTouchDown2::create({jar, brush}), {{brush, p.mask}});
        auto* shower = makeItem("P1_shower.png", p.shower, {512, 138}, s, s);
        addToolButton(page, MenuTouchDown2::create({shower}), {{shower, p.shower}});
        auto* towel = makeItem("P1_towel.png", p.towel, {807, 138}, s, s);
        auto* towelMenu = MenuTouchDown2::create({towel});
        addToolButton(page, towelMenu, {{towel, p.towel}});
        // The menu's opacity doubles as the towel's state: towelUsable reads it back, so dimming
        // here also makes the towel count as unusable.
        towelMenu->setOpacity(kDimmedTowel);
    }
    // Page 3: plucker, pimple remover, nose strip.
    const struct {
        const char* picture;
        int tag;
        Vec2 at;
    } faceTools[3] = {
        {"P1_big_pluker.png", spa_tool::kPlucker, {225, 140}},
        {"P1_big_pimple-removel.png", spa_tool::kPimpleRemover, {532, 160}},
        {"P1_Nose_Bandaid.png", spa_tool::kNoseStrip, {833, 140}},
    };
    for (const auto& tool : faceTools) {
        auto* item = makeItem(tool.picture, tool.tag, tool.at, s, s);
        addToolButton(2, MenuTouchDown2::create({item}), {{item, tool.tag}});
    }
    // Page 4: the plate with two slices, a shower, a towel.
    auto* plate = makeItem("P1_Cucumber-Plate.png", -1, {225, 142}, s, s);
    // The plate is only a picture inside the slices' menu. Disabled and left out of the registered
    // pairs, it cannot be picked, and its tag of -1 reaches no lookup.
    plate->setEnabled(false);
    auto* left = makeItem("P1_Cucumber.png", spa_tool::kCucumberLeft, {195, 160}, rx, ry);
    auto* right = makeItem("P1_Cucumber.png", spa_tool::kCucumberRight, {245, 160}, rx, ry);
    // Both slices share one menu, so menuForTool with either tag returns the same object; anything
    // that must affect a single slice has to go through itemForTool.
    addToolButton(3, MenuTouchDown2::create({plate, left, right}),
                  {{left, spa_tool::kCucumberLeft}, {right, spa_tool::kCucumberRight}});
    auto* shower4 = makeItem("P1_shower.png", spa_tool::kShower4, {512, 138}, s, s);
    addToolButton(3, MenuTouchDown2::create({shower4}), {{shower4, spa_tool::kShower4}});
    auto* towel4 = makeItem("P1_towel.png", spa_tool::kTowel4, {780, 138}, 0.9f * s, 0.9f * s);
    auto* towel4Menu = MenuTouchDown2::create({towel4});
    addToolButton(3, towel4Menu, {{towel4, spa_tool::kTowel4}});
    towel4Menu->setOpacity(kDimmedTowel);
    // Page 5: the steam machine and its towel.
    auto* steam = makeItem("P1_big_Steam.png", spa_tool::kSteam, {350, 158}, s, s);
    addToolButton(4, MenuTouchDown2::create({steam}), {{steam, spa_tool::kSteam}});
    auto* towel5 = makeItem("P1_towel.png", spa_tool::kTowel5, {727, 138}, s, s);
    auto* towel5Menu = MenuTouchDown2::create({towel5});
    addToolButton(4, towel5Menu, {{towel5, spa_tool::kTowel5}});
    towel5Menu->setOpacity(kDimmedTowel);
}

void SpaView::buildPageButtons() {
    const float s = design::s();
    const float rx = design::rx();
    const float ry = design::ry();
    // Subtracted for the left button and added for the right one, so a positive value moves both
    // outward by the same distance.
    const float shift = static_cast<float>(I5_Height);
    prevItem_ = tarnel::MenuItemImage::create("P1_Preview_Button.png", "P1_Preview_Button.png",
                                              [this](tarnel::Ref*) { Prev_Menu(); });
    prevItem_->setScale(s);
    prevItem_->setPosition(Vec2(60 * rx - shift, 125 * ry));
    prevMenu_ = MenuTouchDown2::create({prevItem_});
    prevMenu_->setPosition(Vec2(0, 0));
    addChild(prevMenu_, kPageButtonZ);
    nextItem_ = tarnel::MenuItemImage::create("P1_Next_Button.png", "P1_Next_Button.png",
                                              [this](tarnel::Ref*) { Next_Menu(); });
    nextItem_->setScale(s);
    nextItem_->setPosition(Vec2(960 * rx + shift, 125 * ry));
    nextMenu_ = MenuTouchDown2::create({nextItem_});
    nextMenu_->setPosition(Vec2(0, 0));
    addChild(nextMenu_, kPageButtonZ);
    // The first page is showing, so there is nothing to go back to. Prev_Menu acts only at opacity
    // 255, which makes dimming the way to switch the button off.
    prevMenu_->setOpacity(kDimmedPageButton);
}

// --- Tool lookup ------------------------------------------------------------------------------

void SpaView::Button_Action(tarnel::Ref* sender) {
    auto* item = static_cast<tarnel::Node*>(sender);
    // A page still sliding in is not where the finger was aimed: a second tap on a page button
    // would otherwise pick up whatever slides under it.
    if (!toolsTouchable(item)) {
        tarnel::log("spa: tool %d ignored, its page is still sliding in", item->getTag());
        return;
    }
    // A second finger on another tool: the one in hand goes back first, not left hanging.
    if (carryingTool() && selectedTool_ != item->getTag()) endTool(selectedTool_);
    // Set after endTool, because putting a tool back can clear selectedTool_, as endSteam does;
    // the other way round the new choice would be lost.
    selectedTool_ = item->getTag();
    toolPickedByThisTouch_ = true;  // the layer's touch-began of the same finger comes next
    tarnel::log("spa: tool %d", selectedTool_);
}

// Climbs from the item to its menu and on to the page. An item on a page is touchable only if that
// page is current and has no action running; right after Next on page 0, page 0 fails the first
// test and page 1 fails the second until its 0.3 s slide ends. Items that hang on no page are
// accepted.
bool SpaView::toolsTouchable(const tarnel::Node* item) const {
    const tarnel::Node* menu = item->getParent();
    const tarnel::Node* page = menu ? menu->getParent() : nullptr;
    for (int i = 0; i < kPageCount; ++i) {
        const tarnel::Layer* layer = pages_[static_cast<size_t>(i)];
        if (layer == page) return i == whichPage_ && layer->getNumberOfRunningActions() == 0;
    }
    return true;
}

// Linear search that returns the first record with this tag, or nullptr if none was registered.
// The pointer leads into buttons_ itself, so use it at once rather than storing it.
const SpaView::ToolButton* SpaView::buttonFor(int tag) const {
    auto found = std::find_if(buttons_.begin(), buttons_.end(), [tag](const ToolButton& b) { return b.tag == tag; });
    return found == buttons_.end() ? nullptr : &*found;
}

MenuTouchDown2* SpaView::menuForTool(int tag) const {
    const ToolButton* button = buttonFor(tag);
    return button ? button->menu : nullptr;
}

tarnel::MenuItemImage* SpaView::itemForTool(int tag) const {
    const ToolButton* button = buttonFor(tag);
    return button ? button->item : nullptr;
}

// Numbers the towels, not the pages: page 3 has no towel, so kTowel4 gives 2. Every tag not named
// here, kTowel5 among them, gives 3.
int SpaView::towelIndex(int tag) {
    switch (tag) {
        case spa_tool::kTowel1: return 0;
        case spa_tool::kTowel2: return 1;
        case spa_tool::kTowel4: return 2;
        default: return 3;
    }
}

// Opacity 251 and above counts as usable, 250 and below does not. The tag must belong to a
// registered tool, since the menu is used without a null check.
bool SpaView::towelUsable(int tag) const { return menuForTool(tag)->getOpacity() > 250; }

void SpaView::setTowelOpacity(int tag, uint8_t opacity) { menuForTool(tag)->setOpacity(opacity); }

// --- Page navigation --------------------------------------------------------------------------

void SpaView::Next_Menu() {
    // Full opacity is the button's enabled flag; a dimmed button still receives the tap but does
    // nothing.
    if (nextMenu_->getOpacity() != 255) return;
    // The bounce lasts 0.2 + 0.3 = 0.5 s and blocks both buttons. That outlasts the 0.3 s slide,
    // so a page has settled before the next change can start.
    if (prevItem_->getNumberOfRunningActions() > 0 || nextItem_->getNumberOfRunningActions() > 0) return;
    if (whichPage_ >= kPageCount - 1) return;
    const float s = design::s();
    nextItem_->runAction(tarnel::Sequence::create({tarnel::ScaleTo::create(0.2f, 0.8f * s), tarnel::ScaleTo::create(0.3f, s)}));
    prevMenu_->setOpacity(255);
    // Must run before whichPage_ changes, because it cleans up the page that whichPage_ names. It
    // also comes before the click sound, since putting a tool back may stop all effects and would
    // cut the click off.
    resetTools();
    tarnel::audio()->playEffect("Other button.mp3");
    ++whichPage_;
    showPage(whichPage_, true);
    if (whichPage_ == kPageCount - 1) nextMenu_->setOpacity(kDimmedPageButton);
}

// Mirror of Next_Menu with the same order of steps. Going from page 1 to 0 brings Next to full
// opacity, slides page 0 in from the left and dims Prev.
void SpaView::Prev_Menu() {
    if (prevMenu_->getOpacity() != 255) return;
    if (prevItem_->getNumberOfRunningActions() > 0 || nextItem_->getNumberOfRunningActions() > 0) return;
    if (whichPage_ <= 0) return;
    const float s = design::s();
    prevItem_->runAction(tarnel::Sequence::create({tarnel::ScaleTo::create(0.2f, 0.8f * s), tarnel::ScaleTo::create(0.3f, s)}));
    nextMenu_->setOpacity(255);
    resetTools();
    tarnel::audio()->playEffect("Other button.mp3");
    --whichPage_;
    showPage(whichPage_, false);
    if (whichPage_ == 0) prevMenu_->setOpacity(kDimmedPageButton);
}

// Parks all other pages at once and slides only the new one in, from 2000 * rx when going forward
// or -1000 * rx when going back. Actions are stopped first, or an unfinished slide would pull a
// parked page back on screen.
void SpaView::showPage(int page, bool forward) {
    const float rx = design::rx();
    for (int i = 0; i < kPageCount; ++i) {
        tarnel::Layer* layer = pages_[static_cast<size_t>(i)];
        layer->stopAllActions();
        if (i != page) {
            layer->setPosition(Vec2(kParkedPageX * rx, 0));
            continue;
        }
        layer->setPosition(Vec2((forward ? 2000.0f : -1000.0f) * rx, 0));
        layer->runAction(tarnel::MoveTo::create(kSlideSeconds, Vec2(0, 0)));
    }
    // Counts from 1 and is taken from whichPage_, not from the parameter, so callers update
    // whichPage_ before calling.
    pageNumber_ = whichPage_ + 1;
}

void SpaView::resetTools() {
    const float s = design::s();
    // A tool still in hand (a second finger pressed the page button) goes back with its page.
    if (carryingTool()) endTool(selectedTool_);
    // Comes after endTool, so any of these timers that putting the tool back might start is
    // dropped as well.
    cancelPageTimers();
    takeSlicesOff();
    switch (whichPage_) {
        case 0:
        case 1: {
            const int page = whichPage_;
            eyeOpen();
            if (page == 0) maskOnFace_[0] = false;
            selectedTool_ = spa_tool::kNone;
            dotCounter_ = 0;
            (page == 0 ? blueMask_ : pinkMask_)->setOpacity(0);
            setTowelOpacity(page == 0 ? spa_tool::kTowel1 : spa_tool::kTowel2, kRestingTowel);
            cancelDrops();
            reset();
            restoreDots();
            break;
        }
        case 2:
            // The strip is hidden and returned to its starting place while its button reappears on
            // the panel, so the next visit starts with the strip unused.
            strip_->setVisible(false);
            strip_->setPosition(design::point(259, 668));
            stripOnNose_ = false;
            spaHint->HideHint();
            itemForTool(spa_tool::kNoseStrip)->setVisible(true);
            menuForTool(spa_tool::kNoseStrip)->setVisible(true);
            // An applied strip comes off with the page: it can no longer be pulled.
            if (selectedTool_ == spa_tool::kStripApplied || selectedTool_ == spa_tool::kStripPulling) {
                selectedTool_ = spa_tool::kNone;
            }
            // A finished strip is remembered across pages: the dirt comes back at full size only
            // if the job was left undone.
            if (!stripDone_) {
                noseDirt_->setVisible(true);
                noseDirt_->setScale(s);
            }
            reset();
            break;
        case 3:
            setTowelOpacity(spa_tool::kTowel4, kRestingTowel);
            // This menu holds both slices, so one call enables the pair. Visibility is kept per
            // item, which is why each slice is shown separately below.
            menuForTool(spa_tool::kCucumberLeft)->setEnabled(true);
            menuForTool(spa_tool::kTowel4)->setEnabled(true);
            eyeOpen();
            itemForTool(spa_tool::kCucumberLeft)->setVisible(true);
            itemForTool(spa_tool::kCucumberRight)->setVisible(true);
            cancelDrops();
            break;
        default:
            eyeOpen();
            dotCounter_ = 0;
            setTowelOpacity(spa_tool::kTowel5, kRestingTowel);
            cancelDrops();
            reset();
            restoreDots();
            break;
    }
}

// The page's own timers belong to tools that are no longer on screen: a rinse check, the slices'
// return to the plate, the steam's drops, a rinse's compliment and burst still on their way. None
// may act on the next page.
void SpaView::cancelPageTimers() {
    unschedule(&SpaView::checkShower);
    unschedule(&SpaView::checkShower2);
    unschedule(&SpaView::showCucumberOnPannel);
    unschedule(&SpaView::displaySteamDrops);
    cancelPendingReward();
}

// Clearing the number matters as well as the timers: audioSound plays nothing for 0, so a later
// call cannot speak a compliment left over from the old page.
void SpaView::cancelPendingReward() {
    unschedule(&SpaView::audioSound);
    unschedule(&SpaView::tool_finish_prtcl);
    voiceToPlay_ = 0;
}
