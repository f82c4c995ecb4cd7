// Ease curves at known points, and what the ease wrappers do with their inner action.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TestSupport.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/scene/Node.h"

namespace tarnel {
namespace {

// Checks the ease curves first as plain functions of progress from 0 to 1, then as wrappers that
// pass the curved progress on to an inner action. The action tests put a node in a running scene
// and advance it by whole frames, 60 of them to a one-second action. Each row of this type pairs a
// curve with one progress value and the result it must give; std::function lets lambdas that fix a
// rate stand beside plain functions.
struct CurvePoint {
    const char* name;
    std::function<float(float)> curve;
    float t;
    float expected;
};

TEST(EaseCurves, ValuesAtKnownPoints) {
    // Worked by hand from the formulas. Rate 2 squares the progress going in, so 0.5 gives 0.25,
    // and takes the root going out, so 0.25 gives 0.5. Exponential in is 2 to the power 10(t - 1),
    // which is a half at 0.9. Back in is about -0.088 at 0.5, below its start, and elastic out at
    // 0.3 is 1 - 1/8 = 0.875.
    const CurvePoint points[] = {
        {"in rate 2", [](float t) { return easing::in(t, 2); }, 0.5f, 0.25f},
        {"out rate 2", [](float t) { return easing::out(t, 2); }, 0.25f, 0.5f},
        {"in-out rate 2, first half", [](float t) { return easing::inOut(t, 2); }, 0.25f, 0.125f},
        {"in-out rate 2, second half", [](float t) { return easing::inOut(t, 2); }, 0.75f, 0.875f},
        {"sine in", easing::sineIn, 0.5f, 1 - std::sqrt(0.5f)},
        {"sine out", easing::sineOut, 0.5f, std::sqrt(0.5f)},
        {"sine in-out", easing::sineInOut, 0.25f, 0.5f - 0.5f * std::sqrt(0.5f)},
        {"exponential in", easing::exponentialIn, 0.9f, 0.5f},
        {"exponential out", easing::exponentialOut, 0.1f, 0.5f},
        {"exponential in-out", easing::exponentialInOut, 0.45f, 0.25f},
        {"bounce out, first arc", easing::bounceOut, 0.2f, 7.5625f * 0.04f},
        {"bounce out, first landing", easing::bounceOut, 1 / 2.75f, 1.0f},
        {"bounce out, second arc apex", easing::bounceOut, 1.5f / 2.75f, 0.75f},
        {"bounce out, last arc", easing::bounceOut, 2.625f / 2.75f, 0.984375f},
        {"bounce in mirrors out", easing::bounceIn, 0.8f, 1 - 7.5625f * 0.04f},
        {"bounce in-out middle", easing::bounceInOut, 0.5f, 0.5f},
        {"back in pulls back", easing::backIn, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"back out overshoots", easing::backOut, 0.5f, 0.25f * (2.70158f * -0.5f + 1.70158f) + 1},
        {"back in-out middle", easing::backInOut, 0.5f, 0.5f},
        {"elastic out at one period", [](float t) { return easing::elasticOut(t); }, 0.3f, 1 + std::pow(2.0f, -3.0f) * std::sin(1.5f * 3.14159265f)},
        {"elastic in mirrors out", [](float t) { return easing::elasticIn(t); }, 0.7f, -std::pow(2.0f, -3.0f) * std::sin(-1.25f * 2 * 3.14159265f)},
        {"elastic in-out middle", [](float t) { return easing::elasticInOut(t); }, 0.5f, 1 + 0.5f * std::sin(-0.075f * 2 * 3.14159265f / 0.3f)},
    };
    for (const CurvePoint& p : points) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(p.curve(p.t), p.expected, 1e-4);
    }
}

TEST(EaseCurves, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The elastic curves are wrapped because a std::function of one argument cannot use a default
    // for a further parameter.
    const std::function<float(float)> curves[] = {
        easing::sineIn,     easing::sineOut,     easing::sineInOut,  easing::exponentialIn, easing::exponentialOut,
        easing::exponentialInOut, easing::bounceIn, easing::bounceOut, easing::bounceInOut, easing::backIn,
        easing::backOut,    easing::backInOut,   [](float t) { return easing::elasticIn(t); },
        [](float t) { return easing::elasticOut(t); }, [](float t) { return easing::elasticInOut(t); },
        [](float t) { return easing::inOut(t, 3); }};
    for (size_t i = 0; i < std::size(curves); ++i) {
        SCOPED_TRACE(i);
        // The bare exponential would give 2 to the power -10 at 0, about 0.001, which is far
        // outside this tolerance. Such curves have to treat their ends as special cases, or an
        // action would start with a jump.
        EXPECT_NEAR(curves[i](0), 0, 1e-5);
        EXPECT_NEAR(curves[i](1), 1, 1e-5);
    }
}

class EaseActionTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        // The node must belong to the running scene for its actions to advance with the frames.
        runSceneWith(node);
    }
    Node* node = nullptr;
};

TEST_F(EaseActionTest, WrapperMovesItsInnerActionAlongTheCurve) {
    node->setPosition(Vec2(0, 0));
    node->runAction(EaseIn::create(MoveBy::create(1, Vec2(100, 0)), 2));
    stepFrames(30);
    // Half the time is progress 0.5, which the curve turns into 0.25, so the node has gone 25 of
    // 100; without the ease it would be at 50.
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    stepFrames(30);
    // Compared exactly: the end must be the target itself, with no rounding left over from the
    // curve.
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EaseActionTest, BackOutOvershootsAndSettles) {
    node->setScale(0);
    node->runAction(EaseBackOut::create(ScaleTo::create(1, 1)));
    float highest = 0;
    // Looked at frame by frame, since the overshoot of about a tenth comes and goes before the
    // end.
    for (int i = 0; i < 60; ++i) {
        stepFrames(1);
        highest = std::max(highest, node->getScale());
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_EQ(node->getScale(), 1);
}

TEST_F(EaseActionTest, ReverseSwapsInAndOutAndReversesTheInnerAction) {
    auto* ease = EaseBounceIn::create(MoveBy::create(1, Vec2(10, 0)));
    // The cast gives null for any other type, so it proves that in became out.
    auto* back = dynamic_cast<EaseBounceOut*>(ease->reverse());
    ASSERT_NE(back, nullptr);
    node->setPosition(Vec2(0, 0));
    node->runAction(back);
    stepFrames(60);
    // The inner move has to be reversed as well; swapping the curve alone would end at +10.
    EXPECT_EQ(node->getPositionX(), -10);
    // A MoveTo does not know where it came from, so it has no reverse, and the wrapper then has
    // none either.
    EXPECT_EQ(EaseSineIn::create(MoveTo::create(1, Vec2()))->reverse(), nullptr);
}

}  // namespace
}  // namespace tarnel
