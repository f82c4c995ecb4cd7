// Finds the parts of a frame's window quads that nothing shows: under a later opaque picture, or
// out of the window. Plain data in and out, so it is tested without GL.
//
// Cheap to know only: a cover is an upright rectangle on screen drawn opaque with a normal blend
// (an opaque picture or plain colour, every corner at full alpha, every channel written), or a
// render target's texture shown upright where the target knows its alpha is one everywhere but in
// one box. A quad whose pixels lie inside a cover (and off its box) is left out; one of a single
// colour reaching into the box of a cover that otherwise holds it is cut down to that box (an
// upright picture in place, others into pieces). Pixels a cover takes over are exactly the
// cover's whatever was under them, so no pixel changes.
//
//   HiddenQuads hidden;
//   hidden.find(batches, quads, space);     // back to front; quads cut in place
//   if (!hidden.keeps(i)) ...               // quad i shows nothing (or only hidden.piecesOf(i))
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "tarnel/render/BlendFunc.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/render/gles/PointSprites.h"

namespace tarnel {

class HiddenQuads {
public:
    struct Batch {
        const Texture2D* texture = nullptr;  // null: plain colour
        BlendFunc blend;
        ColorMask mask;
        bool points = false;  // drawn as point sprites: never cut, only left out
        size_t first = 0;     // its quads in the frame's list
        size_t count = 0;
    };

    // Goes over the batches back to front, in the window `space` (design points to pixels).
    void find(std::span<const Batch> batches, std::span<Quad> quads, const PixelSpace& space);
    // False for a quad left out, and for one cut into pieces (piecesOf then holds them).
    bool keeps(size_t quad) const { return keep_[quad] == kKept; }
    std::span<const Quad> piecesOf(size_t quad) const {
        if (keep_[quad] != kInPieces) return {};
        const auto [first, count] = pieceRange_[quad];
        return std::span<const Quad>(pieces_).subspan(first, count);
    }
    int leftOut() const { return leftOut_; }
    int cut() const { return cut_; }

private:
    // Pixels [x0, x1) x [y0, y1).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
        bool holds(const Box& b) const { return b.x0 >= x0 && b.x1 <= x1 && b.y0 >= y0 && b.y1 <= y1; }
        bool meets(const Box& b) const { return b.x0 < x1 && x0 < b.x1 && b.y0 < y1 && y0 < b.y1; }
    };
    struct Cover {
        Box whole;  // pixels it surely takes over
        Box hole;   // but these (empty: none)
    };

    enum : uint8_t { kLeftOut, kKept, kInPieces };

    void addCover(const Batch& batch, const Quad& quad, const PixelSpace& space);
    static bool cutTo(Quad& quad, const Box& keep, const PixelSpace& space);
    // Appends the parts of `quad` inside `keep` to pieces_; false when it cannot be cut so.
    bool cutIntoPieces(const Quad& quad, const Box& keep, const PixelSpace& space);

    std::vector<uint8_t> keep_;
    std::vector<Quad> pieces_;
    std::vector<std::pair<uint32_t, uint32_t>> pieceRange_;  // per quad: first and count in pieces_
    std::vector<Cover> covers_;
    int leftOut_ = 0;
    int cut_ = 0;
};

}  // namespace tarnel
