/*
 * Holds a picture's CPU pixels together with what is derived from them: size, opacity, a coverage
 * grid and version numbers. Whole pictures enter through createWithImage or updatePixels, which
 * check the byte count, premultiply and then scan; updatePixelsIn patches a box and drops the
 * scan's results instead. Both kinds of update take a new contentVersion, which a backend can
 * compare with uploadedVersion to find a stale GPU copy, and changedSince tells it whether
 * uploading a box is enough. pixels() gives the CPU copy, decoding the source file again after
 * dropPixelsIfReloadable.
 */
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

// The first value is 1, so version 0 names no picture and can stand for a GPU copy that holds
// nothing yet. One atomic counter serves all textures, so two of them never share a version, even
// when made on different threads.
uint64_t Texture2D::nextContentVersion() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

void Texture2D::scan(const Image& image) {
    opaque_ = false;
    coverage_ = {};
    if (drawnOnGpu_) return;
    const int w = image.width, h = image.height;
    // Rounded up so that the longer side fits in 64 cells. For 1000 x 300 this is (1000 + 63) / 64
    // = 16, which gives 63 columns and 19 rows; up to 64 texels a side, a cell is one texel.
    const int cell = std::max(1, (std::max(w, h) + kMaxCoverageSide - 1) / kMaxCoverageSide);
    CoverageGrid grid;
    grid.cell = cell;
    grid.columns = (w + cell - 1) / cell;
    grid.rows = (h + cell - 1) / cell;
    grid.width = w;
    grid.height = h;
    const size_t cells = static_cast<size_t>(grid.columns) * grid.rows;
    // First the box of the texels that are not clear, per cell: one test a texel, one box
    // update for each cell a row crosses.
    std::vector<TexelBox> drawn(cells, TexelBox{w, h, 0, 0});  // empty until something is found
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = image.rgba.data() + static_cast<size_t>(y) * w * 4;
        TexelBox* rowCells = drawn.data() + static_cast<size_t>(y / cell) * grid.columns;
        for (int x0 = 0; x0 < w; x0 += cell) {
            const int x1 = std::min(x0 + cell, w);
            int first = -1, last = -1;
            // p is not set back for the next cell: the cells of a row follow each other, so it
            // walks the row once from end to end.
            for (int x = x0; x < x1; ++x, p += 4) {
                opaque = opaque && p[3] == 255;
                // Alpha alone is not enough: a premultiplied texel can have colour at alpha 0, and
                // that still adds light when blended.
                if ((p[0] | p[1] | p[2] | p[3]) == 0) continue;
                if (first < 0) first = x;
                last = x;
            }
            if (first < 0) continue;
            TexelBox& box = rowCells[x0 / cell];
            box = {std::min(box.x0, first), std::min(box.y0, y), std::max(box.x1, last + 1), std::max(box.y1, y + 1)};
        }
    }
    // Then what linear filtering reaches: one texel around those boxes, in this cell or the next.
    grid.used.assign(cells, 0);
    // Box offsets are stored in a uint8_t and the end offset can equal the cell's side, so 255 is
    // the largest side that fits.
    const bool boxed = cell > 1 && cell <= CoverageGrid::kMaxBoxedCell;
    if (boxed) grid.boxes.assign(cells, CoverageGrid::CellBox{});
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const TexelBox own{column * cell, row * cell, std::min((column + 1) * cell, w), std::min((row + 1) * cell, h)};
            // Starts inside out, so the first box found replaces it, and it stays empty when
            // nothing reaches this cell.
            TexelBox reached{own.x1, own.y1, own.x0, own.y0};
            // A reach of one texel can cross only into a direct neighbour, so the 3 x 3 cells
            // around this one, cut at the grid's edges, are enough.
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, grid.rows - 1); ++r) {
                for (int c = std::max(column - 1, 0); c <= std::min(column + 1, grid.columns - 1); ++c) {
                    const TexelBox& d = drawn[static_cast<size_t>(r) * grid.columns + c];
                    if (d.empty()) continue;
                    // With cells of 16, drawing in column 0 that ends at x1 = 16 grows to 17. Cut
                    // to column 1 it leaves [16, 17), so that cell counts as used although it has
                    // no drawn texel of its own.
                    const TexelBox in{std::max(d.x0 - 1, own.x0), std::max(d.y0 - 1, own.y0), std::min(d.x1 + 1, own.x1),
                                      std::min(d.y1 + 1, own.y1)};
                    if (in.empty()) continue;
                    reached = {std::min(reached.x0, in.x0), std::min(reached.y0, in.y0), std::max(reached.x1, in.x1),
                               std::max(reached.y1, in.y1)};
                }
            }
            if (reached.empty()) continue;
            const size_t at = static_cast<size_t>(row) * grid.columns + column;
            grid.used[at] = 1;
            if (boxed) {
                grid.boxes[at] = {static_cast<uint8_t>(reached.x0 - own.x0), static_cast<uint8_t>(reached.y0 - own.y0),
                                  static_cast<uint8_t>(reached.x1 - own.x0), static_cast<uint8_t>(reached.y1 - own.y0)};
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
    // scan reads the pixels, so it has to run before the picture is moved into image_.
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
    // Size and coverage come from the first decode, so a file with other dimensions is refused
    // rather than drawn with measurements that no longer fit.
    if (decoded->width != pixelsWide_ || decoded->height != pixelsHigh_) {
        log("texture: %s changed size to %d x %d", sourcePath_.c_str(), decoded->width, decoded->height);
        return nullptr;
    }
    premultiplyAlpha(*decoded);
    image_ = std::make_unique<Image>(std::move(*decoded));
    // Set back only after full success: the pixels can then be dropped and decoded again, while
    // after a failure later calls return null at once.
    reloadable_ = true;
    return image_.get();
}

void Texture2D::dropPixelsIfReloadable() {
    // Other textures keep their pixels, since there is no file to get them back from.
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
    // A recorded box describes a change to the replaced picture. Without it changedSince returns
    // nothing, and the GPU copy is made whole.
    change_.reset();
    contentVersion = nextContentVersion();
}

void Texture2D::updatePixelsIn(const TexelBox& box, std::span<const uint8_t> rgba) {
    // The box is written into a complete picture, so dropped pixels have to be decoded first.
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
    // The file lacks this change, so the CPU copy must not be dropped from now on.
    reloadable_ = false;
    opaque_ = false;
    coverage_ = {};
    // Changes since what the GPU copy holds add up; after it has caught up they start again.
    if (change_ && change_->since == uploadedVersion && uploadedVersion != contentVersion) {
        // Say the GPU copy holds version 7. The first patch records since = 7 and moves the
        // content to 8; a second patch before the next upload widens the box to cover both and
        // leaves since at 7, so one upload catches up with both.
        change_->box = {std::min(change_->box.x0, box.x0), std::min(change_->box.y0, box.y0),
                        std::max(change_->box.x1, box.x1), std::max(change_->box.y1, box.y1)};
    } else {
        // Takes the version from before this patch, so it has to come before contentVersion is
        // renewed below.
        change_ = Change{contentVersion, box};
    }
    contentVersion = nextContentVersion();
}

std::optional<TexelBox> Texture2D::changedSince(uint64_t version) const {
    // Only one box is kept, so it serves just the copy that holds exactly `since`; for another
    // version the changes in between are unknown.
    if (!change_ || change_->since != version || version == 0) return std::nullopt;
    return change_->box;
}

}  // namespace tarnel
