/*
 * Draws a stroke as count_ copies of one stamp picture, spaced evenly from first_ by step_.
 * setStamp and setStroke store what to draw; draw then tries drawComposed, which merges the stamps
 * into one erasing picture and submits it cut into pieces. When the blend, transform, renderer or
 * pixels rule that out, drawWhole submits one quad per stamp instead. Products are cached per
 * stamp texture, and the erasing picture is kept between strokes.
 */
#include "MakeUpStrokeBrush.h"

#include <algorithm>

#include "tarnel/base/Log.h"
#include "tarnel/scene/Sprite.h"

namespace {

// The erasing picture grows in steps of this many texels, so strokes of about one size reuse it.
constexpr int kPictureStep = 64;

// 65 becomes 128 and 64 stays 64, for n from 0 up and a positive step.
int roundUp(int n, int step) { return (n + step - 1) / step * step; }

}  // namespace

MakeUpStrokeBrush* MakeUpStrokeBrush::create() {
    auto* brush = new MakeUpStrokeBrush();
    if (!brush->init()) {
        delete brush;
        return nullptr;
    }
    brush->autorelease();
    return brush;
}

// The values are copied, so a later change to the model's scale or anchor needs another call. A
// null model leaves the old stamp in place.
void MakeUpStrokeBrush::setStamp(const tarnel::Sprite* model) {
    if (!model) return;
    texture_ = model->getTexture();
    textureRect_ = model->getTextureRect();
    anchor_ = model->getAnchorPoint();
    scaleX_ = model->getScaleX();
    scaleY_ = model->getScaleY();
    blend_ = model->getBlendFunc();
}

void MakeUpStrokeBrush::setStroke(tarnel::Vec2 first, tarnel::Vec2 step, int count) {
    first_ = first;
    step_ = step;
    count_ = std::max(count, 0);
}

MakeUpStrokeProduct& MakeUpStrokeBrush::productOf(tarnel::Texture2D* texture) {
    auto found = products_.find(texture);
    if (found != products_.end()) return found->second.second;
    const int w = static_cast<int>(textureRect_.size.width), h = static_cast<int>(textureRect_.size.height);
    const int x0 = static_cast<int>(textureRect_.getMinX()), y0 = static_cast<int>(textureRect_.getMinY());
    std::vector<uint8_t> alpha;
    const tarnel::Image* image = texture->pixels();
    // The stamp's rectangle must lie wholly inside the image before its alpha is read. The entry
    // is stored either way, so the next call finds it and neither reads nor logs again.
    if (image && w > 0 && h > 0 && x0 >= 0 && y0 >= 0 && x0 + w <= image->width && y0 + h <= image->height) {
        alpha.reserve(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) alpha.push_back(image->pixel(x0 + x, y0 + y)[3]);
        }
    } else {
        tarnel::log("make-up: no pixels of the eraser picture %s; its stamps are drawn whole",
                    texture->getSourcePath().c_str());
    }
    auto& entry = products_[texture];
    // The map is keyed by address; the reference held here keeps the texture alive, so that
    // address cannot pass to another texture.
    entry = {tarnel::RefPtr<tarnel::Texture2D>(texture), MakeUpStrokeProduct(w, h, alpha)};
    return entry.second;
}

// Transforms just two opposite corners, which is enough only without rotation or skew;
// drawComposed checks that first. A 20 by 10 picture at scale 2 with a centred anchor, first (100,
// 50) and step (5, 0), has its corner at (95, 40) for k = 3 before the transform.
tarnel::Rect MakeUpStrokeBrush::stampRect(const tarnel::AffineTransform& nodeToWorld, int k) const {
    const tarnel::Size size(textureRect_.size.width * scaleX_, textureRect_.size.height * scaleY_);
    const tarnel::Vec2 origin = first_ + step_ * static_cast<float>(k) - tarnel::Vec2(anchor_.x * size.width, anchor_.y * size.height);
    const tarnel::Vec2 a = nodeToWorld.apply(origin), b = nodeToWorld.apply(origin + tarnel::Vec2(size.width, size.height));
    return tarnel::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

void MakeUpStrokeBrush::draw(tarnel::Renderer& renderer, const tarnel::AffineTransform& nodeToWorld) {
    quadsLastDraw_ = 0;
    if (!texture_ || count_ == 0 || textureRect_.size.width <= 0 || textureRect_.size.height <= 0) return;
    if (texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0) return;
    // drawComposed returns false only before it has submitted anything, so falling through cannot
    // erase twice.
    if (composing_ && drawComposed(renderer, nodeToWorld)) return;
    drawWhole(renderer, nodeToWorld);
}

bool MakeUpStrokeBrush::drawComposed(tarnel::Renderer& renderer, const tarnel::AffineTransform& nodeToWorld) {
    // Composing relies on the erasing blend (each stamp multiplies what is there by one minus its
    // alpha) and on stamps that stay upright and unmirrored in the target's pixels.
    const bool erasing = blend_.src == tarnel::blend::ZERO && blend_.dst == tarnel::blend::ONE_MINUS_SRC_ALPHA;
    const bool upright = nodeToWorld.b == 0 && nodeToWorld.c == 0 && nodeToWorld.a * scaleX_ > 0 && nodeToWorld.d * scaleY_ > 0;
    if (!erasing || !upright || !renderer.producesPixels()) return false;
    MakeUpStrokeProduct& product = productOf(texture_.get());
    if (!product.known()) return false;
    // Stamps are equal in size and lie on a straight line, so the first and last bound them all;
    // min and max cover strokes that run left or down.
    const tarnel::Rect from = stampRect(nodeToWorld, 0), to = stampRect(nodeToWorld, count_ - 1);
    const float x0 = std::min(from.getMinX(), to.getMinX()), y0 = std::min(from.getMinY(), to.getMinY());
    const float x1 = std::max(from.getMaxX(), to.getMaxX()), y1 = std::max(from.getMaxY(), to.getMaxY());
    const tarnel::Rect bounds(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2);
    product.beginStroke(bounds);
    for (int k = 0; k < count_; ++k) {
        if (!product.stamp(stampRect(nodeToWorld, k))) return false;
    }
    product.finish();
    // No pieces means the stroke has nothing to change; true keeps draw from falling back to whole
    // stamps.
    if (product.pieces().empty()) return true;
    tarnel::Texture2D* picture = erasingPicture(product.pictureWidth(), product.pictureHeight());
    if (!picture) return false;
    picture->updatePixelsIn({0, 0, product.pictureWidth(), product.pictureHeight()}, product.picture());
    // The picture may be larger than the part just uploaded, so texture coordinates divide by its
    // own size.
    const float texW = static_cast<float>(picture->getPixelsWide()), texH = static_cast<float>(picture->getPixelsHigh());
    const tarnel::Color4B white{};
    quads_.clear();
    for (const MakeUpStrokeProduct::Piece& piece : product.pieces()) {
        const auto corner = [&](int dx, int dy) {
            return tarnel::Vertex{static_cast<float>(piece.x + dx), static_cast<float>(piece.y + dy),
                                  static_cast<float>(piece.texelX + dx) / texW,
                                  static_cast<float>(piece.texelY + dy) / texH, white};
        };
        quads_.push_back({corner(0, 0), corner(piece.width, 0), corner(0, piece.height), corner(piece.width, piece.height)});
    }
    quadsLastDraw_ = static_cast<int>(quads_.size());
    // Each piece maps a texel to a pixel and is already cut to what the stroke changed.
    renderer.submitCutQuads(picture, blend_, tarnel::ShaderKind::TextureColor, quads_);
    return true;
}

tarnel::Texture2D* MakeUpStrokeBrush::erasingPicture(int w, int h) {
    if (erasing_ && erasing_->getPixelsWide() >= w && erasing_->getPixelsHigh() >= h) return erasing_.get();
    tarnel::Image image;
    // Neither side shrinks: holding 128 by 64 and needing 100 by 70 makes 128 by 128.
    image.width = roundUp(std::max(w, erasing_ ? erasing_->getPixelsWide() : 0), kPictureStep);
    image.height = roundUp(std::max(h, erasing_ ? erasing_->getPixelsHigh() : 0), kPictureStep);
    image.premultiplied = true;
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    erasing_ = tarnel::RefPtr<tarnel::Texture2D>(tarnel::Texture2D::createWithImage(std::move(image)));
    // Nearest sampling keeps unused or stale texels beside a piece from blending into its edge.
    if (erasing_) erasing_->setNearestSampling(true);
    return erasing_.get();
}

void MakeUpStrokeBrush::drawWhole(tarnel::Renderer& renderer, const tarnel::AffineTransform& nodeToWorld) {
    const float texW = static_cast<float>(texture_->getPixelsWide());
    const float texH = static_cast<float>(texture_->getPixelsHigh());
    const tarnel::Size size(textureRect_.size.width * scaleX_, textureRect_.size.height * scaleY_);
    const tarnel::Vec2 anchorOffset(anchor_.x * size.width, anchor_.y * size.height);
    const tarnel::Color4B white{};
    quads_.clear();
    for (int k = 0; k < count_; ++k) {
        const tarnel::Vec2 origin = first_ + step_ * static_cast<float>(k) - anchorOffset;
        // v runs from getMaxY to getMinY as fy rises, the reverse of the pieces in drawComposed.
        // Each corner is transformed on its own, so rotated and mirrored stamps keep their shape.
        const auto corner = [&](float fx, float fy) {
            const tarnel::Vec2 world = nodeToWorld.apply(origin + tarnel::Vec2(fx * size.width, fy * size.height));
            return tarnel::Vertex{world.x, world.y, (textureRect_.getMinX() + fx * textureRect_.size.width) / texW,
                                  (textureRect_.getMaxY() - fy * textureRect_.size.height) / texH, white};
        };
        quads_.push_back({corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 1)});
    }
    quadsLastDraw_ = static_cast<int>(quads_.size());
    renderer.submitQuads(texture_.get(), blend_, tarnel::ShaderKind::TextureColor, quads_);
}
