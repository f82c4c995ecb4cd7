/*
 * Fires a menu item on touch down, by overriding the touch handlers of the stock menu.
 * onTouchBegan starts tracking, then selects and activates the item; moves only shift the
 * selection; end and cancel clear both selection and tracking. The tracking flag ties these calls
 * together: while it is set, a further touch is refused.
 */
#include "MenuTouchDown2.h"

#include "tarnel/base/Log.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/TouchDispatcher.h"
#include "tarnel/scene/MenuItem.h"

MenuTouchDown2* MenuTouchDown2::create() { return createWithArray({}); }

MenuTouchDown2* MenuTouchDown2::create(std::initializer_list<tarnel::MenuItem*> items) {
    return createWithArray(std::vector<tarnel::MenuItem*>(items));
}

MenuTouchDown2* MenuTouchDown2::createWithArray(const std::vector<tarnel::MenuItem*>& items) {
    auto* menu = new MenuTouchDown2();
    if (!menu->initWithArray(items)) {
        // Not autoreleased yet, so a menu that failed to initialise has to be freed here.
        delete menu;
        return nullptr;
    }
    // Keep the layer's own view of its registration in line with what it does.
    menu->setTouchPriority(kTouchPriority);
    menu->setSwallowsTouches(false);
    menu->autorelease();
    return menu;
}

void MenuTouchDown2::registerWithTouchDispatcher() {
    tarnel::Director::instance().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, false);
}

bool MenuTouchDown2::checkTracking(const char* event) const {
    if (isTrackingTouch()) return true;
    tarnel::log("touch-down menu: %s while no touch is tracked", event);
    return false;
}

bool MenuTouchDown2::onTouchBegan(tarnel::Touch* touch) {
    if (isTrackingTouch() || !canClaimTouches()) return false;
    tarnel::MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tarnel::RefPtr<MenuTouchDown2> keep(this);  // the callback may take the menu off the screen
    tarnel::RefPtr<tarnel::MenuItem> fired(item);
    selectItem(item);
    // Set before activate(), so a touch that begins while the callback runs is already refused.
    setTrackingTouch(true);
    item->activate();
    return true;
}

void MenuTouchDown2::onTouchMoved(tarnel::Touch* touch) {
    // The result is ignored: an untracked move is logged and still updates the selection.
    checkTracking("move");
    selectItem(itemForTouch(touch));
}

void MenuTouchDown2::onTouchEnded(tarnel::Touch*) {
    checkTracking("end");
    selectItem(nullptr);
    setTrackingTouch(false);
}

void MenuTouchDown2::onTouchCancelled(tarnel::Touch*) {
    checkTracking("cancel");
    selectItem(nullptr);
    setTrackingTouch(false);
}
