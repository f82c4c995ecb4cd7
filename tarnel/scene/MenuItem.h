// Things a Menu can hold: a tappable item with a callback, and items drawn from pictures.
//
// An item's content size is its normal picture's size; while held it shows its selected
// picture, while disabled its disabled picture (when it has them). activate() calls the
// callback with the item as sender, and only when the item is enabled.
//
//   auto* play = MenuItemImage::create("btn_play.png", "btn_play_down.png",
//                                      [this](Ref*) { startGame(); });
//   play->setNormalImage("btn_play_gold.png");   // pictures can be replaced later
//   auto* menu = Menu::create({play});
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "tarnel/scene/Node.h"

namespace tarnel {

class Sprite;
class Texture2D;

using MenuCallback = std::function<void(Ref* sender)>;

class MenuItem : public Node {
public:
    static MenuItem* create(MenuCallback callback = {});
    bool init() override { return initWithCallback({}); }
    bool initWithCallback(MenuCallback callback);

    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    // Calls the callback with this item as sender; nothing when disabled.
    virtual void activate();
    // Shown as held (the menu calls these while a finger is on the item).
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

protected:
    MenuItem() = default;

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item shown by up to three sprites: normal, selected (while held), disabled.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, MenuCallback callback);
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, Sprite* disabled, MenuCallback callback);
    bool initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, MenuCallback callback);

    // Replace a picture; null removes it (a null normal picture leaves the item 0 x 0).
    void setNormalSprite(Sprite* sprite);
    void setSelectedSprite(Sprite* sprite);
    void setDisabledSprite(Sprite* sprite);
    Sprite* getNormalSprite() const { return normalSprite_; }
    Sprite* getSelectedSprite() const { return selectedSprite_; }
    Sprite* getDisabledSprite() const { return disabledSprite_; }

    // Replace a picture by a texture (the whole picture is shown).
    void setNormalTexture(Texture2D* texture);
    void setSelectedTexture(Texture2D* texture);
    void setDisabledTexture(Texture2D* texture);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // Passed on to the pictures, which keep no cascading of their own.
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    MenuItemSprite() = default;
    void replaceSprite(Sprite*& slot, Sprite* sprite);
    void setTextureOf(Sprite*& slot, Texture2D* texture);
    // Shows the one picture that fits the state and sizes the item by the normal picture.
    void updateLook();

private:
    Sprite* normalSprite_ = nullptr;  // children of this item
    Sprite* selectedSprite_ = nullptr;
    Sprite* disabledSprite_ = nullptr;
};

// An item made from picture files, loaded through the texture cache.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 MenuCallback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, MenuCallback callback);
    // Empty file names mean "no such picture".
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, MenuCallback callback);

    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    void setDisabledImage(const std::string& file);

protected:
    MenuItemImage() = default;
};

}  // namespace tarnel
