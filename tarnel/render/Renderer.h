// What nodes hand over to be drawn, and the backend interface that draws it.
//
// Scene nodes never talk to GL: during a visit they submit textured quads in design space
// (already transformed, colours premultiplied by opacity) to the current Renderer. A backend
// batches consecutive quads that share texture, blend function and shader into one draw.
//
//   renderer.submitQuads(texture, BlendFunc::premultiplied(), ShaderKind::TextureColor, {&quad, 1});
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "tarnel/base/Color.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/render/BlendFunc.h"
#include "tarnel/render/Image.h"

namespace tarnel {

class Texture2D;

struct Vertex {
    float x = 0, y = 0;   // design points (or render-texture points)
    float u = 0, v = 0;   // texture coordinates, v = 0 at the picture's top row
    Color4B color;        // premultiplied tint and opacity
};

// Corners in order: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

enum class ShaderKind : uint8_t {
    TextureColor,  // texture * vertex colour
    ColorOnly,     // vertex colour alone (texture ignored, may be null)
};

struct ColorMask {
    bool r = true, g = true, b = true, a = true;
    constexpr bool operator==(const ColorMask&) const = default;
    static constexpr ColorMask all() { return {}; }
    static constexpr ColorMask alphaOnly() { return {false, false, false, true}; }
};

class RenderTarget;  // an off-screen surface, see RenderTarget.h

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts drawing the window: viewport in pixels, projection over the design size.
    virtual void beginFrame(Size viewPixels, Size designSize, Color4F clear) = 0;
    virtual void endFrame() = 0;

    virtual void submitQuads(Texture2D* texture, BlendFunc blend, ShaderKind shader, std::span<const Quad> quads) = 0;
    // Quads the caller has already cut to what they can change: drawn as they come, never trimmed
    // again (each piece has a picture rectangle of its own, so trimming would only cost work).
    virtual void submitCutQuads(Texture2D* texture, BlendFunc blend, ShaderKind shader, std::span<const Quad> quads) {
        submitQuads(texture, blend, shader, quads);
    }
    // Flushes pending quads, then changes the mask for what follows.
    virtual void setColorMask(ColorMask mask) = 0;

    // Off-screen drawing, nested like a stack; `target` is pixelsWide x pixelsHigh and its points are pixels.
    virtual void pushTarget(RenderTarget* target) = 0;
    virtual void popTarget() = 0;
    // Clears the current target (respecting the colour mask, as glClear does).
    virtual void clear(Color4F color) = 0;

    // Draw calls issued by the last finished frame (benchmarks report it).
    virtual int drawCallsLastFrame() const = 0;
    // True for backends that produce pixels (render textures are real only then).
    virtual bool producesPixels() const = 0;

    // A target's picture, rows top-down, premultiplied as drawn; without pixels a transparent one of its size.
    virtual Image readTargetPixels(RenderTarget& target);
    // The window's picture, rows top-down, with the alpha blending left (asShownOnScreen gives
    // what a screen shows of it); empty without pixels.
    virtual Image readFramePixels() { return {}; }

    // GL context loss (no-ops without GPU state). snapshotTargets() copies every target's picture to
    // the CPU while the context still works; after contextLost() and contextRecreated() textures are
    // uploaded again and targets come back with their last snapshot.
    virtual void snapshotTargets() {}
    virtual void contextLost() {}
    virtual void contextRecreated() {}
};

// The renderer nodes draw into; a NullRenderer when nothing is set. Never null.
Renderer& currentRenderer();
void setCurrentRenderer(Renderer* renderer);

// Counts what would be drawn and draws nothing: logic tests and the headless runner without EGL.
class NullRenderer final : public Renderer {
public:
    void beginFrame(Size, Size, Color4F) override;
    void endFrame() override;
    void submitQuads(Texture2D*, BlendFunc, ShaderKind, std::span<const Quad> quads) override;
    void setColorMask(ColorMask) override {}
    void pushTarget(RenderTarget*) override {}
    void popTarget() override {}
    void clear(Color4F) override {}
    int drawCallsLastFrame() const override { return lastFrameBatches_; }
    bool producesPixels() const override { return false; }

    size_t quadsLastFrame() const { return lastFrameQuads_; }

private:
    const Texture2D* lastTexture_ = nullptr;
    BlendFunc lastBlend_{};
    ShaderKind lastShader_ = ShaderKind::TextureColor;
    bool batchOpen_ = false;
    int batches_ = 0;
    int lastFrameBatches_ = 0;
    size_t quads_ = 0;
    size_t lastFrameQuads_ = 0;
};

}  // namespace tarnel
