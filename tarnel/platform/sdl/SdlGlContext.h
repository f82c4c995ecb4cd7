// The GLES 2 context of an SDL2 window, as the GlContextProvider the renderer's loop uses.
//
// Ask for the attributes before the window is made, then wrap the window; the window stays
// the caller's and must outlive the context. Destroy the renderer before the context.
//
//   SdlGlContext::requestAttributes();
//   SDL_Window* window = SDL_CreateWindow("game", x, y, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
//   auto context = SdlGlContext::create(window, true);   // null + one log line on failure
//   auto renderer = GlesRenderer::create();
//   ... draw a frame ...  context->present();
#pragma once

#include <memory>

#include "tarnel/render/gles/GlContextProvider.h"

struct SDL_Window;

namespace tarnel {

class SdlGlContext final : public GlContextProvider {
public:
    // GLES 2.0, double-buffered RGBA8; call before SDL_CreateWindow.
    static void requestAttributes();
    // Makes the context and makes it current; vsync is asked for, not required.
    static std::unique_ptr<SdlGlContext> create(SDL_Window* window, bool vsync);
    ~SdlGlContext() override;
    SdlGlContext(const SdlGlContext&) = delete;
    SdlGlContext& operator=(const SdlGlContext&) = delete;

    bool makeCurrent() override;
    Size drawablePixels() const override;
    void present() override;

    SDL_Window* window() const { return window_; }
    // True when the swap waits for the display (otherwise the loop paces itself).
    bool hasVsync() const { return vsync_; }

private:
    SdlGlContext(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool vsync_ = false;
};

}  // namespace tarnel
