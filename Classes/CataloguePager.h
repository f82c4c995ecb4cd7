// The paging of one thumbnail catalogue: which thumbnail stands in which slot of the strip as
// the up and down buttons page through it. Plain data in and out; the stage moves the sprites.
//
//   CataloguePager pager(20, 4);                   // 20 thumbnails, 4 slots
//   for (auto move : pager.firstPage()) ...         // 1-4 into slots 0-3, the rest below
//   for (auto move : pager.nextPage()) ...          // 1-4 above, 5-8 into the slots
//   bool dimDown = pager.onLastPage();
#pragma once

#include <vector>

class CataloguePager {
public:
    // Where a thumbnail goes: a slot 0..pageSize-1, or parked off the strip.
    static constexpr int kAbove = -1;
    static constexpr int kBelow = -2;
    struct Move {
        int thumbnail = 0;  // 1-based
        int slot = kBelow;
        bool operator==(const Move&) const = default;
    };

    // A catalogue of `count` thumbnails shown `pageSize` at a time (both at least 1).
    CataloguePager(int count, int pageSize);

    // The thumbnail in the top slot (1-based).
    int pageStart() const { return start_; }
    int count() const { return count_; }
    int pageSize() const { return size_; }
    bool onFirstPage() const { return start_ == 1; }
    bool onLastPage() const { return start_ + size_ > count_; }

    // Back to thumbnails 1..P: every thumbnail below the strip, then the first page in its slots.
    std::vector<Move> firstPage();
    // The page before: the shown page slides down out of view, the one before takes the slots.
    // Empty (and nothing changes) on the first page.
    std::vector<Move> previousPage();
    // The page after: the shown page slides up out of view, the next one takes the slots.
    // Empty (and nothing changes) on the last page.
    std::vector<Move> nextPage();

private:
    void placePage(int first, std::vector<Move>& moves) const;
    void parkPage(int first, int where, std::vector<Move>& moves) const;

    int count_ = 1;
    int size_ = 1;
    int start_ = 1;
};
