#include "tarnel/render/gles/HiddenQuads.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarnel {
namespace {

// Covers kept at once: the largest, since a frame has few pictures worth the name.
constexpr size_t kMaxCovers = 8;
// Positions reach the rasteriser through the projection and the viewport in floats: edges may
// land this far (in pixels) from where x * scale puts them.
constexpr float kSlack = 0.01f;

bool isUpright(const Quad& q) { return q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x && q.br.x == q.tr.x; }

bool isPictureRectangle(const Quad& q) {
    return q.bl.u == q.tl.u && q.br.u == q.tr.u && q.bl.v == q.br.v && q.tl.v == q.tr.v;
}

bool oneColour(const Quad& q) {
    return std::memcmp(&q.bl.color, &q.br.color, sizeof(Color4B)) == 0 &&
           std::memcmp(&q.bl.color, &q.tl.color, sizeof(Color4B)) == 0 &&
           std::memcmp(&q.bl.color, &q.tr.color, sizeof(Color4B)) == 0;
}

struct Span {
    float x0, y0, x1, y1;  // pixels
};

Span spanOf(const Quad& q, const PixelSpace& space) {
    Span s{q.bl.x, q.bl.y, q.bl.x, q.bl.y};
    for (const Vertex* v : {&q.br, &q.tl, &q.tr}) {
        s.x0 = std::min(s.x0, v->x);
        s.y0 = std::min(s.y0, v->y);
        s.x1 = std::max(s.x1, v->x);
        s.y1 = std::max(s.y1, v->y);
    }
    return {s.x0 * space.scaleX, s.y0 * space.scaleY, s.x1 * space.scaleX, s.y1 * space.scaleY};
}

int clampTo(float v, float limit) { return static_cast<int>(std::clamp(v, 0.0f, limit)); }

}  // namespace

void HiddenQuads::find(std::span<const Batch> batches, std::span<Quad> quads, const PixelSpace& space) {
    keep_.assign(quads.size(), kKept);
    pieceRange_.assign(quads.size(), {0, 0});
    pieces_.clear();
    covers_.clear();
    leftOut_ = 0;
    cut_ = 0;
    const float width = space.width, height = space.height;
    for (size_t b = batches.size(); b-- > 0;) {
        const Batch& batch = batches[b];
        for (size_t i = batch.first + batch.count; i-- > batch.first;) {
            Quad& quad = quads[i];
            // Every pixel it may shade (a pixel is shaded when its centre is inside), in the window.
            const Span s = spanOf(quad, space);
            const float grow = batch.points ? 1.0f : 0.0f;  // points round their size
            if (!std::isfinite(s.x0) || !std::isfinite(s.y0) || !std::isfinite(s.x1) || !std::isfinite(s.y1)) continue;
            const Box shaded{clampTo(std::floor(s.x0 - kSlack - grow), width), clampTo(std::floor(s.y0 - kSlack - grow), height),
                             clampTo(std::ceil(s.x1 + kSlack + grow), width), clampTo(std::ceil(s.y1 + kSlack + grow), height)};
            bool hidden = shaded.empty();
            for (const Cover& cover : covers_) {
                if (hidden || !cover.whole.holds(shaded)) continue;
                if (!cover.hole.meets(shaded)) {
                    hidden = true;
                    continue;
                }
                if (batch.points) continue;
                const Box inHole{std::max(shaded.x0, cover.hole.x0), std::max(shaded.y0, cover.hole.y0),
                                 std::min(shaded.x1, cover.hole.x1), std::min(shaded.y1, cover.hole.y1)};
                if (cutTo(quad, inHole, space)) {
                    ++cut_;
                    break;
                }
                const size_t first = pieces_.size();
                if (cutIntoPieces(quad, inHole, space)) {
                    keep_[i] = kInPieces;
                    pieceRange_[i] = {static_cast<uint32_t>(first), static_cast<uint32_t>(pieces_.size() - first)};
                    ++cut_;
                    break;
                }
            }
            if (hidden) {
                keep_[i] = kLeftOut;
                ++leftOut_;
                continue;
            }
            if (keep_[i] == kKept) addCover(batch, quad, space);
        }
    }
}

void HiddenQuads::addCover(const Batch& batch, const Quad& quad, const PixelSpace& space) {
    if (batch.points || batch.mask != ColorMask::all() || !isUpright(quad)) return;
    const bool replaces = batch.blend == BlendFunc::disabled();
    const bool normal = batch.blend == BlendFunc::premultiplied() || batch.blend == BlendFunc::straightAlpha();
    if (!replaces && !normal) return;
    if (!replaces && (quad.bl.color.a & quad.br.color.a & quad.tl.color.a & quad.tr.color.a) != 255) return;
    const Texture2D* texture = batch.texture;
    const bool opaque = replaces || !texture || texture->isOpaque();
    if (!opaque && (!texture->opaqueOutside() || !isPictureRectangle(quad))) return;

    const Span s = spanOf(quad, space);
    // Pixels whose centres are surely inside: edges at the window's own need no margin.
    auto inner = [](float low, float high, float limit, int& from, int& to) {
        from = low <= kSlack ? 0 : static_cast<int>(std::ceil(std::min(low + kSlack, limit)));
        to = high >= limit - kSlack ? static_cast<int>(limit) : static_cast<int>(std::floor(std::max(high - kSlack, 0.0f)));
    };
    Cover cover;
    inner(s.x0, s.x1, space.width, cover.whole.x0, cover.whole.x1);
    inner(s.y0, s.y1, space.height, cover.whole.y0, cover.whole.y1);
    if (cover.whole.empty()) return;
    if (!opaque) {
        const TexelBox& clear = *texture->opaqueOutside();
        const float u0 = quad.bl.u, u1 = quad.br.u, v0 = quad.bl.v, v1 = quad.tl.v;
        // Beyond the picture its edge texels repeat, which the box does not describe.
        if (std::min({u0, u1, v0, v1}) < 0 || std::max({u0, u1, v0, v1}) > 1 || u0 == u1 || v0 == v1) return;
        if (!clear.empty()) {
            const float w = static_cast<float>(texture->getPixelsWide()), h = static_cast<float>(texture->getPixelsHigh());
            // One texel around: what linear filtering reaches. Mapped to pixels, then one more around.
            auto x = [&](float texel) { return (quad.bl.x + (texel / w - u0) / (u1 - u0) * (quad.br.x - quad.bl.x)) * space.scaleX; };
            auto y = [&](float texel) { return (quad.bl.y + (texel / h - v0) / (v1 - v0) * (quad.tl.y - quad.bl.y)) * space.scaleY; };
            const float xa = x(static_cast<float>(clear.x0 - 1)), xb = x(static_cast<float>(clear.x1 + 1));
            const float ya = y(static_cast<float>(clear.y0 - 1)), yb = y(static_cast<float>(clear.y1 + 1));
            if (!std::isfinite(xa) || !std::isfinite(xb) || !std::isfinite(ya) || !std::isfinite(yb)) return;
            cover.hole = {static_cast<int>(std::floor(std::min(xa, xb))) - 1, static_cast<int>(std::floor(std::min(ya, yb))) - 1,
                          static_cast<int>(std::ceil(std::max(xa, xb))) + 1, static_cast<int>(std::ceil(std::max(ya, yb))) + 1};
            if (cover.hole.holds(cover.whole)) return;
        }
    }
    const long long area = cover.whole.area() - (cover.hole.meets(cover.whole) ? cover.hole.area() : 0);
    if (covers_.size() < kMaxCovers) {
        covers_.push_back(cover);
        return;
    }
    auto sizeOf = [](const Cover& c) { return c.whole.area() - (c.hole.meets(c.whole) ? c.hole.area() : 0); };
    auto smallest = std::min_element(covers_.begin(), covers_.end(),
                                     [&](const Cover& a, const Cover& b) { return sizeOf(a) < sizeOf(b); });
    if (sizeOf(*smallest) < area) *smallest = cover;
}

bool HiddenQuads::cutTo(Quad& quad, const Box& keep, const PixelSpace& space) {
    // Only upright pictures (or plain colour) of one colour: a rectangle of it is the same picture.
    if (!isUpright(quad) || !isPictureRectangle(quad) || !oneColour(quad) || keep.empty()) return false;
    const float x0 = static_cast<float>(keep.x0) / space.scaleX, x1 = static_cast<float>(keep.x1) / space.scaleX;
    const float y0 = static_cast<float>(keep.y0) / space.scaleY, y1 = static_cast<float>(keep.y1) / space.scaleY;
    const Vertex bl = quad.bl, br = quad.br, tl = quad.tl;
    // A side inside the kept box stays as it is, bit for bit; a cut one moves to the box's edge.
    auto cutX = [&](float x) { return std::clamp(x, std::min(x0, x1), std::max(x0, x1)); };
    auto cutY = [&](float y) { return std::clamp(y, std::min(y0, y1), std::max(y0, y1)); };
    auto uAt = [&](float x) { return x == bl.x ? bl.u : x == br.x ? br.u : bl.u + (x - bl.x) / (br.x - bl.x) * (br.u - bl.u); };
    auto vAt = [&](float y) { return y == bl.y ? bl.v : y == tl.y ? tl.v : bl.v + (y - bl.y) / (tl.y - bl.y) * (tl.v - bl.v); };
    const float left = cutX(bl.x), right = cutX(br.x), bottom = cutY(bl.y), top = cutY(tl.y);
    if (left == right || bottom == top) return false;
    quad.bl = {left, bottom, uAt(left), vAt(bottom), bl.color};
    quad.br = {right, bottom, uAt(right), vAt(bottom), bl.color};
    quad.tl = {left, top, uAt(left), vAt(top), bl.color};
    quad.tr = {right, top, uAt(right), vAt(top), bl.color};
    return true;
}

bool HiddenQuads::cutIntoPieces(const Quad& quad, const Box& keep, const PixelSpace& space) {
    // One colour only: positions and picture coordinates are linear over each triangle, so a part
    // of one is the same triangle's part; a colour in between would have to be rounded.
    if (!oneColour(quad) || keep.empty()) return false;
    const float x0 = static_cast<float>(keep.x0) / space.scaleX, x1 = static_cast<float>(keep.x1) / space.scaleX;
    const float y0 = static_cast<float>(keep.y0) / space.scaleY, y1 = static_cast<float>(keep.y1) / space.scaleY;
    const Color4B colour = quad.bl.color;
    auto mix = [&](const Vertex& a, const Vertex& b, float t) {
        return Vertex{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t, colour};
    };
    const Vertex triangles[2][3] = {{quad.bl, quad.br, quad.tl}, {quad.tl, quad.br, quad.tr}};
    std::vector<Vertex> ring, next;
    std::vector<Quad> made;
    for (const auto& triangle : triangles) {
        const Vertex &p = triangle[0], &q = triangle[1], &r = triangle[2];
        if ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x) == 0) continue;  // empty (a lone triangle's partner)
        ring.assign(std::begin(triangle), std::end(triangle));
        // Sutherland-Hodgman against each side of the box: `side` is how far inside a vertex is.
        auto clip = [&](auto side) {
            next.clear();
            for (size_t k = 0; k < ring.size(); ++k) {
                const Vertex& a = ring[k];
                const Vertex& b = ring[(k + 1) % ring.size()];
                const float da = side(a), db = side(b);
                if (da >= 0) next.push_back(a);
                if ((da >= 0) != (db >= 0)) next.push_back(mix(a, b, da / (da - db)));
            }
            ring.swap(next);
        };
        clip([&](const Vertex& v) { return v.x - x0; });
        clip([&](const Vertex& v) { return x1 - v.x; });
        clip([&](const Vertex& v) { return v.y - y0; });
        clip([&](const Vertex& v) { return y1 - v.y; });
        // A fan around the first corner, two triangles a quad: a quad draws bl, br, tl and tl, br,
        // tr, so b, a, c, d gives the fan's a, b, c and a, c, d; a lone last one repeats c as tr,
        // which leaves its partner empty.
        for (size_t k = 1; k + 1 < ring.size(); k += 2) {
            const Vertex& c = ring[k + 1];
            made.push_back(Quad{ring[k], ring[0], c, k + 2 < ring.size() ? ring[k + 2] : c});
        }
    }
    pieces_.insert(pieces_.end(), made.begin(), made.end());
    return true;
}

}  // namespace tarnel
