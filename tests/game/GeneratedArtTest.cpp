// The generated placeholder pictures where they meet the screen's edges and each other: the
// building's roof stays below the window's top, the language tiles inside the popup's border
// and their captions inside the tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <optional>
#include <string>
#include <vector>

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

// --- One look number, one look, in both rooms that show it --------------------------------------

struct Colour {
    int r = 0, g = 0, b = 0;
};

// The middle colour of a picture's ink, channel by channel, over its solid pixels (near-white
// shine left out): a flat fill with a thin rim gives the fill, a shaded iris its middle shade,
// whatever the picture's size.
std::optional<Colour> inkColour(const tarnel::Image& image) {
    std::array<std::vector<uint8_t>, 3> channels;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            if (p[3] < 128 || std::min({p[0], p[1], p[2]}) > 235) continue;
            for (size_t c = 0; c < 3; ++c) channels[c].push_back(p[c]);
        }
    }
    if (channels[0].empty()) return std::nullopt;
    std::array<int, 3> middle{};
    for (size_t c = 0; c < 3; ++c) {
        auto mid = channels[c].begin() + static_cast<std::ptrdiff_t>(channels[c].size() / 2);
        std::nth_element(channels[c].begin(), mid, channels[c].end());
        middle[c] = *mid;
    }
    return Colour{middle[0], middle[1], middle[2]};
}

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// The styling stage puts a look on the face; the dress-up princess shows the same look number
// from her own pictures. Hair six purple in one room and blonde in the other is the fault.
TEST(GeneratedArt, EachLookNumberHasTheSameColourInStylingAndDressUp) {
    struct Kind {
        const char* styling;
        const char* stylingOnePiece;  // hair styles without a back part have a single picture
        const char* dressUp;
    };
    const Kind kinds[] = {
        {"P3_Eye_Ball_%d.png", nullptr, "p4_Eye_Ball_%d.png"},
        {"P3_Eyebrow_%d.png", nullptr, "p4_Eyebrow_%d.png"},
        {"P3_Eye_Lash_%d.png", nullptr, "p4_Eye_Lash_%d.png"},
        {"P3_Eye_Shadow_%d.png", nullptr, "p4_Eye_Shadow_%d.png"},
        {"P3_Lips_%d.png", nullptr, "p4_Lips_%d.png"},
        {"P3_Blushes_%d.png", nullptr, "P4_Blush_%d.png"},
        {"P3_Hair_%d_Front.png", "P3_Hair_%d.png", "Hair_%d_Front.png"},
        {"P3_Hair_%d_Back.png", nullptr, "Hair_%d_Back.png"},
    };
    constexpr int kMaxApart = 24;
    int compared = 0;
    for (const Kind& kind : kinds) {
        for (int n = 0; n <= 24; ++n) {
            auto styling = builtPicture(numbered(kind.styling, n));
            if (!styling && kind.stylingOnePiece) styling = builtPicture(numbered(kind.stylingOnePiece, n));
            const auto dressUp = builtPicture(numbered(kind.dressUp, n));
            if (!styling || !dressUp) continue;
            SCOPED_TRACE(numbered(kind.dressUp, n));
            const auto a = inkColour(*styling), b = inkColour(*dressUp);
            ASSERT_TRUE(a && b) << "a picture with no ink";
            const int apart = std::max({std::abs(a->r - b->r), std::abs(a->g - b->g), std::abs(a->b - b->b)});
            EXPECT_LE(apart, kMaxApart) << "styling " << a->r << "," << a->g << "," << a->b << ", dress-up " << b->r
                                        << "," << b->g << "," << b->b;
            ++compared;
        }
    }
    if (compared == 0) GTEST_SKIP() << "the generated pictures are not built";
}

}  // namespace
