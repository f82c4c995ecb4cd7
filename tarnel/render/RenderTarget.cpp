/*
 * Creates off-screen targets and tracks what their pictures can show. Two boxes live on the
 * texture: one outside which nothing has been drawn, and one outside which alpha is known to be
 * one. noteCleared sets them, noteDrawn widens them, and storeSnapshot keeps copies that are put
 * back when the picture is restored. A box may be larger than needed but must not be too small, or
 * visible pixels could be skipped.
 */
#include "tarnel/render/RenderTarget.h"

#include <algorithm>
#include <cmath>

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
    texture->setDrawnBox(TexelBox{});  // it starts transparent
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
    // The GPU name and generation are written back after updatePixels, and the uploaded version is
    // set level with the content version, so the texture counts as already uploaded.
    const uint32_t name = texture.gpuName;
    const uint64_t generation = texture.gpuGeneration;
    texture.updatePixels(std::move(bottomUpRows));
    texture.gpuName = name;
    texture.gpuGeneration = generation;
    texture.uploadedVersion = texture.contentVersion;
    drawnSinceSnapshot = false;
    snapshotBox_ = texture.drawnBox();
    snapshotOpaque_ = texture.opaqueOutside();
}

void RenderTarget::noteCleared(Color4F colour, ColorMask mask) {
    const bool whole = mask == ColorMask::all();
    // Channels left out keep what they hold: clearing the others to zero makes no texel clear
    // that was not, and setting any of them to more than zero may show anywhere.
    const bool anyRaised = (mask.r && colour.r > 0) || (mask.g && colour.g > 0) || (mask.b && colour.b > 0) ||
                           (mask.a && colour.a > 0);
    if (anyRaised) {
        texture_->setDrawnBox(TexelBox{0, 0, pixelsWide_, pixelsHigh_});
    } else if (whole) {
        texture_->setDrawnBox(TexelBox{});
    }
    // An empty box means opaque everywhere, and no value means no such area is known. A clear that
    // masks alpha off leaves the earlier knowledge standing.
    if (mask.a) texture_->setOpaqueOutside(colour.a >= 1 ? std::optional<TexelBox>(TexelBox{}) : std::nullopt);
}

void RenderTarget::noteDrawn(Rect pixels, bool keepsAlphaOne) {
    const TexelBox whole{0, 0, pixelsWide_, pixelsHigh_};
    // Converting an infinite or NaN float to int is undefined, so such a rectangle counts as
    // touching the whole target.
    if (!std::isfinite(pixels.getMinX()) || !std::isfinite(pixels.getMaxX()) || !std::isfinite(pixels.getMinY()) ||
        !std::isfinite(pixels.getMaxY())) {
        texture_->setDrawnBox(whole);
        if (!keepsAlphaOne && texture_->opaqueOutside()) texture_->setOpaqueOutside(whole);
        return;
    }
    // A pixel is drawn when its centre is inside; one more pixel around covers any rounding.
    auto low = [](float v, int limit) { return std::clamp(static_cast<int>(std::floor(v)) - 1, 0, limit); };
    auto high = [](float v, int limit) { return std::clamp(static_cast<int>(std::ceil(v)) + 1, 0, limit); };
    // The upper edges are exclusive: a rectangle from x 10.4 to 20.2 gives 9 to 22, so columns 9
    // through 21.
    const TexelBox drawn{low(pixels.getMinX(), pixelsWide_), low(pixels.getMinY(), pixelsHigh_),
                         high(pixels.getMaxX(), pixelsWide_), high(pixels.getMaxY(), pixelsHigh_)};
    if (drawn.empty()) return;  // wholly outside the target
    auto unite = [&](const TexelBox& box) {
        // An empty box covers nothing, and its coordinates must not stretch the result.
        if (box.empty()) return drawn;
        return TexelBox{std::min(drawn.x0, box.x0), std::min(drawn.y0, box.y0), std::max(drawn.x1, box.x1),
                        std::max(drawn.y1, box.y1)};
    };
    if (const auto& box = texture_->drawnBox()) texture_->setDrawnBox(unite(*box));
    // Where no opaque area was known, drawing does not create one; only a clear does.
    if (const auto& opaque = texture_->opaqueOutside(); opaque && !keepsAlphaOne) {
        texture_->setOpaqueOutside(unite(*opaque));
    }
}

}  // namespace tarnel
