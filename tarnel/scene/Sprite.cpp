#include "tarnel/scene/Sprite.h"

#include <utility>

#include "tarnel/render/TextureCache.h"

namespace tarnel {
namespace {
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
    setTextureRect(texture ? rect : Rect());
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    setTextureRect(fullRect(texture));
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::instance().addImage(file)); }

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    coordsForWide_ = -1;
    setContentSize(rect.size);
}

Vec2 Sprite::textureCoordsAt(Vec2 fraction) const {
    if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0) return {};
    if (flippedX_) fraction.x = 1 - fraction.x;
    if (flippedY_) fraction.y = 1 - fraction.y;
    const float texW = static_cast<float>(texture_->getPixelsWide());
    const float texH = static_cast<float>(texture_->getPixelsHigh());
    // Texture rows run top-down while content y runs up.
    const float px = textureRect_.getMinX() + fraction.x * textureRect_.size.width;
    const float py = textureRect_.getMaxY() - fraction.y * textureRect_.size.height;
    return {px / texW, py / texH};
}

void Sprite::refreshCornerCoords() const {
    corners_ = {textureCoordsAt(Vec2(0, 0)), textureCoordsAt(Vec2(1, 1))};
    coordsForWide_ = texture_->getPixelsWide();
    coordsForHigh_ = texture_->getPixelsHigh();
}

Quad Sprite::quadFor(const AffineTransform& nodeToWorld) const {
    // The whole rectangle, as quadForPart gives it, with the texture coordinates found once for
    // as long as they hold: this runs for every sprite in every frame.
    const Color4B color = displayColor();
    const CornerCoords corners = texture_ ? cornerCoords() : CornerCoords{};
    const Vec2 uv0 = corners.bottomLeft;
    const Vec2 uv1 = corners.topRight;
    // nodeToWorld.apply of each corner, with each product found once and summed in the same order.
    const AffineTransform& t = nodeToWorld;
    const float w = contentSize_.width, h = contentSize_.height;
    const float aw = t.a * w, bw = t.b * w, ch = t.c * h, dh = t.d * h;
    const Vec2 bl(t.tx, t.ty);
    const Vec2 br(aw + t.tx, bw + t.ty);
    const Vec2 tl(ch + t.tx, dh + t.ty);
    const Vec2 tr(aw + ch + t.tx, bw + dh + t.ty);
    return Quad{Vertex{bl.x, bl.y, uv0.x, uv0.y, color}, Vertex{br.x, br.y, uv1.x, uv0.y, color},
                Vertex{tl.x, tl.y, uv0.x, uv1.y, color}, Vertex{tr.x, tr.y, uv1.x, uv1.y, color}};
}

Quad Sprite::quadForPart(const AffineTransform& nodeToWorld, Vec2 from, Vec2 to) const {
    const Color4B color = displayColor();
    auto corner = [&](float fx, float fy) {
        const Vec2 local(fx * contentSize_.width, fy * contentSize_.height);
        const Vec2 world = nodeToWorld.apply(local);
        const Vec2 uv = textureCoordsAt(Vec2(fx, fy));
        return Vertex{world.x, world.y, uv.x, uv.y, color};
    };
    return Quad{corner(from.x, from.y), corner(to.x, from.y), corner(from.x, to.y), corner(to.x, to.y)};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || contentSize_.isEmpty()) return;
    const Quad quad = quadFor(nodeToWorld);
    renderer.submitQuads(texture_.get(), blendFunc_, ShaderKind::TextureColor, {&quad, 1});
}

}  // namespace tarnel
