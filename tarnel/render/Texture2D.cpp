#include "tarnel/render/Texture2D.h"

#include "tarnel/base/Log.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/ImageCodec.h"

namespace tarnel {

Texture2D::~Texture2D() = default;

Texture2D* Texture2D::createWithImage(Image image, std::string sourcePath) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        log("texture: refusing an empty or inconsistent picture %s", sourcePath.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    premultiplyAlpha(image);
    texture->pixelsWide_ = image.width;
    texture->pixelsHigh_ = image.height;
    texture->reloadable_ = !sourcePath.empty();
    texture->sourcePath_ = std::move(sourcePath);
    texture->image_ = std::make_unique<Image>(std::move(image));
    texture->autorelease();
    return texture;
}

const Image* Texture2D::pixels() {
    if (image_) return image_.get();
    if (!reloadable_) return nullptr;
    reloadable_ = false;  // a file that fails once is not read (and logged) again on every draw
    auto& files = FileUtils::instance();
    const bool isFullPath = !sourcePath_.empty() && sourcePath_.front() == '/';
    const auto bytes = isFullPath ? FileUtils::readWholeFile(sourcePath_) : files.getDataFromFile(sourcePath_);
    if (!bytes) {
        log("texture: cannot read %s again", sourcePath_.c_str());
        return nullptr;
    }
    auto decoded = decodePng(*bytes, sourcePath_);
    if (!decoded) return nullptr;
    if (decoded->width != pixelsWide_ || decoded->height != pixelsHigh_) {
        log("texture: %s changed size to %d x %d", sourcePath_.c_str(), decoded->width, decoded->height);
        return nullptr;
    }
    premultiplyAlpha(*decoded);
    image_ = std::make_unique<Image>(std::move(*decoded));
    reloadable_ = true;
    return image_.get();
}

void Texture2D::dropPixelsIfReloadable() {
    if (reloadable_) image_.reset();
}

void Texture2D::updatePixels(Image image) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        log("texture: ignoring an empty or inconsistent picture for %s", sourcePath_.c_str());
        return;
    }
    premultiplyAlpha(image);
    pixelsWide_ = image.width;
    pixelsHigh_ = image.height;
    image_ = std::make_unique<Image>(std::move(image));
    reloadable_ = false;  // the file no longer describes what this texture shows
    ++contentVersion;
}

}  // namespace tarnel
