// With a real renderer: the brush punches the reveal texture along its path and nowhere else.
#include "SpaTestSupport.h"

#if BELVARO_TESTS_WITH_GLES
#include "OffscreenGles.h"
#include "tarnel/scene/RenderTexture.h"

namespace {

class SpaRevealTest : public WithOffscreenGles<SpaTest> {
protected:
    // Alpha of the reveal texture at a point of the layer (its pixels are the layer's points).
    static int alphaAt(const tarnel::Image& picture, tarnel::Vec2 p) {
        return picture.pixel(static_cast<int>(p.x), picture.height - 1 - static_cast<int>(p.y))[3];
    }
};

TEST_F(SpaRevealTest, RevealedMaskFollowsTheBrushPath) {
    const tarnel::Image before = spa->getRevealTexture()->newImage();
    ASSERT_EQ(before.width, SpaView::kRevealWidth);
    EXPECT_EQ(alphaAt(before, {290, 200}), 255) << "the snapshot covers the face";

    // The brush tip crosses the face from left to right at y 200.
    const tarnel::Vec2 start{220, 200};
    const tarnel::Vec2 end{360, 200};
    drag({itemPoint(spa_tool::kBlueMask), brushFingerFor(start), brushFingerFor(end)});
    const tarnel::Image after = spa->getRevealTexture()->newImage();
    for (float x = 230; x <= 350; x += 20) {
        EXPECT_EQ(alphaAt(after, {x, 200}), 0) << "on the path at x " << x;
        EXPECT_EQ(alphaAt(after, {x, 250}), 255) << "above the path at x " << x;
        EXPECT_EQ(alphaAt(after, {x, 150}), 255) << "below the path at x " << x;
    }
    EXPECT_EQ(spa->getBlueMask()->getOpacity(), 255) << "the mask under the snapshot shows through the holes";
}

}  // namespace
#endif
