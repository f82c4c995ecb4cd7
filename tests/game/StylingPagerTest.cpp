// The styling stage's plain parts: a catalogue's paging, a category's put-on / take-off toggle,
// and the category and hair tables.
#include <gtest/gtest.h>

#include "CataloguePager.h"
#include "StyleRecord.h"
#include "StylingCategories.h"

namespace {

using Move = CataloguePager::Move;

// One catalogue to page through: pageStarts holds the number of the first thumbnail on each page,
// counted from 1. With 10 thumbnails in pages of 4 it is 1, 5, 9, and the last page holds just 9
// and 10.
struct PagerCase {
    int count, pageSize;
    std::vector<int> pageStarts;
};

class PagerTable : public ::testing::TestWithParam<PagerCase> {};

// The walk goes forward over pageStarts and then back, so a step that lands right one way but not
// the other is caught. A refused step returns an empty move list, and the check after the forward
// one shows that the page start also stays put.
TEST_P(PagerTable, PagesToTheEndAndBackAndStopsAtBothEnds) {
    const PagerCase c = GetParam();
    CataloguePager pager(c.count, c.pageSize);
    pager.firstPage();
    EXPECT_TRUE(pager.onFirstPage());
    for (size_t i = 1; i < c.pageStarts.size(); ++i) {
        EXPECT_FALSE(pager.onLastPage());
        EXPECT_FALSE(pager.nextPage().empty());
        EXPECT_EQ(pager.pageStart(), c.pageStarts[i]);
    }
    EXPECT_TRUE(pager.onLastPage());
    EXPECT_TRUE(pager.nextPage().empty()) << "past the last page";
    EXPECT_EQ(pager.pageStart(), c.pageStarts.back());
    // The body reads index i - 1, so 1 is the last useful i; an unsigned i could never fall below
    // 0 to end the loop.
    for (size_t i = c.pageStarts.size() - 1; i > 0; --i) {
        EXPECT_FALSE(pager.previousPage().empty());
        EXPECT_EQ(pager.pageStart(), c.pageStarts[i - 1]);
    }
    EXPECT_TRUE(pager.onFirstPage());
    EXPECT_TRUE(pager.previousPage().empty()) << "before the first page";
}

// Besides whole pages, 10 by 4 ends on a short page, and 3 by 4 has a single page: both loops are
// skipped and the first page must also report itself as the last.
INSTANTIATE_TEST_SUITE_P(Catalogues, PagerTable,
                         ::testing::Values(PagerCase{20, 4, {1, 5, 9, 13, 17}}, PagerCase{12, 4, {1, 5, 9}},
                                           PagerCase{24, 3, {1, 4, 7, 10, 13, 16, 19, 22}},
                                           PagerCase{10, 4, {1, 5, 9}}, PagerCase{3, 4, {1}}));

TEST(CataloguePager, AStepSlidesTheShownPageOutAndTheNeighbourIn) {
    CataloguePager pager(12, 4);
    const std::vector<Move> first = pager.firstPage();
    // All 12 thumbnails are parked below and then 4 are moved into slots, which makes 16. The
    // reads by index that follow need this size, hence the ASSERT.
    ASSERT_EQ(first.size(), 16u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(first[static_cast<size_t>(i)], (Move{i + 1, CataloguePager::kBelow}));
    EXPECT_EQ(first[12], (Move{1, 0}));
    EXPECT_EQ(first[15], (Move{4, 3}));

    // Vectors compare in order, so the moves out must come before the moves in. Thumbnails count
    // from 1 but slots from 0: thumbnail 5 takes slot 0.
    EXPECT_EQ(pager.nextPage(), (std::vector<Move>{{1, CataloguePager::kAbove}, {2, CataloguePager::kAbove},
                                                   {3, CataloguePager::kAbove}, {4, CataloguePager::kAbove},
                                                   {5, 0}, {6, 1}, {7, 2}, {8, 3}}));
    EXPECT_EQ(pager.previousPage(), (std::vector<Move>{{5, CataloguePager::kBelow}, {6, CataloguePager::kBelow},
                                                       {7, CataloguePager::kBelow}, {8, CataloguePager::kBelow},
                                                       {1, 0}, {2, 1}, {3, 2}, {4, 3}}));
    // A short last page only fills the slots it has.
    CataloguePager shortLast(10, 4);
    // A new pager already stands on its first page without firstPage(). Two steps take the start
    // from 1 to 5 to 9, so 9 goes to slot 0 and 10 to slot 1.
    shortLast.nextPage();
    const std::vector<Move> last = shortLast.nextPage();
    EXPECT_EQ(last.back(), (Move{10, 1}));
    EXPECT_TRUE(shortLast.onLastPage());
}

TEST(CataloguePager, NonsenseSizesStillPage) {
    CataloguePager pager(0, 0);
    EXPECT_EQ(pager.firstPage().size(), 2u);  // one thumbnail, parked then shown
    EXPECT_TRUE(pager.onLastPage());
    EXPECT_TRUE(pager.nextPage().empty());
}

// --- The toggle ---------------------------------------------------------------------------------

TEST(StyleRecord, TapsOnOneThumbnailFlipAndANewThumbnailAlwaysPutsOn) {
    const struct {
        const char* what;
        std::vector<int> taps;
        std::vector<StyleTap> results;
    } cases[] = {
        {"one thumbnail three times", {7003, 7003, 7003}, {StyleTap::PutOn, StyleTap::TakeOff, StyleTap::PutOn}},
        {"two, then five, then two", {7002, 7005, 7002}, {StyleTap::PutOn, StyleTap::PutOn, StyleTap::PutOn}},
        {"off, then another", {7002, 7002, 7005, 7005}, {StyleTap::PutOn, StyleTap::TakeOff, StyleTap::PutOn, StyleTap::TakeOff}},
        {"off, then back to the first", {7002, 7005, 7005, 7002}, {StyleTap::PutOn, StyleTap::PutOn, StyleTap::TakeOff, StyleTap::PutOn}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StyleRecord record;
        EXPECT_EQ(record.tried, 0);
        std::vector<StyleTap> results;
        for (int tag : c.taps) results.push_back(record.tap(tag));
        EXPECT_EQ(results, c.results);
        // tried is a flag, not a tap count: it is still 1 after three or four taps, and a take-off
        // does not clear it.
        EXPECT_EQ(record.tried, 1);
        EXPECT_EQ(record.last_tag, c.taps.back());
        EXPECT_EQ(record.worn, c.results.back() == StyleTap::PutOn ? 1 : 0);
    }
}

// --- Tables -------------------------------------------------------------------------------------

TEST(StylingCategories, TagsAndPicturesFollowTheCategoryNumbers) {
    int thumbnails = 0;
    for (const StyleCategoryInfo& info : styleCategories()) {
        SCOPED_TRACE(info.name);
        const int c = static_cast<int>(info.category);
        // Comparing addresses proves that the look-up returns the table's own row and not a copy.
        EXPECT_EQ(&styleCategory(info.category), &info);
        EXPECT_EQ(thumbnailTag(info.category, 1), 1000 * c + 1);
        EXPECT_EQ(upButtonTag(info.category), 100 * c);
        EXPECT_EQ(downButtonTag(info.category), 100 * c + 1);
        EXPECT_EQ(info.count % info.pageSize, 0) << "pages are whole";
        // Thumbnails numbered above responding are shown but do nothing when tapped, so it may be
        // smaller than count.
        EXPECT_LE(info.responding, info.count);
        thumbnails += info.count;
    }
    EXPECT_EQ(thumbnails, 128);
    EXPECT_EQ(numberedPicture("P3_Lips_Thumbs_%d.png", 12), "P3_Lips_Thumbs_12.png");
    EXPECT_EQ(styleCategory(StyleCategory::EyeBall).responding, 10);
    EXPECT_EQ(styleCategory(StyleCategory::EyeBrow).responding, 10);
    EXPECT_EQ(styleCategory(StyleCategory::Hair).responding, 22);
}

TEST(StylingCategories, HairStylesWithABackPartComeInTwoPictures) {
    // Style 0 is included although thumbnails start at 1, because it is the hair worn when nothing
    // is put on.
    for (int style = 0; style <= 24; ++style) {
        SCOPED_TRACE(style);
        const HairPictures pictures = hairPictures(style);
        const bool twoPiece = style == 0 || style == 2 || style == 3 || style == 7 || style == 8 || style == 11 ||
                              style == 13 || style == 15 || style == 17 || style == 18;
        EXPECT_EQ(hairHasBackPart(style), twoPiece);
        if (twoPiece) {
            EXPECT_EQ(pictures.front, "P3_Hair_" + std::to_string(style) + "_Front.png");
            EXPECT_EQ(pictures.back, "P3_Hair_" + std::to_string(style) + "_Back.png");
        } else {
            EXPECT_EQ(pictures.front, "P3_Hair_" + std::to_string(style) + ".png");
            EXPECT_FALSE(pictures.back.has_value());
        }
    }
}

}  // namespace
