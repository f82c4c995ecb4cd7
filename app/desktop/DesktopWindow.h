// The player's window: SDL video, a resizable window with a GLES 2 context, and the GLES
// renderer drawing into it (installed as the current renderer).
//
// Closing tears down in the order GL needs: the renderer while its context is current,
// then the context, then the window.
//
//   auto window = DesktopWindow::open(1136, 640);    // null + one log line when it cannot
//   Director::instance().setFrameSize(window->drawablePixels());
//   ... Director::mainLoop(dt); window->present(); ...
#pragma once

#include <memory>
#include <string>

#include "tarnel/base/Geometry.h"

struct SDL_Window;

namespace tarnel {
class GlesRenderer;
class SdlGlContext;
}  // namespace tarnel

namespace desktop {

class DesktopWindow {
public:
    static std::unique_ptr<DesktopWindow> open(int width, int height);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // What mouse coordinates are measured in.
    tarnel::Size windowPoints() const;
    // What a frame fills; the Director's frame size.
    tarnel::Size drawablePixels() const;
    void present();
    bool hasVsync() const;
    // The frame just drawn (before present), as a PNG; parent folders are created.
    bool writeShot(const std::string& path);

private:
    DesktopWindow() = default;

    bool ownsVideo_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<tarnel::SdlGlContext> context_;
    std::unique_ptr<tarnel::GlesRenderer> renderer_;
};

}  // namespace desktop
