// What a frame reads to draw one child, kept by the parent in drawing order.
//
// A parent holds one record a child in an array in the order they draw, so a frame in which
// nothing changed reads that array forwards instead of visiting every child where it lies in
// memory. A child that changes marks its record stale (Node::drawChanged) and the next frame reads
// the child again. Children that only a visit draws right (children of their own, a draw or visit
// of their own class) are marked so and visited as before.
//
//   DrawRecord record;
//   if (sprite->describeDraw(record) && record.kind == DrawRecord::Kind::Quad) {
//       const Quad quad = record.quadUnder(parentToWorld.after(record.toParent));
//       renderer.submitQuads(record.texture, record.blend(), ShaderKind::TextureColor, {&quad, 1});
//   }
#pragma once

#include <cstdint>

#include "tarnel/base/Color.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/render/BlendFunc.h"
#include "tarnel/render/Renderer.h"

namespace tarnel {

class Node;
class Texture2D;

struct DrawRecord {
    enum class Kind : uint8_t {
        Nothing,  // draws nothing (hidden, empty, a bare node)
        Quad,     // one quad of `texture`, from the fields below
        Visit,    // only the child's own visit draws it
    };

    // In the order drawing reads them; 72 bytes, so a frame streams as little as it can. The
    // child itself is the parent's child pointer at the same index.
    AffineTransform toParent;
    Size size;
    Vec2 uv0;  // texture coordinates of the bottom-left corner
    Vec2 uv1;  // and of the top-right one
    Texture2D* texture = nullptr;
    Color4B color;
    // Blend factors and picture sizes are small numbers; a child with larger ones is visited.
    uint16_t blendSource = 0;
    uint16_t blendDestination = 0;
    uint16_t forWide = 0;  // the picture size uv0 and uv1 were found for
    uint16_t forHigh = 0;
    Kind kind = Kind::Visit;
    bool stale = true;  // the child changed since the record was filled

    BlendFunc blend() const { return BlendFunc{blendSource, blendDestination}; }
    // Keeps the blend and the picture size in the record; false when they do not fit.
    bool keep(BlendFunc b, int pixelsWide, int pixelsHigh) {
        if (b.src > UINT16_MAX || b.dst > UINT16_MAX || pixelsWide < 0 || pixelsWide > UINT16_MAX || pixelsHigh < 0 ||
            pixelsHigh > UINT16_MAX) {
            return false;
        }
        blendSource = static_cast<uint16_t>(b.src);
        blendDestination = static_cast<uint16_t>(b.dst);
        forWide = static_cast<uint16_t>(pixelsWide);
        forHigh = static_cast<uint16_t>(pixelsHigh);
        return true;
    }

    // The whole content rectangle under `nodeToWorld`.
    Quad quadUnder(const AffineTransform& t) const {
        // t.apply of each corner, with each product found once and summed in the same order.
        const float aw = t.a * size.width, bw = t.b * size.width;
        const float ch = t.c * size.height, dh = t.d * size.height;
        const Vec2 bl(t.tx, t.ty);
        const Vec2 br(aw + t.tx, bw + t.ty);
        const Vec2 tl(ch + t.tx, dh + t.ty);
        const Vec2 tr(aw + ch + t.tx, bw + dh + t.ty);
        return Quad{Vertex{bl.x, bl.y, uv0.x, uv0.y, color}, Vertex{br.x, br.y, uv1.x, uv0.y, color},
                    Vertex{tl.x, tl.y, uv0.x, uv1.y, color}, Vertex{tr.x, tr.y, uv1.x, uv1.y, color}};
    }
};

}  // namespace tarnel
