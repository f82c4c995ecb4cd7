// The shared picture of a spa with a half-brushed mask: opaque wherever the stage covers it, and
// along the brush stroke's soft edge the colours the screen shows, without a light halo.
#include "SpaTestSupport.h"

#if BELVARO_TESTS_WITH_GLES
#include <algorithm>
#include <cmath>
#include <functional>

#include "GameState.h"
#include "OffscreenGles.h"
#include "SharedPictureChecks.h"

namespace {

constexpr uint8_t kGrey = 128;                       // every picture but the two below
constexpr tarnel::Color4B kMaskBlue{0, 0, 255, 255};  // the blue mask under the snapshot

// PNG bytes of a w x h picture, each texel from `texel` (straight alpha).
std::string png(int w, int h, const std::function<tarnel::Color4B(float x, float y)>& texel) {
    tarnel::Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const tarnel::Color4B c = texel((x + 0.5f) / w, (y + 0.5f) / h);
            uint8_t* p = image.pixel(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    std::vector<uint8_t> bytes;
    tarnel::encodePng(image, bytes);
    return {bytes.begin(), bytes.end()};
}

// The spa as SpaTest builds it, with grey pictures, a blue mask and a soft round eraser.
class SharedPictureTest : public WithOffscreenGles<SpaTest> {
protected:
    void addPictures() override {
        for (const auto& [name, white] : stagetest::manifestPictures()) {
            const auto decoded = tarnel::decodePng({reinterpret_cast<const uint8_t*>(white.data()), white.size()}, name);
            ASSERT_TRUE(decoded);
            if (name == "P1_Mask_1.png") {
                addResource(name, png(decoded->width, decoded->height, [](float, float) { return kMaskBlue; }));
            } else if (name == "Brush.png") {
                addResource(name, png(decoded->width, decoded->height, [](float x, float y) {
                    const float reach = std::clamp((0.5f - std::hypot(x - 0.5f, y - 0.5f)) * 3.0f, 0.0f, 1.0f);
                    return tarnel::Color4B{255, 255, 255, static_cast<uint8_t>(255 * reach)};
                }));
            } else {
                addResource(name, png(decoded->width, decoded->height,
                                      [](float, float) { return tarnel::Color4B{kGrey, kGrey, kGrey, 255}; }));
            }
        }
    }
};

TEST_F(SharedPictureTest, AHalfBrushedMaskIsSharedOpaqueAndWithoutAHalo) {
    // One stroke across the face at y 200 of the layer: about half of the mask still hidden.
    drag({itemPoint(spa_tool::kBlueMask), brushFingerFor({200, 200}), brushFingerFor({370, 200})});
    ASSERT_FALSE(spa->isJobDone(SpaJob::BlueMask)) << "the mask must be only half brushed";
    ASSERT_NE(spaSetting, nullptr);
    spaSetting->Share();

    const auto saved = sharedpicture::read();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->image.width, 568);
    ASSERT_EQ(saved->image.height, 320);
    const auto at = [&](int x, int y) {
        return sharedpicture::at(saved->image, tarnel::Vec2(static_cast<float>(x), static_cast<float>(y)));
    };

    // Across the stroke, from the snapshot through its soft edge into the revealed mask and out again.
    int revealed = 0;
    int edge = 0;
    for (int x = 240; x <= 330; x += 15) {
        for (int y = 150; y <= 250; ++y) {
            SCOPED_TRACE(::testing::Message() << "at " << x << ", " << y);
            const tarnel::Color4B c = at(x, y);
            ASSERT_EQ(int(c.a), 255) << "the stage covers every pixel here";
            // Grey snapshot over blue mask: red and green only ever fall from the grey's, blue only rises.
            ASSERT_LE(int(c.r), kGrey + 1) << "lighter than either picture: a halo";
            ASSERT_NEAR(int(c.g), int(c.r), 1);
            ASSERT_GE(int(c.b), kGrey - 1);
            if (c.r < 8) ++revealed;
            if (c.r > 16 && c.r < kGrey - 16) ++edge;
        }
    }
    EXPECT_GT(revealed, 0) << "the stroke shows the mask";
    EXPECT_GT(edge, 0) << "the stroke has a soft edge";
    // Far from the stroke, the stage as it is.
    EXPECT_EQ(int(at(20, 300).a), 255);
    EXPECT_EQ(int(at(20, 300).r), kGrey);
}

}  // namespace
#endif
