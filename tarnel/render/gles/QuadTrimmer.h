// Shrinks textured quads to the part of their picture that can show, so fewer pixels are shaded.
//
// A texel that is zero in every channel changes nothing under a blend whose destination factor
// is one for a zero source (premultiplied, straight alpha, additive, the eraser), so the area
// over such texels need not be drawn. From a texture's coverage grid the trimmer builds, once
// per texture and picture rectangle, a few covering shapes (the bounding rectangle, convex
// polygons of more corners, concave stars that follow an outline), each cut into triangles with
// the shortest inner edges, and for each quad picks the one that costs least at its size on
// screen: its area, and its edges, since the rasteriser shades the blocks along an edge whole and
// those along an edge two triangles share twice. Large on screen, area counts most; small, edges.
// The pieces are quads again (pairs of triangles with shared corners), so batching stays the same.
// Trimming must change no pixel: each shape is checked to cover every used cell before it is
// kept, and along a side of the rectangle that used texels reach, a piece's edge rasterises as
// the quad's own (for a quad upright on screen it shares the side's coordinate exactly; a turned
// quad's pieces keep such a side whole, with the quad's own corners).
//
//   QuadTrimmer trimmer;
//   std::vector<Quad> out;
//   if (!trimmer.trim(*texture, quad, pixelsPerPoint, out)) out.push_back(quad);  // untouched
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tarnel/base/Geometry.h"
#include "tarnel/render/BlendFunc.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/render/gles/PictureRectKey.h"
#include "tarnel/render/gles/PolygonTriangles.h"

namespace tarnel {

class QuadTrimmer {
public:
    // Blends for which a zero fragment leaves the destination as it was.
    static bool zeroSourceKeepsDestination(BlendFunc blend);

    // Appends what `quad` needs drawn (nothing when it shows no texel) and returns true; false
    // when the quad is not a plain picture rectangle it can reason about. `pixelsPerPoint` is the
    // area of one design point in pixels.
    bool trim(const Texture2D& texture, const Quad& quad, float pixelsPerPoint, std::vector<Quad>& out);

    size_t cachedShapes() const { return shapes_.size(); }

private:
    // One covering shape, in texel coordinates: quads of corners bl, br, tl, tr.
    struct Piece {
        std::vector<std::array<Vec2, 4>> quads;
        float area = 0;     // texels covered
        EdgeLengths edges;  // in texels
    };
    struct Shapes {
        float rectArea = 0;
        std::vector<Piece> choices;  // empty: nothing shows
        // For quads upright on screen, when used texels reach a side (empty: `choices` serve).
        std::vector<Piece> uprightChoices;
    };
    using Key = PictureRectKey;

    const Shapes& shapesFor(const Texture2D& texture, const Key& key);

    std::unordered_map<Key, Shapes, PictureRectKeyHash> shapes_;
};

}  // namespace tarnel
