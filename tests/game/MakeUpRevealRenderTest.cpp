// With a real renderer: the snapshot covers the princess except her eye openings, and each tool
// erases its alpha along the stroke and nowhere beside it.
#include "MakeUpTestSupport.h"

#if BELVARO_TESTS_WITH_GLES
#include "tarnel/render/gles/EglContext.h"
#include "tarnel/render/gles/GlesRenderer.h"
#include "tarnel/scene/RenderTexture.h"

namespace {

using tarnel::Vec2;

class MakeUpRevealTest : public MakeUpTest {
protected:
    void SetUp() override {
        if (!tarnel::EglContext::isAvailable()) GTEST_SKIP() << "no off-screen EGL context on this machine";
        context_ = tarnel::EglContext::create(1280, 720);
        ASSERT_TRUE(context_);
        renderer_ = tarnel::GlesRenderer::create();
        ASSERT_TRUE(renderer_);
        tarnel::setCurrentRenderer(renderer_.get());
        MakeUpTest::SetUp();
        stepFrames(2);  // the first snapshot
    }
    void TearDown() override {
        MakeUpTest::TearDown();
        tarnel::setCurrentRenderer(nullptr);
        renderer_.reset();
        context_.reset();
    }
    bool usesBuiltPictures() const override { return true; }
    // Alpha of the snapshot at a point of the layer (its pixels are the layer's points).
    int alphaAt(Vec2 p) const {
        const tarnel::Image picture = stage->getSnapshot()->newImage();
        return picture.pixel(static_cast<int>(p.x), picture.height - 1 - static_cast<int>(p.y))[3];
    }

    std::unique_ptr<tarnel::EglContext> context_;
    std::unique_ptr<tarnel::GlesRenderer> renderer_;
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

}  // namespace
#endif
