// The depth pass is drawn where what covers hide outweighs what covers and depth reads cost, and
// only there: a thin layer of many small pictures (sprites over a backdrop) gets none, a thick
// stack under a large opaque picture gets it, and covers that could only hide what nobody tests
// are left out.
#include <gtest/gtest.h>

#include <vector>

#include "tarnel/render/gles/DepthPassPlan.h"

namespace tarnel {
namespace {

constexpr double kWindow = 1280.0 * 720.0;
const Rect kWhole{0, 0, 1280, 720};

struct Batch {
    Rect bounds;
    double pixels;
    double shading = 1;
};
struct Cover {
    size_t batch;  // whose picture it is part of
    Rect box;
    double area;   // inside the box (points = pixels here)
    uint32_t order;
    double drawnBefore = 0;  // of its batch's pixels, the share drawn before its picture
};
struct PlanCase {
    const char* name;
    std::vector<Batch> batches;
    std::vector<uint32_t> firstOrder;
    std::vector<Cover> covers;
    bool on;
    std::vector<bool> tested;  // per batch
    std::vector<bool> kept;    // per cover
};

DepthPassPlan planOf(const PlanCase& c, const DepthPassCosts& costs = {}) {
    DepthPassPlan plan;
    plan.setCosts(costs);
    std::vector<double> shading;
    for (size_t b = 0; b < c.batches.size(); ++b) {
        double drawn = 0;  // share of the batch so far
        for (const Cover& k : c.covers) {  // in the order of their pictures
            if (k.batch != b) continue;
            plan.addDrawn(c.batches[b].bounds, (k.drawnBefore - drawn) * c.batches[b].pixels);
            drawn = k.drawnBefore;
            plan.addCover(k.box, k.area, k.area, k.order);
        }
        plan.addDrawn(c.batches[b].bounds, (1 - drawn) * c.batches[b].pixels);
        plan.endBatch();
        shading.push_back(c.batches[b].shading);
    }
    plan.decide(c.firstOrder, shading, kWindow);
    return plan;
}

// Sixty small opaque cores among a layer of sprites a little over one window thick.
std::vector<Cover> smallCores(size_t batch, uint32_t firstOrder) {
    std::vector<Cover> covers;
    for (uint32_t i = 0; i < 60; ++i) {
        const float x = float((i * 97) % 1240), y = float((i * 53) % 680);
        covers.push_back({batch, Rect(x, y, 40, 40), 1450, firstOrder + 1 + i * 3, (i + 0.5) / 60});
    }
    return covers;
}

TEST(DepthPassPlanTest, DrawnOnlyWhereWhatIsHiddenOutweighsWhatItCosts) {
    const std::vector<PlanCase> cases = {
        {"small cores in a thin layer of sprites over a backdrop: nothing to gain",
         {{kWhole, kWindow, 0}, {kWhole, 1.05 * kWindow}},
         {0, 1},
         smallCores(1, 1),
         false, {false, false}, {}},
        {"a large opaque panel over a body over a backdrop: the body is tested",
         {{kWhole, kWindow, 0}, {Rect(300, 100, 500, 500), 250000, 0.85}, {Rect(200, 50, 700, 600), 300000}},
         {0, 1, 2},
         {{2, Rect(250, 80, 600, 560), 300000, 2}},
         true, {false, true, false}, {true}},
        {"a cover over the backdrop alone: the copy costs nothing to save",
         {{kWhole, kWindow, 0}, {Rect(100, 100, 600, 500), 300000}},
         {0, 1},
         {{1, Rect(100, 100, 600, 500), 300000, 1}},
         false, {false, false}, {false}},
        {"a cover hides nothing of batches begun after its picture",
         {{Rect(0, 0, 600, 600), 360000}, {Rect(0, 0, 600, 600), 360000}},
         {0, 5},
         {{0, Rect(0, 0, 600, 600), 360000, 0}, {1, Rect(0, 0, 600, 600), 360000, 5}},
         true, {true, false}, {false, true}},
        {"a cover away from the tested batch is left out, the one over it kept",
         {{Rect(0, 0, 400, 400), 400000}, {kWhole, kWindow, 0}, {Rect(0, 0, 1280, 720), 200000}},
         {0, 1, 2},
         {{2, Rect(0, 0, 400, 400), 150000, 2}, {2, Rect(900, 400, 300, 300), 20000, 3}},
         true, {true, false, false}, {true, false}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DepthPassPlan plan = planOf(c);
        EXPECT_EQ(plan.on(), c.on);
        EXPECT_EQ(plan.on(), plan.gain() > 0);
        for (size_t b = 0; b < c.tested.size(); ++b) EXPECT_EQ(plan.tests(b), c.tested[b]) << "batch " << b;
        for (size_t k = 0; k < c.kept.size(); ++k) EXPECT_EQ(plan.keepsCover(k), c.kept[k]) << "cover " << k;
    }
}

TEST(DepthPassPlanTest, AtNoCostEveryBatchACoverMayHideIsTested) {
    PlanCase thin{"small cores", {{kWhole, kWindow, 0}, {kWhole, 1.05 * kWindow}}, {0, 1}, smallCores(1, 1),
                  false, {}, {}};
    const DepthPassPlan plan = planOf(thin, DepthPassCosts::none());
    EXPECT_TRUE(plan.on());
    EXPECT_FALSE(plan.tests(0)) << "the copied backdrop has nothing to save";
    EXPECT_TRUE(plan.tests(1));
    for (size_t k = 0; k < plan.covers(); ++k) EXPECT_TRUE(plan.keepsCover(k)) << "cover " << k;
}

TEST(DepthPassPlanTest, ClearingStartsAFreshGroup) {
    PlanCase panel{"panel", {{Rect(0, 0, 500, 500), 250000}, {Rect(0, 0, 500, 500), 250000}}, {0, 1},
                   {{1, Rect(0, 0, 500, 500), 250000, 1}}, true, {}, {}};
    DepthPassPlan plan = planOf(panel);
    ASSERT_TRUE(plan.on());
    plan.clear();
    EXPECT_EQ(plan.batches(), 0u);
    EXPECT_EQ(plan.covers(), 0u);
    EXPECT_EQ(plan.pixelsUnder(kWhole), 0.0);
    plan.decide({}, {}, kWindow);
    EXPECT_FALSE(plan.on());
}

}  // namespace
}  // namespace tarnel
