// The headless runner's drawing: an EGL off-screen context with the GLES renderer when this
// machine can make one, otherwise the NullRenderer (nodes, actions and touches work the same).
//
//   HeadlessDisplay display(1280, 720);          // one log line when it falls back
//   ... Director::mainLoop draws into currentRenderer() ...
//   display.present();                           // after every frame drawn, as a window's swap
//   display.recreateSurface();                   // the context is lost and made again
//   display.writeShot("out/title.png");          // false and one log line without pixels
#pragma once

#include <memory>
#include <string>

#include "tarnel/render/GlesRendererOptions.h"
#include "tarnel/render/Renderer.h"

namespace tarnel {
class EglContext;
class GlesRenderer;
}  // namespace tarnel

namespace headless {

class HeadlessDisplay {
public:
    HeadlessDisplay(int width, int height, const tarnel::GlesRendererOptions& renderer = {});
    // Makes the context current first, so the renderer can free its GL objects.
    ~HeadlessDisplay();
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    bool producesPixels() const { return tarnel::currentRenderer().producesPixels(); }
    tarnel::Renderer& renderer();

    // Finishes the frame just drawn, as a window's buffer swap would. Without it the driver keeps
    // queueing every frame's work and memory grows with each one.
    void present();

    // As when the platform destroys the surface and makes a new one: targets are saved,
    // the old context goes, a new one is made and the renderer uploads everything again.
    void recreateSurface();

    // The window as the last frame left it, opaque as a screen shows it, as a PNG (parent folders
    // are created).
    bool writeShot(const std::string& path);

private:
    void useNullRenderer(const char* reason);

    int width_ = 0;
    int height_ = 0;
    tarnel::NullRenderer nullRenderer_;
#if BELVARO_HEADLESS_GLES
    std::unique_ptr<tarnel::EglContext> context_;
    std::unique_ptr<tarnel::GlesRenderer> gles_;
#endif
};

}  // namespace headless
