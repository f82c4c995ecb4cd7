/*
 * Draws nodes into an off-screen target and shows the result through a child sprite. Drawing
 * happens between begin() and end(), which push and pop the target on one renderer; drawing_
 * records whether that pair is open, and misplaced calls are logged. The picture can also be read
 * back and saved as a PNG.
 */
#include "tarnel/scene/RenderTexture.h"

#include <vector>

#include "tarnel/base/Log.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/ImageCodec.h"

namespace tarnel {

RenderTexture* RenderTexture::create(int pixelsWide, int pixelsHigh) {
    auto* texture = new RenderTexture();
    if (!texture->initWithSize(pixelsWide, pixelsHigh)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool RenderTexture::initWithSize(int pixelsWide, int pixelsHigh) {
    if (!Node::init()) return false;
    target_ = RenderTarget::create(pixelsWide, pixelsHigh);
    if (!target_) return false;
    sprite_ = Sprite::createWithTexture(target_->getTexture());
    if (!sprite_) return false;
    // The target's rows run bottom-up.
    sprite_->setFlippedY(true);
    const Size size = target_->getContentSize();
    setContentSize(size);
    sprite_->setPosition(Vec2(size.width / 2, size.height / 2));
    addChild(sprite_.get());
    return true;
}

RenderTexture::~RenderTexture() {
    if (drawing_) log("render texture: destroyed between begin() and end()");
}

void RenderTexture::begin() {
    if (drawing_) {
        log("render texture: begin() while already drawing");
        return;
    }
    // Remembered so that end() pops the target from the very renderer it was pushed on.
    drawingInto_ = &currentRenderer();
    drawingInto_->pushTarget(target_.get());
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (drawing_) drawingInto_->clear({r, g, b, a});
}

void RenderTexture::end() {
    if (!drawing_) {
        log("render texture: end() without begin()");
        return;
    }
    drawingInto_->popTarget();
    drawingInto_ = nullptr;
    drawing_ = false;
}

// Inside an open pair this clears in place and leaves drawing open; otherwise it opens and closes
// a pair of its own.
void RenderTexture::clear(float r, float g, float b, float a) {
    if (drawing_) {
        drawingInto_->clear({r, g, b, a});
        return;
    }
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::visitWithColorMask(Node* node, ColorMask mask) {
    if (!node) return;
    if (!drawing_) {
        log("render texture: drawing a node outside begin() and end()");
        return;
    }
    // The node's own transform places it inside the picture, whatever its parent is.
    if (mask != ColorMask::all()) drawingInto_->setColorMask(mask);
    node->visit(*drawingInto_, AffineTransform::identity());
    // The mask is renderer state that outlasts the visit, so without this later drawing would
    // still lack channels. It returns to all channels, not to an earlier mask.
    if (mask != ColorMask::all()) drawingInto_->setColorMask(ColorMask::all());
}

Image RenderTexture::newImage() { return currentRenderer().readTargetPixels(*target_); }

// An unreadable picture or a failed encoding returns before the write, so a file already stored
// under that name is left as it was.
bool RenderTexture::saveToFile(const std::string& name) {
    const Image image = newImage();
    if (image.empty()) {
        log("render texture: its picture cannot be read (no working GL context); %s not saved", name.c_str());
        return false;
    }
    std::vector<uint8_t> png;
    if (!encodePng(image, png)) {
        log("render texture: cannot encode %s", name.c_str());
        return false;
    }
    return FileUtils::instance().writeFileAtomically(name, png);
}

}  // namespace tarnel
