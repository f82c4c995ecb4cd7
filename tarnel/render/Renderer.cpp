/*
 * Holds the pointer to the renderer that nodes draw into and implements the backend that only
 * counts. NullRenderer starts its counters at zero in beginFrame, adds to them in submitQuads and
 * copies them in endFrame, so the last-frame getters keep describing a finished frame while the
 * next one is counted.
 */
#include "tarnel/render/Renderer.h"

#include "tarnel/render/RenderTarget.h"

namespace tarnel {
namespace {
NullRenderer& fallbackRenderer() {
    static NullRenderer renderer;
    return renderer;
}
// Not owned: setCurrentRenderer only stores the pointer, so it has to be replaced or set to null
// before that renderer is destroyed.
Renderer* g_current = nullptr;
}  // namespace

Renderer& currentRenderer() { return g_current ? *g_current : fallbackRenderer(); }
void setCurrentRenderer(Renderer* renderer) { g_current = renderer; }

Image Renderer::readTargetPixels(RenderTarget& target) {
    Image image;
    image.width = target.getPixelsWide();
    image.height = target.getPixelsHigh();
    image.premultiplied = true;
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    return image;
}

void NullRenderer::beginFrame(Size, Size, Color4F) {
    batches_ = 0;
    quads_ = 0;
    batchOpen_ = false;
}

void NullRenderer::endFrame() {
    lastFrameBatches_ = batches_;
    lastFrameQuads_ = quads_;
}

void NullRenderer::submitQuads(Texture2D* texture, BlendFunc blend, ShaderKind shader, std::span<const Quad> quads) {
    if (quads.empty()) return;
    if (!batchOpen_ || texture != lastTexture_ || !(blend == lastBlend_) || shader != lastShader_) {
        ++batches_;
        batchOpen_ = true;
        lastTexture_ = texture;
        lastBlend_ = blend;
        lastShader_ = shader;
    }
    quads_ += quads.size();
}

}  // namespace tarnel
