// What the GLES renderer draws: blending as GL defines it, batching, the exact-fit projection.
#include <vector>

#include "GlesTestSupport.h"
#include "tarnel/render/RenderTarget.h"

namespace tarnel::rendertest {
namespace {

using GlesRendererTest = GlesTest;

// One quad drawn over a cleared background. The source colour is texel times vertex, channel by
// channel with 255 as one, and only then do the blend factors apply. The background is given as
// floats from 0 to 1, the other colours as bytes.
struct BlendCase {
    const char* name;
    Color4B texel;       // premultiplied
    Color4B vertex;      // premultiplied tint and opacity
    BlendFunc blend;
    Color4F background;
    Color4B expected;    // GL: src * srcFactor + dst * dstFactor
};

TEST_F(GlesRendererTest, QuadCentreHasTheColourGlDefinesForItsBlend) {
    // The straight alpha row shows both steps: red is 200 * 128 / 255 = 100 with alpha 128, then
    // the source alpha multiplies again, giving red 50 and alpha 64. The black background adds 255
    // - 128 = 127 of alpha, so about 192 in all. With blending off the texel replaces the
    // background outright, alpha included.
    const BlendCase cases[] = {
        // Tint (255, 128, 0) at opacity 128 over blue: colour premultiplied to (128, 64, 0, 128).
        {"tinted half opacity", {255, 255, 255, 255}, {128, 64, 0, 128}, BlendFunc::premultiplied(),
         {0, 0, 1, 1}, {128, 64, 127, 255}},
        {"half transparent texel", {100, 50, 0, 128}, {255, 255, 255, 255}, BlendFunc::premultiplied(),
         {0, 1, 0, 1}, {100, 177, 0, 255}},
        {"straight alpha", {200, 0, 0, 255}, {128, 128, 128, 128}, BlendFunc::straightAlpha(),
         {0, 0, 0, 1}, {50, 0, 0, 192}},
        {"additive", {0, 100, 0, 255}, {255, 255, 255, 255}, BlendFunc::additive(),
         {0.5f, 0.5f, 0, 1}, {128, 228, 0, 255}},
        {"blending off", {10, 20, 30, 40}, {255, 255, 255, 255}, BlendFunc::disabled(),
         {1, 1, 1, 1}, {10, 20, 30, 40}},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = solidTexture(c.texel);
        beginFrame(c.background);
        // Spans 16 to 48 each way, so the pixel read at (32, 32) lies well away from the quad's
        // edges.
        const Quad quad = quadOver(Rect(16, 16, 32, 32), c.vertex);
        renderer->submitQuads(texture.get(), c.blend, ShaderKind::TextureColor, {&quad, 1});
        renderer->endFrame();
        const Image frame = renderer->readFramePixels();
        // Compared with a tolerance because the products rarely fall on whole bytes: half of 255
        // is 127.5, for instance.
        EXPECT_TRUE(near(pixelFromBottom(frame, 32, 32), c.expected));
    }
}

// The texture passed is null, so the colour must come from the vertices alone.
TEST_F(GlesRendererTest, ColourOnlyQuadsIgnoreTheirTexture) {
    beginFrame({0, 0, 0, 1});
    const Quad quad = quadOver(Rect(0, 0, 64, 64), {0, 200, 0, 255});
    renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&quad, 1});
    renderer->endFrame();
    EXPECT_TRUE(near(pixelFromBottom(renderer->readFramePixels(), 5, 5), {0, 200, 0, 255}));
}

TEST_F(GlesRendererTest, ConsecutiveQuadsSharingStateAreOneDrawCall) {
    auto red = solidTexture({255, 0, 0, 255});
    auto blue = solidTexture({0, 0, 255, 255});
    const Quad quad = quadOver(Rect(0, 0, 8, 8));
    using Step = void (*)(GlesRenderer&, Texture2D*, Texture2D*, const Quad&, int);
    // Each step is called ten times in one frame and submits one quad a call. Captureless lambdas
    // convert to the plain function pointer; the last argument is the call's index, which lets a
    // step alternate its state.
    struct Case {
        const char* name;
        Step step;
        // Ten when every quad starts a new batch, one when all ten share a batch.
        int expectedDrawCalls;
    };
    const Case cases[] = {
        {"one texture", [](GlesRenderer& r, Texture2D* a, Texture2D*, const Quad& q, int) {
             r.submitQuads(a, BlendFunc::premultiplied(), ShaderKind::TextureColor, {&q, 1});
         }, 1},
        {"alternating textures", [](GlesRenderer& r, Texture2D* a, Texture2D* b, const Quad& q, int i) {
             // Even calls use the first texture and odd ones the second, so no quad matches the
             // one before it and nothing can be joined.
             r.submitQuads(i % 2 ? b : a, BlendFunc::premultiplied(), ShaderKind::TextureColor, {&q, 1});
         }, 10},
        {"alternating blend", [](GlesRenderer& r, Texture2D* a, Texture2D*, const Quad& q, int i) {
             r.submitQuads(a, i % 2 ? BlendFunc::additive() : BlendFunc::premultiplied(), ShaderKind::TextureColor,
                           {&q, 1});
         }, 10},
        {"alternating shader", [](GlesRenderer& r, Texture2D* a, Texture2D*, const Quad& q, int i) {
             r.submitQuads(a, BlendFunc::premultiplied(), i % 2 ? ShaderKind::ColorOnly : ShaderKind::TextureColor,
                           {&q, 1});
         }, 10},
        {"colour-only quads with different textures", [](GlesRenderer& r, Texture2D* a, Texture2D* b, const Quad& q, int i) {
             // The same alternation as with textured quads, yet one draw: a shader that reads no
             // texture gives no reason to split on it.
             r.submitQuads(i % 2 ? b : a, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&q, 1});
         }, 1},
        {"colour mask set between quads", [](GlesRenderer& r, Texture2D* a, Texture2D*, const Quad& q, int) {
             // Setting the mask ends the batch even though, from the second call on, it sets the
             // value already in force.
             r.submitQuads(a, BlendFunc::premultiplied(), ShaderKind::TextureColor, {&q, 1});
             r.setColorMask(ColorMask::all());
         }, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        for (int i = 0; i < 10; ++i) c.step(*renderer, red.get(), blue.get(), quad, i);
        renderer->endFrame();
        EXPECT_EQ(renderer->drawCallsLastFrame(), c.expectedDrawCalls);
    }
}

TEST_F(GlesRendererTest, LargeBatchesStillDrawEveryQuad) {
    auto white = solidTexture({255, 255, 255, 255});
    // More quads than one index buffer covers: the last one must still land.
    std::vector<Quad> quads(20000, quadOver(Rect(0, 0, 1, 1)));
    // The other 19999 quads cover only the unit square at the origin, so white at (62, 62) can
    // come from this one alone. Being last, it falls in the second draw call.
    quads.back() = quadOver(Rect(60, 60, 4, 4));
    beginFrame();
    renderer->submitQuads(white.get(), BlendFunc::premultiplied(), ShaderKind::TextureColor, quads);
    renderer->endFrame();
    // 20000 quads have 80000 vertices, more than the 65536 a 16-bit index can tell apart; at 16384
    // quads a draw they split into 16384 and 3616.
    EXPECT_EQ(renderer->drawCallsLastFrame(), 2);
    EXPECT_TRUE(near(pixelFromBottom(renderer->readFramePixels(), 62, 62), {255, 255, 255, 255}));
}

TEST_F(GlesRendererTest, DesignRectFillsTheWholeViewport) {
    struct Case {
        int viewWidth, viewHeight;
    };
    // A 4:3 design, while neither view is 4:3, so the two axes scale differently: 1280 x 720
    // stretches x by 1.25 and shrinks y to 0.9375.
    const Size design(1024, 768);
    for (const Case c : {Case{1280, 720}, Case{960, 640}}) {
        SCOPED_TRACE(::testing::Message() << c.viewWidth << "x" << c.viewHeight);
        ASSERT_TRUE(context->resize(c.viewWidth, c.viewHeight));
        renderer->beginFrame(context->drawablePixels(), design, {0, 0, 0, 1});
        // The design's bottom-left quarter in red, the rest of it in green.
        const Quad quads[] = {quadOver(Rect(0, 0, 1024, 768), {0, 255, 0, 255}),
                              quadOver(Rect(0, 0, 512, 384), {255, 0, 0, 255})};
        // Order matters within the one submit: red comes second and must cover green where they
        // overlap.
        renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, quads);
        renderer->endFrame();
        const Image frame = renderer->readFramePixels();
        // Checked with ASSERT because the pixels read below are placed by the view's size.
        ASSERT_EQ(frame.width, c.viewWidth);
        ASSERT_EQ(frame.height, c.viewHeight);
        const int w = c.viewWidth, h = c.viewHeight;
        const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255};
        EXPECT_TRUE(near(pixelFromBottom(frame, 0, 0), red));
        // The last red pixel and, one step up and right, the first green one. At 1280 x 720 the
        // design's middle (512, 384) lands on (640, 360), so (639, 359) is red and (640, 360)
        // green; a projection off by a pixel would fail here.
        EXPECT_TRUE(near(pixelFromBottom(frame, w / 2 - 1, h / 2 - 1), red));
        EXPECT_TRUE(near(pixelFromBottom(frame, w / 2, h / 2), green));
        EXPECT_TRUE(near(pixelFromBottom(frame, w - 1, h - 1), green));
        EXPECT_TRUE(near(pixelFromBottom(frame, 0, h - 1), green));
        EXPECT_TRUE(near(pixelFromBottom(frame, w - 1, 0), green));
    }
}

// What lies outside the window or target is clipped before shading, so the fill count leaves it
// out. The window here is 64 x 64 pixels over a 32 x 32 design.
TEST_F(GlesRendererTest, PixelsCountOnlyWhatLiesInView) {
    struct Case {
        const char* name;
        Quad quad;
        bool inTarget;  // into a 16 x 16 target (one pixel a point) instead of the window
        // For the window this is the visible area in points times 4, as 64 / 32 gives two pixels a
        // point each way.
        double shown;   // pixels
    };
    // The quad half past the right edge runs from x 24 to 40 and is cut at 32, leaving 8 by 32
    // points, or 1024 pixels. The diamond has 64 square points, a quarter of which is 16, or 64
    // pixels.
    const Case cases[] = {
        {"inside", quadOver(Rect(4, 4, 8, 8)), false, 8 * 8 * 4},
        {"half past the right edge", quadOver(Rect(24, 0, 16, 32)), false, 8 * 32 * 4},
        {"past a corner", quadOver(Rect(-8, -8, 16, 16)), false, 8 * 8 * 4},
        {"wholly outside", quadOver(Rect(40, 40, 8, 8)), false, 0},
        {"over the whole window", quadOver(Rect(-32, -32, 96, 96)), false, 32 * 32 * 4},
        {"exactly the window", quadOver(Rect(0, 0, 32, 32)), false, 32 * 32 * 4},
        // A diamond round the bottom-left corner: a quarter of it shows.
        {"turned about a corner", turnedSquare({0, 0}, 8, 45, {}), false, 8 * 8 / 4 * 4},
        {"past a target's edge", quadOver(Rect(8, 0, 16, 16)), true, 8 * 16},
    };
    auto white = solidTexture({255, 255, 255, 255});
    RefPtr<RenderTarget> target(RenderTarget::create(16, 16));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected counts are plain clipped areas, so each quad has to be drawn as submitted.
        renderer->setShortcuts(false);
        renderer->beginFrame(context->drawablePixels(), {32, 32}, {0, 0, 0, 1});
        // The target is pushed inside the frame and popped before it ends; clipping then follows
        // the target's 16 x 16 edges, not the window's.
        if (c.inTarget) renderer->pushTarget(target.get());
        renderer->submitQuads(white.get(), BlendFunc::premultiplied(), ShaderKind::TextureColor, {&c.quad, 1});
        if (c.inTarget) renderer->popTarget();
        renderer->endFrame();
        EXPECT_NEAR(renderer->pixelsLastFrame(), c.shown, 0.01);
    }
}

TEST_F(GlesRendererTest, FramePixelsComeTopRowFirst) {
    beginFrame({0, 0, 0, 1});
    // Quad coordinates have y going up, so 56 to 64 is the top strip, which the image holds as
    // rows 0 to 7.
    const Quad top = quadOver(Rect(0, 56, 64, 8), {255, 255, 255, 255});
    renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&top, 1});
    renderer->endFrame();
    const Image frame = renderer->readFramePixels();
    EXPECT_EQ(frame.pixel(10, 0)[0], 255);
    EXPECT_EQ(frame.pixel(10, 63)[0], 0);
}

TEST_F(GlesRendererTest, TexturesAreFreedOnceOnlyTheRendererHoldsThem) {
    auto kept = solidTexture({255, 0, 0, 255});
    auto dropped = solidTexture({0, 255, 0, 255});
    const Quad quad = quadOver(Rect(0, 0, 8, 8));
    beginFrame();
    renderer->submitQuads(kept.get(), BlendFunc::premultiplied(), ShaderKind::TextureColor, {&quad, 1});
    renderer->submitQuads(dropped.get(), BlendFunc::premultiplied(), ShaderKind::TextureColor, {&quad, 1});
    renderer->endFrame();
    EXPECT_EQ(renderer->residentTextureCount(), 2u);
    EXPECT_NE(kept->gpuName, 0u);
    // Letting go takes two steps: the test's own reference here, then any the autorelease pool
    // still has.
    dropped.reset();
    AutoreleasePool::instance().clear();
    // An empty frame gives the renderer its chance to free what nobody else holds. The kept
    // texture is not drawn in it either but stays resident, since the test still refers to it.
    beginFrame();
    renderer->endFrame();
    EXPECT_EQ(renderer->residentTextureCount(), 1u);
}

}  // namespace
}  // namespace tarnel::rendertest
