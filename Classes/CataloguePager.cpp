/*
 * Turns page steps over a numbered catalogue into lists of moves. A turn parks the page that
 * start_ names, then shifts start_, then places the new page, so these steps cannot be swapped.
 */
#include "CataloguePager.h"

#include <algorithm>

CataloguePager::CataloguePager(int count, int pageSize) : count_(std::max(1, count)), size_(std::max(1, pageSize)) {}

void CataloguePager::placePage(int first, std::vector<Move>& moves) const {
    // The last page may be short: with 10 thumbnails and 4 slots, page start 9 places only 9 and
    // 10, in slots 0 and 1.
    for (int i = 0; i < size_ && first + i <= count_; ++i) moves.push_back({first + i, i});
}

void CataloguePager::parkPage(int first, int where, std::vector<Move>& moves) const {
    for (int i = first; i < first + size_ && i <= count_; ++i) moves.push_back({i, where});
}

std::vector<CataloguePager::Move> CataloguePager::firstPage() {
    start_ = 1;
    std::vector<Move> moves;
    // Thumbnails of the first page appear twice in the list, so the moves must be applied in order
    // for the slots to win.
    for (int i = 1; i <= count_; ++i) moves.push_back({i, kBelow});
    placePage(1, moves);
    return moves;
}

std::vector<CataloguePager::Move> CataloguePager::previousPage() {
    std::vector<Move> moves;
    if (onFirstPage()) return moves;
    parkPage(start_, kBelow, moves);
    start_ = std::max(1, start_ - size_);
    placePage(start_, moves);
    return moves;
}

std::vector<CataloguePager::Move> CataloguePager::nextPage() {
    std::vector<Move> moves;
    if (onLastPage()) return moves;
    parkPage(start_, kAbove, moves);
    start_ += size_;
    placePage(start_, moves);
    return moves;
}
