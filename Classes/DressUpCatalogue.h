// The dress-up catalogues as plain data: how many thumbnails each has, which of them can be
// chosen, how the strip pages three at a time, and the put-on / take-off toggle of a catalogue.
//
//   CataloguePaging pages(DressUpCatalogue::Hair);
//   if (auto turn = pages.next()) { /* slide turn->leaving up, turn->arriving into the slots */ }
//   WornToggle toggle;
//   toggle.tapped(4);
//   bool putOn = toggle.turn();   // true: item 4 goes on; the same thumbnail again takes it off
#pragma once

#include <array>
#include <optional>

enum class DressUpCatalogue { Dress = 0, Hair = 1, Necklace = 2 };
inline constexpr int kDressUpCatalogues = 3;
inline constexpr int kThumbsPerPage = 3;

struct CatalogueBounds {
    int thumbnails = 0;   // items (and menus) in the strip
    int shown = 0;        // thumbnails 1..shown are ever paged into view
    int choosable = 0;    // thumbnails 1..choosable take taps; the rest stay inert
};

// Dresses 28 (28 never shown), hair styles 24 (23 and 24 shown but inert), necklaces 21 (21 inert).
CatalogueBounds catalogueBounds(DressUpCatalogue catalogue);

// Where a thumbnail goes in a page turn: parked above or below the strip, or one of its slots.
enum class ThumbSlot { Above = 0, Slot1 = 1, Slot2 = 2, Slot3 = 3, Below = 4 };

struct PageTurn {
    std::array<int, kThumbsPerPage> leaving{};   // thumbnail numbers that leave the slots
    ThumbSlot leaveTo = ThumbSlot::Above;
    std::array<int, kThumbsPerPage> arriving{};  // thumbnail numbers for slots 1, 2, 3
    int newStart = 1;
    bool atFirstPage = false;                    // the previous arrow dims
    bool atLastPage = false;                     // the next arrow dims
};

// The page shown in one catalogue's strip; page starts are 1, 4, 7, ...
class CataloguePaging {
public:
    explicit CataloguePaging(DressUpCatalogue catalogue) : bounds_(catalogueBounds(catalogue)) {}

    int pageStart() const { return start_; }
    int lastPageStart() const { return bounds_.shown - kThumbsPerPage + 1; }
    bool hasNext() const { return start_ < lastPageStart(); }
    bool hasPrevious() const { return start_ > 1; }
    const CatalogueBounds& bounds() const { return bounds_; }

    // Back to the first page.
    void reset() { start_ = 1; }
    // The next three thumbnails in (the shown ones slide up); nothing past the last page.
    std::optional<PageTurn> next();
    // The previous three back (the shown ones slide down); nothing before the first page.
    std::optional<PageTurn> previous();

private:
    CatalogueBounds bounds_;
    int start_ = 1;
};

// One catalogue's toggle. A tap on a thumbnail other than the last one tapped always puts its
// item on; a tap on the same one flips it off and on again.
class WornToggle {
public:
    // Every tap, also one on a busy thumbnail: a new thumbnail starts from "not worn".
    void tapped(int thumbnail) {
        if (thumbnail != last_) worn_ = false;
        last_ = thumbnail;
    }
    // After tapped(): true when the item goes on, false when it comes off.
    bool turn() {
        worn_ = !worn_;
        return worn_;
    }
    bool isWorn() const { return worn_; }
    int last() const { return last_; }

private:
    int last_ = 0;
    bool worn_ = false;
};
