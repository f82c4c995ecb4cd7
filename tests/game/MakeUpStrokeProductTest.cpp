// A stroke composed on the CPU and drawn once must leave the alpha that drawing every stamp whole
// leaves, rounded once. Checked on a software model of the erasing blend (linear filtering,
// clamped edges, one sample per pixel centre) over strokes in many directions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MakeUpStrokeProduct.h"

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

// Alpha 0..1 per pixel, with every stamp erased whole at the pixel centres inside it (half-open,
// as a rasteriser fills).
struct Canvas {
    int w, h;
    std::vector<float> alpha;
    explicit Canvas(int w_, int h_) : w(w_), h(h_), alpha(static_cast<size_t>(w_) * h_, 1.0f) {}

    void erase(const Picture& p, const Rect& stamp) {
        const int xa = std::max(static_cast<int>(stamp.getMinX()) - 1, 0), xb = std::min(static_cast<int>(stamp.getMaxX()) + 1, w - 1);
        const int ya = std::max(static_cast<int>(stamp.getMinY()) - 1, 0), yb = std::min(static_cast<int>(stamp.getMaxY()) + 1, h - 1);
        for (int y = ya; y <= yb; ++y) {
            for (int x = xa; x <= xb; ++x) {
                const float cx = x + 0.5f, cy = y + 0.5f;
                if (cx < stamp.getMinX() || cx >= stamp.getMaxX() || cy < stamp.getMinY() || cy >= stamp.getMaxY()) continue;
                const float tx = (cx - stamp.getMinX()) / stamp.size.width * p.w;
                const float ty = (cy - stamp.getMinY()) / stamp.size.height * p.h;
                alpha[static_cast<size_t>(y) * w + x] *= 1 - sample(p, tx, ty);
            }
        }
    }
};

// What the erasing blend leaves of alpha 255 where the pieces of the composed picture are drawn,
// a texel to a pixel, rounded once as 8-bit blending does. Fails on pieces that overlap or read
// outside the picture.
::testing::AssertionResult drawComposed(const MakeUpStrokeProduct& product, int w, int h, std::vector<int>& alpha) {
    alpha.assign(static_cast<size_t>(w) * h, 255);
    std::vector<int> drawn(alpha.size(), 0);
    for (const MakeUpStrokeProduct::Piece& piece : product.pieces()) {
        if (piece.texelX < 0 || piece.texelY < 0 || piece.texelX + piece.width > product.pictureWidth() ||
            piece.texelY + piece.height > product.pictureHeight()) {
            return ::testing::AssertionFailure() << "a piece at " << piece.x << ", " << piece.y << " reads outside the picture";
        }
        for (int dy = 0; dy < piece.height; ++dy) {
            for (int dx = 0; dx < piece.width; ++dx) {
                const int x = piece.x + dx, y = piece.y + dy;
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const size_t at = static_cast<size_t>(y) * w + x;
                if (++drawn[at] > 1) return ::testing::AssertionFailure() << "pieces overlap at " << x << ", " << y;
                const int taken = product.picture()[(static_cast<size_t>(piece.texelY + dy) * product.pictureWidth() +
                                                     piece.texelX + dx) * 4 + 3];
                alpha[at] = (alpha[at] * (255 - taken) + 127) / 255;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

struct Stroke {
    const char* name;
    Picture picture;
    float scale;  // pixels per texel
    Vec2 first;   // bottom-left corner of the first stamp, pixels
    Vec2 step;
    int count;
};

TEST(MakeUpStrokeProductTest, AComposedStrokeLeavesWhatItsStampsDrawnWholeLeave) {
    const Picture sponge = roundedRect(130, 100, 25, 2.5f);
    const Picture square = roundedRect(24, 24, 1, 0.5f);
    const std::vector<Stroke> strokes = {
        {"sponge to the right", sponge, 0.49f, {10.3f, 20.7f}, {0.98f, 0}, 120},
        {"sponge to the left", sponge, 0.49f, {130.6f, 20.2f}, {-0.98f, 0}, 120},
        {"sponge up and left", sponge, 0.49f, {120.1f, 10.9f}, {-0.6f, 0.8f}, 100},
        {"sponge down, steep", sponge, 0.49f, {60.5f, 140.25f}, {0.17f, -0.985f}, 110},
        {"sponge, larger than its picture", sponge, 1.3f, {5.5f, 5.5f}, {0.7071f, 0.7071f}, 40},
        {"sponge at the game's size, to the right", sponge, 1.09f, {3.4f, 2.6f}, {2.25f, 0}, 300},
        {"one stamp", sponge, 0.49f, {40, 40}, {1, 0}, 1},
        {"small square", square, 0.5f, {20.2f, 30.6f}, {0.9f, 0.43f}, 90},
        {"soft dot", softDot(20), 1.0f, {15.5f, 15.5f}, {1, 0}, 60},
        {"soft dot, back over itself", softDot(20), 1.0f, {40.5f, 15.5f}, {-0.3f, 0.1f}, 80},
        {"opaque to its edges", Picture{16, 12, std::vector<uint8_t>(16 * 12, 255)}, 0.8f, {12.3f, 9.6f}, {0.8f, 0.6f}, 70},
    };
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        MakeUpStrokeProduct product(s.picture.w, s.picture.h, s.picture.alpha);
        ASSERT_TRUE(product.known());
        const float sw = s.picture.w * s.scale, sh = s.picture.h * s.scale;
        const auto stampAt = [&](int k) { return Rect(s.first + s.step * static_cast<float>(k), tarnel::Size(sw, sh)); };
        const Rect a = stampAt(0), b = stampAt(s.count - 1);
        const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
        const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
        Canvas whole(static_cast<int>(x1) + 2, static_cast<int>(y1) + 2);
        product.beginStroke(Rect(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2));
        for (int k = 0; k < s.count; ++k) {
            whole.erase(s.picture, stampAt(k));
            ASSERT_TRUE(product.stamp(stampAt(k))) << "stamp " << k;
        }
        product.finish();
        std::vector<int> composed;
        ASSERT_TRUE(drawComposed(product, whole.w, whole.h, composed));
        int erased = 0;
        for (size_t i = 0; i < whole.alpha.size(); ++i) {
            const float expected = 255 * whole.alpha[i];
            ASSERT_LE(std::abs(composed[i] - expected), 1.0f)
                << "pixel " << i % whole.w << ", " << i / whole.w << ": " << composed[i] << " for " << expected;
            erased += composed[i] == 0;
        }
        EXPECT_GT(erased, 0);
        if (s.count >= 100) {
            // The point of it: a long stroke of an opaque stamp visits far fewer pixels than its stamps hold.
            EXPECT_LT(product.pixelsVisited(), 0.25 * s.count * sw * sh);
        }
    }
}

TEST(MakeUpStrokeProductTest, NothingIsComposedOfAnUnknownPictureOrOutsideTheBounds) {
    const Picture sponge = roundedRect(130, 100, 25, 2.5f);
    MakeUpStrokeProduct wrongSize(130, 100, std::vector<uint8_t>(10, 255));
    EXPECT_FALSE(wrongSize.known());
    wrongSize.beginStroke(Rect(0, 0, 200, 200));
    EXPECT_FALSE(wrongSize.stamp(Rect(50, 50, 64, 49)));

    MakeUpStrokeProduct product(130, 100, sponge.alpha);
    product.beginStroke(Rect(0, 0, 60, 60));
    EXPECT_FALSE(product.stamp(Rect(50, 50, 64, 49))) << "reaches out of the bounds";
    EXPECT_TRUE(product.stamp(Rect(10, 10, 32, 24)));
    product.finish();
    EXPECT_FALSE(product.pieces().empty());
    EXPECT_EQ(product.productAt(200, 200), 1.0f) << "outside the bounds nothing is taken";
}

}  // namespace
