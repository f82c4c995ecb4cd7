// The trimmer may only leave out area over texels that are clear; it should leave out most of a
// pointed or rounded picture's clear border.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "GlesTestSupport.h"
#include "tarnel/render/gles/QuadTrimmer.h"

namespace tarnel {
namespace {

using Coverage = std::function<bool(float x, float y)>;  // x, y in 0..1, y down

RefPtr<Texture2D> picture(int side, const Coverage& covered) {
    return rendertest::pictureOf(side, [&](float x, float y) {
        return covered(x, y) ? Color4B{200, 200, 200, 200} : Color4B{0, 0, 0, 0};
    });
}

Quad placed(Vec2 centre, float side, float degrees, Rect uv = {0, 0, 1, 1}) {
    return rendertest::turnedSquare(centre, side, degrees, {255, 255, 255, 255}, uv);
}

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool inTriangle(Vec2 p, Vertex a, Vertex b, Vertex c) {
    const Vec2 pa(a.x, a.y), pb(b.x, b.y), pc(c.x, c.y);
    const float d1 = cross(pa, pb, p), d2 = cross(pb, pc, p), d3 = cross(pc, pa, p);
    const float slack = 1e-3f;
    return (d1 >= -slack && d2 >= -slack && d3 >= -slack) || (d1 <= slack && d2 <= slack && d3 <= slack);
}

bool covers(const std::vector<Quad>& pieces, Vec2 p) {
    for (const Quad& q : pieces) {
        if (inTriangle(p, q.bl, q.br, q.tl) || inTriangle(p, q.tl, q.br, q.tr)) return true;
    }
    return false;
}

double area(const std::vector<Quad>& pieces) {
    double total = 0;
    for (const Quad& q : pieces) {
        total += std::abs(cross({q.bl.x, q.bl.y}, {q.br.x, q.br.y}, {q.tl.x, q.tl.y})) / 2;
        total += std::abs(cross({q.tl.x, q.tl.y}, {q.br.x, q.br.y}, {q.tr.x, q.tr.y})) / 2;
    }
    return total;
}

struct Shape {
    const char* name;
    Coverage covered;
};

const Shape kShapes[] = {
    {"star", [](float x, float y) {
         const float dx = x - 0.5f, dy = y - 0.5f;
         return std::hypot(dx, dy) < 0.31f + 0.17f * std::cos(5 * std::atan2(dy, dx));
     }},
    {"off-centre disc", [](float x, float y) { return std::hypot(x - 0.3f, y - 0.7f) < 0.2f; }},
    {"L shape", [](float x, float y) { return (x > 0.1f && x < 0.3f && y > 0.1f) || (y > 0.7f && y < 0.9f && x > 0.1f); }},
    {"thin diagonal", [](float x, float y) { return std::abs(x - y) < 0.04f; }},
    {"one texel", [](float x, float y) { return x > 0.5f && x < 0.52f && y > 0.25f && y < 0.27f; }},
};

class QuadTrimmerTest : public ::testing::Test {
protected:
    // Textures are autoreleased when made.
    void TearDown() override { AutoreleasePool::instance().clear(); }
};

TEST_F(QuadTrimmerTest, EveryTexelThatShowsStaysCovered) {
    for (const Shape& shape : kShapes) {
        auto texture = picture(64, shape.covered);
        QuadTrimmer trimmer;
        for (float degrees : {0.0f, 33.0f, 90.0f, 200.0f}) {
            for (float side : {16.0f, 300.0f}) {
                SCOPED_TRACE(::testing::Message() << shape.name << ", " << degrees << " degrees, side " << side);
                const Quad quad = placed({500, 400}, side, degrees);
                std::vector<Quad> pieces;
                ASSERT_TRUE(trimmer.trim(*texture, quad, 1.0f, pieces));
                // Every texel with colour, through the quad's own mapping onto the screen.
                const Vec2 across(quad.br.x - quad.bl.x, quad.br.y - quad.bl.y);
                const Vec2 up(quad.tl.x - quad.bl.x, quad.tl.y - quad.bl.y);
                for (int ty = 0; ty < 64; ++ty) {
                    for (int tx = 0; tx < 64; ++tx) {
                        const float u = (tx + 0.5f) / 64, v = (ty + 0.5f) / 64;
                        if (!shape.covered(u, v)) continue;
                        const float fy = 1 - v;  // v runs down, `up` runs from the bottom row
                        const Vec2 p(quad.bl.x + u * across.x + fy * up.x, quad.bl.y + u * across.y + fy * up.y);
                        ASSERT_TRUE(covers(pieces, p)) << "texel " << tx << ", " << ty;
                    }
                }
                EXPECT_LE(area(pieces), side * side * 1.001);
            }
        }
    }
}

TEST_F(QuadTrimmerTest, PointedAndRoundedPicturesLoseMostOfTheirClearBorder) {
    QuadTrimmer trimmer;
    auto star = picture(128, kShapes[0].covered);
    auto disc = picture(64, kShapes[1].covered);
    const struct {
        const char* name;
        Texture2D* texture;
        float side;
        double mostShare;  // of the quad's area still drawn
        size_t mostPieces;
    } cases[] = {
        // Large on screen, area outweighs edges: concave pieces follow the arms.
        {"large star", star.get(), 400, 0.5, 12},
        {"small disc", disc.get(), 60, 0.35, 8},
    };
    for (const auto& c : cases) {
        std::vector<Quad> pieces;
        ASSERT_TRUE(trimmer.trim(*c.texture, placed({300, 300}, c.side, 17), 1.0f, pieces));
        EXPECT_LT(area(pieces), c.side * c.side * c.mostShare) << c.name;
        EXPECT_LE(pieces.size(), c.mostPieces) << c.name;
    }
}

TEST_F(QuadTrimmerTest, ALockThatStopsShortOfCoarseCellsIsTrimmedWhenTurned) {
    // A large picture has cells of several texels. A tapering lock drawn to within five texels of
    // the sides reaches into the border cells but not to the sides, so a turned quad need not keep
    // them whole.
    constexpr int kSide = 384;
    const Coverage lock = [](float x, float y) {
        return y > 0.013f && y < 0.987f && std::abs(x - 0.5f) < 0.06f + 0.43f * y;
    };
    auto texture = picture(kSide, lock);
    ASSERT_GT(texture->coverage().cell, 5);
    QuadTrimmer trimmer;
    for (float degrees : {170.0f, 200.0f, 33.0f}) {
        SCOPED_TRACE(::testing::Message() << degrees << " degrees");
        const float side = 300;
        const Quad quad = placed({500, 400}, side, degrees);
        std::vector<Quad> pieces;
        ASSERT_TRUE(trimmer.trim(*texture, quad, 1.0f, pieces));
        EXPECT_LT(area(pieces), side * side * 0.7);
        const Vec2 across(quad.br.x - quad.bl.x, quad.br.y - quad.bl.y);
        const Vec2 up(quad.tl.x - quad.bl.x, quad.tl.y - quad.bl.y);
        for (int ty = 0; ty < kSide; ++ty) {
            for (int tx = 0; tx < kSide; ++tx) {
                const float u = (tx + 0.5f) / kSide, v = (ty + 0.5f) / kSide;
                if (!lock(u, v)) continue;
                const Vec2 p(quad.bl.x + u * across.x + (1 - v) * up.x, quad.bl.y + u * across.y + (1 - v) * up.y);
                ASSERT_TRUE(covers(pieces, p)) << "texel " << tx << ", " << ty;
            }
        }
    }
}

TEST_F(QuadTrimmerTest, AnAtlasFrameIsTrimmedToItsOwnTexels) {
    // Left half clear, right half a disc: the right frame keeps its disc, the left one vanishes.
    auto atlas = picture(64, [](float x, float y) { return x > 0.5f && std::hypot(x - 0.75f, y - 0.5f) < 0.2f; });
    QuadTrimmer trimmer;
    std::vector<Quad> left, right;
    ASSERT_TRUE(trimmer.trim(*atlas, placed({100, 100}, 80, 0, Rect(0, 0, 0.5f, 1)), 1.0f, left));
    ASSERT_TRUE(trimmer.trim(*atlas, placed({100, 100}, 80, 0, Rect(0.5f, 0, 0.5f, 1)), 1.0f, right));
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(covers(right, {100, 100}));
}

}  // namespace
}  // namespace tarnel
