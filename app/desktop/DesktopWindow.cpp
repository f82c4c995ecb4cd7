/*
 * Opens an SDL window with a GL context and a renderer, shows frames in it and saves them as PNG
 * files. open() builds the parts in order of dependence: video, window, context, renderer. A
 * failure at any step returns null, and the destructor then releases whatever had been built so
 * far. Size, vsync and present calls mostly pass straight to the context.
 */
#include "app/desktop/DesktopWindow.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tarnel/base/Log.h"
#include "tarnel/platform/sdl/SdlGlContext.h"
#include "tarnel/render/ImageCodec.h"
#include "tarnel/render/gles/GlesRenderer.h"

namespace desktop {

std::unique_ptr<DesktopWindow> DesktopWindow::open(int width, int height) {
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    // Video that was already running belongs to someone else: ownsVideo_ stays false and the
    // destructor leaves it on.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            tarnel::log("desktop: no display (%s)", SDL_GetError());
            return nullptr;
        }
        window->ownsVideo_ = true;
    }
    // SDL applies GL attributes when it creates a window, so they have to be requested before
    // SDL_CreateWindow.
    tarnel::SdlGlContext::requestAttributes();
    window->window_ = SDL_CreateWindow("Belvaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->window_) {
        tarnel::log("desktop: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    window->context_ = tarnel::SdlGlContext::create(window->window_, true);
    if (!window->context_) return nullptr;
    window->renderer_ = tarnel::GlesRenderer::create();
    if (!window->renderer_) return nullptr;
    tarnel::setCurrentRenderer(window->renderer_.get());
    return window;
}

DesktopWindow::~DesktopWindow() {
    // renderer_ is set only after context_, so context_ needs no null check in here. After an
    // open() that failed earlier, this block is skipped.
    if (renderer_) {
        tarnel::setCurrentRenderer(nullptr);
        context_->makeCurrent();
        renderer_.reset();
    }
    context_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

tarnel::Size DesktopWindow::windowPoints() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

tarnel::Size DesktopWindow::drawablePixels() const { return context_->drawablePixels(); }

void DesktopWindow::present() { context_->present(); }

bool DesktopWindow::hasVsync() const { return context_->hasVsync(); }

bool DesktopWindow::writeShot(const std::string& path) {
    const tarnel::Image image = tarnel::asShownOnScreen(renderer_->readFramePixels());
    std::vector<uint8_t> png;
    if (image.empty() || !tarnel::encodePng(image, png)) {
        tarnel::log("desktop: shot %s skipped: no frame to read", path.c_str());
        return false;
    }
    const std::filesystem::path target(path);
    std::error_code error;
    // The error is not looked at: if the folder could not be made, opening the file fails and the
    // check after close() reports it.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closed before the check because the last buffered bytes are written here, and a full disk
    // may show up only now.
    out.close();
    if (!out) {
        tarnel::log("desktop: shot %s: cannot write the file", path.c_str());
        return false;
    }
    return true;
}

}  // namespace desktop
