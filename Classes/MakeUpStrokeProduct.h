// What one stroke leaves of the snapshot's alpha, composed on the CPU.
//
// Each stamp of the stroke multiplies the snapshot's alpha by (1 - stamp alpha), so the whole
// stroke multiplies it by the product over its stamps. That product, built here in float and
// drawn once with the same erasing blend, leaves what the stamps drawn one by one would leave,
// rounded to 8 bits once instead of at every stamp. A stamp visits only the pixels of each row
// its picture reaches, less those the stroke has already taken all of (which every later stamp
// would leave so): a long stroke of an opaque sponge works only on its leading edge and its rim.
// The result is a small picture holding only the cells the stroke changed, each row of cells
// squeezed to its changed runs, with where each piece of it goes in the target. Plain data in
// and out, in the target's pixels (y up):
//
//   MakeUpStrokeProduct product(width, height, alpha);  // the stamp picture's alpha, rows top-down
//   product.beginStroke(boundsOfAllStamps);
//   for (each stamp) product.stamp(stampRect);
//   product.finish();
//   upload product.picture() (pictureWidth() x pictureHeight()), draw each of product.pieces()
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tarnel/base/Geometry.h"

class MakeUpStrokeProduct {
public:
    static constexpr int kCell = 4;  // pixels; the software rasteriser shades 4 x 4 blocks

    // A part of the target the stroke changed, and where its texels lie in the picture.
    struct Piece {
        int x = 0, y = 0, width = 0, height = 0;  // target pixels
        int texelX = 0, texelY = 0;                // its bottom-left texel in the picture
    };

    MakeUpStrokeProduct() = default;
    // `alpha` holds width * height values, rows top-down. With the wrong number of values
    // known() is false and nothing can be composed.
    MakeUpStrokeProduct(int width, int height, std::span<const uint8_t> alpha);
    bool known() const { return known_; }

    // Starts a stroke whose stamps all lie inside `bounds` (target pixels).
    void beginStroke(const tarnel::Rect& bounds);
    // The next stamp, its picture stretched over `stampRect` (upright), sampled at each pixel
    // centre inside it as linear filtering does. False: the stamp reaches out of the bounds.
    bool stamp(const tarnel::Rect& stampRect);
    // Builds the picture and its pieces from what the stamps left.
    void finish();

    // RGBA, pictureWidth() x pictureHeight(), row 0 the lowest: every channel is how much the
    // erasing blend takes away, 255 * (1 - product).
    std::span<const uint8_t> picture() const { return picture_; }
    int pictureWidth() const { return pictureWidth_; }
    int pictureHeight() const { return pictureHeight_; }
    std::span<const Piece> pieces() const { return pieces_; }

    // What is left of alpha 1 at a target pixel after the stamps so far (1 outside the bounds),
    // as far as it still matters: below half a step of 8 bits it is no longer followed.
    float productAt(int x, int y) const;
    // Pixels the stamps so far have visited, each visit counted.
    long long pixelsVisited() const { return visited_; }

private:
    int width_ = 0, height_ = 0;
    bool known_ = false;
    // The stamp picture, 0..1, rows bottom-up, with its edge texels repeated once all round so
    // that both texels linear filtering reads are always next to each other (clamped edges).
    std::vector<float> alpha_;
    int paddedWidth_ = 0;
    std::vector<int> firstShown_, lastShown_;  // per padded row: texels above zero (none: first > last)

    int originX_ = 0, originY_ = 0;  // the bounds, in whole cells
    int columns_ = 0, rows_ = 0;
    std::vector<float> product_;    // per pixel of the bounds, rows bottom-up
    std::vector<uint8_t> changed_;  // per cell: a stamp visited it
    struct Settled {
        int x0 = 0, x1 = 0;  // per pixel row of the bounds, in its pixels: a run already taken all of
    };
    std::vector<Settled> settled_;
    long long visited_ = 0;
    // The stamp being drawn: per pixel column, the padded texel column read first and the weight
    // of the one after it.
    std::vector<int> texelColumn_;
    std::vector<float> columnWeight_;

    std::vector<uint8_t> picture_;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    std::vector<Piece> pieces_;
};
