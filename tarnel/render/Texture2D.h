// A picture the renderer can draw: its size and where its pixels come from.
//
// Textures are premultiplied when loaded. The CPU pixels stay available until the GPU copy
// exists (logic tests never upload, so they always keep them); after a lost GL context the
// renderer asks for them again, and a texture made from a file decodes that file again.
// The GPU side is opaque here: the active renderer backend owns it.
#pragma once

#include <memory>
#include <string>

#include "tarnel/base/Geometry.h"
#include "tarnel/base/Ref.h"
#include "tarnel/render/Image.h"

namespace tarnel {

class Texture2D : public Ref {
public:
    // From a decoded picture (premultiplied here if it is not yet), autoreleased. Null for an
    // empty picture. `sourcePath` is the file to decode again when the pixels were dropped: a
    // full path, or a resource name resolved through FileUtils; empty for pictures made in memory.
    static Texture2D* createWithImage(Image image, std::string sourcePath = {});

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    // Size in design points: one pixel is one point.
    Size getContentSize() const { return Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)); }
    const std::string& getSourcePath() const { return sourcePath_; }

    // The pixels, decoding the source file again if they were dropped; null if that fails.
    const Image* pixels();
    // Lets the backend drop the CPU copy once uploaded (only for file-backed textures).
    void dropPixelsIfReloadable();
    // Replaces the whole picture (render textures, labels); the GPU copy is refreshed on next draw.
    void updatePixels(Image image);

    // Backend bookkeeping: an opaque GPU name and the context generation it belongs to.
    uint32_t gpuName = 0;
    uint64_t gpuGeneration = 0;
    uint64_t contentVersion = 1;   // bumped when the pixels change
    uint64_t uploadedVersion = 0;  // what the GPU copy holds

    ~Texture2D() override;

private:
    Texture2D() = default;

    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    std::string sourcePath_;
    std::unique_ptr<Image> image_;
    bool reloadable_ = false;  // the pixels are still what the source file holds
};

}  // namespace tarnel
