/*
 * Builds the language popup out of menu items that share one callback, which tells them apart by
 * tag. Closing moves the layer far away instead of removing it, so the parent still owns it
 * afterwards. A language tap also stores the pick and replaces the running scene with a new main
 * screen. Whoever opens the popup sets isOpenMultiLanguage; both ways of closing it here clear the
 * flag.
 */
#include "LanguageSelection.h"

#include <string>

#include "GameState.h"
#include "Language.h"
#include "MainScreen.h"
#include "bridge/demoClass.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Touch.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

namespace {

constexpr const char* kClickSound = "Other button.mp3";

// Design points of the language buttons in landscape: three rows, left to right.
constexpr tarnel::Vec2 kLanguagePlaces[Language::kGameLanguageCount] = {
    {269, 594}, {440, 594}, {605, 594}, {765, 594},
    {269, 393}, {440, 393}, {605, 393}, {765, 393},
    {269, 201}, {440, 201}, {605, 201},
};

}  // namespace

LanguageSelection* LanguageSelection::create() { return tarnel::createAutoreleased<LanguageSelection>(); }

bool LanguageSelection::init() {
    if (!tarnel::Layer::init()) return false;
    // Hidden while the popup is open; both closing branches of Button_TouchMethod() show it again.
    demoClass::ZULPromotion_HideMoreButton();
    setTouchEnabled(true);
    I5_Height = 0;

    winSize_ = tarnel::Director::instance().getWinSize();
    const float w = winSize_.width;
    const float h = winSize_.height;
    const bool landscape = w > h;
    // Scale against a 1024 x 768 design, or 768 x 1024 in portrait: a 2048 x 1536 window gives 2
    // and 2. A square window counts as portrait.
    sx_ = landscape ? w / 1024 : w / 768;
    sy_ = landscape ? h / 768 : h / 1024;
    auto onTap = [this](tarnel::Ref* sender) { Button_TouchMethod(sender); };

    // The background is itself a menu item so that it takes taps; its tag matches no branch of the
    // callback.
    backgroundItem_ = tarnel::MenuItemImage::create("Complete_PopupBg.png", "Complete_PopupBg.png", onTap);
    backgroundItem_->setScale(sx_, sy_);
    backgroundItem_->setTag(kBackgroundTag);
    auto* box = tarnel::Sprite::create("PopUp_Box.png");
    if (landscape) box->setRotation(90);
    const tarnel::Size itemSize = backgroundItem_->getContentSize();
    // The box is a child of the item, so it is centred in the item's own coordinates and stretches
    // with it.
    box->setPosition(tarnel::Vec2(itemSize.width / 2, itemSize.height / 2));
    backgroundItem_->addChild(box);
    backgroundMenu_ = tarnel::Menu::create({backgroundItem_});
    backgroundMenu_->setPosition(tarnel::Vec2(w / 2, h / 2));
    addChild(backgroundMenu_);

    closeItem_ = tarnel::MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png", onTap);
    // The mean of both factors keeps the button's proportions where the background is stretched.
    closeItem_->setScale((sx_ + sy_) / 2);
    closeItem_->setTag(kCloseTag);
    closeMenu_ = tarnel::Menu::create({closeItem_});
    closeMenu_->setPosition(tarnel::Vec2((isIphone5 ? 860 : 880) * sx_, 691 * sy_));
    addChild(closeMenu_);

    // Portrait windows never occur with the fixed design size; they get the same grid unrotated.
    for (int n = 0; n < Language::kGameLanguageCount; ++n) {
        // n is picture number, tag, place and LanguageID at once: Language_6.png has tag 6 and
        // sits at (605, 393). Reordering one of them means reordering all.
        const std::string picture = "Language_" + std::to_string(n) + ".png";
        auto* item = tarnel::MenuItemImage::create(picture, picture, onTap);
        item->setScale(0.6f * (sx_ + sy_) / 2);
        item->setTag(n);
        auto* menu = tarnel::Menu::create({item});
        menu->setPosition(tarnel::Vec2(kLanguagePlaces[n].x * sx_, kLanguagePlaces[n].y * sy_));
        addChild(menu);
        languageItems_[static_cast<size_t>(n)] = item;
        languageMenus_[static_cast<size_t>(n)] = menu;
    }
    return true;
}

void LanguageSelection::park() { setPosition(tarnel::Vec2(kParkedX, kParkedY)); }

void LanguageSelection::Button_TouchMethod(tarnel::Ref* sender) {
    // Gives null for a null sender as well as for one that is not a node.
    auto* item = dynamic_cast<tarnel::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();

    if (tag == kCloseTag) {
        demoClass::ZULPromotion_ShowMoreButton();
        tarnel::audio()->playEffect(kClickSound, false);
        if (isMainScreen) demoClass::ZULPromotion_ShowHomeScreenPopup(true);
        isOpenMultiLanguage = false;
        park();
        return;
    }
    // A tap on the background (tag 1000) ends here, without sound or effect.
    if (tag < 0 || tag >= Language::kGameLanguageCount) return;

    tarnel::audio()->playEffect(kClickSound, false);
    // The pick is set and stored before MainScreen::scene() runs below, so the new screen is built
    // with the new language already in place.
    LanguageID = tag;
    Language::storePick(tag);
    park();
    demoClass::ZULPromotion_ShowMoreButton();
    if (isMainScreen) demoClass::ZULPromotion_ShowHomeScreenPopup(true);
    isOpenMultiLanguage = false;
    demoClass::My_LanguageCodeIs(tag);
    tarnel::Director::instance().replaceScene(MainScreen::scene());
}

// Keeps the first touch in the layer's own coordinates; an empty list leaves the last point.
void LanguageSelection::recordTouch(const std::vector<tarnel::Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint_ = convertToNodeSpace(touches.front()->getLocation());
}

void LanguageSelection::onTouchesBegan(const std::vector<tarnel::Touch*>& touches) { recordTouch(touches); }
void LanguageSelection::onTouchesMoved(const std::vector<tarnel::Touch*>& touches) { recordTouch(touches); }
void LanguageSelection::onTouchesEnded(const std::vector<tarnel::Touch*>& touches) { recordTouch(touches); }
