// An off-screen GLES 2 context through EGL (Mesa's software driver, surfaceless), drawing into
// an RGBA8 framebuffer of the requested size. Used by the headless runner, the JVM harness and tests.
//
//   if (!EglContext::isAvailable()) { /* run with the NullRenderer */ }
//   auto context = EglContext::create(1280, 720);       // null + one log line when EGL fails
//   auto renderer = GlesRenderer::create();              // draws into the context's framebuffer
//   renderer->beginFrame(context->drawablePixels(), {1280, 720}, {0, 0, 0, 1});  ...  renderer->endFrame();
//   Image shot = context->readPixels();                  // rows top-down
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "tarnel/render/Image.h"
#include "tarnel/render/gles/GlContextProvider.h"

namespace tarnel {

class EglContext final : public GlContextProvider {
public:
    // Whether an off-screen context can be made here; tried once, one log line when not.
    static bool isAvailable();
    // A current context with a width x height framebuffer bound; null and one log line on failure.
    static std::unique_ptr<EglContext> create(int width, int height);
    // Releases the context (made current first so its GL objects can be freed).
    ~EglContext() override;

    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool makeCurrent() override;
    Size drawablePixels() const override;
    // Finishes all GL work (nothing to swap off-screen).
    void present() override;

    // The framebuffer's pixels, rows top-down, RGBA as GL holds them (premultiplied).
    Image readPixels();
    // Replaces the framebuffer's colour storage; false (and the old size kept) on failure.
    bool resize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t framebuffer() const { return framebuffer_; }
    // GL_RENDERER, e.g. "llvmpipe (...)".
    const char* rendererName() const;

private:
    EglContext() = default;
    bool buildFramebuffer(int width, int height);

    void* context_ = nullptr;   // EGLContext
    void* surface_ = nullptr;   // EGLSurface: a 1 x 1 pbuffer when surfaceless contexts are missing
    uint32_t framebuffer_ = 0;
    uint32_t colorBuffer_ = 0;
    uint32_t depthBuffer_ = 0;  // 0: none
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tarnel
