// The language popup of the two menu screens: eleven language buttons, a close button and a
// full-window background that keeps touches from the screen underneath.
//
//   Multi = LanguageSelection::create();
//   addChild(Multi, 1000);
//   isOpenMultiLanguage = true;
#pragma once

#include <array>
#include <vector>

#include "tarnel/base/Geometry.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
class Menu;
class MenuItemImage;
class Ref;
}  // namespace tarnel

class LanguageSelection : public tarnel::Layer {
public:
    static LanguageSelection* create();
    bool init() override;

    // The tap callback of every item; acts on the item's tag.
    void Button_TouchMethod(tarnel::Ref* sender);

    void onTouchesBegan(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<tarnel::Touch*>& touches) override;

    static constexpr int kBackgroundTag = 1000;
    static constexpr int kCloseTag = 1001;
    // Where a closed popup is parked: nothing of it can be seen or touched there.
    static constexpr float kParkedX = 564654592;
    static constexpr float kParkedY = 56456456;

    tarnel::MenuItemImage* getCloseItem() const { return closeItem_; }
    tarnel::MenuItemImage* getLanguageItem(int n) const { return languageItems_.at(n); }
    tarnel::MenuItemImage* getBackgroundItem() const { return backgroundItem_; }

private:
    void park();
    void recordTouch(const std::vector<tarnel::Touch*>& touches);

    tarnel::Size winSize_;
    float sx_ = 1;
    float sy_ = 1;
    tarnel::Vec2 touchPoint_;
    tarnel::MenuItemImage* backgroundItem_ = nullptr;
    tarnel::Menu* backgroundMenu_ = nullptr;
    tarnel::MenuItemImage* closeItem_ = nullptr;
    tarnel::Menu* closeMenu_ = nullptr;
    std::array<tarnel::MenuItemImage*, 11> languageItems_{};
    std::array<tarnel::Menu*, 11> languageMenus_{};
};
