#include "tarnel/render/gles/PointSprites.h"

#include <cmath>
#include <cstring>

namespace tarnel {

std::optional<Vertex> pointSpriteFor(const Quad& q, const PixelSpace& space) {
    if (space.maxPointSize <= 0) return std::nullopt;
    // Upright and unflipped: corners share their edges' coordinates, the whole picture with v = 0 on top.
    if (q.bl.y != q.br.y || q.tl.y != q.tr.y || q.bl.x != q.tl.x || q.br.x != q.tr.x) return std::nullopt;
    if (q.bl.u != 0 || q.tl.u != 0 || q.br.u != 1 || q.tr.u != 1 || q.tl.v != 0 || q.tr.v != 0 || q.bl.v != 1 ||
        q.br.v != 1)
        return std::nullopt;
    for (const Vertex* v : {&q.br, &q.tl, &q.tr}) {
        if (std::memcmp(&v->color, &q.bl.color, sizeof(Color4B)) != 0) return std::nullopt;
    }
    const float x0 = q.bl.x * space.scaleX, x1 = q.br.x * space.scaleX;
    const float y0 = q.bl.y * space.scaleY, y1 = q.tl.y * space.scaleY;
    const float side = x1 - x0;
    if (!(side > 0) || side > space.maxPointSize || std::abs((y1 - y0) - side) > 1e-3f * side) return std::nullopt;
    // GL keeps a point whole when its centre is in view and drops it otherwise; keep clear of the edge.
    constexpr float kMargin = 0.01f;
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    if (!(cx > kMargin && cy > kMargin && cx < space.width - kMargin && cy < space.height - kMargin)) return std::nullopt;
    return Vertex{(q.bl.x + q.br.x) / 2, (q.bl.y + q.tl.y) / 2, side, 0, q.bl.color};
}

}  // namespace tarnel
