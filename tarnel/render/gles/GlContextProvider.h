// Whatever owns the GLES 2 context the renderer draws with: EGL off-screen, an SDL2 window, a host.
//
// GlesRenderer never asks which one it is: it draws into the framebuffer that is bound when a
// frame begins. The loop that owns the provider makes it current, draws a frame, then presents.
//
//   provider.makeCurrent();
//   renderer.beginFrame(provider.drawablePixels(), designSize, clear);  /* visit */  renderer.endFrame();
//   provider.present();
//
// The desktop player wraps its window in a small subclass (SDL_GL_MakeCurrent, SDL_GL_GetDrawableSize,
// SDL_GL_SwapWindow); it includes no GL headers itself.
#pragma once

#include "tarnel/base/Geometry.h"

namespace tarnel {

class GlContextProvider {
public:
    virtual ~GlContextProvider() = default;

    // Makes the context current and binds the framebuffer frames draw into; false when that fails.
    virtual bool makeCurrent() = 0;
    // Size in pixels of what a frame fills (the viewport).
    virtual Size drawablePixels() const = 0;
    // Shows the finished frame (a swap, or just finishing the GL work off-screen).
    virtual void present() = 0;
};

}  // namespace tarnel
