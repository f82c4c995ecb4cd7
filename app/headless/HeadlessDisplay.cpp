/*
 * Gives a run without a window something to draw on: an off-screen EGL context with a GLES
 * renderer where build and machine allow it, else a null renderer. The constructor chooses, and
 * recreateSurface() may still fall back later. The choice is registered as the engine's current
 * renderer, which is what renderer() returns and writeShot() reads its pixels from.
 */
#include "app/headless/HeadlessDisplay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tarnel/base/Log.h"
#include "tarnel/render/ImageCodec.h"

#if BELVARO_HEADLESS_GLES
#include "tarnel/render/gles/EglContext.h"
#include "tarnel/render/gles/GlesRenderer.h"
#endif

namespace headless {

HeadlessDisplay::HeadlessDisplay(int width, int height, const tarnel::GlesRendererOptions& options)
    : width_(width), height_(height) {
#if BELVARO_HEADLESS_GLES
    if (!tarnel::EglContext::isAvailable()) {
        useNullRenderer("no EGL off-screen context on this machine");
        return;
    }
    context_ = tarnel::EglContext::create(width, height);
    // Without a context no renderer is tried, so the single test of gles_ below covers both
    // failures.
    if (context_) gles_ = tarnel::GlesRenderer::create(options);
    if (!gles_) {
        gles_.reset();
        context_.reset();
        useNullRenderer("the EGL context or the GLES renderer could not be made");
        return;
    }
    tarnel::setCurrentRenderer(gles_.get());
#else
    (void)options;
    useNullRenderer("built without EGL and GLES 2");
#endif
}

HeadlessDisplay::~HeadlessDisplay() {
    // Unregistered first, so the engine no longer points at a renderer that is being taken down.
    tarnel::setCurrentRenderer(nullptr);
#if BELVARO_HEADLESS_GLES
    // Deleting GL objects needs their context to be current, hence this call, and the renderer
    // goes before the context.
    if (context_) context_->makeCurrent();
    gles_.reset();
    context_.reset();
#endif
}

void HeadlessDisplay::useNullRenderer(const char* reason) {
    tarnel::log("headless: drawing with the null renderer (%s); shots are skipped", reason);
    tarnel::setCurrentRenderer(&nullRenderer_);
}

tarnel::Renderer& HeadlessDisplay::renderer() { return tarnel::currentRenderer(); }

void HeadlessDisplay::present() {
#if BELVARO_HEADLESS_GLES
    if (context_) context_->present();
#endif
}

void HeadlessDisplay::recreateSurface() {
#if BELVARO_HEADLESS_GLES
    if (!gles_) return;
    // The order matters: the snapshot needs the old context alive, the renderer then forgets its
    // GL names, and only after that is the context destroyed.
    gles_->snapshotTargets();
    gles_->contextLost();
    context_.reset();
    context_ = tarnel::EglContext::create(width_, height_);
    if (!context_) {
        // The renderer forgot its GL names above, so dropping it calls no GL.
        tarnel::setCurrentRenderer(nullptr);
        gles_.reset();
        useNullRenderer("the EGL context could not be made again");
        return;
    }
    // The renderer object itself is kept, so the registered pointer stays valid across the change.
    gles_->contextRecreated();
#endif
}

bool HeadlessDisplay::writeShot(const std::string& path) {
    if (!producesPixels()) {
        tarnel::log("headless: shot %s skipped: no renderer producing pixels", path.c_str());
        return false;
    }
    const tarnel::Image image = tarnel::asShownOnScreen(renderer().readFramePixels());
    if (image.empty()) {
        tarnel::log("headless: shot %s skipped: no frame has been drawn yet", path.c_str());
        return false;
    }
    std::vector<uint8_t> png;
    if (!tarnel::encodePng(image, png)) {
        tarnel::log("headless: shot %s: the picture could not be encoded", path.c_str());
        return false;
    }
    std::error_code error;
    const std::filesystem::path target(path);
    // A bare name such as "shot.png" has no parent folder to make. The error code keeps a failure
    // from throwing; a folder that is still missing shows up as a failed write below.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // Tested after close(), so a failed open, write or last flush is caught by this one check.
    if (!out) {
        tarnel::log("headless: shot %s: cannot write the file", path.c_str());
        return false;
    }
    return true;
}

}  // namespace headless
