// A node holding an off-screen picture that nodes can be drawn into, shown by its own sprite.
//
// Points inside are pixels, (0, 0) at the bottom-left. Nodes drawn into it use their own
// transform as if the render texture were the whole world. Without a GL renderer it still
// works as a node, and reads back as a transparent picture of its size.
//
//   auto* canvas = RenderTexture::create(512, 512);
//   layer->addChild(canvas);                       // shows the picture, centred on its position
//   canvas->beginWithClear(0, 0, 0, 0);
//   canvas->visitNode(brush);                      // brush and its children, into the picture
//   canvas->end();
//   eraser->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_ALPHA});
//   canvas->begin();  canvas->visitWithColorMask(eraser, ColorMask::alphaOnly());  canvas->end();
//   canvas->getSprite()->setBlendFunc(BlendFunc::straightAlpha());   // show the holes
//   canvas->saveToFile("drawing.png");
#pragma once

#include <string>

#include "tarnel/base/RefPtr.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/RenderTarget.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/scene/Node.h"
#include "tarnel/scene/Sprite.h"

namespace tarnel {

class RenderTexture : public Node {
public:
    // Null and one log line for a side <= 0 or over kMaxImageSide.
    static RenderTexture* create(int pixelsWide, int pixelsHigh);
    bool initWithSize(int pixelsWide, int pixelsHigh);
    ~RenderTexture() override;

    // Until end(), drawing goes into the picture (on the current renderer).
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // begin, clear to the colour, end.
    void clear(float r, float g, float b, float a);
    bool isDrawing() const { return drawing_; }

    // Between begin() and end(): draws `node` with its children into the picture.
    void visitNode(Node* node) { visitWithColorMask(node, ColorMask::all()); }
    // The same, writing only the channels in `mask` (e.g. ColorMask::alphaOnly() for an eraser).
    void visitWithColorMask(Node* node, ColorMask mask);

    // On: the picture's alpha is how much of each pixel its drawings cover (RenderTarget), as a
    // picture to save needs; off (the default): alpha as each blend function gives it.
    void setCoverageAlpha(bool on) {
        if (target_) target_->setCoverageAlpha(on);
    }

    // The child sprite that shows the picture (upright), premultiplied blending by default.
    Sprite* getSprite() const { return sprite_.get(); }
    RenderTarget* getRenderTarget() const { return target_.get(); }
    int getPixelsWide() const { return target_ ? target_->getPixelsWide() : 0; }
    int getPixelsHigh() const { return target_ ? target_->getPixelsHigh() : 0; }

    // The picture, rows top-down, premultiplied.
    Image newImage();
    // PNG with alpha into the writable folder; true only when the whole file was written.
    bool saveToFile(const std::string& name);

protected:
    RenderTexture() = default;

private:
    RefPtr<RenderTarget> target_;
    RefPtr<Sprite> sprite_;
    Renderer* drawingInto_ = nullptr;  // the renderer begin() pushed onto
    bool drawing_ = false;
};

}  // namespace tarnel
