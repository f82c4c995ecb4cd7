// A shot is what the screen shows: opaque, its colours as drawn, even where a straight-alpha
// blend (the spa's mask reveal) left the framebuffer's alpha below one.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/headless/HeadlessDisplay.h"
#include "tarnel/base/Ref.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/ImageCodec.h"
#include "tarnel/render/Texture2D.h"

namespace headless {
namespace {

constexpr int kSide = 32;

tarnel::RefPtr<tarnel::Texture2D> solid(tarnel::Color4B premultiplied) {
    tarnel::Image image;
    image.width = image.height = 4;
    image.premultiplied = true;
    for (int i = 0; i < 16; ++i) image.rgba.insert(image.rgba.end(), {premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a});
    return tarnel::RefPtr<tarnel::Texture2D>(tarnel::Texture2D::createWithImage(std::move(image)));
}

tarnel::Quad over(float x0, float x1) {
    const tarnel::Color4B white{255, 255, 255, 255};
    return {{x0, 0, 0, 1, white}, {x1, 0, 1, 1, white}, {x0, kSide, 0, 0, white}, {x1, kSide, 1, 0, white}};
}

TEST(HeadlessShot, IsOpaqueAndKeepsTheColoursWhereAStraightAlphaBlendFaded) {
    HeadlessDisplay display(kSide, kSide);
    if (!display.producesPixels()) GTEST_SKIP() << "no renderer producing pixels here";
    auto backdrop = solid({40, 60, 200, 255});
    // Colour as a render texture holds it after erasing alpha: not premultiplied by that alpha.
    auto faded = solid({220, 180, 40, 128});
    tarnel::Renderer& renderer = display.renderer();
    renderer.beginFrame({kSide, kSide}, {kSide, kSide}, {0, 0, 0, 1});
    const tarnel::Quad whole = over(0, kSide);
    renderer.submitQuads(backdrop.get(), tarnel::BlendFunc::premultiplied(), tarnel::ShaderKind::TextureColor,
                         {&whole, 1});
    const tarnel::Quad left = over(0, kSide / 2);
    renderer.submitQuads(faded.get(), tarnel::BlendFunc::straightAlpha(), tarnel::ShaderKind::TextureColor,
                         {&left, 1});
    renderer.endFrame();
    const tarnel::Image frame = renderer.readFramePixels();
    ASSERT_LT(frame.pixel(4, 4)[3], 255) << "the blend leaves the framebuffer's alpha below one";

    const auto path = std::filesystem::path(::testing::TempDir()) / "belvaro-shot" / "shot.png";
    ASSERT_TRUE(display.writeShot(path.string()));
    const auto bytes = tarnel::FileUtils::readWholeFile(path.string());
    ASSERT_TRUE(bytes);
    const auto shot = tarnel::decodePng(*bytes, "shot.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, kSide);
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{24, 4}, std::pair{4, 28}, std::pair{28, 28}}) {
        SCOPED_TRACE(::testing::Message() << "at " << x << ", " << y);
        const uint8_t* shown = shot->pixel(x, y);
        const uint8_t* drawn = frame.pixel(x, y);
        EXPECT_EQ(int(shown[3]), 255);
        // No halo: the colour the screen shows, not one divided by the framebuffer's alpha.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(int(shown[c]), int(drawn[c])) << "channel " << c;
    }
    tarnel::AutoreleasePool::instance().clear();
}

}  // namespace
}  // namespace headless
