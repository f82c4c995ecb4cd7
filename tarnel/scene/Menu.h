// A window-sized layer of tappable items.
//
// A new menu stands at the window's centre (its bottom-left corner is placed at win size / 2)
// until it is placed, and its items are placed in its space: an item at (0, 0) of a fresh
// menu appears at the window's centre.
//
// Touch rules: the menu registers one-by-one at priority -128 and swallows what it claims.
// It claims a touch that begins on an enabled, visible item while the menu and all its
// ancestors are visible and the menu is enabled. An item is hit when the touch, converted
// into the item's own space, lies inside its content rectangle (an item scaled to 0 is never
// hit); the topmost item wins. The held item shows its selected picture; moving onto another
// item selects that one, moving off all items unselects. The item under the finger fires
// when the touch ends on it; a cancelled touch unselects without firing.
//
// Subclasses may change how the menu registers (registerWithTouchDispatcher) and when it
// fires (the onTouch* handlers), using itemForTouch / canClaimTouches / selectItem.
//
//   auto* menu = Menu::create({play, options});
//   menu->alignItemsVerticallyWithPadding(12);
//   layer->addChild(menu);
#pragma once

#include <initializer_list>
#include <vector>

#include "tarnel/base/RefPtr.h"
#include "tarnel/scene/Layer.h"
#include "tarnel/scene/MenuItem.h"

namespace tarnel {

inline constexpr int kMenuTouchPriority = -128;

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    // Switches the menu's touch handling off and on (it stays registered).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The menu's opacity is passed on to its items.
    void setOpacity(uint8_t opacity) override;

    // Stacks the visible items around the menu's origin, first item on top / on the left.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // The item held by the finger being tracked, or null.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    static constexpr float kDefaultPadding = 5;

protected:
    Menu() = default;

    // One-by-one at the layer's priority (-128 unless changed) and swallowing setting (on).
    void registerWithTouchDispatcher() override;
    // The topmost enabled, visible item (with an area) under the touch, or null.
    virtual MenuItem* itemForTouch(Touch* touch);
    // The menu is enabled and it and all its ancestors are visible.
    bool canClaimTouches() const;
    // Unselects the held item (if another) and selects `item` (may be null).
    void selectItem(MenuItem* item);
    bool isTrackingTouch() const { return tracking_; }
    void setTrackingTouch(bool tracking) { tracking_ = tracking; }

private:
    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selectedItem_;
};

}  // namespace tarnel
