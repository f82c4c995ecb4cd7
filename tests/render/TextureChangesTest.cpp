// Textures changed from the CPU in place: the changed texels show on the next draw, the rest
// stays, a lost context brings back the picture as last changed; nearest sampling takes one texel.
#include <vector>

#include "GlesTestSupport.h"

namespace tarnel::rendertest {
namespace {

// w x h texels of one colour, as updatePixelsIn takes them.
std::vector<uint8_t> texels(int w, int h, Color4B c) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return rgba;
}

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

class TextureChangesTest : public GlesTest {
protected:
    // The 8 x 8 picture over the whole 64 x 64 window, a texel to 8 x 8 pixels; texel (x, y)
    // counted from the picture's top row.
    Color4B drawnTexel(int x, int y) {
        beginFrame();
        const Quad quad = quadOver(Rect(0, 0, 64, 64));
        renderer->submitQuads(picture.get(), BlendFunc::disabled(), ShaderKind::TextureColor, {&quad, 1});
        renderer->endFrame();
        return pixelFromBottom(renderer->readFramePixels(), x * 8 + 4, 63 - (y * 8 + 4));
    }

    RefPtr<Texture2D> picture = solidTexture(kRed, 8, 8);
};

TEST_F(TextureChangesTest, ChangedBoxesShowOnTheNextDrawAndTheRestStays) {
    picture->setNearestSampling(true);
    ASSERT_TRUE(near(drawnTexel(3, 2), kRed));

    picture->updatePixelsIn({2, 1, 5, 3}, texels(3, 2, kBlue));
    EXPECT_TRUE(near(drawnTexel(2, 1), kBlue));
    EXPECT_TRUE(near(drawnTexel(4, 2), kBlue));
    EXPECT_TRUE(near(drawnTexel(5, 2), kRed)) << "right of the box, in its rows";
    EXPECT_TRUE(near(drawnTexel(3, 3), kRed)) << "below the box";

    // Two changes before one draw: both reach the GPU copy.
    picture->updatePixelsIn({0, 0, 1, 1}, texels(1, 1, kGreen));
    picture->updatePixelsIn({7, 7, 8, 8}, texels(1, 1, kWhite));
    EXPECT_TRUE(near(drawnTexel(0, 0), kGreen));
    EXPECT_TRUE(near(drawnTexel(7, 7), kWhite));
    EXPECT_TRUE(near(drawnTexel(3, 2), kBlue)) << "the earlier change stays";

    // A new context gets the picture as last changed, whole.
    renderer->snapshotTargets();
    renderer->contextLost();
    renderer->contextRecreated();
    EXPECT_TRUE(near(drawnTexel(0, 0), kGreen));
    EXPECT_TRUE(near(drawnTexel(3, 2), kBlue));
    EXPECT_TRUE(near(drawnTexel(6, 6), kRed));
    picture->updatePixelsIn({6, 6, 7, 7}, texels(1, 1, kGreen));
    EXPECT_TRUE(near(drawnTexel(6, 6), kGreen));
    EXPECT_TRUE(near(drawnTexel(7, 7), kWhite));
}

TEST_F(TextureChangesTest, ChangesThatDoNotFitAreRefusedWithOneLogLine) {
    struct Case {
        const char* name;
        TexelBox box;
        size_t texelCount;
    };
    const Case cases[] = {
        {"past the right edge", {6, 0, 9, 1}, 3},
        {"above the top", {0, -1, 1, 1}, 2},
        {"empty", {3, 3, 3, 5}, 0},
        {"too few texels", {0, 0, 2, 2}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::CapturedLog log;
        const uint64_t version = picture->contentVersion;
        picture->updatePixelsIn(c.box, texels(static_cast<int>(c.texelCount), 1, kBlue));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(picture->contentVersion, version);
    }
    EXPECT_TRUE(near(drawnTexel(0, 0), kRed));
    EXPECT_TRUE(near(drawnTexel(7, 0), kRed));
}

TEST_F(TextureChangesTest, NearestSamplingTakesOneTexelWhereLinearBlendsTwo) {
    // Black and white halves; a pixel a quarter of a texel left of their border.
    picture->updatePixelsIn({0, 0, 4, 8}, texels(4, 8, {0, 0, 0, 255}));
    picture->updatePixelsIn({4, 0, 8, 8}, texels(4, 8, kWhite));
    const auto at = [&](int x) {
        beginFrame();
        const Quad quad = quadOver(Rect(0, 0, 64, 64));
        renderer->submitQuads(picture.get(), BlendFunc::disabled(), ShaderKind::TextureColor, {&quad, 1});
        renderer->endFrame();
        return pixelFromBottom(renderer->readFramePixels(), x, 32).r;
    };
    const int linear = at(30);
    EXPECT_GT(linear, 40);
    EXPECT_LT(linear, 90);
    picture->setNearestSampling(true);
    EXPECT_EQ(at(30), 0);
    EXPECT_EQ(at(33), 255);
    picture->setNearestSampling(false);
    EXPECT_EQ(at(30), linear);
}

}  // namespace
}  // namespace tarnel::rendertest
