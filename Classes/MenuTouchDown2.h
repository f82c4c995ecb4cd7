// A menu whose items fire the moment a finger comes down on them, and which never swallows
// the touch: the layer under it still gets the same touch, so one finger both picks a tool
// and starts dragging it.
//
// It registers one-by-one at priority 0 without swallowing (a stock menu: -128, swallowing).
// Lifting the finger, on the item or off it, fires nothing; sliding onto another item only
// highlights that one.
//
//   auto* brush = MenuItemImage::create("brush.png", "brush.png", [this](Ref* item) { Button_Action(item); });
//   addChild(MenuTouchDown2::create({brush}), 20);
#pragma once

#include <initializer_list>
#include <vector>

#include "tarnel/scene/Menu.h"

class MenuTouchDown2 : public tarnel::Menu {
public:
    static MenuTouchDown2* create();
    static MenuTouchDown2* create(std::initializer_list<tarnel::MenuItem*> items);
    static MenuTouchDown2* createWithArray(const std::vector<tarnel::MenuItem*>& items);

    bool onTouchBegan(tarnel::Touch* touch) override;
    void onTouchMoved(tarnel::Touch* touch) override;
    void onTouchEnded(tarnel::Touch* touch) override;
    void onTouchCancelled(tarnel::Touch* touch) override;

    static constexpr int kTouchPriority = 0;

protected:
    void registerWithTouchDispatcher() override;

private:
    // One log line for an event that comes while no touch is tracked; nothing else changes.
    bool checkTracking(const char* event) const;
};
