/*
 * Follows a scene change through an iris, a picture with a hole that shrinks over the outgoing
 * scene and opens again over the incoming one. The first tests step frame by frame to pin the swap
 * to the half of the duration and the handover to its end. The later ones load the generated
 * picture and look at the lid that closes the hole, and, where GLES is built in, at the pixels
 * drawn. The frame counts depend on the first step after replaceScene, which only puts the
 * transition on stage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameTest.h"
#include "IrisTransition.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/scene/Layer.h"
#include "tarnel/scene/Sprite.h"

#if BELVARO_TESTS_WITH_GLES
#include "OffscreenGles.h"
#endif

namespace {

// `halfFrames` is half the duration at 60 frames a second: 1.0 s gives 30 and 0.5 s gives 15.
struct IrisCase {
    float duration;
    int halfFrames;
};

class Iris : public GameTest, public ::testing::WithParamInterface<IrisCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        outgoing = runSceneWith(tarnel::Layer::create());
        incoming = tarnel::Scene::create();
        incoming->addChild(tarnel::Layer::create());
    }

    tarnel::RefPtr<tarnel::Scene> outgoing;
    tarnel::RefPtr<tarnel::Scene> incoming;
};

TEST_P(Iris, SwapsTheScenesAtExactlyHalfItsDuration) {
    const IrisCase c = GetParam();
    tarnel::RefPtr<IrisTransition> iris = IrisTransition::create(c.duration, incoming.get());
    ASSERT_TRUE(iris);
    director().replaceScene(iris.get());
    // This step makes the iris the running scene and uses up none of its time, which is why a full
    // `halfFrames` still follows before the swap.
    stepFrames(1);
    ASSERT_EQ(director().getRunningScene(), iris.get());
    tarnel::Node* picture = iris->getChildByTag(IrisTransition::kPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getScale(), IrisTransition::kOpenScale);
    EXPECT_EQ(picture->getPosition(), tarnel::Vec2(284, 160));

    // Stops one frame short of the half, so that the next single step shows the swap is neither
    // early nor late.
    stepFrames(c.halfFrames - 1);
    EXPECT_FALSE(incoming->isVisible());
    EXPECT_TRUE(outgoing->isVisible());
    stepFrames(1);
    EXPECT_TRUE(incoming->isVisible());
    EXPECT_FALSE(outgoing->isVisible());
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);

    // The second half is measured in the same way: one frame before the end the iris still runs,
    // then the incoming scene takes over and the picture is gone.
    stepFrames(c.halfFrames - 1);
    EXPECT_EQ(director().getRunningScene(), iris.get());
    stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), incoming.get());
    EXPECT_EQ(iris->getChildByTag(IrisTransition::kPictureTag), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Durations, Iris, ::testing::Values(IrisCase{1.0f, 30}, IrisCase{0.5f, 15}));

TEST(IrisCreation, NeedsAnIncomingScene) { EXPECT_EQ(IrisTransition::create(1.0f, nullptr), nullptr); }

// The iris as the game draws it: the generated picture over a red scene going to a green one.
class IrisPicture : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const std::filesystem::path built = std::filesystem::path(BELVARO_BINARY_DIR) / "Resources" / IrisTransition::kPicture;
        // The skip leaves SetUp here, and GoogleTest then does not run the test body, so the
        // members that are still null are not used.
        if (!std::filesystem::exists(built)) GTEST_SKIP() << "the generated pictures are not built";
        std::ifstream in(built, std::ios::binary);
        addResource(IrisTransition::kPicture, std::string(std::istreambuf_iterator<char>(in), {}));
        // Pure red and pure green let a pixel be told apart from the picture that covers it.
        outgoing = runSceneWith(tarnel::LayerColor::create(tarnel::Color4B{255, 0, 0, 255}));
        incoming = tarnel::Scene::create();
        incoming->addChild(tarnel::LayerColor::create(tarnel::Color4B{0, 255, 0, 255}));
        iris = IrisTransition::create(1.0f, incoming.get());
        director().replaceScene(iris.get());
        stepFrames(1);
    }

    tarnel::RefPtr<tarnel::Scene> outgoing;
    tarnel::RefPtr<tarnel::Scene> incoming;
    tarnel::RefPtr<IrisTransition> iris;
};

// At scale 1 the lid lies whole over the hole, which it covers with room to spare.
TEST_F(IrisPicture, AtTheSwapALidCoversTheHole) {
    auto* picture = dynamic_cast<tarnel::Sprite*>(iris->getChildByTag(IrisTransition::kPictureTag));
    ASSERT_NE(picture, nullptr);
    tarnel::Node* lid = picture->getChildByTag(IrisTransition::kLidTag);
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->getOpacity(), 0) << "the open iris shows the scene untouched";
    int firstShown = 0;
    // SetUp has stepped frame 1, so frame 31 is 30 steps into the shrinking: the swap.
    for (int frame = 2; frame <= 31; ++frame) {  // the picture shrinks from frame 2 on
        stepFrames(1);
        if (firstShown == 0 && lid->getOpacity() > 0) firstShown = frame;
    }
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(lid->getOpacity(), 255);
    // If the scale falls evenly from 17 to 1 in 30 steps, it is about 3.1 on frame 27 and 2.6 on
    // frame 28, so a lid seen any earlier would cover a hole that is still wide.
    EXPECT_GE(firstShown, 27) << "only while the hole is under three times its size";
    const tarnel::Rect covered = lid->boundingBox();
    // The box is measured in the picture's own units, so the scale plays no part: a hole 48 across
    // needs a lid at least 68 wide.
    EXPECT_GE(covered.size.width, 2 * 24 + 20);  // the generated hole's radius is 24
    EXPECT_TRUE(covered.containsPoint(tarnel::Vec2(picture->getContentSize().width / 2, picture->getContentSize().height / 2)));
    stepFrames(30);
    EXPECT_EQ(director().getRunningScene(), incoming.get());
}

#if BELVARO_TESTS_WITH_GLES
class IrisPictureDrawn : public WithOffscreenGles<IrisPicture> {
protected:
    // Pixels of the last frame that show the red or the green scene.
    size_t sceneShows() {
        const tarnel::Image frame = renderer().readFramePixels();
        size_t shown = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const uint8_t* p = frame.pixel(x, y);
                // One channel strong and the other weak means a scene shows through. Dark pixels
                // and evenly mixed ones count for neither.
                if ((p[0] > 200 && p[1] < 60) || (p[1] > 200 && p[0] < 60)) ++shown;
            }
        }
        return shown;
    }
};

TEST_F(IrisPictureDrawn, OpenItShowsTheWholeSceneAndShutNothingOfIt) {
    EXPECT_EQ(sceneShows(), 1280u * 720u) << "at scale 17 the hole clears the window";
    // 24 steps lead to frame 25, before the lid may appear; the 6 after them reach frame 31, where
    // the scale is 1.
    stepFrames(24);
    EXPECT_GT(sceneShows(), 0u) << "before the lid comes the hole is small, not gone";
    stepFrames(6);
    ASSERT_FLOAT_EQ(iris->getChildByTag(IrisTransition::kPictureTag)->getScale(), 1.0f);
    EXPECT_EQ(sceneShows(), 0u) << "at scale 1 the surround covers the whole window";
}
#endif

}  // namespace
