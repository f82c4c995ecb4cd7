// Drawing into render targets: the eraser's blend and alpha-only mask, showing the target's
// texture, reading it back, and keeping its picture across a lost GL context.
#include "GlesTestSupport.h"
#include "tarnel/render/RenderTarget.h"

namespace tarnel::rendertest {
namespace {

constexpr Color4B kGreen{0, 200, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// Adds a 32 x 32 target to the 64 x 64 window, so that a viewport or projection taken from the
// wrong one shows up in the pixels. The target is a member and therefore lives on until after
// TearDown has dropped the renderer and the context.
class RenderTargetTest : public GlesTest {
protected:
    void SetUp() override {
        GlesTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp only returns from that function, so this one
        // has to stop by itself before it uses what was not set up.
        if (IsSkipped() || HasFatalFailure()) return;
        target = RenderTarget::create(kSide, kSide);
        ASSERT_TRUE(target);
    }

    // Green everywhere, then the eraser over the bottom-left quarter.
    void paintAndErase() {
        // Drawing goes to the target until popTarget; each push needs its pop, or later quads
        // would miss the window.
        renderer->pushTarget(target.get());
        renderer->clear({0, 0, 0, 0});
        const Quad paint = quadOver(Rect(0, 0, kSide, kSide), kGreen);
        renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&paint, 1});
        // With alpha alone writable the eraser can't touch the colours; without the mask its blend
        // would take green from 200 to 0 as well.
        renderer->setColorMask(ColorMask::alphaOnly());
        const Quad eraser = quadOver(Rect(0, 0, kSide / 2, kSide / 2), {255, 255, 255, 255});
        // The source counts for nothing and the target is scaled by one minus the eraser's alpha:
        // at alpha 255 that is 255 * (1 - 1) = 0, a hole.
        renderer->submitQuads(nullptr, {blend::ZERO, blend::ONE_MINUS_SRC_ALPHA}, ShaderKind::ColorOnly, {&eraser, 1});
        // The mask stays set from call to call, so it is put back before anything else is drawn.
        renderer->setColorMask(ColorMask::all());
        renderer->popTarget();
    }

    static constexpr int kSide = 32;
    RefPtr<RenderTarget> target;
};

TEST_F(RenderTargetTest, EraserKeepsColoursAndClearsAlphaWhereItPassed) {
    beginFrame();
    paintAndErase();
    renderer->endFrame();
    const Image picture = renderer->readTargetPixels(*target);
    ASSERT_EQ(picture.width, kSide);
    ASSERT_EQ(picture.height, kSide);
    // Green is still 200 under alpha 0. Such texels are not premultiplied, which is why the tests
    // that show this picture blend it with straight alpha.
    EXPECT_TRUE(near(pixelFromBottom(picture, 4, 4), {0, 200, 0, 0}));
    EXPECT_TRUE(near(pixelFromBottom(picture, 28, 4), kGreen));
    EXPECT_TRUE(near(pixelFromBottom(picture, 4, 28), kGreen));
    EXPECT_TRUE(near(pixelFromBottom(picture, 28, 28), kGreen));
}

TEST_F(RenderTargetTest, TargetTextureShowsTheLayerUnderneathThroughTheHole) {
    beginFrame();
    paintAndErase();
    // Blue layer, then the target over the window's bottom-left 32 x 32 with straight alpha.
    const Quad under = quadOver(Rect(0, 0, kWidth, kHeight), kBlue);
    renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&under, 1});
    // A target's row 0 is its bottom one, hence the `true`; without it the hole would appear at
    // the top left instead.
    const Quad shown = quadOver(Rect(0, 0, kSide, kSide), {255, 255, 255, 255}, true);
    // Straight alpha multiplies the hole's green by 0 and leaves the blue whole. Premultiplied
    // blending would add the 200 that is still stored there and give {0, 200, 255}.
    renderer->submitQuads(target->getTexture(), BlendFunc::straightAlpha(), ShaderKind::TextureColor, {&shown, 1});
    renderer->endFrame();
    const Image frame = renderer->readFramePixels();
    EXPECT_TRUE(near(pixelFromBottom(frame, 4, 4), kBlue));
    EXPECT_TRUE(near(pixelFromBottom(frame, 28, 4), kGreen));
    EXPECT_TRUE(near(pixelFromBottom(frame, 4, 28), kGreen));
    EXPECT_TRUE(near(pixelFromBottom(frame, 48, 48), kBlue));
}

TEST_F(RenderTargetTest, ClearRespectsTheColourMask) {
    beginFrame();
    renderer->pushTarget(target.get());
    renderer->clear({1, 0, 0, 1});
    renderer->setColorMask(ColorMask::alphaOnly());
    // Only the alpha of this clear may land: 0.5 becomes about 128, while the red of the first
    // clear stays. A clear that ignored the mask would leave {0, 255, 0, 128}.
    renderer->clear({0, 1, 0, 0.5f});
    renderer->setColorMask(ColorMask::all());
    renderer->popTarget();
    renderer->endFrame();
    EXPECT_TRUE(near(pixelFromBottom(renderer->readTargetPixels(*target), 10, 10), {255, 0, 0, 128}));
}

TEST_F(RenderTargetTest, CoverageAlphaComposesOverWhateverTheBlendDoesWithAlpha) {
    // Half-faded red over opaque green, and over nothing: colours blend as asked either way.
    struct Case {
        const char* name;
        BlendFunc blend;
        bool coverage;
        Color4B overGreen;
        Color4B overNothing;
    };
    // Worked for the faded quad, alpha 128 or about a half: straight alpha scales red to 64 and
    // keeps 100 of the green 200. Plain GL blending scales the source alpha by itself too, so over
    // opaque green it ends at 64 + 128 = 192. Coverage adds it unscaled, 128 + 127 = 255, and over
    // nothing leaves 128 instead of 64. The colours are the same with coverage on or off.
    const Case cases[] = {
        {"straight alpha, as GL defines it", BlendFunc::straightAlpha(), false, {64, 100, 0, 192}, {64, 0, 0, 64}},
        {"straight alpha, coverage", BlendFunc::straightAlpha(), true, {64, 100, 0, 255}, {64, 0, 0, 128}},
        {"premultiplied, coverage", BlendFunc::premultiplied(), true, {128, 100, 0, 255}, {128, 0, 0, 128}},
        {"additive, coverage", BlendFunc::additive(), true, {64, 200, 0, 255}, {64, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one target, so the flag is set anew for each and the clear below removes
        // the previous picture.
        target->setCoverageAlpha(c.coverage);
        beginFrame();
        renderer->pushTarget(target.get());
        renderer->clear({0, 0, 0, 0});
        // Green fills only the left half, so a single read-back gives both answers: x = 4 lies
        // over green and x = 28 over nothing.
        const Quad green = quadOver(Rect(0, 0, kSide / 2, kSide), kGreen);
        renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&green, 1});
        const Quad faded = quadOver(Rect(0, 0, kSide, kSide), {128, 0, 0, 128});
        renderer->submitQuads(nullptr, c.blend, ShaderKind::ColorOnly, {&faded, 1});
        renderer->popTarget();
        renderer->endFrame();
        const Image picture = renderer->readTargetPixels(*target);
        // The tolerance is 2 because blending rounds to 8 bits at each draw.
        EXPECT_TRUE(near(pixelFromBottom(picture, 4, 16), c.overGreen, 2));
        EXPECT_TRUE(near(pixelFromBottom(picture, 28, 16), c.overNothing, 2));
    }
}

TEST_F(RenderTargetTest, TargetUsesItsOwnSizeWithOriginBottomLeft) {
    beginFrame();
    renderer->pushTarget(target.get());
    renderer->clear({0, 0, 0, 0});
    // Covers x 28..32 and y 0..4, flush with the target's right edge. Under the window's 64-wide
    // projection it would land elsewhere.
    const Quad corner = quadOver(Rect(kSide - 4, 0, 4, 4), kGreen);
    renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&corner, 1});
    renderer->popTarget();
    // After the pop the window's projection is back: this lands in the window, not the target.
    const Quad windowQuad = quadOver(Rect(0, 0, 4, 4), kBlue);
    renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&windowQuad, 1});
    renderer->endFrame();
    const Image picture = renderer->readTargetPixels(*target);
    EXPECT_TRUE(near(pixelFromBottom(picture, kSide - 2, 1), kGreen));
    EXPECT_TRUE(near(pixelFromBottom(picture, 1, 1), {0, 0, 0, 0}));
    // Reads the picture without pixelFromBottom: the last stored row is the bottom one, and byte 1
    // is green.
    EXPECT_EQ(picture.pixel(kSide - 2, kSide - 1)[1], 200) << "rows come top-down";
    EXPECT_TRUE(near(pixelFromBottom(renderer->readFramePixels(), 1, 1), kBlue));
}

TEST_F(RenderTargetTest, PictureSurvivesALostContext) {
    auto plain = solidTexture({255, 0, 0, 255});
    beginFrame();
    paintAndErase();
    renderer->endFrame();
    const Image before = renderer->readTargetPixels(*target);

    // The order matters: the snapshot is taken while the old context can still be read,
    // contextLost comes before that context goes, and contextRecreated only once the new one
    // exists.
    renderer->snapshotTargets();
    renderer->contextLost();
    context.reset();
    context = EglContext::create(kWidth, kHeight);
    ASSERT_TRUE(context);
    renderer->contextRecreated();

    // Compared byte for byte, so the green kept under the hole's zero alpha has to come back too.
    EXPECT_EQ(renderer->readTargetPixels(*target).rgba, before.rgba);
    // The target's texture and a plain one both draw again in the new context.
    beginFrame({0, 0, 0, 1});
    const Quad left = quadOver(Rect(0, 0, kSide, kSide), {255, 255, 255, 255}, true);
    renderer->submitQuads(target->getTexture(), BlendFunc::straightAlpha(), ShaderKind::TextureColor, {&left, 1});
    const Quad right = quadOver(Rect(40, 40, 8, 8));
    renderer->submitQuads(plain.get(), BlendFunc::premultiplied(), ShaderKind::TextureColor, {&right, 1});
    renderer->endFrame();
    const Image frame = renderer->readFramePixels();
    EXPECT_TRUE(near(pixelFromBottom(frame, 28, 28), kGreen));
    // Inside the hole the frame's black clear colour shows, so the restored alpha is really in use
    // and not just read back.
    EXPECT_TRUE(near(pixelFromBottom(frame, 4, 4), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelFromBottom(frame, 44, 44), {255, 0, 0, 255}));
}

TEST_F(RenderTargetTest, AfterALostContextItIsShownWhereItsSnapshotWasDrawnNotWhereItWasLast) {
    // A mark in the top-right quarter goes into the snapshot; the clear after it is lost with the context.
    renderer->pushTarget(target.get());
    renderer->clear({0, 0, 0, 0});
    const Quad mark = quadOver(Rect(20, 20, 8, 8), kGreen);
    renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&mark, 1});
    renderer->popTarget();
    renderer->snapshotTargets();
    // Leaves the target empty after the snapshot. If the renderer went by this last clear when
    // showing the restored picture, it could take the target for empty and leave the mark out.
    renderer->pushTarget(target.get());
    renderer->clear({0, 0, 0, 0});
    renderer->popTarget();
    renderer->contextLost();
    context.reset();
    context = EglContext::create(kWidth, kHeight);
    ASSERT_TRUE(context);
    renderer->contextRecreated();

    beginFrame({0, 0, 0, 1});
    const Quad shown = quadOver(Rect(0, 0, kSide, kSide), {255, 255, 255, 255}, true);
    renderer->submitQuads(target->getTexture(), BlendFunc::premultiplied(), ShaderKind::TextureColor, {&shown, 1});
    renderer->endFrame();
    // The middle of the mark, which covers 20..28 both ways.
    EXPECT_TRUE(near(pixelFromBottom(renderer->readFramePixels(), 24, 24), kGreen));
}

// Needs no GL context, so it is a plain TEST that also runs where the fixture would skip, and it
// clears the autorelease pool itself.
TEST(RenderTargetWithoutPixels, ReadsBackTransparentAtItsSize) {
    NullRenderer null;
    // The sides differ so that a swapped width and height would be noticed.
    RefPtr<RenderTarget> target(RenderTarget::create(7, 5));
    ASSERT_TRUE(target);
    const Image picture = null.readTargetPixels(*target);
    EXPECT_EQ(picture.width, 7);
    EXPECT_EQ(picture.height, 5);
    EXPECT_EQ(picture.rgba, std::vector<uint8_t>(7 * 5 * 4, 0));
    // A side of 0 or one past kMaxImageSide gives null instead of a target, so callers have to
    // check the result.
    EXPECT_EQ(RenderTarget::create(0, 5), nullptr);
    EXPECT_EQ(RenderTarget::create(5, kMaxImageSide + 1), nullptr);
    AutoreleasePool::instance().clear();
}

}  // namespace
}  // namespace tarnel::rendertest
