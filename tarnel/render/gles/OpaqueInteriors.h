// Where a quad surely hides what was drawn under it: the parts of its picture that are opaque
// wherever filtering samples them. Drawn into the depth buffer front to back before the colour
// pass, these let the rasteriser skip every pixel a later picture covers.
//
// A sample at texel coordinates (s, t) reads at most the 2 x 2 texels from (s - 1/2, t - 1/2)
// down (linear filtering; nearest reads one of them). Where all four have alpha 255, a quad drawn
// at full alpha with a normal blend leaves its own colour whatever was there. The shapes kept are
// a few trapezoids inside that safe area and inside the quad's picture rectangle, a margin short
// of both, so that rounding in the GPU's interpolation cannot reach past them.
//
//   OpaqueInteriors interiors;
//   std::vector<Quad> covers;
//   interiors.coversOf(*texture, quad, covers);   // appends the quad's covers (positions only)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tarnel/base/Geometry.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/render/gles/PictureRectKey.h"

namespace tarnel {

// Texel pairs (i, j) whose 2 x 2 texels from (i, j) all have alpha 255: samples in
// [i + 1/2, i + 3/2) x [j + 1/2, j + 3/2) read only opaque texels. Kept as runs of such i along
// each j (rows) and of such j along each i (columns).
struct SafeSamples {
    struct Run {
        int first = 0, last = 0;  // [first, last)
    };
    int width = 0;  // pairs across: the picture's width less one
    int height = 0;
    std::vector<uint32_t> rowStart;  // height + 1 offsets into rowRuns
    std::vector<Run> rowRuns;
    std::vector<uint32_t> columnStart;  // width + 1 offsets into columnRuns
    std::vector<Run> columnRuns;

    static SafeSamples of(const Image& image);
    static SafeSamples opaque(int pictureWidth, int pictureHeight);  // every texel at alpha 255
    bool empty() const { return rowRuns.empty(); }
};

// Four corners in texel coordinates (x right, y down the picture's rows): bl, br, tl, tr.
using TexelQuad = std::array<Vec2, 4>;

// A few trapezoids inside `rect` (texel coordinates) in which every sample is safe, `margin`
// short of the safe area and of the rectangle.
std::vector<TexelQuad> interiorShapes(const SafeSamples& samples, const Rect& rect, float margin);

class OpaqueInteriors {
public:
    // Appends what `quad` surely covers when drawn with `texture` at full alpha, as quads with
    // the quad's positions space; false when nothing is known to be covered (texture coordinates
    // that are not an upright rectangle on a parallelogram, pictures whose pixels are unknown).
    bool coversOf(Texture2D& texture, const Quad& quad, std::vector<Quad>& out);
    // Forgets what was found for a picture that is gone.
    void forget(uint64_t contentVersion);
    size_t cachedPictures() const { return samples_.size(); }
    size_t cachedShapes() const { return shapes_.size(); }
    static constexpr size_t kMaxShapes = 4096;

private:
    using Key = PictureRectKey;
    const SafeSamples& samplesFor(Texture2D& texture);

    std::unordered_map<uint64_t, SafeSamples> samples_;  // by content version; empty: nothing known
    std::unordered_map<Key, std::vector<TexelQuad>, PictureRectKeyHash> shapes_;
};

}  // namespace tarnel
