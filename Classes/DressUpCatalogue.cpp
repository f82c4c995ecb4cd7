/*
 * Holds the limits of the catalogues and works out page turns. A turn is filled from the old
 * start_, and its arrow flag is read after start_ has moved, so the flag describes the new page.
 */
#include "DressUpCatalogue.h"

CatalogueBounds catalogueBounds(DressUpCatalogue catalogue) {
    switch (catalogue) {
        // The shown counts are multiples of three; with 28 shown, a turn from 25 would ask for 29
        // and 30.
        case DressUpCatalogue::Dress: return {28, 27, 27};
        case DressUpCatalogue::Hair: return {24, 24, 22};
        case DressUpCatalogue::Necklace: return {21, 21, 20};
    }
    return {};
}

std::optional<PageTurn> CataloguePaging::next() {
    if (!hasNext()) return std::nullopt;
    PageTurn turn;
    turn.leaveTo = ThumbSlot::Above;
    for (int i = 0; i < kThumbsPerPage; ++i) {
        turn.leaving[i] = start_ + i;
        turn.arriving[i] = start_ + kThumbsPerPage + i;
    }
    start_ += kThumbsPerPage;
    turn.newStart = start_;
    // Hair shows 24, so its last start is 22, and a turn from 19 sets this flag.
    turn.atLastPage = !hasNext();
    return turn;
}

std::optional<PageTurn> CataloguePaging::previous() {
    if (!hasPrevious()) return std::nullopt;
    PageTurn turn;
    turn.leaveTo = ThumbSlot::Below;
    for (int i = 0; i < kThumbsPerPage; ++i) {
        turn.leaving[i] = start_ + i;
        turn.arriving[i] = start_ - kThumbsPerPage + i;
    }
    start_ -= kThumbsPerPage;
    turn.newStart = start_;
    turn.atFirstPage = !hasPrevious();
    return turn;
}
