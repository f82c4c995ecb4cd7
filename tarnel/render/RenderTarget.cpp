#include "tarnel/render/RenderTarget.h"

#include "tarnel/base/Log.h"

namespace tarnel {

RenderTarget* RenderTarget::create(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > kMaxImageSide || pixelsHigh > kMaxImageSide) {
        log("render target: refusing size %d x %d", pixelsWide, pixelsHigh);
        return nullptr;
    }
    Image clear;
    clear.width = pixelsWide;
    clear.height = pixelsHigh;
    clear.premultiplied = true;
    clear.rgba.assign(static_cast<size_t>(pixelsWide) * pixelsHigh * 4, 0);
    Texture2D* texture = Texture2D::createWithImage(std::move(clear));
    if (!texture) {
        log("render target: cannot make a %d x %d texture", pixelsWide, pixelsHigh);
        return nullptr;
    }
    auto* target = new RenderTarget();
    target->pixelsWide_ = pixelsWide;
    target->pixelsHigh_ = pixelsHigh;
    target->texture_ = texture;
    target->autorelease();
    return target;
}

const Image* RenderTarget::snapshot() const { return texture_->pixels(); }

void RenderTarget::storeSnapshot(Image bottomUpRows) {
    if (bottomUpRows.width != pixelsWide_ || bottomUpRows.height != pixelsHigh_) {
        log("render target: snapshot of %d x %d does not fit %d x %d", bottomUpRows.width, bottomUpRows.height,
            pixelsWide_, pixelsHigh_);
        return;
    }
    bottomUpRows.premultiplied = true;
    Texture2D& texture = *texture_;
    const uint32_t name = texture.gpuName;
    const uint64_t generation = texture.gpuGeneration;
    texture.updatePixels(std::move(bottomUpRows));
    texture.gpuName = name;
    texture.gpuGeneration = generation;
    texture.uploadedVersion = texture.contentVersion;
    drawnSinceSnapshot = false;
}

}  // namespace tarnel
