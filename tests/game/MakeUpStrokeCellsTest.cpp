// The stroke's stamps drawn only where they can still change the snapshot must leave exactly the
// alpha that drawing every stamp whole leaves. Checked on a software model of the erasing blend
// (linear filtering, clamped edges, one sample per pixel centre) over strokes in many directions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MakeUpStrokeCells.h"

namespace {

using tarnel::Rect;
using tarnel::Vec2;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;  // rows top-down
};

// A rounded rectangle with a soft edge, like the sponge.
Picture roundedRect(int w, int h, float radius, float soft) {
    Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float dx = std::max({radius - px, px - (w - radius), 0.0f});
            const float dy = std::max({radius - py, py - (h - radius), 0.0f});
            const float toEdge = dx == 0 && dy == 0 ? std::min({px, w - px, py, h - py}) : radius - std::hypot(dx, dy);
            const float inside = toEdge - 1;  // one clear texel all round
            p.alpha[static_cast<size_t>(y) * w + x] =
                static_cast<uint8_t>(std::lround(255 * std::clamp(inside / soft, 0.0f, 1.0f)));
        }
    }
    return p;
}

// A soft dot: nothing opaque, a clear rim.
Picture softDot(int size) {
    Picture p{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
            p.alpha[static_cast<size_t>(y) * size + x] = static_cast<uint8_t>(std::lround(200 * std::clamp(1 - r, 0.0f, 1.0f)));
        }
    }
    return p;
}

// The stamp's alpha at texel coordinates (y up): 1 or 0 exactly where all four taps are.
float sample(const Picture& p, float tx, float ty) {
    const int x0 = static_cast<int>(std::floor(tx - 0.5f)), y0 = static_cast<int>(std::floor(ty - 0.5f));
    const float fx = tx - 0.5f - x0, fy = ty - 0.5f - y0;
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, p.w - 1);
        y = std::clamp(y, 0, p.h - 1);
        return static_cast<int>(p.alpha[static_cast<size_t>(p.h - 1 - y) * p.w + x]);
    };
    const int a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    if (a == 255 && b == 255 && c == 255 && d == 255) return 1;
    if (a == 0 && b == 0 && c == 0 && d == 0) return 0;
    return ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy) / 255;
}

struct Canvas {
    int w, h;
    std::vector<float> alpha;
    std::vector<int> hits;  // pieces of the current stamp covering each pixel
    explicit Canvas(int w_, int h_) : w(w_), h(h_), alpha(static_cast<size_t>(w_) * h_, 1.0f), hits(alpha.size()) {}

    // Erases the stamp over `stamp`, only at pixel centres inside `part` (half-open, as a
    // rasteriser fills).
    void erase(const Picture& p, const Rect& stamp, const Rect& part) {
        const int xa = std::max(static_cast<int>(part.getMinX()) - 1, 0), xb = std::min(static_cast<int>(part.getMaxX()) + 1, w - 1);
        const int ya = std::max(static_cast<int>(part.getMinY()) - 1, 0), yb = std::min(static_cast<int>(part.getMaxY()) + 1, h - 1);
        for (int y = ya; y <= yb; ++y) {
            for (int x = xa; x <= xb; ++x) {
                const float cx = x + 0.5f, cy = y + 0.5f;
                if (cx < part.getMinX() || cx >= part.getMaxX() || cy < part.getMinY() || cy >= part.getMaxY()) continue;
                const float tx = (cx - stamp.getMinX()) / stamp.size.width * p.w;
                const float ty = (cy - stamp.getMinY()) / stamp.size.height * p.h;
                alpha[static_cast<size_t>(y) * w + x] *= 1 - sample(p, tx, ty);
                ++hits[static_cast<size_t>(y) * w + x];
            }
        }
    }
};

struct Stroke {
    const char* name;
    Picture picture;
    float scale;  // pixels per texel
    Vec2 first;   // bottom-left corner of the first stamp, pixels
    Vec2 step;
    int count;
};

TEST(MakeUpStrokeCellsTest, StampsDrawnInPiecesLeaveTheSameAlphaAsWholeStamps) {
    const Picture sponge = roundedRect(130, 100, 25, 2.5f);
    const Picture square = roundedRect(24, 24, 1, 0.5f);
    const std::vector<Stroke> strokes = {
        {"sponge to the right", sponge, 0.49f, {10.3f, 20.7f}, {0.98f, 0}, 120},
        {"sponge to the left", sponge, 0.49f, {130.6f, 20.2f}, {-0.98f, 0}, 120},
        {"sponge up and left", sponge, 0.49f, {120.1f, 10.9f}, {-0.6f, 0.8f}, 100},
        {"sponge down, steep", sponge, 0.49f, {60.5f, 140.25f}, {0.17f, -0.985f}, 110},
        {"sponge, larger than its picture", sponge, 1.3f, {5.5f, 5.5f}, {0.7071f, 0.7071f}, 40},
        {"one stamp", sponge, 0.49f, {40, 40}, {1, 0}, 1},
        {"small square", square, 0.5f, {20.2f, 30.6f}, {0.9f, 0.43f}, 90},
        {"soft dot", softDot(20), 1.0f, {15.5f, 15.5f}, {1, 0}, 60},
        {"opaque to its edges", Picture{16, 12, std::vector<uint8_t>(16 * 12, 255)}, 0.8f, {12.3f, 9.6f}, {0.8f, 0.6f}, 70},
    };
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        MakeUpStrokeCells cells(s.picture.w, s.picture.h, s.picture.alpha);
        const float sw = s.picture.w * s.scale, sh = s.picture.h * s.scale;
        const auto stampAt = [&](int k) { return Rect(s.first + s.step * static_cast<float>(k), tarnel::Size(sw, sh)); };
        const Rect a = stampAt(0), b = stampAt(s.count - 1);
        const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
        const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
        Canvas whole(static_cast<int>(x1) + 2, static_cast<int>(y1) + 2), pieces = whole;
        cells.beginStroke(Rect(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2));
        double piecesArea = 0;
        for (int k = 0; k < s.count; ++k) {
            const Rect q = stampAt(k);
            whole.erase(s.picture, q, q);
            std::fill(pieces.hits.begin(), pieces.hits.end(), 0);
            for (const Rect& part : cells.stamp(q)) {
                ASSERT_GE(part.getMinX(), q.getMinX());
                ASSERT_LE(part.getMaxX(), q.getMaxX());
                ASSERT_GE(part.getMinY(), q.getMinY());
                ASSERT_LE(part.getMaxY(), q.getMaxY());
                pieces.erase(s.picture, q, part);
                piecesArea += part.size.width * part.size.height;
            }
            // Pieces never overlap: a pixel erased twice by one stamp would be too dark.
            ASSERT_LE(*std::max_element(pieces.hits.begin(), pieces.hits.end()), 1) << "stamp " << k;
        }
        int erased = 0;
        for (size_t i = 0; i < whole.alpha.size(); ++i) {
            ASSERT_EQ(whole.alpha[i], pieces.alpha[i]) << "pixel " << i % whole.w << ", " << i / whole.w;
            erased += whole.alpha[i] < 1;
        }
        EXPECT_GT(erased, 0);
        if (s.count >= 100) {
            // The point of it: a long stroke of an opaque stamp shades far less than whole stamps.
            EXPECT_LT(piecesArea, 0.5 * s.count * sw * sh);
        }
    }
}

TEST(MakeUpStrokeCellsTest, UnknownPicturesAndUntrackedStampsAreDrawnWhole) {
    const Picture sponge = roundedRect(130, 100, 25, 2.5f);
    struct Case {
        const char* name;
        MakeUpStrokeCells cells;
        Rect bounds;
    };
    const Rect q(50, 50, 64, 49);
    std::vector<Case> cases;
    cases.push_back({"alpha of the wrong size", MakeUpStrokeCells(130, 100, std::vector<uint8_t>(10, 255)), Rect(0, 0, 200, 200)});
    cases.push_back({"stamp outside the stroke's bounds", MakeUpStrokeCells(130, 100, sponge.alpha), Rect(0, 0, 60, 60)});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.cells.beginStroke(c.bounds);
        for (int k = 0; k < 3; ++k) {
            const auto parts = c.cells.stamp(q);
            ASSERT_EQ(parts.size(), 1u);
            EXPECT_EQ(parts[0].origin.x, q.origin.x);
            EXPECT_EQ(parts[0].size.width, q.size.width);
            EXPECT_EQ(parts[0].size.height, q.size.height);
        }
    }
}

}  // namespace
