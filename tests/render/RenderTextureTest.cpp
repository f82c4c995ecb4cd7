// RenderTexture as the game uses it: drawing nodes into it, the eraser, showing it, saving it.
#include <filesystem>

#include "GlesTestSupport.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/ImageCodec.h"
#include "tarnel/scene/RenderTexture.h"
#include "tarnel/scene/Sprite.h"

namespace tarnel::rendertest {
namespace {

constexpr Color4B kGreen{0, 200, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// A sprite of one colour covering `rect` of whatever it is drawn into.
Sprite* spriteOver(Texture2D* texture, Rect rect) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    // Scale is the wanted size over the texture's own size, so a texture of any size fills `rect`.
    sprite->setScale(rect.size.width / texture->getPixelsWide(), rect.size.height / texture->getPixelsHigh());
    // The position is the middle of `rect`, not its corner: Rect(0, 16, 16, 16) puts the sprite at
    // (8, 24).
    sprite->setPosition(Vec2(rect.getMidX(), rect.getMidY()));
    return sprite;
}

// Makes the fixture's renderer the current one while a test runs, because begin, visitNode,
// newImage and saveToFile take no renderer argument, unlike visit.
class RenderTextureTest : public GlesTest {
protected:
    void SetUp() override {
        GlesTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the renderer is used.
        if (IsSkipped() || HasFatalFailure()) return;
        setCurrentRenderer(renderer.get());
    }
    void TearDown() override {
        // Cleared before the base class tears down, so the global pointer never outlasts the
        // renderer it points to.
        setCurrentRenderer(nullptr);
        GlesTest::TearDown();
    }
};

TEST_F(RenderTextureTest, EraserMakesAHoleThatShowsTheLayerUnderneath) {
    auto green = solidTexture(kGreen);
    auto white = solidTexture({255, 255, 255, 255});
    RefPtr<RenderTexture> canvas(RenderTexture::create(32, 32));
    ASSERT_TRUE(canvas);
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->visitNode(spriteOver(green.get(), Rect(0, 0, 32, 32)));
    canvas->end();
    Sprite* eraser = spriteOver(white.get(), Rect(0, 16, 16, 16));  // top-left quarter
    // Nothing is added and the destination is multiplied by 1 - source alpha. Opaque white
    // therefore takes alpha from 255 to 0, and the alpha-only mask below keeps that from
    // blackening the green.
    eraser->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_ALPHA});
    // Plain begin, without a clear: the green drawn in the first pass must still be there for the
    // eraser to cut.
    canvas->begin();
    canvas->visitWithColorMask(eraser, ColorMask::alphaOnly());
    canvas->end();

    const Image picture = canvas->newImage();
    EXPECT_TRUE(near(pixelFromBottom(picture, 4, 27), {0, 200, 0, 0})) << "top-left: colours kept, alpha cleared";
    EXPECT_TRUE(near(pixelFromBottom(picture, 4, 4), kGreen));

    // Shown centred on (32, 32) of the window, over blue, with straight alpha.
    canvas->getSprite()->setBlendFunc(BlendFunc::straightAlpha());
    // The 32 x 32 canvas now covers 16 to 48 on both axes, so frame pixel (20, 44) is canvas pixel
    // (4, 28), inside the hole, and (4, 4) lies outside the canvas.
    canvas->setPosition(Vec2(32, 32));
    beginFrame();
    spriteOver(solidTexture(kBlue).get(), Rect(0, 0, kWidth, kHeight))->visit(*renderer, AffineTransform::identity());
    canvas->visit(*renderer, AffineTransform::identity());
    renderer->endFrame();
    const Image frame = renderer->readFramePixels();
    // The hole still holds (0, 200, 0) with alpha 0. Straight alpha multiplies that colour by 0,
    // leaving pure blue; a premultiplied blend would add the green. A canvas shown upside down
    // would put the hole at (20, 20) instead.
    EXPECT_TRUE(near(pixelFromBottom(frame, 20, 44), kBlue)) << "the hole, upright";
    EXPECT_TRUE(near(pixelFromBottom(frame, 44, 44), kGreen));
    EXPECT_TRUE(near(pixelFromBottom(frame, 20, 20), kGreen));
    EXPECT_TRUE(near(pixelFromBottom(frame, 4, 4), kBlue));
}

TEST_F(RenderTextureTest, SavedPngReadsBackWithTheSameSizeAndAlpha) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "belvaro-render-texture";
    std::filesystem::create_directories(folder);
    FileUtils::instance().setWritablePath(folder.string());
    auto red = solidTexture({255, 0, 0, 255});
    RefPtr<RenderTexture> canvas(RenderTexture::create(40, 30));
    ASSERT_TRUE(canvas);
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->visitNode(spriteOver(red.get(), Rect(0, 0, 20, 30)));  // left half opaque
    Sprite* faint = spriteOver(red.get(), Rect(20, 15, 20, 15));    // top-right quarter at half opacity
    faint->setOpacity(128);
    canvas->visitNode(faint);
    canvas->end();

    ASSERT_TRUE(canvas->saveToFile("canvas.png"));
    const auto bytes = FileUtils::instance().getDataFromWritableFile("canvas.png");
    ASSERT_TRUE(bytes);
    const auto png = decodePng(*bytes, "canvas.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 40);
    EXPECT_EQ(png->height, 30);
    EXPECT_EQ(png->pixel(5, 15)[3], 255);
    EXPECT_EQ(png->pixel(5, 15)[0], 255);
    // Row 5 from the top of 30 is y = 24 from the bottom, inside the faint quarter; row 25 is y =
    // 4, which nothing covered. Flipped rows would swap the two results.
    EXPECT_NEAR(png->pixel(30, 5)[3], 128, 1) << "top rows first";
    // Half-opaque red is about (128, 0, 0, 128) when premultiplied; dividing by alpha gives 128 *
    // 255 / 128 = 255. The tolerance allows for rounding on the way.
    EXPECT_NEAR(png->pixel(30, 5)[0], 255, 2) << "colour stored straight";
    EXPECT_EQ(png->pixel(30, 25)[3], 0);
    std::filesystem::remove_all(folder);
}

TEST_F(RenderTextureTest, ASaveWhileTheContextIsLostKeepsTheOldPictureAndFails) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "belvaro-render-texture-lost";
    std::filesystem::create_directories(folder);
    FileUtils::instance().setWritablePath(folder.string());
    auto red = solidTexture({255, 0, 0, 255});
    RefPtr<RenderTexture> canvas(RenderTexture::create(16, 16));
    ASSERT_TRUE(canvas);
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->visitNode(spriteOver(red.get(), Rect(0, 0, 16, 16)));
    canvas->end();
    // A good file has to exist first, so that the failed save below has something it could damage.
    ASSERT_TRUE(canvas->saveToFile("shared.png"));
    const auto before = FileUtils::instance().getDataFromWritableFile("shared.png");

    renderer->contextLost();
    EXPECT_FALSE(canvas->saveToFile("shared.png")) << "no picture can be read: the save must not claim success";
    EXPECT_EQ(FileUtils::instance().getDataFromWritableFile("shared.png"), before) << "the good file stays whole";

    // Restored before the canvas and texture go out of scope and the fixture tears down.
    renderer->contextRecreated();
    std::filesystem::remove_all(folder);
}

// A plain TEST, so no renderer is set up for it: the node must keep its size, child sprite and
// drawing state without one.
TEST(RenderTextureWithoutPixels, WorksAsANodeAndReadsBackTransparent) {
    RefPtr<RenderTexture> canvas(RenderTexture::create(7, 5));
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->getContentSize(), Size(7, 5));
    ASSERT_TRUE(canvas->getSprite());
    EXPECT_EQ(canvas->getSprite()->getContentSize(), Size(7, 5));
    EXPECT_EQ(canvas->getSprite()->getParent(), canvas.get());
    // Asks for opaque red, so the 7 * 5 * 4 = 140 zero bytes expected below show that the clear
    // left no pixels behind.
    canvas->beginWithClear(1, 0, 0, 1);
    EXPECT_TRUE(canvas->isDrawing());
    canvas->end();
    EXPECT_FALSE(canvas->isDrawing());
    const Image picture = canvas->newImage();
    EXPECT_EQ(picture.width, 7);
    EXPECT_EQ(picture.height, 5);
    EXPECT_EQ(picture.rgba, std::vector<uint8_t>(7 * 5 * 4, 0));
    EXPECT_EQ(RenderTexture::create(0, 5), nullptr);
    AutoreleasePool::instance().clear();
}

}  // namespace
}  // namespace tarnel::rendertest
