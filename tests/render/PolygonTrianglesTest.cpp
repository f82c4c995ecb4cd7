// Cutting polygons into triangles must cover each exactly once (what a piece draws is what the
// polygon holds, no pixel twice) and keep the inner edges short.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tarnel/render/gles/PolygonTriangles.h"

namespace tarnel {
namespace {

double twiceArea(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

double polygonArea(const std::vector<Vec2>& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::abs(twice) / 2;
}

bool inside(const std::vector<Vec2>& p, Vec2 q) {  // even-odd
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    }
    return in;
}

std::vector<Vec2> star(int tips, float outer, float inner) {
    std::vector<Vec2> p;
    for (int k = 0; k < 2 * tips; ++k) {
        const float r = k % 2 ? inner : outer, a = 3.14159265f * float(k) / float(tips);
        p.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return p;
}

TEST(PolygonTrianglesTest, EveryPolygonIsCoveredOnceByItsTrianglesAndItsQuads) {
    const struct {
        const char* name;
        std::vector<Vec2> polygon;
        size_t mostQuads;  // triangles sharing an edge go two to a quad
    } cases[] = {
        {"triangle", {{0, 0}, {10, 0}, {0, 7}}, 1},
        {"square, clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1},
        {"L shape", {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 40}, {0, 40}}, 2},
        {"five-pointed star", star(5, 60, 20), 5},  // three inside, each with a tip; two tips alone
        {"deep twelve-pointed star", star(12, 100, 15), 16},
        {"comb", {{0, 0}, {50, 0}, {50, 30}, {40, 30}, {40, 5}, {30, 5}, {30, 30}, {20, 30}, {20, 5}, {10, 5}, {10, 30}, {0, 30}}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Triangle> triangles = minimumEdgeTriangles(c.polygon);
        ASSERT_EQ(triangles.size(), c.polygon.size() - 2);
        double sum = 0;
        for (const Triangle& t : triangles) {
            sum += std::abs(twiceArea(t[0], t[1], t[2])) / 2;
            const Vec2 middle((t[0].x + t[1].x + t[2].x) / 3, (t[0].y + t[1].y + t[2].y) / 3);
            EXPECT_TRUE(inside(c.polygon, middle)) << "a triangle outside the polygon";
        }
        // Inside and adding up to the polygon's area: no gap, no overlap.
        EXPECT_NEAR(sum, polygonArea(c.polygon), 1e-3 * polygonArea(c.polygon));

        const auto quads = pairedQuads(triangles);
        EXPECT_LE(quads.size(), c.mostQuads) << "triangles left unpaired";
        double quadSum = 0;
        for (const auto& q : quads) {
            quadSum += std::abs(twiceArea(q[0], q[1], q[2])) / 2 + std::abs(twiceArea(q[2], q[1], q[3])) / 2;
        }
        EXPECT_NEAR(quadSum, sum, 1e-3 * sum);
        const EdgeLengths lengths = edgeLengthsOf(quads);
        EXPECT_EQ(lengths.triangles, int(triangles.size()));
        double perimeter = 0;
        for (size_t i = 0; i < c.polygon.size(); ++i) {
            const Vec2 a = c.polygon[i], b = c.polygon[(i + 1) % c.polygon.size()];
            perimeter += std::hypot(b.x - a.x, b.y - a.y);
        }
        EXPECT_NEAR(lengths.outer, perimeter, 1e-3 * perimeter);
    }
}

TEST(PolygonTrianglesTest, InnerEdgesAreTheShortestCut) {
    // A long thin rhombus: the short diagonal, not the long one.
    const std::vector<Vec2> rhombus{{0, 0}, {50, -4}, {100, 0}, {50, 4}};
    EXPECT_NEAR(edgeLengthsOf(pairedQuads(minimumEdgeTriangles(rhombus))).inner, 8, 1e-3);
    // A star: its inner polygon's sides and two of its diagonals, nothing from tip to tip.
    const std::vector<Vec2> five = star(5, 60, 20);
    const float side = 2 * 20 * std::sin(3.14159265f / 5), diagonal = 2 * 20 * std::sin(2 * 3.14159265f / 5);
    EXPECT_NEAR(edgeLengthsOf(pairedQuads(minimumEdgeTriangles(five))).inner, 5 * side + 2 * diagonal, 1e-2);
}

TEST(PolygonTrianglesTest, PolygonsThatCrossThemselvesOrFoldBackGetNoTriangles) {
    const std::vector<Vec2> cases[] = {
        {{0, 0}, {10, 10}, {10, 0}, {0, 10}},        // bow tie
        {{0, 0}, {10, 0}},                             // too few corners
        {{0, 0}, {10, 0}, {5, 0}, {5, 8}},             // a side folding back along the last
    };
    for (const auto& polygon : cases) EXPECT_TRUE(minimumEdgeTriangles(polygon).empty());
}

}  // namespace
}  // namespace tarnel
