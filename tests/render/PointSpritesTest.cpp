/*
 * Checks which quads pointSpriteFor turns into a single point and which it refuses with an empty
 * optional. A point can only stand for an upright square showing a whole picture in one colour, so
 * each refused row breaks one such condition. An accepted point carries the quad's centre in
 * design points, its size in pixels in `u`, and its colour.
 */
#include <gtest/gtest.h>

#include "tarnel/render/gles/PointSprites.h"

namespace tarnel {
namespace {

Quad square(float x, float y, float side, Color4B color = {255, 255, 255, 255}) {
    return {{x, y, 0, 1, color}, {x + side, y, 1, 1, color}, {x, y + side, 0, 0, color}, {x + side, y + side, 1, 0, color}};
}

TEST(PointSpritesTest, OnlySmallUprightWholePicturesWithTheirCentreInViewBecomePoints) {
    // The last value is the largest point size in pixels: 64 pixels are 32 points, so a side of 32
    // passes and one of 33, or 66 pixels, does not.
    const PixelSpace space{2, 2, 200, 100, 64};  // design 100 x 50 at two pixels a point
    Quad flipped = square(10, 10, 10);
    std::swap(flipped.bl.u, flipped.br.u);
    std::swap(flipped.tl.u, flipped.tr.u);
    Quad part = square(10, 10, 10);
    part.br.u = part.tr.u = 0.5f;
    Quad shaded = square(10, 10, 10);
    shaded.tr.color = {0, 0, 0, 255};
    Quad turned = square(10, 10, 10);
    turned.tr.x += 1;
    turned.br.x += 1;
    turned.br.y += 1;
    turned.tr.y += 1;
    // The view is decided by the centre, not the edges: x = -4 puts it at 1, inside, x = -6 at -1,
    // outside, and y = 46 at 51, above the top at 50.
    const struct {
        const char* name;
        Quad quad;
        bool point;
    } cases[] = {
        {"small square", square(10, 10, 10), true},
        {"as large as the limit", square(10, 10, 32), true},
        {"larger than the limit", square(10, 10, 33), false},
        {"over the edge, centre in view", square(-4, 10, 10), true},
        {"centre out of view", square(-6, 10, 10), false},
        {"centre past the top", square(10, 46, 10), false},
        {"not square", Quad{{10, 10, 0, 1, {}}, {20, 10, 1, 1, {}}, {10, 25, 0, 0, {}}, {20, 25, 1, 0, {}}}, false},
        {"flipped", flipped, false},
        {"part of the picture", part, false},
        {"corners in two colours", shaded, false},
        {"not upright", turned, false},
    };
    for (const auto& c : cases) {
        const auto point = pointSpriteFor(c.quad, space);
        EXPECT_EQ(point.has_value(), c.point) << c.name;
    }
    const auto point = pointSpriteFor(square(10, 10, 10, {1, 2, 3, 4}), space);
    ASSERT_TRUE(point);
    EXPECT_FLOAT_EQ(point->x, 15);
    EXPECT_FLOAT_EQ(point->y, 15);
    // 10 points at two pixels a point.
    EXPECT_FLOAT_EQ(point->u, 20);  // pixels
    EXPECT_EQ(point->color.b, 3);
    EXPECT_FALSE(pointSpriteFor(square(10, 10, 10), PixelSpace{2, 2, 200, 100, 0})) << "no point sizes";
    EXPECT_FALSE(pointSpriteFor(square(10, 10, 10), PixelSpace{2, 3, 200, 150, 64})) << "square in points, not in pixels";
}

}  // namespace
}  // namespace tarnel
