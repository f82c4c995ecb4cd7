/*
 * Works out, for each stamp of a stroke, which rectangles of it can still change the target. The
 * constructor turns the picture's alpha into two summed tables, so asking whether a block of
 * texels shows anything, or has a hole, takes four lookups. beginStroke lays the cell grid over
 * the stroke's bounds and clears its marks; until it has run, a stamp falls outside the grid and
 * comes back whole. Each stamp then reads the marks earlier stamps left and adds its own.
 */
#include "MakeUpStrokeCells.h"

#include <algorithm>
#include <cmath>

namespace {

// Table of `hit` texels: entry (x, y) counts them in [0, x) x [0, y), y up.
template <typename Hit>
std::vector<int> summedTable(int w, int h, std::span<const uint8_t> alpha, Hit hit) {
    // The extra row and column stay zero, so count() needs no special case at index 0.
    std::vector<int> table(static_cast<size_t>(w + 1) * (h + 1), 0);
    for (int y = 0; y < h; ++y) {
        const size_t stored = static_cast<size_t>(h - 1 - y) * w;  // pictures are stored top-down
        int row = 0;
        for (int x = 0; x < w; ++x) {
            row += hit(alpha[stored + x]) ? 1 : 0;
            table[static_cast<size_t>(y + 1) * (w + 1) + x + 1] = table[static_cast<size_t>(y) * (w + 1) + x + 1] + row;
        }
    }
    return table;
}

// The texels linear filtering reads for sample points in [from, to] (texel units), with a
// little room for rounding, clamped as the picture's edges are.
void texelsRead(float from, float to, int size, int& first, int& last) {
    // A sample at u reads texels floor(u - 0.5) and the next one. For 0 to 4 in a picture 8 wide
    // that gives -1, clamped to 0, up to 3 + 1 = 4.
    first = std::clamp(static_cast<int>(std::floor(from - 0.5f - 0.01f)), 0, size - 1);
    last = std::clamp(static_cast<int>(std::floor(to - 0.5f + 0.01f)) + 1, 0, size - 1);
}

}  // namespace

MakeUpStrokeCells::MakeUpStrokeCells(int width, int height, std::span<const uint8_t> alpha)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    known_ = width_ > 0 && height_ > 0 && alpha.size() == static_cast<size_t>(width_) * height_;
    if (!known_) return;
    shown_ = summedTable(width_, height_, alpha, [](uint8_t a) { return a > 0; });
    holes_ = summedTable(width_, height_, alpha, [](uint8_t a) { return a < 255; });
}

int MakeUpStrokeCells::count(const std::vector<int>& table, int x0, int y0, int x1, int y1) const {
    const auto at = [&](int x, int y) { return table[static_cast<size_t>(y) * (width_ + 1) + x]; };
    // The table's ends are exclusive, hence the + 1 on the inclusive x1 and y1. The lower-left
    // block is subtracted twice and so added back.
    return at(x1 + 1, y1 + 1) - at(x0, y1 + 1) - at(x1 + 1, y0) + at(x0, y0);
}

void MakeUpStrokeCells::beginStroke(const tarnel::Rect& bounds) {
    originX_ = static_cast<int>(std::floor(bounds.getMinX() / kCell));
    originY_ = static_cast<int>(std::floor(bounds.getMinY() / kCell));
    // The cell holding the far edge is counted even when the edge lies on its border: bounds from
    // 0 to 8 give 3 columns, matching the i1 = 2 that stamp() computes for an edge at 8.
    columns_ = std::max(static_cast<int>(std::floor(bounds.getMaxX() / kCell)) - originX_ + 1, 0);
    rows_ = std::max(static_cast<int>(std::floor(bounds.getMaxY() / kCell)) - originY_ + 1, 0);
    done_.assign(static_cast<size_t>(columns_) * rows_, 0);
}

std::span<const tarnel::Rect> MakeUpStrokeCells::stamp(const tarnel::Rect& q) {
    pieces_.clear();
    const float qx0 = q.getMinX(), qy0 = q.getMinY(), qx1 = q.getMaxX(), qy1 = q.getMaxY();
    // Written negated so that NaN edges are turned away too; the divisions by width and height
    // below rely on it.
    if (!(qx1 > qx0) || !(qy1 > qy0)) return pieces_;
    const int i0 = static_cast<int>(std::floor(qx0 / kCell)) - originX_;
    const int i1 = static_cast<int>(std::floor(qx1 / kCell)) - originX_;
    const int j0 = static_cast<int>(std::floor(qy0 / kCell)) - originY_;
    const int j1 = static_cast<int>(std::floor(qy1 / kCell)) - originY_;
    // Untracked (outside the stroke's bounds, or nothing known of the picture): drawn whole.
    if (!known_ || i0 < 0 || j0 < 0 || i1 >= columns_ || j1 >= rows_) {
        pieces_.push_back(q);
        return pieces_;
    }
    const float texelsPerX = static_cast<float>(width_) / (qx1 - qx0);
    const float texelsPerY = static_cast<float>(height_) / (qy1 - qy0);
    struct Run {
        int i0, i1;
        // An index, not a pointer, because pieces_ may reallocate as it grows.
        size_t piece;
    };
    std::vector<Run> previous, current;
    for (int j = j0; j <= j1; ++j) {
        const float cy0 = static_cast<float>((originY_ + j) * kCell), cy1 = cy0 + kCell;
        const float ry0 = std::max(qy0, cy0), ry1 = std::min(qy1, cy1);
        int ty0 = 0, ty1 = 0;
        texelsRead((ry0 - qy0) * texelsPerY, (ry1 - qy0) * texelsPerY, height_, ty0, ty1);
        // A cell the stamp covers only in part must never be marked done, as its remaining pixels
        // may still have alpha left.
        const bool wholeRows = ry0 == cy0 && ry1 == cy1;
        current.clear();
        int runStart = -1;
        const auto closeRun = [&](int end) {
            if (runStart < 0) return;
            const auto same = std::find_if(previous.begin(), previous.end(),
                                           [&](const Run& r) { return r.i0 == runStart && r.i1 == end; });
            // Only the row directly below is searched, so a piece grows upwards without gaps. With
            // the stamp's bottom at 0, equal runs in the first two rows become one piece of height
            // 8.
            if (same != previous.end()) {
                tarnel::Rect& piece = pieces_[same->piece];
                piece.size.height = ry1 - piece.getMinY();
                current.push_back(*same);
            } else {
                const float x0 = std::max(qx0, static_cast<float>((originX_ + runStart) * kCell));
                const float x1 = std::min(qx1, static_cast<float>((originX_ + end) * kCell + kCell));
                pieces_.emplace_back(x0, ry0, x1 - x0, ry1 - ry0);
                current.push_back({runStart, end, pieces_.size() - 1});
            }
            runStart = -1;
        };
        for (int i = i0; i <= i1; ++i) {
            uint8_t& done = done_[static_cast<size_t>(j) * columns_ + i];
            bool drawn = false;
            if (!done) {
                const float cx0 = static_cast<float>((originX_ + i) * kCell), cx1 = cx0 + kCell;
                const float rx0 = std::max(qx0, cx0), rx1 = std::min(qx1, cx1);
                int tx0 = 0, tx1 = 0;
                texelsRead((rx0 - qx0) * texelsPerX, (rx1 - qx0) * texelsPerX, width_, tx0, tx1);
                // Decided before the cell is marked, so the stamp that finishes a cell still draws
                // it.
                drawn = count(shown_, tx0, ty0, tx1, ty1) > 0;
                // Wholly covered with opaque texels: zero alpha from here on.
                if (drawn && wholeRows && rx0 == cx0 && rx1 == cx1 && count(holes_, tx0, ty0, tx1, ty1) == 0) done = 1;
            }
            if (drawn && runStart < 0) runStart = i;
            if (!drawn) closeRun(i - 1);
        }
        // Closes a run that reaches the stamp's last column, which the loop leaves open.
        closeRun(i1);
        std::swap(previous, current);
    }
    return pieces_;
}
