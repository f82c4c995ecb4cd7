/*
 * Measures the area quads cover and builds boxes around them. The pixel count scales each triangle
 * from points to pixels, cuts it to the viewport and takes the area of the polygon left; the
 * estimate adds plain triangle areas in points. Both split a quad along the diagonal from br to
 * tl, so a shape that is not a parallelogram is divided alike in both.
 */
#include "tarnel/render/gles/ShadedArea.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarnel {

namespace {

// Pixels of triangle a, b, c inside the viewport of `space`: what the rasteriser shades of it.
double triangleShaded(const Vertex& a, const Vertex& b, const Vertex& c, const PixelSpace& space) {
    // Sutherland-Hodgman against the four sides; a triangle gains at most one corner per side.
    std::array<Vec2, 7> ring{Vec2(a.x * space.scaleX, a.y * space.scaleY), Vec2(b.x * space.scaleX, b.y * space.scaleY),
                             Vec2(c.x * space.scaleX, c.y * space.scaleY)};
    size_t count = 3;
    // Shoelace sum over the first `count` corners; the absolute value makes either winding count
    // alike. Corners (0,0), (4,0), (0,3) sum to 12 and give 6. A triangle cut away entirely leaves
    // no corners and gives 0.
    auto area = [&] {
        double twice = 0;
        for (size_t i = 0; i < count; ++i) {
            const Vec2 p = ring[i], q = ring[(i + 1) % count];
            twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        return std::abs(twice) / 2;
    };
    // Most quads lie wholly inside: clipping would keep every corner as it is.
    const bool allInside = std::all_of(ring.begin(), ring.begin() + 3, [&](Vec2 p) {
        return p.x >= 0 && p.x <= space.width && p.y >= 0 && p.y <= space.height;
    });
    if (allInside) return area();
    // Walks the edges p to q, keeping corners inside and adding the crossing where an edge changes
    // side. Order around the ring is preserved, which the area sum relies on.
    auto clip = [&](auto inside, auto cut) {
        std::array<Vec2, 7> out;
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            const Vec2 p = ring[i], q = ring[(i + 1) % count];
            if (inside(p)) out[kept++] = p;
            if (inside(p) != inside(q) && kept < out.size()) out[kept++] = cut(p, q);
        }
        ring = out;
        count = kept;
    };
    // Runs only for an edge that changes side, so the divisor is not zero. From (-2,0) to (6,8) at
    // x = 0, y is 0 + 8 * 2 / 8 = 2.
    auto atX = [](Vec2 p, Vec2 q, float x) { return Vec2(x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)); };
    auto atY = [](Vec2 p, Vec2 q, float y) { return Vec2(p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y); };
    clip([](Vec2 p) { return p.x >= 0; }, [&](Vec2 p, Vec2 q) { return atX(p, q, 0); });
    clip([&](Vec2 p) { return p.x <= space.width; }, [&](Vec2 p, Vec2 q) { return atX(p, q, space.width); });
    clip([](Vec2 p) { return p.y >= 0; }, [&](Vec2 p, Vec2 q) { return atY(p, q, 0); });
    clip([&](Vec2 p) { return p.y <= space.height; }, [&](Vec2 p, Vec2 q) { return atY(p, q, space.height); });
    return area();
}

}  // namespace

double shadedPixels(const Quad& q, const PixelSpace& space) {
    return triangleShaded(q.bl, q.br, q.tl, space) + triangleShaded(q.tl, q.br, q.tr, space);
}

float quadArea(const Quad& q) {
    auto half = [](const Vertex& o, const Vertex& a, const Vertex& b) {
        return std::abs((a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x)) / 2;
    };
    return half(q.bl, q.br, q.tl) + half(q.tr, q.tl, q.br);
}

Rect unionOf(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    return {x0, y0, std::max(a.getMaxX(), b.getMaxX()) - x0, std::max(a.getMaxY(), b.getMaxY()) - y0};
}

Rect boundsOf(std::span<const Quad> quads) {
    // Starting from a real corner, not from zero, keeps the origin out of the box.
    float x0 = quads.front().bl.x, y0 = quads.front().bl.y, x1 = x0, y1 = y0;
    for (const Quad& q : quads) {
        for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            x0 = std::min(x0, v->x);
            y0 = std::min(y0, v->y);
            x1 = std::max(x1, v->x);
            y1 = std::max(y1, v->y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace tarnel
