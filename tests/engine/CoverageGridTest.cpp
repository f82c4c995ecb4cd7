// A picture's coverage grid: which cells a drawing can show in (the texels that are not clear
// and the one texel around them that linear filtering reaches), and the box of those texels
// inside each cell, so a drawing that stops short of a cell's side is not taken to reach it.
#include <gtest/gtest.h>

#include <algorithm>

#include "tarnel/base/Ref.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/render/Texture2D.h"

namespace tarnel {
namespace {

// A clear side x side picture with the given texels coloured.
RefPtr<Texture2D> pictureWith(int side, std::initializer_list<std::pair<int, int>> texels) {
    Image image;
    image.width = side;
    image.height = side;
    image.premultiplied = true;
    image.rgba.assign(static_cast<size_t>(side) * side * 4, 0);
    for (auto [x, y] : texels) std::fill_n(image.pixel(x, y), 4, uint8_t{90});
    return RefPtr<Texture2D>(Texture2D::createWithImage(std::move(image)));
}

class CoverageGridTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().clear(); }
};

TEST_F(CoverageGridTest, EachUsedCellHoldsTheTexelsALoneTexelReaches) {
    // 384 texels a side: cells of 6. The reached texels are the 3 x 3 block around the texel.
    const struct {
        const char* where;
        int x, y;
    } cases[] = {
        {"inside a cell", 9, 14},
        {"next to a cell's side", 5, 20},
        {"on a cell's corner", 12, 18},
        {"at the picture's corner", 0, 383},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        auto texture = pictureWith(384, {{c.x, c.y}});
        const CoverageGrid& grid = texture->coverage();
        ASSERT_EQ(grid.cell, 6);
        const TexelBox reach{std::max(c.x - 1, 0), std::max(c.y - 1, 0), std::min(c.x + 2, 384), std::min(c.y + 2, 384)};
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                const TexelBox cellBox{column * 6, row * 6, column * 6 + 6, row * 6 + 6};
                const TexelBox in{std::max(reach.x0, cellBox.x0), std::max(reach.y0, cellBox.y0),
                                  std::min(reach.x1, cellBox.x1), std::min(reach.y1, cellBox.y1)};
                ASSERT_EQ(grid.usedAt(column, row), !in.empty()) << "cell " << column << ", " << row;
                if (!in.empty()) {
                    EXPECT_EQ(grid.usedBoxAt(column, row), in) << "cell " << column << ", " << row;
                }
            }
        }
    }
}

TEST_F(CoverageGridTest, AFullyDrawnPictureUsesEveryCellWhole) {
    Image image;
    image.width = 130;  // cells of 3, the last column one texel wide
    image.height = 70;
    image.premultiplied = true;
    image.rgba.assign(static_cast<size_t>(130) * 70 * 4, 255);
    auto texture = RefPtr<Texture2D>(Texture2D::createWithImage(std::move(image)));
    const CoverageGrid& grid = texture->coverage();
    ASSERT_EQ(grid.cell, 3);
    EXPECT_TRUE(texture->isOpaque());
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            ASSERT_TRUE(grid.usedAt(column, row));
            const TexelBox whole{column * 3, row * 3, std::min(column * 3 + 3, 130), std::min(row * 3 + 3, 70)};
            ASSERT_EQ(grid.usedBoxAt(column, row), whole) << "cell " << column << ", " << row;
        }
    }
}

}  // namespace
}  // namespace tarnel
