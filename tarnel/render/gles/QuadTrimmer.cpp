#include "tarnel/render/gles/QuadTrimmer.h"

#include "tarnel/render/gles/PolygonTriangles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <span>

namespace tarnel {
namespace {

// What a piece costs the rasteriser beyond its area, in shaded pixels (measured on llvmpipe, which
// shades whole 4 x 4 blocks): each triangle, each pixel of an outer edge (the blocks it cuts are
// shaded whole) and each pixel of an edge two triangles share (its blocks are shaded by both).
constexpr float kTriangleCost = 45;
constexpr float kOuterEdgeCost = 1.8f;
constexpr float kInnerEdgeCost = 6.4f;
// Corner counts of the concave star-shaped pieces, and at how many turns each is tried.
constexpr int kStarCornerCounts[] = {10, 15, 20};
constexpr int kStarTurns = 2;
// A concave piece has longer inner edges than a convex one: it is worth offering only when it
// draws at most this share of the least area a choice so far draws.
constexpr float kConcaveShare = 0.9f;
// Polygons around the picture with this many corners before clipping to its rectangle.
constexpr int kCornerCounts[] = {8, 16, 32};
// Corner counts of the convex polygons fitted around the used cells, most first.
constexpr size_t kHullCornerCounts[] = {8, 6, 5, 4, 3};
// Past this many rectangles the cache starts again (sprite sheets stay far below it).
constexpr size_t kMaxCachedShapes = 4096;
constexpr float kPi = 3.14159265358979f;

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Sides of the picture rectangle, texel rows running down.
struct Sides {
    bool left = false, right = false, top = false, bottom = false;
};

// How far, in texels, a point may lie off a piece and still count as on it: far below the half
// texel by which the used cells overreach what linear filtering can fetch.
constexpr float kSlack = 0.01f;

std::array<Vec2, 4> cornersOf(const Box& box) {
    return {Vec2(box.x0, box.y0), Vec2(box.x1, box.y0), Vec2(box.x0, box.y1), Vec2(box.x1, box.y1)};
}

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Sutherland-Hodgman against one side of the box; `inside` and `cut` describe the side.
template <typename Inside, typename Cut>
std::vector<Vec2> clipSide(const std::vector<Vec2>& points, Inside inside, Cut cut) {
    std::vector<Vec2> result;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % points.size()];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn) result.push_back(a);
        if (aIn != bIn) result.push_back(cut(a, b));
    }
    return result;
}

std::vector<Vec2> clipToBox(std::vector<Vec2> points, const Box& box) {
    auto atX = [](Vec2 a, Vec2 b, float x) { return Vec2(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)); };
    auto atY = [](Vec2 a, Vec2 b, float y) { return Vec2(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y); };
    points = clipSide(points, [&](Vec2 p) { return p.x >= box.x0; }, [&](Vec2 a, Vec2 b) { return atX(a, b, box.x0); });
    points = clipSide(points, [&](Vec2 p) { return p.x <= box.x1; }, [&](Vec2 a, Vec2 b) { return atX(a, b, box.x1); });
    points = clipSide(points, [&](Vec2 p) { return p.y >= box.y0; }, [&](Vec2 a, Vec2 b) { return atY(a, b, box.y0); });
    points = clipSide(points, [&](Vec2 p) { return p.y <= box.y1; }, [&](Vec2 a, Vec2 b) { return atY(a, b, box.y1); });
    return points;
}

// Keeps the part where dot(normal, p) <= limit.
std::vector<Vec2> clipHalfPlane(const std::vector<Vec2>& points, Vec2 normal, float limit) {
    auto side = [&](Vec2 p) { return normal.x * p.x + normal.y * p.y - limit; };
    return clipSide(points, [&](Vec2 p) { return side(p) <= 0; }, [&](Vec2 a, Vec2 b) {
        const float t = side(a) / (side(a) - side(b));
        return Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    });
}

float signedTwiceArea(const std::vector<Vec2>& points) {
    float twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice;
}

// Drops repeated corners and corners on the line through their neighbours (clipping leaves
// them along the box's sides): the same region with fewer triangles.
std::vector<Vec2> simplify(std::vector<Vec2> points) {
    bool changed = true;
    while (changed && points.size() > 3) {
        changed = false;
        for (size_t i = 0; i < points.size() && points.size() > 3; ++i) {
            const Vec2 prev = points[(i + points.size() - 1) % points.size()];
            const Vec2 here = points[i];
            const Vec2 next = points[(i + 1) % points.size()];
            const bool repeated = std::abs(here.x - prev.x) < 1e-4f && std::abs(here.y - prev.y) < 1e-4f;
            const float length = std::hypot(next.x - prev.x, next.y - prev.y);
            // |cross| / length: how far `here` is off the chord, in texels.
            const bool onChord = length > 0 && std::abs(cross(prev, here, next)) <= 1e-4f * length;
            if (repeated || onChord) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    return points;
}

bool isConvex(const std::vector<Vec2>& points) {
    int sign = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const float turn = cross(points[i], points[(i + 1) % points.size()], points[(i + 2) % points.size()]);
        if (turn == 0) continue;
        const int s = turn > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Andrew's monotone chain: the convex hull, counter-clockwise, without points on its edges.
std::vector<Vec2> convexHull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    if (points.size() < 3) return points;
    std::vector<Vec2> hull(points.size() * 2);
    size_t k = 0;
    for (const Vec2& p : points) {  // lower chain
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {  // upper chain
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);  // the last point is the first again
    return hull;
}

// Convex polygons around `hull` with at most each of `counts` corners (most first): edges are
// dropped one at a time, the one whose neighbours meet (when extended) adding the least area, and
// the polygon is kept as it passes each count. Stops early when the hull cannot be brought lower.
// Neighbours that meet farther than `farthest` from the edge count as never meeting: nearly
// parallel ones meet so far out that the corner's floats (and clipping it) lose the picture.
std::vector<std::vector<Vec2>> enclosingPolygons(std::vector<Vec2> hull, std::span<const size_t> counts,
                                                 float farthest) {
    std::vector<std::vector<Vec2>> polygons;
    for (const size_t corners : counts) {
        while (hull.size() > corners) {
            const size_t n = hull.size();
            size_t best = n;
            float bestArea = 0;
            Vec2 bestPoint;
            for (size_t i = 0; i < n; ++i) {
                const Vec2 a = hull[i], b = hull[(i + 1) % n];
                const Vec2 before = hull[(i + n - 1) % n], after = hull[(i + 2) % n];
                const Vec2 d0(a.x - before.x, a.y - before.y), d2(after.x - b.x, after.y - b.y);
                const float turn = d0.x * d2.y - d0.y * d2.x;
                if (turn <= 1e-6f) continue;  // the neighbours part or run parallel: they never meet
                const float t = ((b.x - a.x) * d2.y - (b.y - a.y) * d2.x) / turn;
                const Vec2 meet(a.x + t * d0.x, a.y + t * d0.y);
                if (std::hypot(meet.x - a.x, meet.y - a.y) > farthest) continue;
                const float added = std::abs(cross(a, meet, b)) / 2;
                if (best == n || added < bestArea) {
                    best = i;
                    bestArea = added;
                    bestPoint = meet;
                }
            }
            if (best == n) return polygons;
            // The edge from hull[best] to hull[best + 1] becomes the corner where its neighbours meet.
            hull[best] = bestPoint;
            hull.erase(hull.begin() + static_cast<std::ptrdiff_t>((best + 1) % n));
        }
        polygons.push_back(hull);
    }
    return polygons;
}

// Triangles to quads: corners bl, br, tl make one triangle, tl, br, tr the next. A lone last
// triangle repeats tl as tr, which makes its partner empty.
std::vector<std::array<Vec2, 4>> stripQuads(const std::vector<Vec2>& convex) {
    // Zig-zag order: 0, 1, n-1, 2, n-2, ... gives a strip over a convex polygon.
    std::vector<Vec2> strip;
    size_t low = 0, high = convex.size() - 1;
    strip.push_back(convex[low++]);
    bool fromLow = true;
    while (low <= high) {
        strip.push_back(fromLow ? convex[low++] : convex[high--]);
        fromLow = !fromLow;
    }
    std::vector<std::array<Vec2, 4>> quads;
    for (size_t i = 0; i + 2 < strip.size(); i += 2) {
        const Vec2 last = i + 3 < strip.size() ? strip[i + 3] : strip[i + 2];
        quads.push_back({strip[i], strip[i + 1], strip[i + 2], last});
    }
    return quads;
}

std::vector<std::array<Vec2, 4>> fanQuads(const std::vector<Vec2>& ring, Vec2 centre) {
    std::vector<std::array<Vec2, 4>> quads;
    const size_t n = ring.size();
    // Triangle t is (ring[t], centre, ring[t + 1]); each quad holds two of them.
    for (size_t i = 0; i < n; i += 2) {
        const Vec2 next = ring[(i + 1) % n];
        quads.push_back({ring[i], centre, next, i + 1 < n ? ring[(i + 2) % n] : next});
    }
    return quads;
}

// A triangle (either winding) to test many points against, allowing kSlack.
class SlackTriangle {
public:
    SlackTriangle(Vec2 a, Vec2 b, Vec2 c) : corners_{a, b, c} {
        const float twice = cross(a, b, c);
        empty_ = std::abs(twice) < 1e-6f;
        sign_ = twice > 0 ? 1.0f : -1.0f;
        for (int i = 0; i < 3; ++i) {
            const Vec2 from = corners_[i], to = corners_[(i + 1) % 3];
            allowed_[i] = -kSlack * std::hypot(to.x - from.x, to.y - from.y);
        }
    }
    bool holds(Vec2 p) const {
        if (empty_) return false;
        for (int i = 0; i < 3; ++i) {
            if (sign_ * cross(corners_[i], corners_[(i + 1) % 3], p) < allowed_[i]) return false;
        }
        return true;
    }

private:
    std::array<Vec2, 3> corners_;
    float allowed_[3] = {};
    float sign_ = 1;
    bool empty_ = true;
};

// Whether segment ab passes through the inside of `box` (kSlack in from its sides).
bool crossesInside(Vec2 a, Vec2 b, const Box& box) {
    const float x0 = box.x0 + kSlack, x1 = box.x1 - kSlack, y0 = box.y0 + kSlack, y1 = box.y1 - kSlack;
    if (x0 >= x1 || y0 >= y1) return false;
    // Liang-Barsky: the part of the segment within the box's slabs.
    float enter = 0, leave = 1;
    const float d[2] = {b.x - a.x, b.y - a.y}, from[2] = {a.x, a.y}, low[2] = {x0, y0}, high[2] = {x1, y1};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (from[axis] <= low[axis] || from[axis] >= high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - from[axis]) / d[axis], t1 = (high[axis] - from[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter < leave;
}

// A concave polygon star-shaped around `centre`: corners at `corners` evenly spaced angles from
// `phase`, each brought in as far as keeps every point of `mustHold` inside and no corner inside
// a used cell (`cells`: the outermost ones), a few rounds over all corners. Empty when the centre
// sees no point.
std::vector<Vec2> starAround(Vec2 centre, int corners, float phase, const std::vector<Vec2>& mustHold,
                             const std::vector<Box>& cells) {
    const float step = 2 * kPi / static_cast<float>(corners);
    const size_t n = static_cast<size_t>(corners);
    // The points by the sector (between corner k and k + 1) they lie in.
    std::vector<std::vector<Vec2>> bySector(n);
    float farthest = 0;
    for (const Vec2& p : mustHold) {
        const float dx = p.x - centre.x, dy = p.y - centre.y;
        farthest = std::max(farthest, std::hypot(dx, dy));
        float turn = std::atan2(dy, dx) - phase;
        turn -= 2 * kPi * std::floor(turn / (2 * kPi));
        bySector[std::min(n - 1, static_cast<size_t>(turn / step))].push_back(p);
    }
    if (farthest <= 0) return {};
    std::vector<Vec2> direction(n);
    for (size_t k = 0; k < n; ++k) {
        const float angle = phase + step * static_cast<float>(k);
        direction[k] = Vec2(std::cos(angle), std::sin(angle));
    }
    // Far enough out that every chord clears the circle through the farthest point.
    std::vector<float> radius(n, farthest / std::cos(step / 2) * 1.01f + 1);
    auto corner = [&](size_t k, float r) { return Vec2(centre.x + direction[k].x * r, centre.y + direction[k].y * r); };
    auto holds = [&](size_t sector, Vec2 from, Vec2 to) {
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        return std::all_of(bySector[sector].begin(), bySector[sector].end(),
                           [&](Vec2 p) { return cross(from, to, p) >= kSlack * length; });
    };
    for (int round = 0; round < 3; ++round) {
        for (size_t k = 0; k < n; ++k) {
            const size_t before = (k + n - 1) % n, after = (k + 1) % n;
            const Vec2 prev = corner(before, radius[before]), next = corner(after, radius[after]);
            auto fits = [&](float r) {
                const Vec2 here = corner(k, r);
                const bool inCell = std::any_of(cells.begin(), cells.end(), [&](const Box& c) {
                    return here.x > c.x0 && here.x < c.x1 && here.y > c.y0 && here.y < c.y1;
                });
                return !inCell && holds(before, prev, here) && holds(k, here, next);
            };
            float low = 0, high = radius[k];
            for (int i = 0; i < 12; ++i) {
                const float middle = (low + high) / 2;
                (fits(middle) ? high : low) = middle;
            }
            radius[k] = high;
        }
    }
    std::vector<Vec2> ring;
    for (size_t k = 0; k < n; ++k) ring.push_back(corner(k, radius[k]));
    return ring;
}

// The check every covering shape passes before it is used, whatever made it: the pieces cover
// each point of `mustCover`, the outline of a concave one runs through no used cell (so a cell
// whose corners are covered lies inside whole), and on a touched side their only corners are the
// rectangle's own.
bool keepsEveryUsedTexel(const std::vector<std::array<Vec2, 4>>& quads, const std::vector<Vec2>& concaveOutline,
                         const std::vector<Vec2>& mustCover, const std::vector<Box>& cells, const Box& whole,
                         const Sides& touched) {
    std::vector<SlackTriangle> triangles;
    for (const auto& q : quads) {
        triangles.emplace_back(q[0], q[1], q[2]);
        triangles.emplace_back(q[2], q[1], q[3]);
    }
    for (const Vec2& p : mustCover) {
        const bool covered =
            std::any_of(triangles.begin(), triangles.end(), [&](const SlackTriangle& t) { return t.holds(p); });
        if (!covered) return false;
    }
    for (size_t i = 0; i < concaveOutline.size(); ++i) {
        const Vec2 a = concaveOutline[i], b = concaveOutline[(i + 1) % concaveOutline.size()];
        for (const Box& c : cells) {
            if (crossesInside(a, b, c)) return false;
        }
    }
    for (const auto& q : quads) {
        for (const Vec2& v : q) {
            const bool onTouched = (touched.left && std::abs(v.x - whole.x0) <= kSlack) ||
                                   (touched.right && std::abs(v.x - whole.x1) <= kSlack) ||
                                   (touched.top && std::abs(v.y - whole.y0) <= kSlack) ||
                                   (touched.bottom && std::abs(v.y - whole.y1) <= kSlack);
            const bool rectCorner = (v.x == whole.x0 || v.x == whole.x1) && (v.y == whole.y0 || v.y == whole.y1);
            if (onTouched && !rectCorner) return false;
        }
    }
    return true;
}

}  // namespace

bool QuadTrimmer::zeroSourceKeepsDestination(BlendFunc blend) {
    return blend.dst == blend::ONE || blend.dst == blend::ONE_MINUS_SRC_ALPHA || blend.dst == blend::ONE_MINUS_SRC_COLOR;
}

const QuadTrimmer::Shapes& QuadTrimmer::shapesFor(const Texture2D& texture, const Key& key) {
    if (auto found = shapes_.find(key); found != shapes_.end()) return found->second;
    if (shapes_.size() >= kMaxCachedShapes) shapes_.clear();
    Shapes& shapes = shapes_[key];
    shapes.rectArea = (key.x1 - key.x0) * (key.y1 - key.y0);

    // The used cells that reach into the rectangle, clipped to it.
    const CoverageGrid& grid = texture.coverage();
    const float cell = static_cast<float>(grid.cell);
    std::vector<Box> cells;
    std::vector<Vec2> edgeCorners;  // corners of the cells at the edge of what is used
    std::vector<Box> edgeCells;     // those cells
    Box used{key.x1, key.y1, key.x0, key.y0};
    const int column0 = std::max(0, static_cast<int>(std::floor(key.x0 / cell)));
    const int column1 = std::min(grid.columns - 1, static_cast<int>(std::ceil(key.x1 / cell)) - 1);
    const int row0 = std::max(0, static_cast<int>(std::floor(key.y0 / cell)));
    const int row1 = std::min(grid.rows - 1, static_cast<int>(std::ceil(key.y1 / cell)) - 1);
    auto usedIn = [&](int column, int row) {
        return column >= column0 && column <= column1 && row >= row0 && row <= row1 && grid.usedAt(column, row);
    };
    for (int row = row0; row <= row1; ++row) {
        for (int column = column0; column <= column1; ++column) {
            if (!grid.usedAt(column, row)) continue;
            // The texels the cell's drawing reaches, not the whole cell: a drawing that stops
            // short of the rectangle's side then does not count as reaching it.
            const TexelBox texels = grid.usedBoxAt(column, row);
            const Box box{std::max(key.x0, static_cast<float>(texels.x0)), std::max(key.y0, static_cast<float>(texels.y0)),
                          std::min(key.x1, static_cast<float>(texels.x1)), std::min(key.y1, static_cast<float>(texels.y1))};
            if (box.x0 >= box.x1 || box.y0 >= box.y1) continue;
            cells.push_back(box);
            used = {std::min(used.x0, box.x0), std::min(used.y0, box.y0), std::max(used.x1, box.x1),
                    std::max(used.y1, box.y1)};
            // A cell short of whole is an edge of what is used even between used neighbours.
            const bool whole = texels == TexelBox{column * grid.cell, row * grid.cell,
                                                  std::min((column + 1) * grid.cell, grid.width),
                                                  std::min((row + 1) * grid.cell, grid.height)};
            if (!whole || !usedIn(column - 1, row) || !usedIn(column + 1, row) || !usedIn(column, row - 1) ||
                !usedIn(column, row + 1)) {
                for (const Vec2& p : cornersOf(box)) edgeCorners.push_back(p);
                edgeCells.push_back(box);
            }
        }
    }
    if (cells.empty()) return shapes;  // nothing shows

    // Where used texels reach a side of the rectangle, a piece edge along it must rasterise exactly
    // as the quad's own edge there. For a quad upright on screen any edge along that side does (its
    // corners share the side's coordinate exactly); for others the piece keeps the side whole,
    // corner to corner, with the quad's own vertices.
    const Sides reached{used.x0 <= key.x0, used.x1 >= key.x1, used.y0 <= key.y0, used.y1 >= key.y1};
    const Box whole{key.x0, key.y0, key.x1, key.y1};
    auto build = [&](bool keepSides, std::vector<Piece>& choices) {
        const Sides touched = keepSides ? reached : Sides{};
        Box bounds = used;
        if (touched.top || touched.bottom) {
            bounds.x0 = key.x0;
            bounds.x1 = key.x1;
        }
        if (touched.left || touched.right) {
            bounds.y0 = key.y0;
            bounds.y1 = key.y1;
        }
        std::vector<Vec2> pinned;  // corners of the touched sides
        const std::array<Vec2, 4> rectCorners = cornersOf(whole);  // (x0, y0), (x1, y0), (x0, y1), (x1, y1)
        for (const Vec2& p : rectCorners) {
            const bool onTouched = (touched.left && p.x == whole.x0) || (touched.right && p.x == whole.x1) ||
                                   (touched.top && p.y == whole.y0) || (touched.bottom && p.y == whole.y1);
            if (onTouched) pinned.push_back(p);
        }

        Piece rect;
        rect.quads.push_back({Vec2(bounds.x0, bounds.y1), Vec2(bounds.x1, bounds.y1), Vec2(bounds.x0, bounds.y0),
                              Vec2(bounds.x1, bounds.y0)});
        rect.area = (bounds.x1 - bounds.x0) * (bounds.y1 - bounds.y0);
        rect.edges = edgeLengthsOf(rect.quads);
        choices.push_back(rect);

        std::vector<Vec2> cellCorners;
        cellCorners.reserve(cells.size() * 4 + pinned.size());
        for (const Box& box : cells) {
            for (const Vec2& p : cornersOf(box)) cellCorners.push_back(p);
        }
        cellCorners.insert(cellCorners.end(), pinned.begin(), pinned.end());
        const std::vector<Vec2> hull = convexHull(std::move(cellCorners));
        // What every piece must cover: the hull holds every cell for a convex piece, the corners of
        // the outermost cells for a star-shaped one.
        std::vector<Vec2> mustCover = hull;
        mustCover.insert(mustCover.end(), edgeCorners.begin(), edgeCorners.end());

        const Vec2 centre((bounds.x0 + bounds.x1) / 2, (bounds.y0 + bounds.y1) / 2);
        // A covering polygon becomes a choice when it saves enough and is found to keep every used
        // texel: cut with the shortest inner edges, else a strip when convex or a fan.
        float leastArea = rect.area;
        auto offer = [&](std::vector<Vec2> polygon) {
            polygon = simplify(std::move(polygon));
            if (polygon.size() < 3) return;
            Piece piece;
            piece.area = std::abs(signedTwiceArea(polygon)) / 2;
            if (piece.area >= rect.area * 0.97f) return;
            const bool convex = isConvex(polygon);
            if (!convex && piece.area > leastArea * kConcaveShare) return;
            const std::vector<Triangle> triangles = minimumEdgeTriangles(polygon);
            piece.quads = !triangles.empty() ? pairedQuads(triangles)
                          : convex           ? stripQuads(polygon)
                                             : fanQuads(polygon, centre);
            if (!keepsEveryUsedTexel(piece.quads, convex ? std::vector<Vec2>() : polygon, mustCover, cells, whole,
                                     touched))
                return;
            piece.edges = edgeLengthsOf(piece.quads);
            leastArea = std::min(leastArea, piece.area);
            choices.push_back(std::move(piece));
        };

        // The box with its corners cut at 45 degrees as far as the used cells allow: few triangles.
        {
            const Vec2 normals[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
            std::vector<Vec2> octagon = {{bounds.x0, bounds.y0}, {bounds.x1, bounds.y0}, {bounds.x1, bounds.y1},
                                         {bounds.x0, bounds.y1}};
            for (const Vec2& n : normals) {
                float limit = -1e30f;  // a linear reach is greatest at a corner of the hull
                for (const Vec2& p : hull) limit = std::max(limit, n.x * p.x + n.y * p.y);
                octagon = clipHalfPlane(octagon, n, limit);
            }
            offer(std::move(octagon));
        }

        // Few-cornered convex polygons hugging the used cells: a rounded or pointed picture loses
        // most of its clear border for one or two more triangles. Offered fewest corners first.
        const float meetLimit = 2 * ((bounds.x1 - bounds.x0) + (bounds.y1 - bounds.y0));
        std::vector<std::vector<Vec2>> fitted = enclosingPolygons(hull, kHullCornerCounts, meetLimit);
        for (auto polygon = fitted.rbegin(); polygon != fitted.rend(); ++polygon)
            offer(clipToBox(std::move(*polygon), bounds));

        // A ring of `corners` around the centre that holds every used cell: per sector, the
        // farthest reach of any used cell that may lie in it.
        auto ringAround = [&](int corners) {
            const float step = 2 * kPi / static_cast<float>(corners);
            std::vector<float> reach(static_cast<size_t>(corners), 0.0f);
            std::vector<Box> reaching = cells;
            for (const Vec2& p : pinned) reaching.push_back({p.x, p.y, p.x, p.y});
            for (const Box& box : reaching) {
                const std::array<Vec2, 4> points = cornersOf(box);
                float farthest = 0;
                for (const Vec2& p : points) farthest = std::max(farthest, std::hypot(p.x - centre.x, p.y - centre.y));
                const bool holdsCentre =
                    box.x0 <= centre.x && centre.x <= box.x1 && box.y0 <= centre.y && centre.y <= box.y1;
                int first = 0, last = corners - 1;
                if (!holdsCentre) {
                    // Seen from outside, a box spans less than half a turn: unwrap around its first corner.
                    const float base = std::atan2(points[0].y - centre.y, points[0].x - centre.x);
                    float low = 0, high = 0;
                    for (const Vec2& p : points) {
                        float delta = std::atan2(p.y - centre.y, p.x - centre.x) - base;
                        delta = std::remainder(delta, 2 * kPi);
                        low = std::min(low, delta);
                        high = std::max(high, delta);
                    }
                    first = static_cast<int>(std::floor((base + low - 1e-3f) / step));
                    last = static_cast<int>(std::floor((base + high + 1e-3f) / step));
                }
                for (int k = first; k <= last; ++k) {
                    float& r = reach[static_cast<size_t>(((k % corners) + corners) % corners)];
                    r = std::max(r, farthest);
                }
            }
            // A corner between two sectors sits far enough out that the chord clears both.
            const float outward = 1.0f / std::cos(step / 2) * 1.0001f;
            std::vector<Vec2> ring;
            for (int k = 0; k < corners; ++k) {
                const float r = std::max(reach[static_cast<size_t>(k)],
                                         reach[static_cast<size_t>((k + corners - 1) % corners)]) * outward;
                const float angle = step * static_cast<float>(k);
                ring.emplace_back(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
            }
            return ring;
        };
        for (const int corners : kCornerCounts) offer(clipToBox(ringAround(corners), bounds));
        // Concave pieces: stars of a few corners around the centre, each corner as far in as the
        // used cells let it, their corners at a few turns.
        for (const int corners : kStarCornerCounts) {
            for (int turn = 0; turn < kStarTurns; ++turn) {
                const float phase = 2 * kPi / static_cast<float>(corners) * static_cast<float>(turn) / kStarTurns;
                std::vector<Vec2> star = starAround(centre, corners, phase, edgeCorners, edgeCells);
                if (!star.empty()) offer(clipToBox(std::move(star), bounds));
            }
        }
    };
    build(true, shapes.choices);
    if (reached.left || reached.right || reached.top || reached.bottom) build(false, shapes.uprightChoices);
    return shapes;
}

bool QuadTrimmer::trim(const Texture2D& texture, const Quad& quad, float pixelsPerPoint, std::vector<Quad>& out) {
    if (!texture.coverage().known() && !texture.drawnBox()) return false;
    const Vertex& bl = quad.bl;
    const Vertex& br = quad.br;
    const Vertex& tl = quad.tl;
    const Vertex& tr = quad.tr;
    // A picture rectangle, mapped onto a parallelogram with one colour.
    if (bl.u != tl.u || br.u != tr.u || bl.v != br.v || tl.v != tr.v || bl.u == br.u || bl.v == tl.v) return false;
    if (std::memcmp(&bl.color, &br.color, sizeof(Color4B)) != 0 || std::memcmp(&bl.color, &tl.color, sizeof(Color4B)) != 0 ||
        std::memcmp(&bl.color, &tr.color, sizeof(Color4B)) != 0)
        return false;
    const Vec2 across(br.x - bl.x, br.y - bl.y), up(tl.x - bl.x, tl.y - bl.y);
    const float tolerance = 1e-3f * (1 + std::abs(across.x) + std::abs(across.y) + std::abs(up.x) + std::abs(up.y));
    if (std::abs(br.x + up.x - tr.x) > tolerance || std::abs(br.y + up.y - tr.y) > tolerance) return false;

    const float w = static_cast<float>(texture.getPixelsWide()), h = static_cast<float>(texture.getPixelsHigh());
    const float u0 = bl.u * w, u1 = br.u * w, v0 = bl.v * h, v1 = tl.v * h;
    const Key key{texture.contentVersion, std::min(u0, u1), std::min(v0, v1), std::max(u0, u1), std::max(v0, v1)};
    // Beyond the picture the edge texels repeat, which the grid does not describe.
    if (key.x0 < -1e-3f || key.y0 < -1e-3f || key.x1 > w + 1e-3f || key.y1 > h + 1e-3f) return false;

    // Upright on screen (or a quarter turn): every side keeps one coordinate exactly.
    const bool upright = (bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x) ||
                         (bl.x == br.x && tl.x == tr.x && bl.y == tl.y && br.y == tr.y);
    const std::vector<std::array<Vec2, 4>>* pieces = nullptr;
    std::vector<std::array<Vec2, 4>> single;  // the drawn box's one piece, when that is what is known
    if (!texture.coverage().known()) {
        const TexelBox& drawn = *texture.drawnBox();
        // One texel around what was drawn: what linear filtering reaches, and a little more.
        Box used{std::max(key.x0, static_cast<float>(drawn.x0 - 1)), std::max(key.y0, static_cast<float>(drawn.y0 - 1)),
                 std::min(key.x1, static_cast<float>(drawn.x1 + 1)), std::min(key.y1, static_cast<float>(drawn.y1 + 1))};
        if (drawn.empty() || used.x0 >= used.x1 || used.y0 >= used.y1) return true;  // every texel under it is clear
        const Sides reached{used.x0 <= key.x0, used.x1 >= key.x1, used.y0 <= key.y0, used.y1 >= key.y1};
        if (!upright) {
            // A turned quad's piece keeps a side the drawing reaches whole (see shapesFor).
            if (reached.top || reached.bottom) used.x0 = key.x0, used.x1 = key.x1;
            if (reached.left || reached.right) used.y0 = key.y0, used.y1 = key.y1;
        }
        used = {std::max(used.x0, key.x0), std::max(used.y0, key.y0), std::min(used.x1, key.x1), std::min(used.y1, key.y1)};
        if (used.x0 <= key.x0 && used.y0 <= key.y0 && used.x1 >= key.x1 && used.y1 >= key.y1) return false;  // all of it
        single.push_back({Vec2(used.x0, used.y1), Vec2(used.x1, used.y1), Vec2(used.x0, used.y0), Vec2(used.x1, used.y0)});
        pieces = &single;
    } else {
        const Shapes& shapes = shapesFor(texture, key);
        if (shapes.choices.empty()) return true;  // every texel under it is clear
        const std::vector<Piece>& choices =
            upright && !shapes.uprightChoices.empty() ? shapes.uprightChoices : shapes.choices;
        const float screenArea = std::abs(across.x * up.y - across.y * up.x) * pixelsPerPoint;
        const float pixelsPerTexel = std::sqrt(screenArea / shapes.rectArea);
        const Piece* best = nullptr;
        float bestCost = 0;
        for (const Piece& piece : choices) {
            const float cost = screenArea * piece.area / shapes.rectArea +
                               pixelsPerTexel * (kOuterEdgeCost * piece.edges.outer + kInnerEdgeCost * piece.edges.inner) +
                               kTriangleCost * static_cast<float>(piece.edges.triangles);
            if (!best || cost < bestCost) {
                best = &piece;
                bestCost = cost;
            }
        }
        pieces = &best->quads;
    }
    auto place = [&](Vec2 t) {
        // The rectangle's corners are the quad's own vertices, bit for bit: edges along its sides
        // then rasterise exactly as the quad's do.
        if (t.y == v0 && t.x == u0) return bl;
        if (t.y == v0 && t.x == u1) return br;
        if (t.y == v1 && t.x == u0) return tl;
        if (t.y == v1 && t.x == u1) return tr;
        // On a side: between that side's own vertices, so a coordinate they share stays exact.
        auto along = [&](const Vertex& a, const Vertex& b, float f) {
            return Vertex{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, t.x / w, t.y / h, bl.color};
        };
        if (t.y == v0) return along(bl, br, (t.x - u0) / (u1 - u0));
        if (t.y == v1) return along(tl, tr, (t.x - u0) / (u1 - u0));
        if (t.x == u0) return along(bl, tl, (t.y - v0) / (v1 - v0));
        if (t.x == u1) return along(br, tr, (t.y - v0) / (v1 - v0));
        const float fx = (t.x - u0) / (u1 - u0), fy = (t.y - v0) / (v1 - v0);
        return Vertex{bl.x + fx * across.x + fy * up.x, bl.y + fx * across.y + fy * up.y, t.x / w, t.y / h, bl.color};
    };
    for (const auto& corners : *pieces)
        out.push_back(Quad{place(corners[0]), place(corners[1]), place(corners[2]), place(corners[3])});
    return true;
}

}  // namespace tarnel
