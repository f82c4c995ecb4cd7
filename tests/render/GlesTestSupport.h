// Shared pieces of the render tests: an off-screen context with a renderer, solid textures,
// quads over rectangles and pixel look-ups.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>

#include "engine/PlatformTestSupport.h"
#include "tarnel/base/Ref.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/render/gles/EglContext.h"
#include "tarnel/render/gles/GlesRenderer.h"

namespace tarnel {

inline std::ostream& operator<<(std::ostream& out, const Color4B& c) {
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

namespace rendertest {

// A w x h picture of one premultiplied colour.
inline RefPtr<Texture2D> solidTexture(Color4B color, int width = 4, int height = 4) {
    Image image = testing::solidImage(width, height, color);
    image.premultiplied = true;
    return RefPtr<Texture2D>(Texture2D::createWithImage(std::move(image)));
}

// The whole texture over `rect`; `bottomUpTexture` for render-target textures, whose row 0 is the bottom.
inline Quad quadOver(Rect rect, Color4B color = {}, bool bottomUpTexture = false) {
    const float top = bottomUpTexture ? 1.0f : 0.0f;
    const float bottom = 1.0f - top;
    Quad q;
    q.bl = {rect.getMinX(), rect.getMinY(), 0, bottom, color};
    q.br = {rect.getMaxX(), rect.getMinY(), 1, bottom, color};
    q.tl = {rect.getMinX(), rect.getMaxY(), 0, top, color};
    q.tr = {rect.getMaxX(), rect.getMaxY(), 1, top, color};
    return q;
}

// A side x side premultiplied picture; `texel` is asked for each texel by its centre (0..1, y down).
inline RefPtr<Texture2D> pictureOf(int side, const std::function<Color4B(float x, float y)>& texel) {
    Image image;
    image.width = side;
    image.height = side;
    image.premultiplied = true;
    image.rgba.resize(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Color4B c = texel((x + 0.5f) / side, (y + 0.5f) / side);
            uint8_t* p = image.pixel(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return RefPtr<Texture2D>(Texture2D::createWithImage(std::move(image)));
}

// The picture rectangle `uv` (v down) on a square of `side` at `centre`, turned `degrees`
// anticlockwise; `flipped` mirrors the picture left to right.
inline Quad turnedSquare(Vec2 centre, float side, float degrees, Color4B color, Rect uv = {0, 0, 1, 1},
                         bool flipped = false) {
    const float radians = degrees * 3.14159265f / 180;
    const float c = std::cos(radians) * side / 2, sn = std::sin(radians) * side / 2;
    auto at = [&](float x, float y) { return Vec2(centre.x + x * c - y * sn, centre.y + x * sn + y * c); };
    float u0 = uv.getMinX(), u1 = uv.getMaxX();
    if (flipped) std::swap(u0, u1);
    const float vTop = uv.getMinY(), vBottom = uv.getMaxY();
    const Vec2 bl = at(-1, -1), br = at(1, -1), tl = at(-1, 1), tr = at(1, 1);
    return {{bl.x, bl.y, u0, vBottom, color}, {br.x, br.y, u1, vBottom, color},
            {tl.x, tl.y, u0, vTop, color}, {tr.x, tr.y, u1, vTop, color}};
}

// Pixel (x, y) of a top-down picture, with y counted from the bottom as design space does.
inline Color4B pixelFromBottom(const Image& image, int x, int y) {
    const uint8_t* p = image.pixel(x, image.height - 1 - y);
    return {p[0], p[1], p[2], p[3]};
}

inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 1) {
    auto off = [&](uint8_t a, uint8_t e) { return std::abs(int(a) - int(e)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure() << actual << " is not " << expected;
    }
    return ::testing::AssertionSuccess();
}

// An EGL context of the given size with a GlesRenderer on it; skips the test without EGL.
class GlesTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override {
        if (!EglContext::isAvailable()) GTEST_SKIP() << "no off-screen EGL context on this machine";
        context = EglContext::create(kWidth, kHeight);
        ASSERT_TRUE(context);
        renderer = GlesRenderer::create();
        ASSERT_TRUE(renderer);
    }
    void TearDown() override {
        renderer.reset();
        context.reset();
        AutoreleasePool::instance().clear();
    }

    void beginFrame(Color4F clear = {0, 0, 0, 1}) {
        renderer->beginFrame(context->drawablePixels(), context->drawablePixels(), clear);
    }

    std::unique_ptr<EglContext> context;
    std::unique_ptr<GlesRenderer> renderer;
};

}  // namespace rendertest
}  // namespace tarnel
