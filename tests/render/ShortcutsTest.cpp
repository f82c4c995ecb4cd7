// The renderer's shortcuts (quads trimmed to the texels that can show, faded-out ones left out,
// opaque batches drawn with blending off, backdrops drawn from their copy) must give the picture drawing every quad as
// submitted gives.
#include <algorithm>
#include <cmath>
#include <vector>

#include "GlesTestSupport.h"

namespace tarnel::rendertest {
namespace {

// The window is this many pixels a side. Where a test also passes the pixel size as the design
// size, one point is one pixel, so positions below can be read as pixels.
constexpr int kSide = 128;

// Premultiplied pictures with clear margins, soft edges and an opaque one.
Color4B scaled(Color4B c, float coverage) {
    // Callers pass a distance from the shape's edge times a sharpness, negative outside and often
    // far above 1 inside, so it needs clamping before it scales a byte. Scaling alpha along with
    // the colours keeps the soft edge premultiplied.
    const float k = std::clamp(coverage, 0.0f, 1.0f);
    return {uint8_t(c.r * k), uint8_t(c.g * k), uint8_t(c.b * k), uint8_t(c.a * k)};
}

Color4B star(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    // The reach swings between 0.15 and 0.45 with five peaks around the centre, so the tips stop
    // 0.05 short of the picture's edge and leave a clear margin to trim. The factor 40 below makes
    // the soft edge 1/40 of the picture wide, about 1.6 texels at 64.
    const float reach = 0.3f + 0.15f * std::cos(5 * std::atan2(dy, dx));
    return scaled({255, 200, 60, 255}, (reach - std::hypot(dx, dy)) * 40);
}

// The disc covers x from 0.1 to 0.5 and y from 0.05 to 0.45. Its alpha peaks at 200, so no texel
// is opaque.
Color4B smallDisc(float x, float y) {
    // Off centre, in the top-left of the picture only: wide clear margins.
    return scaled({80, 160, 240, 200}, (0.2f - std::hypot(x - 0.3f, y - 0.25f)) * 30);
}

Color4B atlas(float x, float y) {
    // Four cells; the bottom-right one stays clear.
    const int cell = (x >= 0.5f) + 2 * (y >= 0.5f);
    // Cells count 0 and 1 along y < 0.5, then 2 and 3. Returning here also keeps the index into
    // the three colours below in range.
    if (cell == 3) return {0, 0, 0, 0};
    // Folds the point into its own cell and measures from that cell's centre: x = 0.8 gives 0.3 -
    // 0.25 = 0.05.
    const float cx = std::fmod(x, 0.5f) - 0.25f, cy = std::fmod(y, 0.5f) - 0.25f;
    const Color4B colours[3] = {{255, 60, 90, 255}, {60, 255, 120, 255}, {40, 40, 40, 40}};
    // A radius of 0.22 in a cell reaching 0.25 from its centre leaves 0.03 clear, nearly two
    // texels at 64, so neighbouring cells don't touch.
    return scaled(colours[cell], (0.22f - std::hypot(cx, cy)) * 60);
}

// Alpha is 255 at every point, which is what lets this picture stand for an opaque backdrop. The
// colour varies along both axes, so a shifted or mirrored copy would show.
Color4B opaqueGradient(float x, float y) { return {uint8_t(255 * x), uint8_t(255 * y), 128, 255}; }

// One square of a scene. The tests fill it by position, so the order of the fields matters:
// {picture, {90, 40}, 30, 20} is a side of 30 turned by 20 degrees. The picture is a plain
// pointer, so the test must keep its owner alive while the scene is drawn.
struct Placed {
    Texture2D* texture = nullptr;
    Vec2 centre;
    float side = 0;
    float degrees = 0;
    Color4B color{255, 255, 255, 255};
    BlendFunc blend = BlendFunc::premultiplied();
    // Origin and size as fractions of the picture; the default takes all of it.
    Rect uv{0, 0, 1, 1};
    bool flipped = false;
};

// Drawing and the count of expected pixels both build their quads here, so they work on the same
// geometry.
Quad quadFor(const Placed& s) { return turnedSquare(s.centre, s.side, s.degrees, s.color, s.uv, s.flipped); }

class ShortcutsTest : public GlesTest {
protected:
    void SetUp() override {
        GlesTest::SetUp();
        // A skip or fatal failure in the base set-up returns from that function alone, so it is
        // checked here before the context is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(context->resize(kSide, kSide));
    }

    // Draws the scene as one frame, submitting a quad at a time in scene order, and reads the
    // pixels back. The renderer's last-frame counters then describe this frame until another is
    // drawn.
    Image draw(const std::vector<Placed>& scene, bool shortcuts) {
        renderer->setShortcuts(shortcuts);
        renderer->beginFrame(context->drawablePixels(), context->drawablePixels(), {0.1f, 0.2f, 0.3f, 0.5f});
        for (const Placed& s : scene) {
            const Quad quad = quadFor(s);
            renderer->submitQuads(s.texture, s.blend, ShaderKind::TextureColor, {&quad, 1});
        }
        renderer->endFrame();
        return renderer->readFramePixels();
    }
};

// Draws one scene of 43 overlapping squares twice, then compares work and pixels. Positions,
// sizes, tints and blends come from arithmetic on the index instead of random numbers, so a
// failure repeats.
TEST_F(ShortcutsTest, MixedSceneLooksTheSameWithAndWithoutThem) {
    auto starPicture = pictureOf(64, star);
    auto discPicture = pictureOf(32, smallDisc);
    auto atlasPicture = pictureOf(64, atlas);
    auto opaquePicture = pictureOf(16, opaqueGradient);
    std::vector<Placed> scene;
    scene.push_back({opaquePicture.get(), {64, 64}, 128});  // background: the opaque path
    // The last blend adds no source colour and scales down what is there by the source's alpha, so
    // it erases.
    const BlendFunc blends[] = {BlendFunc::premultiplied(), BlendFunc::straightAlpha(), BlendFunc::additive(),
                                {blend::ZERO, blend::ONE_MINUS_SRC_ALPHA}};
    for (int i = 0; i < 24; ++i) {
        Placed s;
        Texture2D* textures[] = {starPicture.get(), discPicture.get(), atlasPicture.get()};
        s.texture = textures[i % 3];
        // Centres fall between 4 and 123 on both axes and sides between 10 and 99. For i = 1 the
        // disc sits at (41, 57) with side 39, turned 47 degrees, with all four tint channels at
        // 125.
        s.centre = {float((i * 37) % 120 + 4), float((i * 53) % 120 + 4)};
        s.side = float(10 + (i * 29) % 90);
        s.degrees = float(i * 47 % 360);
        const uint8_t alpha = i % 4 == 0 ? 255 : uint8_t(120 + i * 5);
        s.color = {uint8_t(alpha * (i % 2)), alpha, alpha, alpha};
        if (i % 6 == 3) s.color = {255, 255, 255, 255};  // plain white: the texture-only shader
        s.blend = blends[i % 4];
        s.flipped = i % 5 == 0;
        // Picks one quarter of the atlas. i = 2, 5 and 8 take coloured cells, while i = 11 and 23
        // land on the clear one at (0.5, 0.5), which shows nothing.
        if (s.texture == atlasPicture.get()) s.uv = Rect(0.5f * (i % 2), 0.5f * ((i / 2) % 2), 0.5f, 0.5f);
        scene.push_back(s);
        if (i == 12) scene.push_back({opaquePicture.get(), {90, 40}, 30, 20});  // opaque over others
    }
    // Faded out to nothing, over the others, in each blend (and blending off, which still writes zeros).
    for (int i = 0; i < 5; ++i) {
        Placed s{starPicture.get(), {float(20 + i * 22), float(30 + i * 15)}, float(40 + i * 6), float(i * 31)};
        s.color = {0, 0, 0, 0};
        // There are four blends for five squares, so the last takes blending off instead of
        // reading past the array.
        s.blend = i < 4 ? blends[i] : BlendFunc::disabled();
        scene.push_back(s);
    }
    // Small upright squares (drawn as points), some over the edges, overlapping the others.
    for (int i = 0; i < 12; ++i) {
        // Centres run from -2 to 127: the first, of side 6 at (-2, -2), spans -5 to 1 and so
        // crosses a corner of the window.
        Placed s{discPicture.get(), {float((i * 41) % 130 - 2), float((i * 23) % 130 - 2)}, float(6 + i * 2)};
        s.color = {uint8_t(40 * (i % 4)), 200, 255, uint8_t(150 + i * 8)};
        s.blend = blends[i % 4];
        scene.push_back(s);
    }
    const Image plain = draw(scene, false);
    // Read before the next draw, which replaces the counter with its own.
    const double plainPixels = renderer->pixelsLastFrame();
    const Image quick = draw(scene, true);
    // What the plain frame shades: the pixel centres inside each quad (parts past the window's
    // edges are not shaded, so not counted), up to the rounding along their outlines.
    double inView = 0;
    for (const Placed& s : scene) {
        const Quad q = quadFor(s);
        const Vec2 corners[4] = {{q.bl.x, q.bl.y}, {q.br.x, q.br.y}, {q.tr.x, q.tr.y}, {q.tl.x, q.tl.y}};
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const Vec2 p(x + 0.5f, y + 0.5f);
                // Counts the edges that have the pixel centre on their left or on the line. Inside
                // a convex quad it is on the same side of all four, giving 4 or 0 depending on
                // which way the corners run. For a square from (0, 0) to (10, 10), the point (5.5,
                // 5.5) gives 4, and (12.5, 5.5) gives 3 because it fails the right edge.
                int positive = 0;
                for (int k = 0; k < 4; ++k) {
                    const Vec2 a = corners[k], b = corners[(k + 1) % 4];
                    positive += (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0;
                }
                inView += positive == 0 || positive == 4;
            }
        }
    }
    EXPECT_NEAR(plainPixels, inView, inView * 0.02);
    EXPECT_LT(renderer->pixelsLastFrame(), 0.9 * plainPixels) << "trimming shades fewer pixels";
    // Over and around every sprite, where trimming cuts its quad, both frames agree.
    for (const Placed& s : scene) {
        // An 11 by 11 grid turned with the sprite. The factor 1.1 carries it 5% of the side past
        // each edge, so pixels just outside the quad are compared too.
        for (int i = 0; i <= 10; ++i) {
            for (int j = 0; j <= 10; ++j) {
                const float radians = s.degrees * 3.14159265f / 180;
                const float lx = (i / 10.0f - 0.5f) * s.side * 1.1f, ly = (j / 10.0f - 0.5f) * s.side * 1.1f;
                const int x = int(s.centre.x + lx * std::cos(radians) - ly * std::sin(radians));
                const int y = int(s.centre.y + lx * std::sin(radians) + ly * std::cos(radians));
                // Samples off the window have no pixel to read; the full-window background alone
                // reaches 70.4 points from its centre.
                if (x < 0 || y < 0 || x >= kSide || y >= kSide) continue;
                SCOPED_TRACE(::testing::Message() << "at " << x << ", " << y);
                // A fatal assertion ends the test at the first mismatch, so the trace names one
                // place instead of thousands.
                ASSERT_TRUE(near(pixelFromBottom(quick, x, y), pixelFromBottom(plain, x, y), 1));
            }
        }
    }
    // The counter still holds the frame with shortcuts, the last one drawn. With 43 squares the
    // limit is 129 quads.
    EXPECT_LT(renderer->quadsLastFrame(), 3 * scene.size()) << "trimming must not multiply the geometry";
}

::testing::AssertionResult samePicture(const Image& actual, const Image& expected) {
    // Checked first because the loops below use one image's size to read from both.
    if (actual.width != expected.width || actual.height != expected.height) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            // Stops at the first differing pixel and adds its position, counted from the bottom
            // left, to the message from the comparison.
            if (auto same = near(pixelFromBottom(actual, x, y), pixelFromBottom(expected, x, y)); !same) {
                return same << " at " << x << ", " << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ShortcutsTest, ABackdropThatRepeatsIsDrawnFromItsCopyFollowsNewPixelsAndOutlivesTheContext) {
    auto backdrop = pictureOf(16, opaqueGradient);
    auto starPicture = pictureOf(64, star);
    // Half as many design points as pixels: the copy must hold what the stretched quad gives.
    const Size design(kSide / 2.0f, kSide / 2.0f);
    // Captures by reference, so after the context is replaced further down the same lambda draws
    // through the new one.
    auto frame = [&](bool shortcuts) {
        renderer->setShortcuts(shortcuts);
        renderer->beginFrame(context->drawablePixels(), design, {0, 0, 0, 1});
        const Quad whole = quadOver(Rect(0, 0, design.width, design.height));
        renderer->submitQuads(backdrop.get(), BlendFunc::premultiplied(), ShaderKind::TextureColor, {&whole, 1});
        for (int i = 0; i < 5; ++i) {
            const Quad over = turnedSquare({float(i * 13 + 5), float(i * 11 + 9)}, 24, float(i * 40),
                                           {200, 120, 255, 220});
            renderer->submitQuads(starPicture.get(), BlendFunc::premultiplied(), ShaderKind::TextureColor, {&over, 1});
        }
        renderer->endFrame();
        return renderer->readFramePixels();
    };
    // Frames with the shortcuts, then the same frame without them (which lets the copy go).
    auto expectCopies = [&](const std::vector<int>& copies) {
        std::vector<Image> quick;
        for (size_t i = 0; i < copies.size(); ++i) {
            quick.push_back(frame(true));
            EXPECT_EQ(renderer->backdropCopiesLastFrame(), copies[i]) << "frame " << i;
        }
        // Drawn after the whole run, so that it doesn't come between the repeats the counts depend
        // on.
        const Image plain = frame(false);
        for (size_t i = 0; i < quick.size(); ++i) EXPECT_TRUE(samePicture(quick[i], plain)) << "frame " << i;
    };
    expectCopies({0, 1, 1});  // drawn as it is once, copied when it repeats, then drawn from the copy

    frame(true);
    frame(true);  // the copy is held
    // The generated picture is a temporary that goes at the end of this statement, so its pixels
    // are copied out here. It has the backdrop's size of 16, as the update replaces the whole
    // picture.
    const Image other =
        *pictureOf(16, [](float x, float y) { return Color4B{uint8_t(255 * y), 40, uint8_t(255 * x), 255}; })->pixels();
    backdrop->updatePixels(other);
    expectCopies({0, 1});  // new pixels are never drawn from the old copy

    frame(true);
    frame(true);
    // The order matters: the renderer is told of the loss while the old context still exists, and
    // told to rebuild once the new one is there. The pictures are not made again by the test, so
    // the frames after this also check that they come back.
    renderer->contextLost();
    context.reset();
    context = EglContext::create(kSide, kSide);
    ASSERT_TRUE(context);
    renderer->contextRecreated();
    expectCopies({0, 1});
}

// With a source of all zeros, premultiplied blending gives 0 + background * (1 - 0), so dropping
// the quad changes nothing. With blending off, or with the background scaled by source alpha, the
// result is zero and the quad has to be drawn.
TEST_F(ShortcutsTest, QuadsOverClearTexelsAreDroppedOnlyWhenTheBlendKeepsTheBackground) {
    auto atlasPicture = pictureOf(64, atlas);
    struct Case {
        const char* name;
        BlendFunc blend;
        // Origin and size, so {0.5, 0.5, 1, 1} runs to 1.5, past the picture's edge. That quad is
        // expected to be kept although the window's centre still shows the background.
        Rect uv;
        size_t quadsDrawn;
        Color4B centre;
        bool alreadyCut = false;  // submitted as pieces the caller cut: drawn as they come
    };
    const Color4B background{0, 0, 255, 255};
    const Case cases[] = {
        {"clear cell, premultiplied", BlendFunc::premultiplied(), {0.5f, 0.5f, 0.5f, 0.5f}, 0, background},
        {"clear cell, additive", BlendFunc::additive(), {0.5f, 0.5f, 0.5f, 0.5f}, 0, background},
        {"clear cell, blending off", BlendFunc::disabled(), {0.5f, 0.5f, 0.5f, 0.5f}, 1, {0, 0, 0, 0}},
        {"clear cell, source alpha only", {blend::ONE, blend::SRC_ALPHA}, {0.5f, 0.5f, 0.5f, 0.5f}, 1, {0, 0, 0, 0}},
        {"beyond the picture", BlendFunc::premultiplied(), {0.5f, 0.5f, 1.0f, 1.0f}, 1, background},
        {"clear cell, premultiplied, already cut", BlendFunc::premultiplied(), {0.5f, 0.5f, 0.5f, 0.5f}, 1, background,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame({0, 0, 1, 1});
        Quad quad = quadOver(Rect(0, 0, kSide, kSide), {255, 255, 255, 255});
        // Replaces the quad's own texture coordinates with the case's. The top corners take the
        // smaller v, since v runs down the picture.
        quad.bl.u = quad.tl.u = c.uv.getMinX();
        quad.br.u = quad.tr.u = c.uv.getMaxX();
        quad.tl.v = quad.tr.v = c.uv.getMinY();
        quad.bl.v = quad.br.v = c.uv.getMaxY();
        if (c.alreadyCut) {
            renderer->submitCutQuads(atlasPicture.get(), c.blend, ShaderKind::TextureColor, {&quad, 1});
        } else {
            renderer->submitQuads(atlasPicture.get(), c.blend, ShaderKind::TextureColor, {&quad, 1});
        }
        renderer->endFrame();
        EXPECT_EQ(renderer->quadsLastFrame(), c.quadsDrawn);
        EXPECT_TRUE(near(pixelFromBottom(renderer->readFramePixels(), kSide / 2, kSide / 2), c.centre));
    }
}

TEST_F(ShortcutsTest, FadedOutQuadsAreLeftOutOnlyWhenTheBlendKeepsTheBackground) {
    auto starPicture = pictureOf(64, star);
    const Color4B clear{0, 0, 0, 0}, seen{100, 50, 25, 128};  // seen: not opaque, so it hides nothing
    struct Case {
        const char* name;
        BlendFunc blend;
        ShaderKind shader;
        // The case {0, 40, 0, 0} has no alpha but still adds 40 to green under premultiplied
        // blending, so zero alpha alone is not enough to leave a quad out.
        std::vector<Color4B> colours;  // one quad over the whole frame each, in this order
        size_t quadsDrawn;
    };
    const Case cases[] = {
        {"premultiplied", BlendFunc::premultiplied(), ShaderKind::TextureColor, {clear}, 0},
        {"straight alpha", BlendFunc::straightAlpha(), ShaderKind::TextureColor, {clear}, 0},
        {"additive", BlendFunc::additive(), ShaderKind::TextureColor, {clear}, 0},
        {"eraser", {blend::ZERO, blend::ONE_MINUS_SRC_ALPHA}, ShaderKind::TextureColor, {clear}, 0},
        {"plain colour", BlendFunc::premultiplied(), ShaderKind::ColorOnly, {clear}, 0},
        {"blending off writes zeros", BlendFunc::disabled(), ShaderKind::TextureColor, {clear}, 1},
        {"source alpha keeps nothing of the background", {blend::ONE, blend::SRC_ALPHA}, ShaderKind::TextureColor,
         {clear}, 1},
        {"one clear among shown ones", BlendFunc::premultiplied(), ShaderKind::ColorOnly, {seen, clear, seen}, 2},
        {"clear alpha but some colour adds", BlendFunc::premultiplied(), ShaderKind::ColorOnly, {{0, 40, 0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Quad> quads;
        for (const Color4B colour : c.colours) quads.push_back(quadOver(Rect(0, 0, kSide, kSide), colour));
        Image pictures[2];
        // The frame with shortcuts comes second, so the quad count checked after the loop is its
        // own. The flag also serves as the index: 0 is plain, 1 is with shortcuts.
        for (const bool shortcuts : {false, true}) {
            renderer->setShortcuts(shortcuts);
            renderer->beginFrame(context->drawablePixels(), context->drawablePixels(), {0, 0, 1, 1});
            renderer->submitQuads(starPicture.get(), c.blend, c.shader, quads);
            renderer->endFrame();
            pictures[shortcuts] = renderer->readFramePixels();
        }
        EXPECT_EQ(renderer->quadsLastFrame(), c.quadsDrawn);
        EXPECT_TRUE(samePicture(pictures[true], pictures[false]));
    }
}

TEST_F(ShortcutsTest, TheFrameClearIsLeftOutOnlyWhenTheFirstPictureReplacesEveryPixel) {
    auto backdrop = pictureOf(16, opaqueGradient);
    auto starPicture = pictureOf(64, star);
    const float side = kSide;
    const Color4B white{255, 255, 255, 255};
    enum class First { Backdrop, ShortBackdrop, FadedBackdrop, ClearTexels, Colour, AlphaMasked, TargetFirst, Hidden };
    struct Case {
        const char* name;
        First first;
        // The expectation for a GLES 3 context; elsewhere the check below expects the clear to be
        // kept.
        bool leftOut;
    };
    const Case cases[] = {
        {"opaque backdrop over the window", First::Backdrop, true},
        {"backdrop a point short", First::ShortBackdrop, false},
        {"backdrop at alpha 254", First::FadedBackdrop, false},
        {"picture with clear texels", First::ClearTexels, false},
        {"opaque colour over the window", First::Colour, true},
        {"backdrop with alpha masked off", First::AlphaMasked, false},
        {"a target drawn first, then a sprite", First::TargetFirst, false},
        {"backdrop hidden by a later one", First::Hidden, true},
    };
    RefPtr<RenderTarget> target(RenderTarget::create(32, 32));
    ASSERT_TRUE(target);
    const Quad whole = quadOver(Rect(0, 0, side, side), white);
    const Quad sprite = turnedSquare({60, 70}, 40, 30, {200, 160, 255, 230});
    auto frame = [&](const Case& c, bool shortcuts) {
        // A frame of other pixels first: a clear left out wrongly shows them.
        renderer->setShortcuts(false);
        // Opaque red differs from the half-transparent blue of the next clear in both colour and
        // alpha, so leftovers show in either.
        renderer->beginFrame(context->drawablePixels(), context->drawablePixels(), {1, 0, 0, 1});
        renderer->endFrame();
        renderer->setShortcuts(shortcuts);
        renderer->beginFrame(context->drawablePixels(), context->drawablePixels(), {0, 0, 1, 0.5f});
        auto draw = [&](Texture2D* picture, const Quad& quad) {
            renderer->submitQuads(picture, BlendFunc::premultiplied(), ShaderKind::TextureColor, {&quad, 1});
        };
        switch (c.first) {
        case First::Backdrop: draw(backdrop.get(), whole); break;
        // Leaves the last column of pixels, x = 127, to the clear.
        case First::ShortBackdrop: draw(backdrop.get(), quadOver(Rect(0, 0, side - 1, side), white)); break;
        // At alpha 254 the blend keeps 1/255 of what is behind, so the clear still counts.
        case First::FadedBackdrop: draw(backdrop.get(), quadOver(Rect(0, 0, side, side), {254, 254, 254, 254})); break;
        case First::ClearTexels: draw(starPicture.get(), whole); break;
        case First::Colour:
            renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&whole, 1});
            break;
        case First::AlphaMasked:
            // The backdrop then writes colour but not alpha, and the window's alpha must still
            // come from the clear. The mask is put back before the sprite is drawn.
            renderer->setColorMask({true, true, true, false});
            draw(backdrop.get(), whole);
            renderer->setColorMask(ColorMask::all());
            break;
        case First::TargetFirst:
            // This clear fills the target, not the window. The first thing drawn to the window is
            // then the small sprite, which leaves most of it showing the clear.
            renderer->pushTarget(target.get());
            renderer->clear({0, 1, 0, 1});
            renderer->popTarget();
            break;
        case First::Hidden:
            // The star alone would let the clear through, but the opaque backdrop after it
            // replaces every pixel, so neither the star nor the clear can be seen.
            draw(starPicture.get(), whole);
            draw(backdrop.get(), whole);
            break;
        }
        draw(starPicture.get(), sprite);
        renderer->endFrame();
        return renderer->readFramePixels();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image plain = frame(c, false);
        for (int i = 0; i < 3; ++i) {  // the backdrop drawn as it is, copied, then from its copy
            const Image quick = frame(c, true);
            EXPECT_TRUE(samePicture(quick, plain)) << "frame " << i;
            // The pictures must match on any context, but a clear is expected to be left out on
            // GLES 3 only.
            const bool leftOut = c.leftOut && BackdropCache::contextIsGles3();
            EXPECT_EQ(renderer->shortcutsUsedLastFrame().clearsLeftOut, leftOut ? 1 : 0) << "frame " << i;
        }
    }
}

}  // namespace
}  // namespace tarnel::rendertest
