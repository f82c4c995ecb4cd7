// Opaque parts drawn into depth first must leave every pixel as the colour pass alone draws it:
// the same frame, to the last bit, with covers on and off, whatever is stacked in what order,
// blended how, or drawn into a render target between. And the shapes found for a picture must
// hold only samples that read opaque texels.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GlesTestSupport.h"
#include "tarnel/render/RenderTarget.h"
#include "tarnel/render/gles/OpaqueInteriors.h"
#include "tarnel/render/gles/TextureFramebuffer.h"

#include <GLES2/gl2.h>

namespace tarnel::rendertest {
namespace {

constexpr int kSide = 128;

Color4B scaled(Color4B c, float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return {uint8_t(c.r * k), uint8_t(c.g * k), uint8_t(c.b * k), uint8_t(c.a * k)};
}
// A lock of hair: opaque down the middle, widening downwards, soft at its sides and ends.
Color4B lock(float x, float y) {
    const float half = 0.08f + 0.25f * y;
    const float side = (half - std::abs(x - 0.5f)) * 30, ends = std::min(y - 0.05f, 0.95f - y) * 30;
    return scaled({250, 210, 60, 255}, std::min(side, ends));
}
// A bubble: a thin opaque rim around a see-through middle.
Color4B bubble(float x, float y) {
    const float r = std::hypot(x - 0.5f, y - 0.5f);
    return r > 0.45f ? Color4B{0, 0, 0, 0} : r > 0.38f ? Color4B{230, 240, 255, 255} : Color4B{40, 50, 60, 60};
}
// Opaque with a clear hole off centre.
Color4B holed(float x, float y) {
    if (std::hypot(x - 0.6f, y - 0.4f) < 0.2f) return {0, 0, 0, 0};
    return {uint8_t(255 * x), 90, uint8_t(255 * y), 255};
}
Color4B gradient(float x, float y) { return {uint8_t(255 * x), uint8_t(255 * y), 128, 255}; }

// Whether a sample at texel coordinates (s, t) reads only texels with alpha 255.
bool readsOpaque(const Image& image, float s, float t) {
    const int i = static_cast<int>(std::floor(s - 0.5f)), j = static_cast<int>(std::floor(t - 0.5f));
    for (int y = j; y <= j + 1; ++y) {
        for (int x = i; x <= i + 1; ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height || image.pixel(x, y)[3] != 255) return false;
        }
    }
    return true;
}

struct ShapeCase {
    const char* name;
    Color4B (*texel)(float, float);
    int side;
    Rect rect;            // in texels
    float leastShare;     // of the rectangle's area the shapes reach at least
};

// The pictures are handed out autoreleased; no director drains the pool here.
class OpaqueInteriorsTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().clear(); }
};

TEST_F(OpaqueInteriorsTest, ShapesHoldOnlySafeSamplesInsideTheirRectangle) {
    const ShapeCase cases[] = {
        {"opaque picture", gradient, 40, {0, 0, 40, 40}, 0.9f},
        {"lock", lock, 64, {0, 0, 64, 64}, 0.2f},
        {"lock, a part of it (atlas cell)", lock, 64, {10.5f, 20, 30, 40}, 0.2f},
        {"bubble rim", bubble, 64, {0, 0, 64, 64}, 0.0f},
        {"opaque with a hole", holed, 48, {0, 0, 48, 48}, 0.3f},
    };
    constexpr float kMargin = 1.0f / 16;
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = pictureOf(c.side, c.texel);
        const Image& image = *picture->pixels();
        const std::vector<TexelQuad> shapes = interiorShapes(SafeSamples::of(image), c.rect, kMargin);
        float area = 0;
        for (const TexelQuad& q : shapes) {
            // Points over each trapezoid (its sides straight between the corners), edges included.
            for (int a = 0; a <= 40; ++a) {
                for (int b = 0; b <= 40; ++b) {
                    const float fa = a / 40.0f, fb = b / 40.0f;
                    const Vec2 low = q[0] + (q[1] - q[0]) * fa, high = q[2] + (q[3] - q[2]) * fa;
                    const Vec2 p = low + (high - low) * fb;
                    ASSERT_TRUE(readsOpaque(image, p.x, p.y)) << "sample at " << p.x << ", " << p.y;
                    ASSERT_GE(p.x, c.rect.getMinX());
                    ASSERT_LE(p.x, c.rect.getMaxX());
                    ASSERT_GE(p.y, c.rect.getMinY());
                    ASSERT_LE(p.y, c.rect.getMaxY());
                }
            }
            area += (std::abs(q[1].x - q[0].x) + std::abs(q[3].x - q[2].x)) / 2 * std::abs(q[2].y - q[0].y) +
                    (std::abs(q[1].y - q[0].y) + std::abs(q[3].y - q[2].y)) / 2 * std::abs(q[2].x - q[0].x);
        }
        EXPECT_GE(area, c.leastShare * c.rect.size.width * c.rect.size.height);
    }
}

TEST_F(OpaqueInteriorsTest, WhatIsKeptStaysBoundedWhenRectanglesKeepChanging) {
    auto picture = pictureOf(32, gradient);
    OpaqueInteriors interiors;
    std::vector<Quad> covers;
    for (int i = 0; i < 3 * static_cast<int>(OpaqueInteriors::kMaxShapes); ++i) {
        // A bar filling up: the shown part of the picture grows a little every frame.
        const float shown = 0.5f + 0.5f * static_cast<float>(i) / (3 * OpaqueInteriors::kMaxShapes);
        const Quad quad = turnedSquare({50, 50}, 40, 0, {255, 255, 255, 255}, Rect(0, 0, shown, 1));
        covers.clear();
        EXPECT_TRUE(interiors.coversOf(*picture, quad, covers));
        ASSERT_LE(interiors.cachedShapes(), OpaqueInteriors::kMaxShapes);
    }
    EXPECT_EQ(interiors.cachedPictures(), 1u);
}

struct Draw {
    enum Kind { kPicture, kColour, kIntoTarget, kTargetPicture, kAlphaMask } kind = kPicture;
    int picture = 0;  // index into the test's pictures
    Vec2 centre{64, 64};
    float side = 60;
    float degrees = 0;
    Color4B color{255, 255, 255, 255};
    BlendFunc blend = BlendFunc::premultiplied();
    Rect uv{0, 0, 1, 1};
    bool flipped = false;
};

struct SceneCase {
    const char* name;
    std::vector<Draw> draws;
    bool covers;  // some part goes into depth
    bool weighedFewer = false;  // weighing the depth pass leaves some covers out, not all
};

const BlendFunc kMultiply{blend::DST_COLOR, blend::ONE_MINUS_SRC_ALPHA};
const BlendFunc kAdditive = BlendFunc::additive();

std::vector<Draw> stackedLocks(BlendFunc under, Color4B over) {
    std::vector<Draw> draws;
    for (int i = 0; i < 9; ++i) {
        Draw d;
        d.picture = 0;
        d.centre = {float(30 + i * 9), float(50 + (i * 17) % 40)};
        d.side = float(50 + i * 7);
        d.degrees = float(i * 23 - 40);
        d.flipped = i % 2 == 1;
        d.blend = i % 3 == 2 ? under : BlendFunc::premultiplied();
        d.color = i % 3 == 1 ? over : Color4B{255, 255, 255, 255};
        draws.push_back(d);
    }
    return draws;
}

class DepthCoversTest : public GlesTest {
protected:
    void SetUp() override {
        GlesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(context->resize(kSide, kSide));
        pictures = {pictureOf(64, lock), pictureOf(64, bubble), pictureOf(48, holed), pictureOf(16, gradient)};
        target = RefPtr<RenderTarget>(RenderTarget::create(64, 64));
    }

    Image draw(const std::vector<Draw>& draws, bool covers, const DepthPassCosts& costs = DepthPassCosts::none(),
               GlesRenderer::Options options = {}) {
        options.depthCovers = covers;
        renderer->setOptions(options);
        renderer->setDepthPassCosts(costs);
        while (glGetError() != GL_NO_ERROR) {
        }
        renderer->beginFrame(context->drawablePixels(), context->drawablePixels(), {0.1f, 0.2f, 0.3f, 0.5f});
        for (const Draw& d : draws) {
            const Quad quad = turnedSquare(d.centre, d.side, d.degrees, d.color, d.uv, d.flipped);
            switch (d.kind) {
            case Draw::kPicture:
                renderer->submitQuads(pictures[d.picture].get(), d.blend, ShaderKind::TextureColor, {&quad, 1});
                break;
            case Draw::kColour:
                renderer->submitQuads(nullptr, d.blend, ShaderKind::ColorOnly, {&quad, 1});
                break;
            case Draw::kIntoTarget: {
                // Drawn in the middle of the window's pictures: what came before is drawn first.
                renderer->pushTarget(target.get());
                renderer->clear({0, 0, 0, 0});
                const Quad inside = turnedSquare({32, 32}, 50, d.degrees, d.color);
                renderer->submitQuads(pictures[d.picture].get(), d.blend, ShaderKind::TextureColor, {&inside, 1});
                renderer->popTarget();
                break;
            }
            case Draw::kTargetPicture: {
                const Quad shown = turnedSquare(d.centre, d.side, d.degrees, d.color, {0, 1, 1, -1});
                renderer->submitQuads(target->getTexture(), d.blend, ShaderKind::TextureColor, {&shown, 1});
                break;
            }
            case Draw::kAlphaMask:
                renderer->setColorMask(ColorMask::alphaOnly());
                renderer->submitQuads(pictures[d.picture].get(), d.blend, ShaderKind::TextureColor, {&quad, 1});
                renderer->setColorMask(ColorMask::all());
                break;
            }
        }
        renderer->endFrame();
        Image frame = renderer->readFramePixels();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a GL call the context refused";
        return frame;
    }

    std::vector<RefPtr<Texture2D>> pictures;
    RefPtr<RenderTarget> target;
};

TEST_F(DepthCoversTest, FramesAreTheSameToTheBitWithAndWithoutCovers) {
    std::vector<SceneCase> cases = {
        {"locks stacked, all plain", stackedLocks(BlendFunc::premultiplied(), {255, 255, 255, 255}), true},
        {"locks with faded and additive ones between", stackedLocks(kAdditive, {200, 200, 200, 200}), true},
        {"locks with multiplied and tinted ones between", stackedLocks(kMultiply, {255, 120, 40, 255}), true},
        {"straight alpha locks", [] {
             auto d = stackedLocks(BlendFunc::straightAlpha(), {255, 255, 255, 255});
             for (Draw& x : d) x.blend = BlendFunc::straightAlpha();
             return d;
         }(), true},
        {"bubbles over and under opaque pictures", [] {
             std::vector<Draw> d;
             for (int i = 0; i < 8; ++i) {
                 Draw b;
                 b.picture = i % 3 == 0 ? 2 : 1;
                 b.centre = {float(20 + i * 13), float(30 + (i * 29) % 70)};
                 b.side = float(40 + i * 9);
                 b.degrees = float(i * 31);
                 d.push_back(b);
             }
             return d;
         }(), true},
        {"opaque background, colour quads, a blend that ignores the source's alpha", [] {
             std::vector<Draw> d;
             d.push_back({.picture = 3, .centre = {64, 64}, .side = 128});
             d.push_back({.kind = Draw::kColour, .centre = {50, 60}, .side = 50, .degrees = 10,
                          .color = {20, 90, 200, 255}});
             d.push_back({.picture = 0, .centre = {60, 64}, .side = 90, .blend = {blend::ONE, blend::ONE}});
             d.push_back({.kind = Draw::kColour, .centre = {70, 70}, .side = 40, .degrees = 33,
                          .color = {200, 30, 30, 255}});
             d.push_back({.picture = 2, .centre = {64, 40}, .side = 70, .degrees = -20});
             d.push_back({.picture = 0, .centre = {80, 80}, .side = 80, .degrees = 190, .blend = kMultiply});
             return d;
         }(), true},
        {"a render target drawn between, then shown over the locks", [] {
             auto d = stackedLocks(BlendFunc::premultiplied(), {255, 255, 255, 255});
             d.insert(d.begin() + 4, Draw{.kind = Draw::kIntoTarget, .picture = 0, .degrees = 15});
             d.push_back({.kind = Draw::kTargetPicture, .centre = {60, 60}, .side = 70, .degrees = 0});
             d.push_back({.picture = 0, .centre = {64, 64}, .side = 100, .degrees = 45});
             return d;
         }(), true},
        {"an alpha-only picture over a lock, then more locks", [] {
             std::vector<Draw> d;
             d.push_back({.picture = 0, .centre = {60, 60}, .side = 100});
             d.push_back({.kind = Draw::kAlphaMask, .picture = 0, .centre = {64, 64}, .side = 100, .degrees = 5});
             d.push_back({.picture = 0, .centre = {70, 60}, .side = 90, .degrees = -10});
             return d;
         }(), true},
        {"parts of an atlas, sub-pixel placed", [] {
             std::vector<Draw> d;
             for (int i = 0; i < 6; ++i) {
                 d.push_back({.picture = i % 2 == 0 ? 0 : 2, .centre = {40.37f + i * 9, 60.81f}, .side = 80,
                              .degrees = float(i * 13), .uv = Rect(0.25f * (i % 2), 0.1f, 0.5f, 0.75f)});
             }
             return d;
         }(), true},
        {"a backdrop and a faint layer over the window, then locks: some batches tested, some covers left out",
         [] {
             std::vector<Draw> d;
             d.push_back({.picture = 3, .centre = {64, 64}, .side = 128});
             for (int i = 0; i < 6; ++i) {  // overlapping along the top: they hide one another
                 d.push_back({.picture = 0, .centre = {float(22 + i * 16), 34}, .side = 56, .degrees = float(i * 9),
                              .flipped = i % 2 == 1});
             }
             d.push_back({.picture = 1, .centre = {64, 64}, .side = 128, .color = {40, 40, 40, 40}, .blend = kAdditive});
             // Hides the backdrop (copied, nothing to save) and a small share of the faint layer.
             d.push_back({.picture = 0, .centre = {100, 104}, .side = 44});
             return d;
         }(), true, true},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Image plain = draw(c.draws, false);
        EXPECT_EQ(renderer->shortcutsUsedLastFrame().depthCovers, 0);
        const Image covered = draw(c.draws, true);
        const int everyCover = renderer->shortcutsUsedLastFrame().depthCovers;
        if (c.covers) {
            EXPECT_GT(everyCover, 0) << "nothing went into depth";
        }
        // As the renderer weighs it by default: covers only where they pay, tests only where they hide.
        const Image weighed = draw(c.draws, true, DepthPassCosts{});
        const int weighedCovers = renderer->shortcutsUsedLastFrame().depthCovers;
        EXPECT_LE(weighedCovers, everyCover);
        if (c.weighedFewer) {
            EXPECT_GT(weighedCovers, 0);
            EXPECT_LT(weighedCovers, everyCover);
        }
        for (const Image* frame : {&covered, &weighed}) {
            ASSERT_EQ(plain.width, frame->width);
            int differing = 0;
            for (size_t k = 0; k < plain.rgba.size(); ++k) differing += plain.rgba[k] != frame->rgba[k];
            EXPECT_EQ(differing, 0) << "channel values that differ, " << (frame == &covered ? "every cover" : "weighed");
        }
    }
}

TEST_F(DepthCoversTest, ABackdropCopiedInKeepsItsPlaceUnderWhatCameBeforeIt) {
    // The backdrop goes in before the depth pass when nothing is drawn before it; a picture left
    // out of view before it must not change that, and what is drawn must stay in its order. The
    // frame is held to one drawn batch by batch as submitted.
    GlesRenderer::Options noHiding;
    noHiding.hideCovered = false;
    GlesRenderer::Options direct = noHiding;  // each batch drawn as it comes, the backdrop as a quad
    direct.backdropCopies = false;
    struct Case {
        const char* name;
        Vec2 before;  // centre of the lock drawn before the backdrop
        GlesRenderer::Options options;
    };
    const Case cases[] = {
        {"a lock out of view first", {-200, 64}, {}},
        {"a lock in view first, nothing left out", {60, 60}, noHiding},
        {"a lock out of view first, nothing left out", {-200, 64}, noHiding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Draw> draws = stackedLocks(BlendFunc::premultiplied(), {255, 255, 255, 255});
        draws.insert(draws.begin(), Draw{.picture = 3, .centre = {64, 64}, .side = 128});
        draws.insert(draws.begin(), Draw{.picture = 0, .centre = c.before, .side = 70, .degrees = 20});
        const Image plain = draw(draws, false, DepthPassCosts::none(), direct);
        draw(draws, true, DepthPassCosts::none(), c.options);  // the backdrop repeats: copied from here on
        const Image covered = draw(draws, true, DepthPassCosts::none(), c.options);
        EXPECT_GT(renderer->shortcutsUsedLastFrame().depthCovers, 0);
        EXPECT_GT(renderer->shortcutsUsedLastFrame().backdropCopies, 0);
        int differing = 0;
        for (size_t k = 0; k < plain.rgba.size(); ++k) differing += plain.rgba[k] != covered.rgba[k];
        EXPECT_EQ(differing, 0) << "channel values that differ";
    }
}

TEST_F(DepthCoversTest, AWindowWithoutADepthBufferDrawsWithoutCovers) {
    // A framebuffer of our own with colour only, bound as the window.
    TextureFramebuffer bare;
    ASSERT_EQ(makeTextureFramebuffer(kSide, kSide, bare), static_cast<uint32_t>(GL_FRAMEBUFFER_COMPLETE));
    const std::vector<Draw> draws = stackedLocks(BlendFunc::premultiplied(), {255, 255, 255, 255});
    const Image expected = draw(draws, false);
    glBindFramebuffer(GL_FRAMEBUFFER, bare.framebuffer);
    const Image drawn = draw(draws, true);
    EXPECT_EQ(renderer->shortcutsUsedLastFrame().depthCovers, 0);
    EXPECT_TRUE(drawn.rgba == expected.rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    deleteTextureFramebuffer(bare);
    context->makeCurrent();
}

}  // namespace
}  // namespace tarnel::rendertest
