// A picture drawn opaque over the whole window, kept at the window's size once it repeats.
//
// A scaled picture costs four filtered texels a pixel, read from a picture of another size than
// the window; a copy at the window's size, drawn texel for texel with nearest sampling, costs one
// texel read in order, on a software rasteriser and a phone's GPU alike. The copy is made by
// drawing the backdrop's own quad into a framebuffer as large as the window and reading it back,
// so it holds the very pixels that quad gives. It is made when the same backdrop comes two frames
// running, drawn while it stays the same, and freed after a frame that does not draw it. Where GL
// copies framebuffers (GL ES 3), the copy goes into the window as a copy, not as a drawn quad: no
// shading at all, and on a software rasteriser a plain copy of rows.
//
//   if (auto key = BackdropCache::keyFor(quad, *texture, view)) {
//       auto use = cache.use(*key);
//       if (use == BackdropCache::Use::Build && cache.beginBuild(*key)) { draw quad; cache.endBuild(*key); }
//       if (cache.holds(*key)) { bind cache.texture(); draw BackdropCache::copyQuad(view.design); }
//   }
#pragma once

#include <cstdint>
#include <optional>

#include "tarnel/base/Geometry.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/render/gles/TextureFramebuffer.h"

namespace tarnel {

class BackdropCache {
public:
    struct View {
        int pixelsWide = 0;
        int pixelsHigh = 0;
        Size design;  // what the projection stretches over the pixels
    };
    struct Key {
        uint64_t picture = 0;  // the texture's content version (unique to its pixels)
        float corners[4][4] = {};  // x, y, u, v of bl, br, tl, tr
        int pixelsWide = 0;
        int pixelsHigh = 0;
        float designWide = 0;
        float designHigh = 0;
        bool operator==(const Key&) const = default;
    };

    // `quad` is an upright rectangle over all of a view stretched over `design` points.
    static bool coversView(const Quad& quad, Size design);
    // The context is GL ES 3 (copies and invalidates framebuffers); never under WebGL.
    static bool contextIsGles3();
    // The key when `quad` is an upright rectangle covering all of `view`; the caller has checked that
    // it hides what is under it (opaque picture, full alpha, no tint, a normal blend, all channels).
    static std::optional<Key> keyFor(const Quad& quad, const Texture2D& texture, const View& view);
    // The quad that draws the copy over the whole view (the copy's rows run bottom-up).
    static Quad copyQuad(Size design);

    enum class Use { Quad, Build, Copy };
    // What to do with this backdrop: draw its quad as it is, make the copy now (it repeated), or
    // draw the copy it already holds. Counts as drawing it this frame.
    Use use(const Key& key);
    // Binds a framebuffer the size of `key`'s view to draw the backdrop into; false (and the cache
    // off for this context, with one log line) when GL cannot make one. The caller binds its own again.
    bool beginBuild(const Key& key);
    // Reads what was drawn back into the copy (left bound as the 2-D texture; no framebuffer bound).
    void endBuild(const Key& key);
    bool holds(const Key& key) const { return held_ && *held_ == key; }
    uint32_t texture() const { return copy_; }
    // Copies the copy over the whole of `drawFramebuffer` (left bound) where the context copies
    // framebuffers; false: draw copyQuad with texture() instead.
    bool blitCopy(uint32_t drawFramebuffer, int pixelsWide, int pixelsHigh);

    // Frees the copy when this frame did not draw it.
    void endFrame();
    // The context is gone: its names (and what the copy held) are forgotten without calling GL.
    void forget();
    // Deletes the copy (the context must be current).
    void release();

private:
    std::optional<Key> seen_;  // the backdrop drawn last
    std::optional<Key> held_;  // what the copy holds
    bool drawnThisFrame_ = false;
    bool broken_ = false;  // GL refused a framebuffer: no copies in this context
    TextureFramebuffer scratch_;  // drawn into while the copy is made
    uint32_t copy_ = 0;           // the copy, read back from it
    uint32_t copyFramebuffer_ = 0;  // reads the copy where GL copies framebuffers (else 0)
#ifndef __EMSCRIPTEN__  // WebGL 1 has no framebuffer copies
    // Whether the framebuffer checked last can take a framebuffer copy of the copy.
    uint32_t checkedFramebuffer_ = 0;
    bool drawChecked_ = false;
    bool drawTakesCopies_ = false;
#endif
};

}  // namespace tarnel
