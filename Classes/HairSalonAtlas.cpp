/*
 * Packs six strand pictures into one row of a single texture and points sprites at rectangles of
 * it. build() fills the texture and the rectangle table; until it succeeds, ready() is false and
 * show() and frameShown() work with the separate cached pictures instead. slot() gives the index
 * shared by the picture list, the versions and the rectangles. The last finished atlas outlives
 * the object that built it, so a later build() over unchanged pictures takes it over.
 */
#include "HairSalonAtlas.h"

#include <algorithm>
#include <cstring>

#include "tarnel/base/Log.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/Sprite.h"

using salon_hair::Style;

namespace {

// The last atlas made, with the pictures it was made from: a salon opened again over the same
// pictures takes it as it is, instead of decoding the six files again (their pixels are dropped
// once they are on the GPU).
struct LastAtlas {
    tarnel::RefPtr<tarnel::Texture2D> texture;
    std::array<uint64_t, 6> versions{};
    std::array<tarnel::Rect, 6> rects{};
};
LastAtlas& lastAtlas() {
    static LastAtlas last;
    return last;
}

}  // namespace

int HairSalonAtlas::slot(Style style, int frame) {
    // The result fits the six-entry arrays only for styles numbered 1 to 3: style 3, frame 2 gives
    // (3 - 1) * 2 + 1 = 5. A frame other than 2 counts as frame 1.
    return (static_cast<int>(style) - 1) * 2 + (frame == 2 ? 1 : 0);
}

bool HairSalonAtlas::build() {
    // Dropped first, so a failed rebuild leaves ready() false and show() falls back to single
    // pictures.
    texture_ = nullptr;
    std::array<tarnel::Texture2D*, 6> pictures{};
    for (Style style : {Style::Straight, Style::Curly, Style::SoftCurly}) {
        for (int frame = 1; frame <= 2; ++frame) {
            pictures[static_cast<size_t>(slot(style, frame))] = tarnel::TextureCache::instance().addImage(salon_hair::picture(style, frame));
        }
    }
    std::array<uint64_t, 6> versions{};
    for (size_t k = 0; k < pictures.size(); ++k) versions[k] = pictures[k] ? pictures[k]->contentVersion : 0;
    LastAtlas& last = lastAtlas();
    if (last.texture && last.versions == versions) {
        texture_ = last.texture;
        rects_ = last.rects;
        return true;
    }
    const tarnel::Image* first = pictures[0] ? pictures[0]->pixels() : nullptr;
    if (!first) return false;  // the cache has named the file
    const int w = first->width, h = first->height;
    tarnel::Image atlas;
    // A gap follows each picture, the last one too: with w = 100 the atlas is 612 wide and the
    // pictures start at 0, 102, 204 and so on.
    atlas.width = 6 * (w + kPad);
    atlas.height = h;
    atlas.premultiplied = true;
    atlas.rgba.assign(static_cast<size_t>(atlas.width) * atlas.height * 4, 0);
    for (size_t k = 0; k < pictures.size(); ++k) {
        const tarnel::Image* image = pictures[k] ? pictures[k]->pixels() : nullptr;
        // The atlas is marked premultiplied as a whole, so one picture with straight alpha would
        // blend wrongly in it.
        if (!image || image->width != w || image->height != h || !image->premultiplied) {
            tarnel::log("salon: strand pictures missing or of different sizes; each strand draws its own picture");
            return false;
        }
        const int x0 = static_cast<int>(k) * (w + kPad);
        // Copied row by row, because an atlas row is longer than a picture row.
        for (int y = 0; y < h; ++y) std::memcpy(atlas.pixel(x0, y), image->pixel(0, y), static_cast<size_t>(w) * 4);
        rects_[k] = tarnel::Rect(static_cast<float>(x0), 0, static_cast<float>(w), static_cast<float>(h));
    }
    texture_ = tarnel::Texture2D::createWithImage(std::move(atlas));
    // Remembered only on success, so a failed build never replaces a usable atlas.
    if (texture_) last = {texture_, versions, rects_};
    return texture_ != nullptr;
}

tarnel::Rect HairSalonAtlas::rect(Style style, int frame) const { return rects_[static_cast<size_t>(slot(style, frame))]; }

void HairSalonAtlas::show(tarnel::Sprite* sprite, Style style, int frame) const {
    if (!ready()) {
        sprite->setTexture(salon_hair::picture(style, frame));
        return;
    }
    if (sprite->getTexture() != texture_.get()) sprite->setTexture(texture_.get());
    // Set even when the texture was already the atlas, since the rectangle alone tells styles and
    // frames apart.
    sprite->setTextureRect(rect(style, frame));
}

int HairSalonAtlas::frameShown(const tarnel::Sprite* sprite, Style style) const {
    for (int frame = 1; frame <= 2; ++frame) {
        if (ready()) {
            if (sprite->getTexture() == texture_.get() && sprite->getTextureRect() == rect(style, frame)) return frame;
        } else if (sprite->getTexture() &&
                   sprite->getTexture() == tarnel::TextureCache::instance().textureForKey(salon_hair::picture(style, frame))) {
            return frame;
        }
    }
    return 0;
}
