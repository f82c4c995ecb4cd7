#include "MakeUpStrokeBrush.h"

#include <algorithm>

#include "tarnel/base/Log.h"
#include "tarnel/scene/Sprite.h"

MakeUpStrokeBrush* MakeUpStrokeBrush::create() {
    auto* brush = new MakeUpStrokeBrush();
    if (!brush->init()) {
        delete brush;
        return nullptr;
    }
    brush->autorelease();
    return brush;
}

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

MakeUpStrokeCells& MakeUpStrokeBrush::cellsFor(tarnel::Texture2D* texture) {
    auto found = cells_.find(texture);
    if (found != cells_.end()) return found->second.second;
    const int w = static_cast<int>(textureRect_.size.width), h = static_cast<int>(textureRect_.size.height);
    const int x0 = static_cast<int>(textureRect_.getMinX()), y0 = static_cast<int>(textureRect_.getMinY());
    std::vector<uint8_t> alpha;
    const tarnel::Image* image = texture->pixels();
    if (image && w > 0 && h > 0 && x0 >= 0 && y0 >= 0 && x0 + w <= image->width && y0 + h <= image->height) {
        alpha.reserve(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) alpha.push_back(image->pixel(x0 + x, y0 + y)[3]);
        }
    } else {
        tarnel::log("make-up: no pixels of the eraser picture %s; its stamps are drawn whole",
                    texture->getSourcePath().c_str());
    }
    auto& entry = cells_[texture];
    entry = {tarnel::RefPtr<tarnel::Texture2D>(texture), MakeUpStrokeCells(w, h, alpha)};
    return entry.second;
}

void MakeUpStrokeBrush::draw(tarnel::Renderer& renderer, const tarnel::AffineTransform& nodeToWorld) {
    quadsLastDraw_ = 0;
    if (!texture_ || count_ == 0 || textureRect_.size.width <= 0 || textureRect_.size.height <= 0) return;
    tarnel::Texture2D* texture = texture_.get();
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    if (texW <= 0 || texH <= 0) return;
    const tarnel::Size size(textureRect_.size.width * scaleX_, textureRect_.size.height * scaleY_);
    const tarnel::Vec2 anchorOffset(anchor_.x * size.width, anchor_.y * size.height);
    // Where stamp k lands in the target; pieces are cut in the target's pixels, which needs
    // stamps upright and not mirrored there.
    const auto stampRect = [&](int k) {
        const tarnel::Vec2 origin = first_ + step_ * static_cast<float>(k) - anchorOffset;
        const tarnel::Vec2 a = nodeToWorld.apply(origin), b = nodeToWorld.apply(origin + tarnel::Vec2(size.width, size.height));
        return tarnel::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    };
    const bool upright = nodeToWorld.b == 0 && nodeToWorld.c == 0 && nodeToWorld.a * scaleX_ > 0 && nodeToWorld.d * scaleY_ > 0;
    MakeUpStrokeCells* cells = culling_ && upright ? &cellsFor(texture) : nullptr;
    if (cells) {
        const tarnel::Rect from = stampRect(0), to = stampRect(count_ - 1);
        const float x0 = std::min(from.getMinX(), to.getMinX()), y0 = std::min(from.getMinY(), to.getMinY());
        const float x1 = std::max(from.getMaxX(), to.getMaxX()), y1 = std::max(from.getMaxY(), to.getMaxY());
        cells->beginStroke(tarnel::Rect(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2));
    }
    const tarnel::Color4B white{};
    quads_.clear();
    for (int k = 0; k < count_; ++k) {
        const tarnel::Rect q = stampRect(k);
        if (!cells) {
            const tarnel::Vec2 origin = first_ + step_ * static_cast<float>(k) - anchorOffset;
            const auto corner = [&](float fx, float fy) {
                const tarnel::Vec2 world = nodeToWorld.apply(origin + tarnel::Vec2(fx * size.width, fy * size.height));
                return tarnel::Vertex{world.x, world.y, (textureRect_.getMinX() + fx * textureRect_.size.width) / texW,
                                      (textureRect_.getMaxY() - fy * textureRect_.size.height) / texH, white};
            };
            quads_.push_back({corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 1)});
            continue;
        }
        const float texelsPerX = textureRect_.size.width / q.size.width;
        const float texelsPerY = textureRect_.size.height / q.size.height;
        for (const tarnel::Rect& piece : cells->stamp(q)) {
            const auto corner = [&](float x, float y) {
                return tarnel::Vertex{x, y, (textureRect_.getMinX() + (x - q.getMinX()) * texelsPerX) / texW,
                                      (textureRect_.getMaxY() - (y - q.getMinY()) * texelsPerY) / texH, white};
            };
            quads_.push_back({corner(piece.getMinX(), piece.getMinY()), corner(piece.getMaxX(), piece.getMinY()),
                              corner(piece.getMinX(), piece.getMaxY()), corner(piece.getMaxX(), piece.getMaxY())});
        }
    }
    quadsLastDraw_ = static_cast<int>(quads_.size());
    if (quads_.empty()) return;
    // Pieces are already cut to what can still change; trimming each new picture rectangle again
    // would only cost the renderer a new shape in its cache.
    if (cells) {
        renderer.submitCutQuads(texture, blend_, tarnel::ShaderKind::TextureColor, quads_);
    } else {
        renderer.submitQuads(texture, blend_, tarnel::ShaderKind::TextureColor, quads_);
    }
}
