// With a real renderer: the snapshot covers the princess except her eye openings, and each tool
// erases its alpha along the stroke and nowhere beside it.
#include "MakeUpTestSupport.h"

#if BELVARO_TESTS_WITH_GLES
#include "OffscreenGles.h"
#include "tarnel/scene/RenderTexture.h"

namespace {

using tarnel::Vec2;

class MakeUpRevealTest : public WithOffscreenGles<MakeUpTest> {
protected:
    void SetUp() override {
        WithOffscreenGles::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        stepFrames(2);  // the first snapshot
    }
    bool usesBuiltPictures() const override { return true; }
    // Alpha of the snapshot at a point of the layer (its pixels are the layer's points).
    int alphaAt(Vec2 p) const {
        const tarnel::Image picture = stage->getSnapshot()->newImage();
        return picture.pixel(static_cast<int>(p.x), picture.height - 1 - static_cast<int>(p.y))[3];
    }
};

TEST_F(MakeUpRevealTest, TheSnapshotIsOpenOnlyAtTheEyes) {
    EXPECT_EQ(alphaAt(stage->bodyToLayer({313, 620})), 255) << "the face";
    EXPECT_EQ(alphaAt(stage->bodyToLayer({313, 820})), 255) << "the forehead";
    EXPECT_EQ(alphaAt(Vec2(40, 200)), 255) << "the room";
    EXPECT_EQ(alphaAt(stage->bodyToLayer({224.5f, 681})), 0) << "the left eye opening";
    EXPECT_EQ(alphaAt(stage->bodyToLayer({401.5f, 683})), 0) << "the right eye opening";
}

// The sponge crosses the forehead; the dirt underneath is already off, so only the stroke shows it.
TEST_F(MakeUpRevealTest, TheSpongeErasesAlongItsStrokeOnly) {
    pickUp(0);
    const float y = 815;
    const Vec2 from = stage->fingerFor(0, {200, y}), to = stage->fingerFor(0, {430, y});
    glideTo(from);
    glideTo(to);
    // Where the stamps went: the sponge's box above the finger, the stamp offset of 50 rx.
    const Vec2 stamp = Vec2(0, 50 * design::rx() + stage->getStamp(0)->getContentSize().height * design::s() / 2);
    for (float t = 0.2f; t <= 0.81f; t += 0.2f) {
        const Vec2 on = from + (to - from) * t + stamp;
        EXPECT_EQ(alphaAt(on), 0) << "on the stroke at " << on.x;
        EXPECT_EQ(alphaAt(on + Vec2(0, 45)), 255) << "above it at " << on.x;
        EXPECT_EQ(alphaAt(on - Vec2(0, 45)), 255) << "below it at " << on.x;
    }
    EXPECT_FALSE(stage->getPicture("Char_Dirt.png")->isVisible()) << "under the snapshot the face is clean";
}

TEST_F(MakeUpRevealTest, AMoveOfAtMostOneUnitDrawsNothing) {
    pickUp(0);
    const Vec2 start = last_;
    const Vec2 stamp = Vec2(0, 50 * design::rx() + 10);
    const int before = alphaAt(start + stamp + Vec2(1, 0));
    moveTo(start + Vec2(1, 0));
    EXPECT_EQ(alphaAt(start + stamp + Vec2(1, 0)), before);
    moveTo(start + Vec2(40, 0));
    EXPECT_EQ(alphaAt(start + stamp + Vec2(1, 0)), 0) << "the next longer move draws the whole segment";
}

// The stroke is composed on the CPU and drawn once; the snapshot must come out as with every stamp
// drawn whole, one blend after another, up to rounding: the same pixels erased, for long single
// moves in any direction and for short ones.
TEST_F(MakeUpRevealTest, AComposedStrokeErasesAsItsStampsDrawnOneByOneDo) {
    pickUp(0);
    struct Stroke {
        const char* name;
        Vec2 from, to;  // body points the sponge crosses
        float stride;   // units per move
    };
    const Stroke strokes[] = {
        {"one long move to the right", {190, 815}, {440, 815}, 400},
        {"one long move down and left", {430, 840}, {210, 520}, 400},
        {"short moves up and right", {260, 600}, {330, 820}, 6},
    };
    // The snapshot as each stroke starts (nothing finishes the step, so it is the same each time).
    const tarnel::Image before = stage->getSnapshot()->newImage();
    int openBefore = 0;
    for (size_t i = 3; i < before.rgba.size(); i += 4) openBefore += before.rgba[i] == 0;
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        tarnel::Image drawn[2];
        for (bool composing : {true, false}) {
            moveTo(stage->fingerFor(0, s.from));
            stage->reset();
            stage->getStrokeBrush()->setComposing(composing);
            glideTo(stage->fingerFor(0, s.to), s.stride);
            drawn[composing] = stage->getSnapshot()->newImage();
        }
        stage->getStrokeBrush()->setComposing(true);
        int erased = -openBefore, changed = 0, apart = 0, farthest = 0;
        for (size_t i = 3; i < drawn[0].rgba.size(); i += 4) {
            const int whole = drawn[0].rgba[i], composed = drawn[1].rgba[i], off = std::abs(whole - composed);
            erased += composed == 0;
            changed += whole != before.rgba[i];
            farthest = std::max(farthest, off);
            if (off <= 1) continue;
            ++apart;
            // Only where a faint rim took part of the alpha: there the whole stamps' blends, each
            // rounded to 8 bits, stop short of the product.
            ASSERT_TRUE(whole > 1 && whole < 254 && composed > 1 && composed < 254)
                << "pixel " << (i / 4) % drawn[0].width << ", " << (i / 4) / drawn[0].width << ": " << whole << " drawn whole, "
                << composed << " composed";
        }
        EXPECT_GT(erased, 5000) << "the stroke went over the face";
        EXPECT_LE(farthest, 6);
        EXPECT_LT(apart, changed / 50) << "beyond rounding only along the rim";
    }
}

}  // namespace
#endif
