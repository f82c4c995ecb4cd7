// A picture the renderer can draw: its size and where its pixels come from.
//
// Textures are premultiplied when loaded. The CPU pixels stay available until the GPU copy
// exists (logic tests never upload, so they always keep them); after a lost GL context the
// renderer asks for them again, and a texture made from a file decodes that file again.
// The GPU side is opaque here: the active renderer backend owns it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tarnel/base/Geometry.h"
#include "tarnel/base/LiveCounter.h"
#include "tarnel/base/Ref.h"
#include "tarnel/render/Image.h"

namespace tarnel {

// A box of texels, [x0, x1) x [y0, y1), rows counted as the picture's.
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool operator==(const TexelBox&) const = default;
};

// Which parts of a picture are not fully transparent, in square cells of `cell` texels, rows
// top-down like the picture. A cell is used when a texel in it, or next to it (what linear
// filtering reaches), has any channel above zero; within a used cell, the box around those
// texels is kept too, so a picture whose drawing stops a few texels short of a cell's side is
// not taken to reach it. `cell` 0: unknown, every part may show.
struct CoverageGrid {
    // Offsets in texels from the cell's corner, [x0, x1) x [y0, y1).
    struct CellBox {
        uint8_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // Cells of one texel need no box; larger cells than this keep none either: used ones count whole.
    static constexpr int kMaxBoxedCell = 255;

    int cell = 0;
    int columns = 0;
    int rows = 0;
    int width = 0;   // the picture's texels
    int height = 0;
    std::vector<uint8_t> used;
    std::vector<CellBox> boxes;  // one per cell when 1 < cell <= kMaxBoxedCell, else none
    bool known() const { return cell > 0; }
    bool usedAt(int column, int row) const { return used[static_cast<size_t>(row) * columns + column] != 0; }
    // The used texels of a used cell, in the picture's texels.
    TexelBox usedBoxAt(int column, int row) const {
        const int x = column * cell, y = row * cell;
        if (boxes.empty()) return {x, y, std::min(x + cell, width), std::min(y + cell, height)};
        const CellBox& b = boxes[static_cast<size_t>(row) * columns + column];
        return {x + b.x0, y + b.y0, x + b.x1, y + b.y1};
    }
};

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
    // Rewrites the texels in `box` from `rgba` (4 bytes a texel, premultiplied, the box's rows in
    // the picture's order): for pictures made in memory that change often, whose GPU copy then
    // takes only the changed rows. Nothing is known of the picture's shape from then on (no scan).
    // A box outside the picture or data of the wrong size is refused with one log line.
    void updatePixelsIn(const TexelBox& box, std::span<const uint8_t> rgba);
    // The rows to upload to a GPU copy that holds `version`: the changes made by updatePixelsIn
    // since then; none when the copy has to be made whole.
    std::optional<TexelBox> changedSince(uint64_t version) const;

    // Sampling between texels: linear by default; nearest for pictures drawn a texel to a pixel,
    // where rounding in the texture coordinates must not blend in a neighbour.
    bool nearestSampling() const { return nearestSampling_; }
    void setNearestSampling(bool on) { nearestSampling_ = on; }

    // What the last scan of the pixels found; renderers use it to skip texels that cannot show.
    // Both are cleared for good once the picture is drawn on the GPU (render targets).
    bool isOpaque() const { return opaque_; }  // every texel has alpha 255
    const CoverageGrid& coverage() const { return coverage_; }
    void markDrawnOnGpu();
    // For pictures drawn on the GPU (render targets), what whoever draws into them knows: every
    // texel outside the box is zero in every channel. None: any texel may show.
    const std::optional<TexelBox>& drawnBox() const { return drawnBox_; }
    void setDrawnBox(std::optional<TexelBox> box) { drawnBox_ = box; }
    // The same for alpha: every texel outside the box has alpha 255 (an empty box: every texel).
    // None: no texel is known to.
    const std::optional<TexelBox>& opaqueOutside() const { return opaqueOutside_; }
    void setOpaqueOutside(std::optional<TexelBox> box) { opaqueOutside_ = box; }

    // Backend bookkeeping: an opaque GPU name and the context generation it belongs to.
    uint32_t gpuName = 0;
    uint64_t gpuGeneration = 0;
    uint64_t contentVersion = nextContentVersion();  // unique among all textures, renewed when the pixels change
    uint64_t uploadedVersion = 0;                    // what the GPU copy holds
    bool gpuNearest = false;                         // the GPU copy samples the nearest texel

    ~Texture2D() override;

private:
    Texture2D() = default;
    static uint64_t nextContentVersion();
    void scan(const Image& image);

    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    std::string sourcePath_;
    std::unique_ptr<Image> image_;
    bool reloadable_ = false;  // the pixels are still what the source file holds
    bool opaque_ = false;
    bool drawnOnGpu_ = false;
    bool nearestSampling_ = false;
    // Texels changed in place since the picture was `since` (updatePixelsIn).
    struct Change {
        uint64_t since = 0;
        TexelBox box;
    };
    std::optional<Change> change_;
    CoverageGrid coverage_;
    std::optional<TexelBox> drawnBox_;
    std::optional<TexelBox> opaqueOutside_;
    [[no_unique_address]] LiveCounter<Texture2D> live_;  // how many textures exist (leak checks)
};

}  // namespace tarnel
