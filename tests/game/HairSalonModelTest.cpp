// The strand model on its own: its geometry agrees with a real sprite's, and the tools' rules
// on hand-placed strands (no scene).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HairModel.h"
#include "tarnel/base/Ref.h"
#include "tarnel/scene/Sprite.h"

namespace {

using salon_hair::HairModel;
using salon_hair::Piece;
using salon_hair::Style;
using tarnel::Vec2;

// The third value is the mean of the first two: (0.5547 + 0.4167) / 2 is about 0.4857. Because s
// is larger than ry, a test that mixed the two up would see a different length.
constexpr salon_hair::Scales kScales{0.5546875f, 320.0f / 768, (0.5546875f + 320.0f / 768) / 2};
constexpr tarnel::Size kPicture{36, 360};

// Random numbers from a list (then zeros), so coin flips are chosen by the test.
struct Script {
    // Assigning values alone leaves next where it is, while assigning a whole Script also puts
    // next back to 0.
    std::vector<uint32_t> values;
    size_t next = 0;
    uint32_t operator()() { return next < values.size() ? values[next++] : 0u; }
};

class HairModelTest : public ::testing::Test {
protected:
    // The lambda captures this, so it reads whatever a test has put in script by the time the
    // model draws a number. script is declared below and so constructed after model: the lambda
    // must not be called before then.
    HairModel model{kScales, [this] { return script(); }};
    Script script;

    // Back strands start at depth 0 and front ones at 2. The changes made here are cleared, so a
    // test that looks at changed() sees just its own edits.
    int addHanging(Vec2 root, bool back = false) {
        const int i = model.addStrand(root, back, back ? 0 : 2);
        model.edit(i).rotation = 180;
        model.clearChanged();
        return i;
    }
    void SetUp() override { model.setPictureSize(kPicture); }
    // A point on the strand's middle line `t` of its length below the root (hanging strands).
    Vec2 along(int i, float t) const {
        const auto& st = model.strand(i);
        // The root is at the anchor, so the strand's length is the part of the picture above the
        // anchor, scaled by scaleY. The width plays no part.
        const float length = (1 - salon_hair::kStrandAnchor.y) * kPicture.height * st.scaleY;
        const float r = st.rotation * 3.14159265f / 180;
        // Rotation runs clockwise from straight up: 0 gives (0, 1), 90 gives (1, 0) and 180 gives
        // (0, -1). That is why (sin, cos) is used and not (cos, sin).
        return st.root + Vec2(std::sin(r), std::cos(r)) * (t * length);
    }
};

// --- Geometry ---------------------------------------------------------------------------------

TEST_F(HairModelTest, FingerAndBoxAgreeWithTheSpriteForManyPoses) {
    struct Pose {
        float rotation, scaleX, scaleY;
    };
    // The poses mix negative angles, angles past 180, unequal scales and a strand shrunk to 0.02,
    // where the 36 by 360 picture covers just 0.72 by 7.2 points.
    const Pose poses[] = {{0, 1, 1}, {180, kScales.rx, kScales.ry}, {195.27f, kScales.rx, 0.4f},
                          {-146.18f, 0.3f, 0.9f}, {90, 0.02f, 0.02f}, {271.5f, 1.3f, 0.2f}};
    tarnel::Sprite* sprite = tarnel::Sprite::create();   // autoreleased: the pool goes at the end
    sprite->setContentSize(kPicture);
    sprite->setAnchorPoint(salon_hair::kStrandAnchor);
    const int i = model.addStrand(Vec2(200, 150), false, 2);
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.rotation);
        auto& st = model.edit(i);
        st.rotation = pose.rotation;
        st.scaleX = pose.scaleX;
        st.scaleY = pose.scaleY;
        sprite->setPosition(st.root);
        sprite->setRotation(pose.rotation);
        sprite->setScale(pose.scaleX, pose.scaleY);
        // The boxes are compared exactly, so the model has to do the same float arithmetic as the
        // sprite, not merely come close.
        EXPECT_EQ(model.boundingBox(i), sprite->boundingBox());
        // The grid has 61 by 61 points, 7 apart, and reaches 210 points from the root each way, so
        // both hits and misses come up.
        for (int gx = -30; gx <= 30; ++gx) {
            for (int gy = -30; gy <= 30; ++gy) {
                const Vec2 p = st.root + Vec2(gx * 7.0f, gy * 7.0f);
                const Vec2 local = sprite->convertToNodeSpace(p);
                // The sprite maps the point back into unscaled, unrotated picture space, where the
                // test is a plain rectangle. Points on the edges count as inside, and the model
                // must agree.
                const bool inside = local.x >= 0 && local.x <= kPicture.width && local.y >= 0 && local.y <= kPicture.height;
                ASSERT_EQ(model.underFinger(i, p), inside) << p.x << "," << p.y;
            }
        }
    }
    tarnel::AutoreleasePool::instance().clear();
}

TEST_F(HairModelTest, StubsAndHiddenStrandsAreNotAlive) {
    const int i = addHanging({100, 100});
    EXPECT_TRUE(model.alive(i));
    // The limit itself is not enough: 0.05 s is about 0.0243 and fails, while 0.051 s, about
    // 0.0248, passes.
    model.edit(i).scaleX = 0.05f * kScales.s;
    EXPECT_FALSE(model.alive(i)) << "the width must be over 0.05 s";
    model.edit(i).scaleX = 0.051f * kScales.s;
    EXPECT_TRUE(model.alive(i));
    model.edit(i).visible = false;
    EXPECT_FALSE(model.alive(i));
}

TEST_F(HairModelTest, ChangesAreReportedOnceInTheOrderMade) {
    const int a = addHanging({100, 100});
    const int b = addHanging({140, 100});
    model.edit(b).colour = {1, 2, 3};
    model.edit(a).visible = false;
    model.edit(b).rotation = 90;
    // b is edited first and again last, yet it is listed once and keeps its first place.
    EXPECT_EQ(model.changed(), (std::vector<int>{b, a}));
    model.clearChanged();
    EXPECT_TRUE(model.changed().empty());
}

// --- Rules ------------------------------------------------------------------------------------

TEST_F(HairModelTest, CombTurnsTheFirstStrandByTheDifferenceAndLaysTheRestAtTheDragAngle) {
    const int a = addHanging({100, 200});
    const int b = addHanging({102, 200});
    const int c = addHanging({300, 200});   // far from the finger
    model.edit(a).prevRotation = 170;       // stored before something turned it to 180
    const Vec2 p = along(a, 0.5f);
    // The current point comes first and the previous one second, so the drag is p minus the second
    // point, (20, 0), which is 90 degrees clockwise from up.
    model.comb(p, p + Vec2(-20, 0));        // a drag to the right: 90 degrees
    // The turn is measured from prevRotation, not from the present rotation: 180 + (90 - 170) =
    // 100. b, reached second, is simply set to 90.
    EXPECT_FLOAT_EQ(model.strand(a).rotation, 180 + (90 - 170));
    EXPECT_FLOAT_EQ(model.strand(b).rotation, 90);
    EXPECT_FLOAT_EQ(model.strand(c).rotation, 180);
    EXPECT_FLOAT_EQ(model.strand(b).combAngle, 90);
    // c is checked too, although the comb did not reach it: after a comb the stored rotation
    // matches the present one, so the next difference starts from there.
    for (int i : {a, b, c}) EXPECT_FLOAT_EQ(model.strand(i).prevRotation, model.strand(i).rotation);
}

TEST_F(HairModelTest, ShowerTurnsOneFrontAndOneBackStrandAMove) {
    std::vector<int> front, back;
    for (int k = 0; k < 3; ++k) front.push_back(addHanging({100.0f + k, 200}));
    for (int k = 0; k < 3; ++k) back.push_back(addHanging({100.0f + k, 200}, true));
    for (int i : front) model.edit(i).rotation = 150;
    for (int i : back) model.edit(i).rotation = 150;
    model.edit(front[0]).visible = false;                // not alive: skipped
    model.edit(back[0]).rotation = 180;                  // already down: skipped
    // The front strand draws first and takes the 1, then the back strand takes the 2. Swapping the
    // two searches would swap the drops.
    script.values = {1, 2};                              // 1 % 3 == 1: a drop; 2: none
    const tarnel::Rect probe(90, 100, 30, 100);
    // The front strand comes first in the result. With index 0 skipped in both layers, index 1 is
    // the one turned and index 2 has to wait for another move.
    const auto rinsed = model.shower(probe);
    ASSERT_EQ(rinsed.size(), 2u);
    EXPECT_EQ(rinsed[0].strand, front[1]);
    EXPECT_TRUE(rinsed[0].drop);
    EXPECT_EQ(rinsed[1].strand, back[1]);
    EXPECT_FALSE(rinsed[1].drop);
    EXPECT_FLOAT_EQ(model.strand(front[2]).rotation, 150) << "one front strand a move";
    EXPECT_FLOAT_EQ(model.strand(back[2]).rotation, 150);
}

TEST_F(HairModelTest, OilRegrowsStubsAndShavedStrandsUpToTheMeanScale) {
    struct Case {
        const char* what;
        float scaleX, scaleY;
        bool visible;
        float wantX, wantY;
        bool wantVisible;
    };
    const float s = kScales.s;
    // Growth adds 0.1 s to scaleY when it is below s. The limit is tested before adding, so 0.99 s
    // ends at 1.09 s, while a strand at exactly s keeps its length and even its narrow width. A
    // hidden strand reappears only if it was short enough to grow.
    const Case cases[] = {
        {"stub", 0.04f * s, 0.04f * s, true, kScales.rx, 0.14f * s, true},
        {"shaved", kScales.rx, 0.3f, false, kScales.rx, 0.3f + 0.1f * s, true},
        {"just under s", kScales.rx, 0.99f * s, true, kScales.rx, 1.09f * s, true},
        {"at s", 0.3f, s, true, 0.3f, s, true},
        {"hidden but long", kScales.rx, 1.2f * s, false, kScales.rx, 1.2f * s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty model, so strands of earlier cases cannot be reached by
        // the same probe.
        model.clear();
        const int i = addHanging({100, 200});
        auto& st = model.edit(i);
        st.scaleX = c.scaleX;
        st.scaleY = c.scaleY;
        st.visible = c.visible;
        // The root inside the probe: reached whatever the strand's length.
        model.oil(Vec2(103, 200), tarnel::Rect(90, 190, 20, 20));
        EXPECT_FLOAT_EQ(model.strand(i).scaleX, c.wantX);
        EXPECT_FLOAT_EQ(model.strand(i).scaleY, c.wantY);
        EXPECT_EQ(model.strand(i).visible, c.wantVisible);
    }
}

TEST_F(HairModelTest, CutsSetTheLengthAtTheFingerAndNeverLengthen) {
    struct Case {
        const char* tool;
        float startY;
        float wantY;      // as a multiple of f, or of the stub
        bool stub, hidden;
    };
    const float s = kScales.s, ry = kScales.ry;
    for (const char* tool : {"scissors", "trimmer", "razor"}) {
        SCOPED_TRACE(tool);
        model.clear();
        const int i = addHanging({100, 250});
        model.edit(i).scaleY = ry;
        const Vec2 p = along(i, 0.5f);
        // The distance is rounded down to whole points before the division: 74.6 points would give
        // 74 / 360, about 0.2056.
        const float f = std::floor(model.strand(i).root.distance(p)) / kPicture.height;
        std::vector<Piece> pieces;
        // This replaces the whole Script, so next is 0 again for each tool. Draws after the first
        // read zero.
        script = {{1}};   // the coin says: drop a piece
        const std::string name = tool;
        const auto cut = [&] {
            if (name == "scissors") model.scissors(p, pieces);
            if (name == "trimmer") model.trimmer(p, pieces);
            if (name == "razor") model.razor(p, tarnel::Rect(p.x - 30, p.y - 30, 60, 60), pieces);
        };
        cut();
        // Scissors and trimmer scale the fraction by s, the razor by ry. The falling piece is
        // measured with s for all three.
        EXPECT_FLOAT_EQ(model.strand(i).scaleY, name == "razor" ? f * ry : f * s);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_FLOAT_EQ(pieces[0].scaleY, ry - f * s) << "the part beyond the cut falls";
        const float after = model.strand(i).scaleY;
        pieces.clear();
        // p is unchanged, so the cut asks for the same length again. The strand is already that
        // short, and no second piece may fall.
        cut();
        EXPECT_FLOAT_EQ(model.strand(i).scaleY, after) << "the same spot again changes nothing";
        EXPECT_TRUE(pieces.empty());
    }
}

TEST_F(HairModelTest, ShortStrandsAreLeftByScissorsStubbedByTheTrimmerAndShavedByTheRazor) {
    const float ry = kScales.ry, s = kScales.s;
    for (const char* tool : {"scissors", "trimmer", "razor"}) {
        SCOPED_TRACE(tool);
        model.clear();
        const int i = addHanging({100, 250});
        model.edit(i).scaleY = 0.2f * ry;   // at the cut floor: short
        model.edit(i).scaleX = 1.2f * s;    // an ordinary strand for the razor
        const Vec2 p = along(i, 0.9f);
        std::vector<Piece> pieces;
        const std::string name = tool;
        if (name == "scissors") model.scissors(p, pieces);
        if (name == "trimmer") model.trimmer(p, pieces);
        if (name == "razor") model.razor(p, tarnel::Rect(p.x - 30, p.y - 30, 60, 60), pieces);
        const auto& st = model.strand(i);
        if (name == "scissors") {
            EXPECT_FLOAT_EQ(st.scaleY, 0.2f * ry);
            EXPECT_TRUE(pieces.empty());
            continue;
        }
        // The script is empty here, so a coin flip would read 0. The piece must fall all the same
        // when a strand is stubbed or shaved.
        ASSERT_EQ(pieces.size(), 1u) << "shaving always drops a piece";
        EXPECT_GT(pieces[0].scaleY, 0) << "never a piece of negative length";
        if (name == "trimmer") {
            // 0.04 s is under the 0.05 s width limit, so the stub stays visible but no longer
            // counts as alive.
            EXPECT_FLOAT_EQ(st.scaleX, 0.04f * s);
            EXPECT_FLOAT_EQ(st.scaleY, 0.04f * s);
            EXPECT_TRUE(st.visible);
        } else {
            EXPECT_FALSE(st.visible);
        }
    }
}

TEST_F(HairModelTest, TheRazorShavesStubsInItsWideBoxOnly) {
    const int near = addHanging({100, 250});
    const int far = addHanging({180, 250});
    for (int i : {near, far}) model.edit(i).scaleX = model.edit(i).scaleY = model.stubScale();
    std::vector<Piece> pieces;
    // The box spans x from 97 to 157: the near root at 100 is 3 points inside it, the far one at
    // 180 is 23 points outside.
    const Vec2 p{127, 250};   // the stub stands near the edge of the wide box
    model.razor(p, tarnel::Rect(p.x - 30, p.y - 30, 60, 60), pieces);
    EXPECT_FALSE(model.strand(near).visible);
    EXPECT_TRUE(model.strand(far).visible);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_FLOAT_EQ(pieces[0].scaleY, model.stubScale()) << "the stub itself falls, not a piece of negative length";
}

TEST_F(HairModelTest, BlowTurnsAliveStrandsAwayAndOrdersFrontStrandsByNearness) {
    const int a = addHanging({100, 200});
    const int b = addHanging({200, 200});
    const int stub = addHanging({150, 200});
    const int back = addHanging({120, 200}, true);
    // Narrowing the strand is enough to make it a stub for the dryer; its length is left alone.
    model.edit(stub).scaleX = model.stubScale();
    model.clearChanged();
    const Vec2 dryer{100, 300};   // straight above a
    model.blow(dryer);
    EXPECT_FLOAT_EQ(model.strand(a).rotation, 270 - 90) << "pointing straight down, away from the dryer";
    EXPECT_FLOAT_EQ(model.strand(stub).rotation, 180) << "stubs keep their rotation";
    // Depth is 768 minus the distance to the dryer, cut to a whole number: 668 for a, 656 for the
    // stub (111.8 away) and 626 for b (141.4 away). The nearest strand is drawn on top.
    EXPECT_EQ(model.strand(a).z, 768 - 100);
    EXPECT_EQ(model.strand(stub).z, static_cast<int>(768 - Vec2(150, 200).distance(dryer))) << "every front strand is ordered";
    EXPECT_GT(model.strand(a).z, model.strand(b).z);
    EXPECT_EQ(model.strand(back).z, 0) << "back strands stay behind";
    EXPECT_NE(model.strand(back).rotation, 180);
    EXPECT_TRUE(model.zChanged());
}

}  // namespace
