#include <gtest/gtest.h>

#include "GameTest.h"
#include "IrisTransition.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/scene/Layer.h"

namespace {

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
    stepFrames(1);
    ASSERT_EQ(director().getRunningScene(), iris.get());
    tarnel::Node* picture = iris->getChildByTag(IrisTransition::kPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getScale(), IrisTransition::kOpenScale);
    EXPECT_EQ(picture->getPosition(), tarnel::Vec2(284, 160));

    stepFrames(c.halfFrames - 1);
    EXPECT_FALSE(incoming->isVisible());
    EXPECT_TRUE(outgoing->isVisible());
    stepFrames(1);
    EXPECT_TRUE(incoming->isVisible());
    EXPECT_FALSE(outgoing->isVisible());
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);

    stepFrames(c.halfFrames - 1);
    EXPECT_EQ(director().getRunningScene(), iris.get());
    stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), incoming.get());
    EXPECT_EQ(iris->getChildByTag(IrisTransition::kPictureTag), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Durations, Iris, ::testing::Values(IrisCase{1.0f, 30}, IrisCase{0.5f, 15}));

TEST(IrisCreation, NeedsAnIncomingScene) { EXPECT_EQ(IrisTransition::create(1.0f, nullptr), nullptr); }

}  // namespace
