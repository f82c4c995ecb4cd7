/*
 * Turns one tracked finger into selecting and firing menu items, and lays items out in a column or
 * a row. A touch that begins on an item sets tracking_; moves change the held item through
 * selectItem, and the end of the touch fires the item beneath it. tracking_ and selectedItem_ are
 * separate: a finger that slid off every item is still tracked with nothing selected. Leaving the
 * scene or disabling the menu drops both.
 */
#include "tarnel/scene/Menu.h"

#include <cmath>

#include "tarnel/core/Director.h"
#include "tarnel/core/Touch.h"
#include "tarnel/core/TouchDispatcher.h"

namespace tarnel {
namespace {
// Tests the determinant. A scale of 0.001 on both axes gives 0.000001 and passes; a scale of 0 on
// either axis gives 0 and fails.
bool isInvertible(const AffineTransform& t) { return std::fabs(t.a * t.d - t.b * t.c) > 1e-12f; }
}  // namespace

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() { return initWithArray({}); }

// Null entries in the list are skipped. The touch settings are made before touch is enabled, so
// the first registration already uses them.
bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size win = Director::instance().getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    setPosition(Vec2(win.width / 2, win.height / 2));
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kMenuTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    for (MenuItem* item : items) {
        if (item) addChild(item);
    }
    return true;
}

// Always registers one-by-one, whatever setTouchMode was given, because the handlers below follow
// a single touch.
void Menu::registerWithTouchDispatcher() {
    Director::instance().getTouchDispatcher().addTargetedDelegate(this, getTouchPriority(), isSwallowsTouches());
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Drops the held item without firing it; the rest of that touch is then ignored because
    // tracking_ is false.
    if (!enabled && tracking_) {
        selectItem(nullptr);
        tracking_ = false;
    }
}

void Menu::setOpacity(uint8_t opacity) {
    Layer::setOpacity(opacity);
    for (Node* child : getChildren()) child->setOpacity(opacity);
}

// --- Layout ---------------------------------------------------------------------------------

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding cancels the one padding too many that the loop adds. Two items 40 high
    // with padding 12 give -12 + 52 + 52 = 92, so their centres land at 26 and -26.
    float height = -padding;
    for (Node* child : getChildren()) {
        if (child->isVisible()) height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2;
    for (Node* child : getChildren()) {
        if (!child->isVisible()) continue;
        const float h = child->getContentSize().height * child->getScaleY();
        // y is the top edge of the item's slot, and the position is set to the middle of that
        // slot.
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) {
        if (child->isVisible()) width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Widths 100 and 60 with padding 10 total 170: x starts at -85 and the items are placed at -35
    // and 55.
    float x = -width / 2;
    for (Node* child : getChildren()) {
        if (!child->isVisible()) continue;
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

// --- Touch ----------------------------------------------------------------------------------

bool Menu::canClaimTouches() const {
    if (!enabled_) return false;
    // Starts with the menu itself, so one hidden ancestor is enough to refuse a touch.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    const auto& children = getChildren();
    // Goes from the last child to the first, so the item later in the list wins where two overlap.
    // Children that are not menu items are passed over.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Converting the touch into item space needs the inverse of this transform.
        if (!isInvertible(item->nodeToWorldTransform())) continue;  // scaled to 0: nothing to hit
        const Size size = item->getContentSize();
        if (size.isEmpty()) continue;  // a rectangle without area has no inside
        if (Rect(Vec2(), size).containsPoint(item->convertTouchToNodeSpace(touch))) return item;
    }
    return nullptr;
}

void Menu::selectItem(MenuItem* item) {
    // Returning early keeps selected() from being called again on every move within one item.
    if (selectedItem_.get() == item) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is tracked. Returning false leaves the touch unclaimed.
    if (tracking_ || !canClaimTouches()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    selectItem(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    // May select null when the finger is off all items; tracking goes on, so sliding back selects
    // again.
    selectItem(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    RefPtr<Menu> keep(this);  // the callback may take the menu off the screen
    // Looks once more at the final position, as the touch may end somewhere no move reported.
    selectItem(itemForTouch(touch));
    // Holds the item past the deselection, which drops the menu's own reference. The item is
    // unselected before it fires, and the callback comes last because it may change the menu.
    RefPtr<MenuItem> item = selectedItem_;
    selectItem(nullptr);
    if (item) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    selectItem(nullptr);
}

void Menu::onExit() {
    // Without this, a menu taken off mid-touch would come back still tracking and refuse new
    // touches.
    if (tracking_) {
        tracking_ = false;
        selectItem(nullptr);
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Unselects the item before it leaves; tracking stays on, so the finger can still move to
    // another item.
    if (child && child == selectedItem_.get()) {
        selectItem(nullptr);
    }
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    if (selectedItem_) selectItem(nullptr);
    Layer::removeAllChildrenWithCleanup(cleanup);
}

}  // namespace tarnel
