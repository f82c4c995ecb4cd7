/*
 * Turns a texture, a rectangle of it and two flips into one textured quad. Setting a picture by
 * any route ends in setTextureRect, which stores the rectangle, marks the kept corner coordinates
 * as stale and sets the content size. Drawing then reads from describeQuad: draw and quadFor build
 * a quad from its record under a given transform, while describeDraw hands out the record with the
 * transform to the parent. Corner coordinates are worked out again only when next read after a
 * change.
 */
#include "tarnel/scene/Sprite.h"

#include <typeinfo>
#include <utility>

#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/DrawRecord.h"

namespace tarnel {
namespace {
// A null texture gives an empty rectangle, so initWithFile and setTexture can pass a null one
// straight on.
Rect fullRect(const Texture2D* texture) {
    return texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
}
}  // namespace

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite, sprite->initWithFile(file));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite, sprite->initWithTexture(texture, fullRect(texture)));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* sprite = new Sprite();
    return autoreleaseIfInitialised(sprite, sprite->initWithTexture(texture, rect));
}

bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithFile(const std::string& file) {
    // A missing picture still gives a sprite, so the screen goes on without it.
    Texture2D* texture = TextureCache::instance().addImage(file);
    return initWithTexture(texture, fullRect(texture));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!Node::init()) return false;
    texture_ = texture;
    // The caller's rectangle is dropped when there is no texture, which keeps the content size at
    // 0 for an empty sprite.
    setTextureRect(texture ? rect : Rect());
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    setTextureRect(fullRect(texture));  // which tells the parent
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::instance().addImage(file)); }

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    // No picture is -1 pixels wide, so the next cornerCoords() must recompute. Any new field that
    // changes the coordinates has to reset this too.
    coordsForWide_ = -1;
    drawChanged();
    setContentSize(rect.size);
}

Vec2 Sprite::textureCoordsAt(Vec2 fraction) const {
    // Guards the divisions below against a texture with no pixels.
    if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0) return {};
    if (flippedX_) fraction.x = 1 - fraction.x;
    if (flippedY_) fraction.y = 1 - fraction.y;
    const float texW = static_cast<float>(texture_->getPixelsWide());
    const float texH = static_cast<float>(texture_->getPixelsHigh());
    // Texture rows run top-down while content y runs up.
    const float px = textureRect_.getMinX() + fraction.x * textureRect_.size.width;
    // For a 64x32 texture and a rectangle at (16, 0) of size 32x32, fraction (0, 0) gives px 16
    // and py 32, so (0.25, 1). With flippedX_ the fraction becomes 1, px 48 and the first
    // coordinate 0.75.
    const float py = textureRect_.getMaxY() - fraction.y * textureRect_.size.height;
    return {px / texW, py / texH};
}

// Reads texture_ without a check, so a texture must be set; describeQuad tests that before asking
// for the corners.
void Sprite::refreshCornerCoords() const {
    corners_ = {textureCoordsAt(Vec2(0, 0)), textureCoordsAt(Vec2(1, 1))};
    coordsForWide_ = texture_->getPixelsWide();
    coordsForHigh_ = texture_->getPixelsHigh();
}

bool Sprite::describeQuad(DrawRecord& record) const {
    record.texture = texture_.get();
    record.size = contentSize_;
    record.color = displayColor();
    // Found once for as long as they hold: this runs for every sprite that changed, every frame.
    const CornerCoords corners = texture_ ? cornerCoords() : CornerCoords{};
    record.uv0 = corners.bottomLeft;
    record.uv1 = corners.topRight;
    // The record is filled in even when this is false, and quadFor uses it without looking at the
    // result.
    return texture_ && !contentSize_.isEmpty();
}

bool Sprite::describeDraw(DrawRecord& record) const {
    // A subclass may draw in a way of its own, and children need the visit.
    if (typeid(*this) != typeid(Sprite) || !children().empty()) return false;
    if (!visible_ || !describeQuad(record)) {
        record.kind = DrawRecord::Kind::Nothing;
        return true;
    }
    // Must follow describeQuad, whose cornerCoords() call has just brought both sizes in line with
    // the current texture.
    if (!record.keep(blendFunc_, coordsForWide_, coordsForHigh_)) return false;
    record.toParent = nodeToParentTransform();
    record.kind = DrawRecord::Kind::Quad;
    return true;
}

Quad Sprite::quadFor(const AffineTransform& nodeToWorld) const {
    DrawRecord record;
    describeQuad(record);
    return record.quadUnder(nodeToWorld);
}

Quad Sprite::quadForPart(const AffineTransform& nodeToWorld, Vec2 from, Vec2 to) const {
    const Color4B color = displayColor();
    auto corner = [&](float fx, float fy) {
        const Vec2 local(fx * contentSize_.width, fy * contentSize_.height);
        const Vec2 world = nodeToWorld.apply(local);
        const Vec2 uv = textureCoordsAt(Vec2(fx, fy));
        return Vertex{world.x, world.y, uv.x, uv.y, color};
    };
    // Corners go bottom-left, bottom-right, top-left, top-right. Each is computed afresh, since
    // the kept corners only fit the whole rectangle.
    return Quad{corner(from.x, from.y), corner(to.x, from.y), corner(from.x, to.y), corner(to.x, to.y)};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    DrawRecord record;
    if (!describeQuad(record)) return;
    const Quad quad = record.quadUnder(nodeToWorld);
    renderer.submitQuads(texture_.get(), blendFunc_, ShaderKind::TextureColor, {&quad, 1});
}

}  // namespace tarnel
