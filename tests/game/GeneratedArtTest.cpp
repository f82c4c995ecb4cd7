// The generated placeholder pictures where they meet the screen's edges and each other: the
// building's roof stays below the window's top, the language tiles inside the popup's border
// and their captions inside the tiles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <optional>
#include <string>

#include "tarnel/render/Image.h"
#include "tarnel/render/ImageCodec.h"

namespace {

namespace fs = std::filesystem;

std::optional<tarnel::Image> builtPicture(const std::string& name) {
    const fs::path path = fs::path(BELVARO_BINARY_DIR) / "Resources" / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    return tarnel::decodePng(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), name);
}

bool rowIsClear(const tarnel::Image& image, int row, int fromX, int toX) {
    for (int x = fromX; x < toX; ++x) {
        if (image.pixel(x, row)[3] != 0) return false;
    }
    return true;
}

// The building stands centred at design (553, 409), one picture pixel to a design unit.
TEST(GeneratedArt, TheRoofPeakStaysBelowTheWindowsTop) {
    const auto building = builtPicture("Level_building.png");
    if (!building) GTEST_SKIP() << "the generated pictures are not built";
    ASSERT_EQ(building->height, 750);
    const double top = 409 + building->height / 2.0;  // design y of the picture's first row
    constexpr double kWindowTop = 768, kMargin = 4;
    for (int row = 0; row < building->height && top - row >= kWindowTop - kMargin; ++row) {
        EXPECT_TRUE(rowIsClear(*building, row, 0, building->width)) << "design y " << top - row;
    }
}

// The popup box (640 x 800, turned a quarter) spans design y 64..704 and its inner border runs
// inset along its edge; the top row of tiles (240 px pictures at 0.6 s, centred at y 594) must
// end below that border.
TEST(GeneratedArt, TheTopRowOfLanguagesStaysInsideThePopupsBorder) {
    const auto box = builtPicture("PopUp_Box.png");
    const auto tile = builtPicture("Language_0.png");
    if (!box || !tile) GTEST_SKIP() << "the generated pictures are not built";
    // The border: the first pink pixel along the box's middle row (the rim before it is grey,
    // the fill inside it near white).
    const int middle = box->height / 2;
    int border = -1;
    for (int x = 0; x < box->width / 2 && border < 0; ++x) {
        const uint8_t* p = box->pixel(x, middle);
        if (p[3] == 255 && p[0] - p[1] > 40) border = x;
    }
    ASSERT_GT(border, 0);
    const double borderY = 704 - border;  // one picture pixel to a design unit

    constexpr double rx = 568.0 / 1024, ry = 320.0 / 768, s = (rx + ry) / 2;
    const double designPerPixel = 0.6 * s / ry;
    const double tileTop = 594 + tile->height / 2.0 * designPerPixel;
    int firstInked = 0;
    while (firstInked < tile->height && rowIsClear(*tile, firstInked, 0, tile->width)) ++firstInked;
    const double inkTop = tileTop - firstInked * designPerPixel;
    // A visible gap: 10 design units, about 9 px of a 1280 x 720 window.
    EXPECT_LT(inkTop, borderY - 10) << "tile top at design y " << inkTop << ", border at " << borderY;
}

// No caption, however long its language's name, reaches past the tile's white body.
TEST(GeneratedArt, EveryLanguageCaptionFitsInsideItsTile) {
    for (int n = 0; n <= 10; ++n) {
        const auto tile = builtPicture("Language_" + std::to_string(n) + ".png");
        if (!tile) GTEST_SKIP() << "the generated pictures are not built";
        SCOPED_TRACE(n);
        // The body's left edge along the caption's rows: the first opaque column of the middle row.
        const int middleRow = tile->height / 2;
        int bodyLeft = 0;
        while (bodyLeft < tile->width && tile->pixel(bodyLeft, middleRow)[3] < 200) ++bodyLeft;
        const int bodyRight = tile->width - bodyLeft;
        for (int row = tile->height * 7 / 10; row < tile->height * 9 / 10; ++row) {
            for (int x = 0; x < bodyLeft - 1; ++x) ASSERT_LT(tile->pixel(x, row)[3], 200) << "x " << x << " row " << row;
            for (int x = bodyRight + 1; x < tile->width; ++x) ASSERT_LT(tile->pixel(x, row)[3], 200) << "x " << x;
        }
    }
}

}  // namespace
