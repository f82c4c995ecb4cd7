// The fill the renderer reports: the pixels a quad's triangles shade inside the viewport, so
// whatever lies outside it, on any side, does not count, and what lies inside counts whole.
#include <gtest/gtest.h>

#include "GlesTestSupport.h"
#include "tarnel/render/gles/ShadedArea.h"

namespace tarnel::rendertest {
namespace {

TEST(ShadedAreaTest, CountsOnlyWhatLiesInsideTheViewport) {
    const PixelSpace wide{2, 1, 100, 80};  // 50 x 80 points stretched over 100 x 80 pixels
    const PixelSpace square{1, 1, 100, 80};
    Quad piece = quadOver({10, 10, 20, 20});
    piece.tr = piece.br;  // a trimmed piece whose second triangle is empty
    const struct {
        const char* name;
        Quad quad;
        PixelSpace space;
        double pixels;
    } cases[] = {
        {"inside, stretched", quadOver({10, 10, 20, 20}), wide, 800},
        {"the whole viewport, edges on its sides", quadOver({0, 0, 50, 80}), wide, 8000},
        {"across the right side", quadOver({40, 0, 20, 10}), wide, 200},
        {"across the left side and the bottom", quadOver({-5, -5, 10, 10}), wide, 50},
        {"across the top", quadOver({10, 70, 10, 20}), square, 100},
        {"wholly outside", quadOver({60, 0, 10, 10}), wide, 0},
        {"turned, half across the top", turnedSquare({25, 80}, 20, 45, {}), square, 200},
        {"a piece with one triangle", piece, square, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(shadedPixels(c.quad, c.space), c.pixels, 1e-3);
    }
}

}  // namespace
}  // namespace tarnel::rendertest
