/*
 * Builds the benchmark's input without any files: pictures computed pixel by pixel, then a sprite
 * list whose entries refer to those pictures by index. The random generator is reseeded before the
 * list is made, so repeated calls describe the same frame. Colours are premultiplied twice over,
 * in the picture's pixels and again in the quad's vertex colour, which suits the default
 * premultiplied blend. Area and quads are derived from the list alone.
 */
#include "BenchScene.h"

#include <algorithm>
#include <cmath>

#include "tarnel/base/Random.h"

namespace benchscene {
namespace {

using tarnel::Color4B;
using tarnel::Image;

Image blank(int side) {
    Image image;
    image.width = side;
    image.height = side;
    image.premultiplied = true;
    image.rgba.assign(static_cast<size_t>(side) * side * 4, 0);
    return image;
}

void put(Image& image, int x, int y, Color4B c, float coverage) {
    uint8_t* p = image.pixel(x, y);
    const float a = std::clamp(coverage, 0.0f, 1.0f) * c.a / 255.0f;
    p[0] = static_cast<uint8_t>(c.r * a);
    p[1] = static_cast<uint8_t>(c.g * a);
    p[2] = static_cast<uint8_t>(c.b * a);
    p[3] = static_cast<uint8_t>(255 * a);
}

// A soft-edged disc filling a cell of `side` pixels at (ox, oy).
void disc(Image& image, int ox, int oy, int side, Color4B c, float hollow) {
    const float r = side / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distance is taken from the pixel's centre, hence the half; coverage then falls from
            // 1 to 0 over the last pixel before the rim.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float coverage = r - d;
            // Thins the middle: with hollow 0.6 the cap rises from 0.35 at the centre to 0.75 at
            // the rim, while 0 leaves the disc solid.
            if (hollow > 0) coverage = std::min(coverage, 0.35f + (d / r) * (1.0f - hollow));
            put(image, ox + x, oy + y, c, coverage);
        }
    }
}

}  // namespace

std::vector<Image> makePictures() {
    std::vector<Image> pictures(kPictureCount);
    Image& background = pictures[kBackground] = blank(256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) put(background, x, y, {uint8_t(x), uint8_t(120 + y / 4), 200, 255}, 1);

    Image& star = pictures[kStar] = blank(128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float dx = x - 63.5f, dy = y - 63.5f;
            const float angle = std::atan2(dy, dx);
            // Five points: the outline swings between 18 and 62 pixels from the centre, which
            // keeps the tips inside the 128-pixel picture.
            const float reach = 40 + 22 * std::cos(5 * angle);
            put(star, x, y, {255, 220, 80, 255}, reach - std::hypot(dx, dy));
        }
    }
    disc(pictures[kBubble] = blank(32), 0, 0, 32, {200, 230, 255, 200}, 0.6f);

    Image& atlas = pictures[kAtlas] = blank(128);
    const Color4B cells[4] = {{255, 90, 120, 255}, {90, 255, 140, 255}, {120, 140, 255, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i) disc(atlas, (i % 2) * 64, (i / 2) * 64, 64, cells[i], i == 3 ? 0.3f : 0);
    return pictures;
}

std::vector<SpriteSpec> makeScene() {
    auto& random = tarnel::Random::instance();
    // Every later draw depends on the ones before it, so adding, removing or reordering a draw
    // changes all the sprites that follow.
    random.seed(2024);
    auto between = [&](float lo, float hi) { return lo + (hi - lo) * random.nextFloat(); };
    std::vector<SpriteSpec> scene;
    SpriteSpec background;
    background.picture = kBackground;
    background.centre = {kWidth / 2.0f, kHeight / 2.0f};
    background.size = {float(kWidth), float(kHeight)};
    scene.push_back(background);
    for (int i = 0; i < 212; ++i) {
        const float side = between(48, 112);
        SpriteSpec s;
        s.picture = kStar;
        s.centre = {between(0, kWidth), between(0, kHeight)};
        s.size = {side, side};
        s.rotation = between(0, 360);
        // Braced initialisers are evaluated left to right, so red always takes the earlier draw.
        s.tint = {uint8_t(random.next()), uint8_t(random.next()), 255};
        s.opacity = uint8_t(between(128, 255));
        scene.push_back(s);
    }
    for (int i = 0; i < 500; ++i) {
        const float side = between(12, 32);
        SpriteSpec s;
        s.picture = kBubble;
        s.centre = {between(0, kWidth), between(0, kHeight)};
        s.size = {side, side};
        s.opacity = uint8_t(between(90, 255));
        scene.push_back(s);
    }
    for (int i = 0; i < 40; ++i) {
        const int cell = i % 4;
        SpriteSpec s;
        s.picture = kAtlas;
        s.centre = {between(0, kWidth), between(0, kHeight)};
        s.size = {96, 96};
        s.rotation = between(-30, 30);
        // Matches the atlas layout of two cells by two: cell 3 starts at (0.5, 0.5).
        s.uv = tarnel::Rect((cell % 2) * 0.5f, (cell / 2) * 0.5f, 0.5f, 0.5f);
        if (i >= 20) s.blend = tarnel::BlendFunc::additive();  // glows on top of the plain ones
        scene.push_back(s);
    }
    return scene;
}

// Counts full rectangles, including clear corners, overlaps and whatever lies outside the frame.
double coveredArea(const std::vector<SpriteSpec>& scene) {
    double area = 0;
    for (const SpriteSpec& s : scene) area += double(s.size.width) * s.size.height;
    return area;
}

tarnel::Quad quadFor(const SpriteSpec& s) {
    const float radians = s.rotation * 3.14159265f / 180.0f;
    const float c = std::cos(radians), sn = std::sin(radians);
    const float hw = s.size.width / 2, hh = s.size.height / 2;
    auto corner = [&](float x, float y) {
        // Clockwise with y up.
        return tarnel::Vec2(s.centre.x + x * c + y * sn, s.centre.y - x * sn + y * c);
    };
    // The tint is multiplied by opacity in int, so nothing overflows before the division: 200 at
    // opacity 128 gives 100.
    const Color4B color{uint8_t(s.tint.r * s.opacity / 255), uint8_t(s.tint.g * s.opacity / 255),
                        uint8_t(s.tint.b * s.opacity / 255), s.opacity};
    // Positions have y up but v grows downwards, so the smallest v goes to the top corners.
    const float u0 = s.uv.getMinX(), u1 = s.uv.getMaxX(), vTop = s.uv.getMinY(), vBottom = s.uv.getMaxY();
    tarnel::Quad q;
    const auto bl = corner(-hw, -hh), br = corner(hw, -hh), tl = corner(-hw, hh), tr = corner(hw, hh);
    q.bl = {bl.x, bl.y, u0, vBottom, color};
    q.br = {br.x, br.y, u1, vBottom, color};
    q.tl = {tl.x, tl.y, u0, vTop, color};
    q.tr = {tr.x, tr.y, u1, vTop, color};
    return q;
}

}  // namespace benchscene
