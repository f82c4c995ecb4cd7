/*
 * Makes and owns a GLES 2 context for a window that belongs to the caller. The attributes are set
 * first, create then builds the context, makes it current and settles vsync, and present shows
 * each finished frame. Failures to make the context or make it current are logged and come back as
 * null or false.
 */
#include "tarnel/platform/sdl/SdlGlContext.h"

#include <SDL.h>

#include "tarnel/base/Log.h"

namespace tarnel {

void SdlGlContext::requestAttributes() {
    // SDL uses these when the window and context are made, so setting them later does not change
    // existing ones.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // The renderer draws opaque parts into depth first where there is one, so hidden pixels go unshaded.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::unique_ptr<SdlGlContext> SdlGlContext::create(SDL_Window* window, bool vsync) {
    if (!window) {
        log("gl: no window to make a context for");
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log("gl: cannot make a GLES 2 context: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlGlContext> provider(new SdlGlContext(window, context));
    // On failure the provider goes out of scope and its destructor deletes the context.
    if (!provider->makeCurrent()) return nullptr;
    // The swap interval applies to the current context, so this has to follow makeCurrent.
    provider->vsync_ = vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (vsync && !provider->vsync_) log("gl: no vsync (%s); frames are paced by the clock", SDL_GetError());
    return provider;
}

SdlGlContext::~SdlGlContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

bool SdlGlContext::makeCurrent() {
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        log("gl: cannot make the context current: %s", SDL_GetError());
        return false;
    }
    return true;
}

Size SdlGlContext::drawablePixels() const {
    int width = 0;
    int height = 0;
    // Counted in pixels, which can exceed the window's own size on a high-density display.
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlGlContext::present() { SDL_GL_SwapWindow(window_); }

}  // namespace tarnel
