// The catalogue rules as plain data: page starts and bounds, and the put-on / take-off toggle.
#include <gtest/gtest.h>

#include "DressUpCatalogue.h"

namespace {

TEST(DressUpCatalogue, PagesRunInThreesToTheLastShownThumbnail) {
    // Hair shows 24 thumbnails but only 22 can be chosen, and necklaces show 21 with 20 choosable,
    // so paging follows the shown count and not the choosable one.
    const struct {
        DressUpCatalogue catalogue;
        int lastStart;
        int choosable;
    } cases[] = {{DressUpCatalogue::Dress, 25, 27}, {DressUpCatalogue::Hair, 22, 22}, {DressUpCatalogue::Necklace, 19, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.catalogue));
        CataloguePaging pages(c.catalogue);
        EXPECT_EQ(pages.bounds().choosable, c.choosable);
        EXPECT_FALSE(pages.previous()) << "nothing before the first page";
        int turns = 0;
        // next() gives nothing on the last page and leaves the start alone, which ends the loop.
        // Dresses go 1, 4, ... 25, that is (25 - 1) / 3 = 8 turns.
        while (auto turn = pages.next()) {
            ++turns;
            EXPECT_EQ(turn->leaveTo, ThumbSlot::Above);
            EXPECT_EQ(turn->arriving[0], turn->leaving[0] + 3);
            EXPECT_EQ(turn->atLastPage, turn->newStart == c.lastStart);
        }
        EXPECT_EQ(pages.pageStart(), c.lastStart);
        EXPECT_EQ(turns, (c.lastStart - 1) / 3);
        EXPECT_EQ(pages.pageStart() + 2, pages.bounds().shown) << "the last page ends on the last shown thumbnail";
        const auto back = pages.previous();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->leaveTo, ThumbSlot::Below);
        EXPECT_EQ(back->leaving, (std::array<int, 3>{c.lastStart, c.lastStart + 1, c.lastStart + 2}));
        EXPECT_EQ(back->arriving, (std::array<int, 3>{c.lastStart - 3, c.lastStart - 2, c.lastStart - 1}));
        pages.reset();
        EXPECT_EQ(pages.pageStart(), 1);
    }
}

TEST(DressUpCatalogue, ANewThumbnailPutsOnAndTheSameOneFlips) {
    WornToggle toggle;
    // Only the thumbnail tapped just before matters: 4 goes on again after 6, although 4 was worn
    // earlier.
    const struct {
        int tap;
        bool putOn;
    } taps[] = {{4, true}, {4, false}, {4, true}, {6, true}, {4, true}, {4, false}, {6, true}};
    for (const auto& t : taps) {
        toggle.tapped(t.tap);
        EXPECT_EQ(toggle.turn(), t.putOn) << t.tap;
    }
    // A busy thumbnail only counts as the last one tapped.
    toggle.tapped(9);
    // The last turn was on 6, so 6 alone would flip it off. The 9 in between, with no turn() of
    // its own, makes 6 count as new.
    toggle.tapped(6);
    EXPECT_TRUE(toggle.turn());
}

}  // namespace
