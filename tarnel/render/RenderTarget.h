// An off-screen surface to draw into, and the texture that shows what it holds.
//
// Backend-independent: the GLES renderer gives it a framebuffer when it is first drawn into,
// the null renderer ignores it. Its points are pixels, (0, 0) at the bottom-left.
//
//   RefPtr<RenderTarget> canvas(RenderTarget::create(512, 256));
//   renderer.pushTarget(canvas.get());  renderer.clear({0, 0, 0, 0});  /* draw */  renderer.popTarget();
//   sprite texture: canvas->getTexture()   (its rows are bottom-up, so the sprite flips it)
//
// The colour texture's CPU pixels double as the target's snapshot: the renderer copies the
// GPU picture there on snapshotTargets(), and a re-created context uploads it again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tarnel/base/Ref.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"

namespace tarnel {

class RenderTarget : public Ref {
public:
    // Autoreleased; starts fully transparent. Null and one log line for a side <= 0 or over kMaxImageSide.
    static RenderTarget* create(int pixelsWide, int pixelsHigh);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSize() const { return Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)); }
    // What sprites draw with; row 0 of its picture is the target's bottom row.
    Texture2D* getTexture() const { return texture_.get(); }

    // On: every drawing's alpha composes over what is there (source + destination x (1 - source
    // alpha)), whatever its blend function does with alpha, so the picture's alpha says how much of
    // each pixel is covered: what a picture to be saved or shared needs. Colours blend as asked.
    // Off (the default): alpha blends as each blend function says, as GL defines it; erasers and
    // masks rely on that.
    void setCoverageAlpha(bool on) { coverageAlpha_ = on; }
    bool hasCoverageAlpha() const { return coverageAlpha_; }

    // The last snapshot (rows bottom-up, premultiplied), or null if it could not be kept.
    const Image* snapshot() const;
    // Stores a snapshot read from the GPU; the GPU copy already holds it, so nothing is re-uploaded.
    void storeSnapshot(Image bottomUpRows);

    // Where anything was drawn since the last clear to transparent, kept by the renderer as it
    // draws (on the texture's drawnBox, where drawing the texture reads it): sprites showing the
    // target then shade only that part. Rows as the texture's: row 0 at the bottom.
    const std::optional<TexelBox>& drawnBox() const { return texture_->drawnBox(); }
    // The same for alpha (the texture's opaqueOutside): where it is known to be one, so the target's
    // texture hides what lies under it there.
    const std::optional<TexelBox>& opaqueOutside() const { return texture_->opaqueOutside(); }
    // A clear of the channels in `mask` to `colour`.
    void noteCleared(Color4F colour, ColorMask mask);
    // Drawing that touches pixels within `pixels` (target points); `keepsAlphaOne`: where alpha is
    // one, it stays one (its blend cannot lower it, or alpha is masked off).
    void noteDrawn(Rect pixels, bool keepsAlphaOne);
    // The GPU picture was made again from the last snapshot (a new framebuffer).
    void noteRestoredFromSnapshot() {
        texture_->setDrawnBox(snapshotBox_);
        texture_->setOpaqueOutside(snapshotOpaque_);
    }

    // Backend bookkeeping: the framebuffer name and the context generation it belongs to.
    uint32_t gpuFramebuffer = 0;
    uint64_t gpuGeneration = 0;
    bool drawnSinceSnapshot = false;  // the GPU picture is newer than the snapshot

private:
    RenderTarget() = default;

    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool coverageAlpha_ = false;
    RefPtr<Texture2D> texture_;
    std::optional<TexelBox> snapshotBox_ = TexelBox{};  // the drawn box of the snapshot's picture
    std::optional<TexelBox> snapshotOpaque_;            // and where it is opaque
};

}  // namespace tarnel
