#include "tarnel/render/Texture2D.h"

#include <algorithm>
#include <atomic>

#include "tarnel/base/Log.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/ImageCodec.h"

namespace tarnel {

namespace {
// At most 64 x 64 cells: a few kilobytes, whatever the picture.
constexpr int kMaxCoverageSide = 64;
}  // namespace

Texture2D::~Texture2D() = default;

uint64_t Texture2D::nextContentVersion() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

void Texture2D::scan(const Image& image) {
    opaque_ = false;
    coverage_ = {};
    if (drawnOnGpu_) return;
    const int w = image.width, h = image.height;
    const int cell = std::max(1, (std::max(w, h) + kMaxCoverageSide - 1) / kMaxCoverageSide);
    CoverageGrid grid;
    grid.cell = cell;
    grid.columns = (w + cell - 1) / cell;
    grid.rows = (h + cell - 1) / cell;
    grid.width = w;
    grid.height = h;
    const size_t cells = static_cast<size_t>(grid.columns) * grid.rows;
    grid.used.assign(cells, 0);
    const bool boxed = cell <= CoverageGrid::kMaxBoxedCell;
    if (boxed) grid.boxes.assign(cells, CoverageGrid::CellBox{});
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = image.rgba.data() + static_cast<size_t>(y) * w * 4;
        const int top = std::max(y - 1, 0), bottom = std::min(y + 1, h - 1);  // texel rows it reaches
        const int row0 = top / cell, row1 = bottom / cell;
        for (int x = 0; x < w; ++x, p += 4) {
            opaque = opaque && p[3] == 255;
            if ((p[0] | p[1] | p[2] | p[3]) == 0) continue;
            // Linear filtering reaches one texel around: the neighbours' cells show it too.
            const int left = std::max(x - 1, 0), right = std::min(x + 1, w - 1);
            const int column0 = left / cell, column1 = right / cell;
            for (int row = row0; row <= row1; ++row) {
                for (int column = column0; column <= column1; ++column) {
                    const size_t at = static_cast<size_t>(row) * grid.columns + column;
                    if (!boxed) {
                        grid.used[at] = 1;
                        continue;
                    }
                    // The reached texels inside this cell, as offsets from its corner.
                    const int cx = column * cell, cy = row * cell;
                    const auto x0 = static_cast<uint8_t>(std::max(left, cx) - cx);
                    const auto x1 = static_cast<uint8_t>(std::min(right, cx + cell - 1) - cx + 1);
                    const auto y0 = static_cast<uint8_t>(std::max(top, cy) - cy);
                    const auto y1 = static_cast<uint8_t>(std::min(bottom, cy + cell - 1) - cy + 1);
                    CoverageGrid::CellBox& b = grid.boxes[at];
                    if (!grid.used[at]) {
                        grid.used[at] = 1;
                        b = {x0, y0, x1, y1};
                    } else {
                        b = {std::min(b.x0, x0), std::min(b.y0, y0), std::max(b.x1, x1), std::max(b.y1, y1)};
                    }
                }
            }
        }
    }
    opaque_ = opaque;
    coverage_ = std::move(grid);
}

void Texture2D::markDrawnOnGpu() {
    drawnOnGpu_ = true;
    opaque_ = false;
    coverage_ = {};
}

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
    texture->scan(image);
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
    scan(image);
    image_ = std::make_unique<Image>(std::move(image));
    reloadable_ = false;  // the file no longer describes what this texture shows
    change_.reset();
    contentVersion = nextContentVersion();
}

void Texture2D::updatePixelsIn(const TexelBox& box, std::span<const uint8_t> rgba) {
    if (!image_) pixels();
    const bool inside = box.x0 >= 0 && box.y0 >= 0 && box.x1 <= pixelsWide_ && box.y1 <= pixelsHigh_ && !box.empty();
    // A render target's picture lives on the GPU; its CPU copy is only the last snapshot.
    if (!inside || !image_ || drawnOnGpu_ || rgba.size() != static_cast<size_t>(box.x1 - box.x0) * (box.y1 - box.y0) * 4) {
        log("texture: ignoring a change of %d x %d texels at %d, %d of %s", box.x1 - box.x0, box.y1 - box.y0, box.x0,
            box.y0, sourcePath_.c_str());
        return;
    }
    const size_t rowBytes = static_cast<size_t>(box.x1 - box.x0) * 4;
    for (int y = box.y0; y < box.y1; ++y) {
        std::copy_n(rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y - box.y0) * rowBytes), rowBytes,
                    image_->pixel(box.x0, y));
    }
    image_->premultiplied = true;
    reloadable_ = false;
    opaque_ = false;
    coverage_ = {};
    // Changes since what the GPU copy holds add up; after it has caught up they start again.
    if (change_ && change_->since == uploadedVersion && uploadedVersion != contentVersion) {
        change_->box = {std::min(change_->box.x0, box.x0), std::min(change_->box.y0, box.y0),
                        std::max(change_->box.x1, box.x1), std::max(change_->box.y1, box.y1)};
    } else {
        change_ = Change{contentVersion, box};
    }
    contentVersion = nextContentVersion();
}

std::optional<TexelBox> Texture2D::changedSince(uint64_t version) const {
    if (!change_ || change_->since != version || version == 0) return std::nullopt;
    return change_->box;
}

}  // namespace tarnel
