#include "MakeUpStrokeProduct.h"

#include <algorithm>
#include <cmath>

namespace {

// First pixel whose centre is at or past `edge`: pixels [first(a), first(b)) have centres in [a, b).
int firstCentreFrom(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

// A pixel left with less than this comes out fully taken (255 after rounding) whatever follows.
constexpr float kSettled = 0.5f / 255;

}  // namespace

MakeUpStrokeProduct::MakeUpStrokeProduct(int width, int height, std::span<const uint8_t> alpha)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    known_ = width_ > 0 && height_ > 0 && alpha.size() == static_cast<size_t>(width_) * height_;
    if (!known_) return;
    paddedWidth_ = width_ + 2;
    const int paddedHeight = height_ + 2;
    alpha_.resize(static_cast<size_t>(paddedWidth_) * paddedHeight);
    firstShown_.assign(static_cast<size_t>(paddedHeight), paddedWidth_);
    lastShown_.assign(static_cast<size_t>(paddedHeight), -1);
    for (int y = 0; y < paddedHeight; ++y) {
        const size_t stored = static_cast<size_t>(height_ - 1 - std::clamp(y - 1, 0, height_ - 1)) * width_;
        for (int x = 0; x < paddedWidth_; ++x) {
            const uint8_t a = alpha[stored + static_cast<size_t>(std::clamp(x - 1, 0, width_ - 1))];
            alpha_[static_cast<size_t>(y) * paddedWidth_ + x] = a / 255.0f;
            if (a == 0) continue;
            firstShown_[static_cast<size_t>(y)] = std::min(firstShown_[static_cast<size_t>(y)], x);
            lastShown_[static_cast<size_t>(y)] = x;
        }
    }
}

void MakeUpStrokeProduct::beginStroke(const tarnel::Rect& bounds) {
    originX_ = static_cast<int>(std::floor(bounds.getMinX() / kCell));
    originY_ = static_cast<int>(std::floor(bounds.getMinY() / kCell));
    columns_ = std::max(static_cast<int>(std::ceil(bounds.getMaxX() / kCell)) - originX_, 0);
    rows_ = std::max(static_cast<int>(std::ceil(bounds.getMaxY() / kCell)) - originY_, 0);
    product_.assign(static_cast<size_t>(columns_) * rows_ * kCell * kCell, 1.0f);
    changed_.assign(static_cast<size_t>(columns_) * rows_, 0);
    settled_.assign(static_cast<size_t>(rows_) * kCell, Settled{});
    visited_ = 0;
    picture_.clear();
    pieces_.clear();
    pictureWidth_ = pictureHeight_ = 0;
}

bool MakeUpStrokeProduct::stamp(const tarnel::Rect& q) {
    if (!known_) return false;
    const float qx0 = q.getMinX(), qy0 = q.getMinY(), qx1 = q.getMaxX(), qy1 = q.getMaxY();
    if (!(qx1 > qx0) || !(qy1 > qy0)) return true;
    const int left = originX_ * kCell, bottom = originY_ * kCell;
    const int xa = firstCentreFrom(qx0), xb = firstCentreFrom(qx1);
    const int ya = firstCentreFrom(qy0), yb = firstCentreFrom(qy1);
    if (xa < left || ya < bottom || xb > left + columns_ * kCell || yb > bottom + rows_ * kCell) return false;
    if (xa >= xb || ya >= yb) return true;

    // Linear filtering as GL does it: a sample at each pixel centre, between the two texels
    // around it; the padding stands for the clamped edges.
    const float texelsPerX = static_cast<float>(width_) / (qx1 - qx0);
    const float texelsPerY = static_cast<float>(height_) / (qy1 - qy0);
    const int n = xb - xa;
    texelColumn_.resize(static_cast<size_t>(n));
    columnWeight_.resize(texelColumn_.size());
    for (int x = xa; x < xb; ++x) {
        const float s = (static_cast<float>(x) + 0.5f - qx0) * texelsPerX - 0.5f;
        const float first = std::floor(s);
        texelColumn_[static_cast<size_t>(x - xa)] = std::clamp(static_cast<int>(first) + 1, 0, width_);
        columnWeight_[static_cast<size_t>(x - xa)] = s - first;
    }
    const int* column = texelColumn_.data();
    const float* weight = columnWeight_.data();
    // The first of the stamp's pixel columns reading a texel at or past v: the columns read rise
    // with x, and a row's texels above zero begin and end about where the last row's did, so the
    // search walks from the last answer.
    const auto firstReading = [&](int& k, int v) {
        while (k > 0 && column[k - 1] >= v) --k;
        while (k < n && column[k] < v) ++k;
        return k;
    };
    int fromColumn = 0, toColumn = n;
    const int span = columns_ * kCell;
    for (int y = ya; y < yb; ++y) {
        const float s = (static_cast<float>(y) + 0.5f - qy0) * texelsPerY - 0.5f;
        const float first = std::floor(s);
        const int row = std::clamp(static_cast<int>(first) + 1, 0, height_);
        const auto texelRow = static_cast<size_t>(row);
        const int shownFrom = std::min(firstShown_[texelRow], firstShown_[texelRow + 1]);
        const int shownTo = std::max(lastShown_[texelRow], lastShown_[texelRow + 1]);
        if (shownFrom > shownTo) continue;
        // In pixels of the bounds from here on.
        const int x0 = xa - left + firstReading(fromColumn, shownFrom - 1);
        const int x1 = xa - left + firstReading(toColumn, shownTo + 1);
        if (x0 >= x1) continue;
        const float* low = alpha_.data() + texelRow * paddedWidth_;
        const float* high = low + paddedWidth_;
        const float fy = s - first;
        float* out = product_.data() + static_cast<size_t>(y - bottom) * span;
        uint8_t* cells = changed_.data() + static_cast<size_t>((y - bottom) / kCell) * columns_;
        const int toStamp = left - xa;
        const auto visit = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                const int c = column[x + toStamp];
                const float fx = weight[x + toStamp];
                // Written as a + (b - a) * f so that four equal taps give exactly their value.
                const float below = low[c] + (low[c + 1] - low[c]) * fx;
                const float above = high[c] + (high[c + 1] - high[c]) * fx;
                out[x] *= 1.0f - (below + (above - below) * fy);
            }
            // Mostly one or two cells: the ends are set without a call to fill.
            const int firstCell = from / kCell, lastCell = (to - 1) / kCell;
            cells[firstCell] = cells[lastCell] = 1;
            for (int cell = firstCell + 1; cell < lastCell; ++cell) cells[cell] = 1;
            visited_ += to - from;
        };
        const auto done = [&](int x) { return out[x] < kSettled; };
        // Less what the stroke has already taken all of; a visited span touching that run's end
        // carries it on over its pixels taken all of.
        Settled& taken = settled_[static_cast<size_t>(y - bottom)];
        if (taken.x0 >= taken.x1) {
            visit(x0, x1);
            int x = x0;
            while (x < x1 && !done(x)) ++x;
            taken = {x, x};
            while (taken.x1 < x1 && done(taken.x1)) ++taken.x1;
        } else if (x1 <= taken.x0 || x0 >= taken.x1) {
            visit(x0, x1);
            if (x1 == taken.x0) {
                while (taken.x0 > x0 && done(taken.x0 - 1)) --taken.x0;
            } else if (x0 == taken.x1) {
                while (taken.x1 < x1 && done(taken.x1)) ++taken.x1;
            }
        } else {
            if (x0 < taken.x0) {
                visit(x0, taken.x0);
                while (taken.x0 > x0 && done(taken.x0 - 1)) --taken.x0;
            }
            if (taken.x1 < x1) {
                visit(taken.x1, x1);
                while (taken.x1 < x1 && done(taken.x1)) ++taken.x1;
            }
        }
    }
    return true;
}

void MakeUpStrokeProduct::finish() {
    pieces_.clear();
    // The picture keeps, row after row of cells, only that row's runs of changed cells, side by
    // side from its left edge; rows without any are left out. A run that repeats the one below it
    // at the same place in the picture lengthens that piece instead of starting one.
    struct Run {
        int first, last;
    };
    std::vector<std::vector<Run>> runs(static_cast<size_t>(rows_));
    int widest = 0, usedRows = 0;
    for (int j = 0; j < rows_; ++j) {
        const uint8_t* row = changed_.data() + static_cast<size_t>(j) * columns_;
        int cells = 0;
        for (int i = 0; i < columns_; ++i) {
            if (!row[i]) continue;
            int last = i;
            while (last + 1 < columns_ && row[last + 1]) ++last;
            runs[static_cast<size_t>(j)].push_back({i, last});
            cells += last - i + 1;
            i = last;
        }
        widest = std::max(widest, cells);
        usedRows += cells > 0;
    }
    pictureWidth_ = widest * kCell;
    pictureHeight_ = usedRows * kCell;
    picture_.assign(static_cast<size_t>(pictureWidth_) * pictureHeight_ * 4, 0);
    const int span = columns_ * kCell;
    std::vector<size_t> below, reaching;  // pieces reaching the top of the row below, and of this one
    int texelY = 0;
    for (int j = 0; j < rows_; ++j) {
        reaching.clear();
        int texelX = 0;
        for (const Run& run : runs[static_cast<size_t>(j)]) {
            const int x = (originX_ + run.first) * kCell, width = (run.last - run.first + 1) * kCell;
            const auto same = std::find_if(below.begin(), below.end(), [&](size_t p) {
                return pieces_[p].x == x && pieces_[p].width == width && pieces_[p].texelX == texelX;
            });
            if (same != below.end()) {
                pieces_[*same].height += kCell;
                reaching.push_back(*same);
            } else {
                pieces_.push_back({x, (originY_ + j) * kCell, width, kCell, texelX, texelY});
                reaching.push_back(pieces_.size() - 1);
            }
            for (int py = 0; py < kCell; ++py) {
                const float* from = product_.data() + static_cast<size_t>(j * kCell + py) * span + run.first * kCell;
                uint8_t* to = picture_.data() + (static_cast<size_t>(texelY + py) * pictureWidth_ + texelX) * 4;
                for (int k = 0; k < width; ++k) {
                    const auto taken = static_cast<uint8_t>(255.0f * (1.0f - from[k]) + 0.5f);
                    to[4 * k] = to[4 * k + 1] = to[4 * k + 2] = to[4 * k + 3] = taken;
                }
            }
            texelX += width;
        }
        // A row left out of the picture breaks every piece.
        std::swap(below, reaching);
        if (!below.empty()) texelY += kCell;
    }
}

float MakeUpStrokeProduct::productAt(int x, int y) const {
    const int i = x - originX_ * kCell, j = y - originY_ * kCell;
    if (i < 0 || j < 0 || i >= columns_ * kCell || j >= rows_ * kCell) return 1;
    return product_[static_cast<size_t>(j) * columns_ * kCell + i];
}
