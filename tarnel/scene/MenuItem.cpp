/*
 * Provides items that carry a callback and, in the sprite variants, up to three pictures for the
 * normal, selected and disabled states. The menu calls selected, unselected and activate; the
 * sprite variant then chooses the picture in updateLook. Sprites enter through replaceSprite,
 * which makes them children and gives them the item's colour and opacity. The image variant only
 * turns file names into sprites and hands them on.
 */
#include "tarnel/scene/MenuItem.h"

#include "tarnel/base/RefPtr.h"
#include "tarnel/scene/Sprite.h"

namespace tarnel {
namespace {
// A sprite without a texture counts as no picture, so updateLook falls back to the normal one.
bool hasPicture(const Sprite* sprite) { return sprite && sprite->getTexture(); }
}  // namespace

// --- MenuItem -------------------------------------------------------------------------------

MenuItem* MenuItem::create(MenuCallback callback) {
    auto* item = new MenuItem();
    return autoreleaseIfInitialised(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::initWithCallback(MenuCallback callback) {
    if (!Node::init()) return false;
    callback_ = std::move(callback);
    return true;
}

// A disabled item or one without a callback does nothing.
void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item (or its whole scene); keep both alive until it returns.
    RefPtr<MenuItem> keep(this);
    // Calls a copy, so the running function stays alive even if the callback replaces or clears
    // callback_.
    MenuCallback callback = callback_;
    callback(this);
}

// The base versions only record the state; subclasses call them first and then refresh their look.
void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// --- MenuItemSprite -------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, MenuCallback callback) {
    // Without a disabled sprite, a disabled item shows its normal picture.
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, Sprite* disabled, MenuCallback callback) {
    auto* item = new MenuItemSprite();
    return autoreleaseIfInitialised(item, item->initWithSprites(normal, selected, disabled, std::move(callback)));
}

bool MenuItemSprite::initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, MenuCallback callback) {
    // The sprites are attached only after the base init has succeeded.
    if (!initWithCallback(std::move(callback))) return false;
    replaceSprite(normalSprite_, normal);
    replaceSprite(selectedSprite_, selected);
    replaceSprite(disabledSprite_, disabled);
    return true;
}

void MenuItemSprite::setNormalSprite(Sprite* sprite) { replaceSprite(normalSprite_, sprite); }
void MenuItemSprite::setSelectedSprite(Sprite* sprite) { replaceSprite(selectedSprite_, sprite); }
void MenuItemSprite::setDisabledSprite(Sprite* sprite) { replaceSprite(disabledSprite_, sprite); }

// Unlike the sprite setters, these keep the sprite already in the slot and change only its
// texture.
void MenuItemSprite::setNormalTexture(Texture2D* texture) { setTextureOf(normalSprite_, texture); }
void MenuItemSprite::setSelectedTexture(Texture2D* texture) { setTextureOf(selectedSprite_, texture); }
void MenuItemSprite::setDisabledTexture(Texture2D* texture) { setTextureOf(disabledSprite_, texture); }

// Takes the slot by reference, so one method serves all three pictures. Passing null empties the
// slot, and passing the sprite already there changes nothing.
void MenuItemSprite::replaceSprite(Sprite*& slot, Sprite* sprite) {
    if (slot == sprite) return;
    // Must come before the assignment, which overwrites the only pointer to the old child.
    if (slot) removeChild(slot, true);
    slot = sprite;
    if (sprite) {
        // Anchor and position at 0 put the sprite's corner on the item's origin, in line with the
        // content rectangle that touches are tested against.
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(Vec2(0, 0));
        // A sprite added late takes over the current opacity and colour, since setOpacity and
        // setColor reach only sprites present at the time.
        sprite->setOpacity(getOpacity());
        sprite->setColor(getColor());
        addChild(sprite);
    }
    updateLook();
}

void MenuItemSprite::setTextureOf(Sprite*& slot, Texture2D* texture) {
    if (slot) {
        slot->setTexture(texture);
        // The new texture can change whether this slot has a picture and how large the item is.
        updateLook();
    } else {
        replaceSprite(slot, Sprite::createWithTexture(texture));
    }
}

// Has to run after each change of state, sprite or texture, as nothing else updates visibility and
// size. Disabled takes precedence over selected: an item that is both shows the disabled picture,
// or the normal one if there is none.
void MenuItemSprite::updateLook() {
    Sprite* shown = normalSprite_;
    if (!isEnabled() && hasPicture(disabledSprite_)) {
        shown = disabledSprite_;
    } else if (isEnabled() && isSelected() && hasPicture(selectedSprite_)) {
        shown = selectedSprite_;
    }
    for (Sprite* sprite : {normalSprite_, selectedSprite_, disabledSprite_}) {
        // Hides all but the chosen sprite. With no normal sprite and no fitting alternative, shown
        // is null and every sprite is hidden.
        if (sprite) sprite->setVisible(sprite == shown);
    }
    // The size follows the normal sprite whichever picture shows, so the touch area stays put.
    // With a normal picture of 100 x 40 and a selected one of 110 x 44, the item stays 100 x 40
    // while held.
    setContentSize(normalSprite_ ? normalSprite_->getContentSize() : Size());
}

void MenuItemSprite::selected() {
    // The base call comes first because updateLook reads the state it sets; unselected and
    // setEnabled rely on the same order.
    MenuItem::selected();
    updateLook();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateLook();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateLook();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    // Hidden sprites are updated too, so a later change of state does not bring up a stale
    // opacity.
    for (Sprite* sprite : {normalSprite_, selectedSprite_, disabledSprite_}) {
        if (sprite) sprite->setOpacity(opacity);
    }
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    // Covers all three slots, so the tint stays the same when the picture changes.
    for (Sprite* sprite : {normalSprite_, selectedSprite_, disabledSprite_}) {
        if (sprite) sprite->setColor(color);
    }
}

// --- MenuItemImage --------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     MenuCallback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, MenuCallback callback) {
    auto* item = new MenuItemImage();
    return autoreleaseIfInitialised(item, item->initWithFiles(normalFile, selectedFile, disabledFile, std::move(callback)));
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, MenuCallback callback) {
    // An empty name means no picture for that state: the slot stays null and no file is looked up.
    auto spriteFor = [](const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); };
    return initWithSprites(spriteFor(normalFile), spriteFor(selectedFile), spriteFor(disabledFile),
                           std::move(callback));
}

// Builds a new sprite and swaps it in; if Sprite::create returns null, replaceSprite removes the
// old picture and leaves the slot empty.
void MenuItemImage::setNormalImage(const std::string& file) { setNormalSprite(Sprite::create(file)); }
void MenuItemImage::setSelectedImage(const std::string& file) { setSelectedSprite(Sprite::create(file)); }
void MenuItemImage::setDisabledImage(const std::string& file) { setDisabledSprite(Sprite::create(file)); }

}  // namespace tarnel
