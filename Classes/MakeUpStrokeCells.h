// Which pixels of the snapshot each stamp of a stroke still has to draw.
//
// The stroke's stamps multiply the snapshot's alpha by (1 - stamp alpha), one after another, one
// per unit of the move. Once a stamp has covered a pixel with fully opaque texels its alpha is
// zero and every later stamp leaves it so; where a stamp's texels are clear it changes nothing.
// The target is split into square cells of pixels: a stamp draws only the cells it can still
// change, clipped to its own rectangle, and a cell it covers wholly with opaque texels is left
// out by the stamps after it. The picture is the same as drawing every stamp whole; a sponge
// stroke shades a fraction of the pixels. Plain data in and out, in the target's pixels:
//
//   MakeUpStrokeCells cells(width, height, alpha);    // the stamp picture's alpha, rows top-down
//   cells.beginStroke(boundsOfAllStamps);
//   for (each stamp) for (const Rect& r : cells.stamp(stampRect)) draw the stamp clipped to r;
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tarnel/base/Geometry.h"

class MakeUpStrokeCells {
public:
    static constexpr int kCell = 4;  // pixels; the software rasteriser shades 4 x 4 blocks

    MakeUpStrokeCells() = default;
    // `alpha` holds width * height values, rows top-down as pictures are stored. With the wrong
    // number of values no texel counts as clear or opaque: every stamp is drawn whole.
    MakeUpStrokeCells(int width, int height, std::span<const uint8_t> alpha);

    // Forgets what earlier strokes covered; `bounds` (target pixels) holds every stamp to come.
    void beginStroke(const tarnel::Rect& bounds);
    // The next stamp, its picture stretched over `stampRect` (target pixels, upright): the parts
    // of it to draw, valid until the next call.
    std::span<const tarnel::Rect> stamp(const tarnel::Rect& stampRect);

    int width() const { return width_; }
    int height() const { return height_; }

private:
    // Texels in [x0, x1] x [y0, y1] (indices, y up) that are not clear / not opaque.
    int count(const std::vector<int>& table, int x0, int y0, int x1, int y1) const;

    int width_ = 0, height_ = 0;
    bool known_ = false;
    std::vector<int> shown_;   // summed table of texels above zero
    std::vector<int> holes_;   // summed table of texels below 255
    int originX_ = 0, originY_ = 0, columns_ = 0, rows_ = 0;  // the stroke's cells
    std::vector<uint8_t> done_;  // cells already at zero alpha
    std::vector<tarnel::Rect> pieces_;
};
