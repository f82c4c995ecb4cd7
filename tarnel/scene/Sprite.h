// A node that shows a picture, or a rectangle of one, as a single quad.
//
// A picture that cannot be loaded gives an empty sprite (no texture, content size 0): it
// draws nothing and is never hit, and the texture cache has already logged the file name.
// Setting a texture shows the whole new picture. Opacity and tint are the sprite's own.
//
//   auto* hat = Sprite::create("hat_red.png");
//   hat->setPosition(Vec2(120, 80));
//   hat->setFlippedX(true);
//   hat->setTexture("hat_blue.png");            // whole new picture, new content size
#pragma once

#include <string>

#include "tarnel/actions/Flippable.h"
#include "tarnel/actions/TextureSwappable.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/render/BlendFunc.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/Node.h"

namespace tarnel {

class Sprite : public Node, public Flippable, public TextureSwappable {
public:
    // An empty sprite: no texture, content size 0.
    static Sprite* create();
    // Through TextureCache::instance().addImage; an unusable file gives an empty sprite.
    static Sprite* create(const std::string& file);
    // The whole picture; a null texture gives an empty sprite.
    static Sprite* createWithTexture(Texture2D* texture);
    // `rect` in texture pixels, origin at the picture's top-left corner.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Shows the whole picture: texture rect = the full picture, content size = its size.
    void setTexture(Texture2D* texture) override;
    // Convenience through the texture cache; an unusable file leaves the sprite empty.
    void setTexture(const std::string& file);
    Texture2D* getTexture() const override { return texture_.get(); }

    // The part of the texture shown, in texture pixels from its top-left; content size follows.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setFlippedX(bool flipped) override {
        flippedX_ = flipped;
        coordsForWide_ = -1;
        drawChanged();
    }
    void setFlippedY(bool flipped) override {
        flippedY_ = flipped;
        coordsForWide_ = -1;
        drawChanged();
    }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) {
        blendFunc_ = blend;
        drawChanged();
    }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    bool describeDraw(DrawRecord& record) const override;

    // Texture coordinates of a point of the content rectangle given as fractions (0..1, y up),
    // after the texture rect and flips. (0, 0) when there is no texture.
    Vec2 textureCoordsAt(Vec2 fraction) const;
    // The sprite's quad under `nodeToWorld`, coloured by its own opacity and tint.
    Quad quadFor(const AffineTransform& nodeToWorld) const;
    // The quad for the part [from, to] of the content rectangle (fractions, y up).
    Quad quadForPart(const AffineTransform& nodeToWorld, Vec2 from, Vec2 to) const;

protected:
    Sprite() = default;

private:
    // Texture coordinates of the content rectangle's bottom-left and top-right corners, found once
    // and kept while the texture rect, the flips and the picture's size stay as they were.
    struct CornerCoords {
        Vec2 bottomLeft;
        Vec2 topRight;
    };
    const CornerCoords& cornerCoords() const {
        if (coordsForWide_ != texture_->getPixelsWide() || coordsForHigh_ != texture_->getPixelsHigh()) {
            refreshCornerCoords();
        }
        return corners_;
    }
    void refreshCornerCoords() const;
    // The quad's texture, blend, size, colour and texture coordinates; false when it draws nothing.
    bool describeQuad(DrawRecord& record) const;

    // What drawing reads comes first.
    RefPtr<Texture2D> texture_;
    mutable CornerCoords corners_;
    mutable int coordsForWide_ = -1;  // the picture size corners_ was found for; -1: not found
    mutable int coordsForHigh_ = -1;
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace tarnel
