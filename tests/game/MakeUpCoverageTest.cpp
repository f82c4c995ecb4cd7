// The coverage markers and regions as plain data, and the points of every step against its table.
#include <gtest/gtest.h>

#include <vector>

#include "MakeUpCoverage.h"
#include "MakeUpLayout.h"

namespace {

using tarnel::Rect;
using tarnel::Vec2;

// A row of markers 10 apart along x, boxes of 4 x 4.
std::vector<Vec2> row(int n) {
    std::vector<Vec2> points;
    for (int i = 0; i < n; ++i) points.push_back({10.0f * static_cast<float>(i), 0});
    return points;
}

TEST(MakeUpCoverage, ARegionFinishesOnlyWithItsLastMarkerAndOnlyOnce) {
    MakeUpCoverage coverage;
    // Sizes cut the row in order: region 0 holds markers 0 to 24, region 1 markers 25 to 29.
    const std::vector<int> sizes{25, 5};
    ASSERT_TRUE(coverage.load(row(30), sizes, {4, 4}));
    // Boxes 4 wide at a spacing of 10 never meet, so each pass can cover one marker only.
    for (int i = 0; i < 24; ++i) {
        const auto pass = coverage.cover(coverage.markerBox(i));
        EXPECT_EQ(pass.coveredCount, 1);
        EXPECT_EQ(pass.finishedCount, 0);
    }
    EXPECT_EQ(coverage.counter(0), 24);
    EXPECT_FALSE(coverage.isRegionFinished(0)) << "24 of 25 leave it unfinished";
    auto last = coverage.cover(coverage.markerBox(24));
    ASSERT_EQ(last.finishedCount, 1);
    EXPECT_EQ(last.finished[0], 0);
    // Over the whole region again: nothing new, nothing finishes twice.
    auto again = coverage.cover(Rect(-5, -5, 250, 10));
    // The brush reaches from x -5 to 245: past marker 24, whose box ends at 242, and short of
    // marker 25, whose box starts at 248.
    EXPECT_EQ(again.coveredCount, 0);
    EXPECT_EQ(again.finishedCount, 0);
    EXPECT_FALSE(coverage.isComplete());
    auto rest = coverage.cover(Rect(245, -5, 60, 10));
    EXPECT_EQ(rest.coveredCount, 5);
    EXPECT_EQ(rest.finishedCount, 1);
    EXPECT_TRUE(coverage.isComplete());
}

TEST(MakeUpCoverage, BoxesThatOnlyTouchCount) {
    MakeUpCoverage coverage;
    const std::vector<int> sizes{1};
    ASSERT_TRUE(coverage.load(std::vector<Vec2>{{0, 0}}, sizes, {4, 4}));
    // The marker's box is centred on its point and ends at x 2. A brush starting at 2.5 misses it;
    // one starting at 2 shares just the edge and counts.
    EXPECT_EQ(coverage.cover(Rect(2.5f, 0, 5, 5)).coveredCount, 0);
    EXPECT_EQ(coverage.cover(Rect(2, 0, 5, 5)).coveredCount, 1);
}

TEST(MakeUpCoverage, UnusableTablesAreRefused) {
    // The sizes must add up to the number of points: 4 + 4 leaves two of 10 over, 8 + 4 asks for
    // 12. The last two rows add up but go past a limit.
    const struct {
        const char* name;
        int points;
        std::vector<int> sizes;
    } cases[] = {
        {"sizes short of the points", 10, {4, 4}},
        {"sizes past the points", 10, {8, 4}},
        {"an empty region", 10, {10, 0}},
        {"no regions", 0, {}},
        {"too many regions", 6, {1, 1, 1, 1, 1, 1}},
        {"too many markers", 101, {101}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeUpCoverage coverage;
        EXPECT_FALSE(coverage.load(row(c.points), c.sizes, {4, 4}));
        EXPECT_EQ(coverage.markerCount(), 0);
        // A refused table leaves no regions, and having nothing to cover must not pass for being
        // finished.
        EXPECT_FALSE(coverage.isComplete());
        EXPECT_EQ(coverage.cover(Rect(-1000, -1000, 5000, 5000)).coveredCount, 0);
    }
}

// Every step's markers lie in their regions' bounds, with the counts and first points of the table.
TEST(MakeUpLayout, EveryMarkerLiesInItsRegion) {
    const int counts[makeup_layout::kStepCount] = {100, 30, 30, 50, 15, 55, 30, 20};
    for (int k = 0; k < makeup_layout::kStepCount; ++k) {
        SCOPED_TRACE("step " + std::to_string(2 * k));
        const auto& points = makeup_layout::markerPoints(k);
        ASSERT_EQ(static_cast<int>(points.size()), counts[k]);
        // Runs on across the regions, since the points lie one region after another in a single
        // list.
        size_t i = 0;
        for (const auto& region : makeup_layout::step(k).regions) {
            for (int n = 0; n < region.count; ++n, ++i) {
                const Rect b = region.bounds;
                const Vec2 p = points[i];
                // The 0.01 allows for float rounding at the edges.
                EXPECT_TRUE(p.x >= b.getMinX() - 0.01f && p.x <= b.getMaxX() + 0.01f && p.y >= b.getMinY() - 0.01f &&
                            p.y <= b.getMaxY() + 0.01f)
                    << "marker " << i + 1 << " at " << p.x << ", " << p.y << " of " << region.hint;
            }
        }
    }
    // Spot checks with zero-based indexes: a point shifted within its region would pass the bounds
    // test above.
    EXPECT_EQ(makeup_layout::markerPoints(0)[4], Vec2(219, 795));
    EXPECT_EQ(makeup_layout::markerPoints(3)[2], Vec2(259, 685));
    EXPECT_EQ(makeup_layout::markerPoints(7)[2], Vec2(300, 550));
}

}  // namespace
