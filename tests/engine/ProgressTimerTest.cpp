// Progress timers: which part of the sprite shows, the quad drawn for it, and the progress actions.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "TestSupport.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/ProgressTimer.h"
#include "tarnel/scene/Sprite.h"

using namespace tarnel;
using tarnel::test::EngineTest;

namespace {

using tarnel::test::QuadRecorder;

// The plain white texture leaves the timer's own colour and opacity as the only source of colour
// in the drawn quads.
ProgressTimer* barOf(int width, int height) {
    return ProgressTimer::create(Sprite::createWithTexture(tarnel::test::whiteTexture(width, height)));
}

// One bar setting with the part expected to show. On each axis the expected extent is 1 - rate +
// rate * percentage / 100, and its lower edge is midpoint * (1 - extent). With midpoint 1, rate 1
// and 25 %, the extent is 0.25 and the edge 0.75.
struct BarCase {
    const char* name;
    Vec2 midpoint;
    Vec2 rate;
    float percentage;
    Rect visible;  // fractions of the sprite, y up
};

// Lets GoogleTest print a case by its name in test output; it has to stay in the namespace of
// BarCase to be found.
std::ostream& operator<<(std::ostream& out, const BarCase& c) { return out << c.name; }

class ProgressTimerTest : public EngineTest {};
// Parameterized tests need their own fixture, since the TEST_F tests of ProgressTimerTest take no
// parameter.
class ProgressBarTest : public EngineTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBarTest, ShowsThePartTheMidpointAndRateSelect) {
    const BarCase& c = GetParam();
    ProgressTimer* bar = barOf(20, 10);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percentage);
    const Rect got = bar->visibleFraction();
    EXPECT_NEAR(got.getMinX(), c.visible.getMinX(), 1e-5f);
    EXPECT_NEAR(got.getMinY(), c.visible.getMinY(), 1e-5f);
    EXPECT_NEAR(got.getMaxX(), c.visible.getMaxX(), 1e-5f);
    EXPECT_NEAR(got.getMaxY(), c.visible.getMaxY(), 1e-5f);
}

// A rate of 0 shows the whole axis at any percentage, and a rate of 0.5 shows half of it even at 0
// %. The last two cases check that percentages outside 0 to 100 act like the nearest bound.
INSTANTIATE_TEST_SUITE_P(
    ProgressTimer, ProgressBarTest,
    ::testing::Values(BarCase{"grows rightwards", {0, 0.5f}, {1, 0}, 25, {0, 0, 0.25f, 1}},
                      BarCase{"grows leftwards", {1, 0.5f}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},
                      BarCase{"grows from the centre", {0.5f, 0.5f}, {1, 0}, 50, {0.25f, 0, 0.5f, 1}},
                      BarCase{"grows upwards", {0.5f, 0}, {0, 1}, 40, {0, 0, 1, 0.4f}},
                      BarCase{"grows on both axes", {0, 0}, {1, 1}, 50, {0, 0, 0.5f, 0.5f}},
                      BarCase{"half rate", {0, 0}, {0.5f, 0}, 0, {0, 0, 0.5f, 1}},
                      BarCase{"over 100 is full", {0, 0.5f}, {1, 0}, 150, {0, 0, 1, 1}},
                      BarCase{"below 0 is empty", {0, 0.5f}, {1, 0}, -5, {0, 0, 0, 1}}));

TEST_F(ProgressTimerTest, DrawsTheVisiblePartWithItsOwnColour) {
    ProgressTimer* bar = barOf(20, 10);
    // Anchoring at the lower left corner puts the quad's corner at the origin, so the positions
    // below are plain sizes.
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setOpacity(102);
    bar->getSprite()->setOpacity(10);  // the sprite's own look does not count

    QuadRecorder empty;
    bar->visit(empty, AffineTransform::identity());
    EXPECT_TRUE(empty.batches.empty());  // 0 % by default

    bar->setPercentage(25);
    QuadRecorder recorder;
    bar->visit(recorder, AffineTransform::identity());
    const std::vector<Quad> quads = recorder.allQuads();
    ASSERT_EQ(quads.size(), 1u);
    const Quad& q = quads[0];
    EXPECT_EQ(Vec2(q.bl.x, q.bl.y), Vec2(0, 0));
    // A quarter of the 20 wide sprite is 5, and the height stays at 10.
    EXPECT_EQ(Vec2(q.tr.x, q.tr.y), Vec2(5, 10));
    // Texture v runs downwards while y runs upwards, so the bottom edge has v = 1 and the top edge
    // v = 0.
    EXPECT_EQ(Vec2(q.bl.u, q.bl.v), Vec2(0, 1));
    EXPECT_EQ(Vec2(q.tr.u, q.tr.v), Vec2(0.25f, 0));
    // White at opacity 102 arrives with its colour multiplied by alpha, hence four equal channels.
    // The sprite's opacity of 10 would show up here if it were applied.
    EXPECT_EQ(q.tr.color, (Color4B{102, 102, 102, 102}));
}

// The outline lists points on the sprite's border as fractions with y up, in sweep order from the
// top middle. The centre is not part of it.
struct RadialCase {
    const char* name;
    float percentage;
    bool reverse;
    std::vector<Vec2> outline;
};

std::ostream& operator<<(std::ostream& out, const RadialCase& c) { return out << c.name; }

class ProgressRadialTest : public EngineTest, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(ProgressRadialTest, SweepsClockwiseFromStraightUp) {
    const RadialCase& c = GetParam();
    ProgressTimer* dial = barOf(20, 20);
    dial->setType(ProgressTimerType::Radial);
    dial->setReverseDirection(c.reverse);
    dial->setPercentage(c.percentage);
    const std::vector<Vec2> got = dial->radialOutline();
    ASSERT_EQ(got.size(), c.outline.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(got[i].fuzzyEquals(c.outline[i], 1e-4f)) << i << ": " << got[i].x << "," << got[i].y;
    }

    QuadRecorder recorder;
    dial->visit(recorder, AffineTransform::identity());
    // Each pair of neighbouring points forms a triangle with the centre, so the full dial's 6
    // points give 5. The empty outline is handled apart because 0 - 1 would wrap around in an
    // unsigned size.
    EXPECT_EQ(recorder.allQuads().size(), c.outline.empty() ? 0 : c.outline.size() - 1);  // one triangle per edge
}

// On a square dial 12.5 % is 45 degrees, which hits the corner (1, 1) exactly, and the corner must
// not appear twice. The full sweep repeats the top middle point to close the outline.
INSTANTIATE_TEST_SUITE_P(
    ProgressTimer, ProgressRadialTest,
    ::testing::Values(RadialCase{"nothing at 0", 0, false, {}},
                      RadialCase{"an eighth ends on a corner", 12.5f, false, {{0.5f, 1}, {1, 1}}},
                      RadialCase{"a quarter", 25, false, {{0.5f, 1}, {1, 1}, {1, 0.5f}}},
                      RadialCase{"a quarter reversed", 25, true, {{0.5f, 1}, {0, 1}, {0, 0.5f}}},
                      RadialCase{"a half", 50, false, {{0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
                      RadialCase{"full", 100, false, {{0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}}}));

TEST_F(ProgressTimerTest, ProgressToMovesFromTheValueAtStart) {
    ProgressTimer* bar = barOf(20, 10);
    bar->setPercentage(20);
    runSceneWith(bar);
    bar->runAction(ProgressTo::create(1.0f, 80));
    stepFrames(30);
    // Thirty frames are half of the one second action: 20 + (80 - 20) / 2 = 50. The tolerance
    // allows for a small difference in frame timing.
    EXPECT_NEAR(bar->getPercentage(), 50, 0.5f);
    stepFrames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);
    // A finished action is removed from its node, so none is left running.
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);

    // Reversing swaps the ends, so this runs from 0 to 100 in thirty frames; unreversed it would
    // finish at 0. The 80 left by the first action plays no part.
    bar->runAction(ProgressFromTo::create(0.5f, 100, 0)->reverse());
    stepFrames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
}

}  // namespace
