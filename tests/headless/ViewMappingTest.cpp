// Layout points of a script arrive as touches where a finger on that surface would be.
#include <gtest/gtest.h>

#include <cmath>

#include "app/headless/ViewMapping.h"
#include "tarnel/core/Director.h"

namespace headless {
namespace {

// Checks the two conversions between layout points and surface pixels. The layout is 1024 by 768
// with y going up from the bottom, while a view point is in pixels of the frame with y going down
// from the top. layoutToView is tested against worked values and against the Director's own
// conversion, then viewToLayout is tested as its inverse, which recordings need in order to replay
// on the same pixels.
struct Landing {
    tarnel::Vec2 layout;
    tarnel::Vec2 view;
};

void expectLandings(tarnel::Size frame, std::initializer_list<Landing> cases) {
    const tarnel::Size win(568, 320);
    for (const Landing& entry : cases) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height << " (" << entry.layout.x << ", "
                                        << entry.layout.y << ")");
        tarnel::Vec2 view = layoutToView(entry.layout, win, frame);
        EXPECT_NEAR(view.x, entry.view.x, 1e-3);
        EXPECT_NEAR(view.y, entry.view.y, 1e-3);
    }
}

TEST(ViewMapping, LayoutCornersAndCentreLandOnTheSurface) {
    // For (256, 192), x is 256/1024*1280 = 320 and y is 720 - 192/768*720 = 540. The corners show
    // the flip: layout (0, 0) lands at the bottom of the surface, where y is 720.
    expectLandings({1280, 720}, {{{0, 0}, {0, 720}},
                                 {{1024, 768}, {1280, 0}},
                                 {{512, 384}, {640, 360}},
                                 {{256, 192}, {320, 540}},
                                 {{1024, 0}, {1280, 720}}});
    expectLandings({960, 640}, {{{0, 0}, {0, 640}},
                                {{1024, 768}, {960, 0}},
                                {{512, 384}, {480, 320}},
                                {{768, 576}, {720, 160}}});
}

TEST(ViewMapping, BeforeADesignSizeTheWindowIsTheFrame) {
    // An empty window size must not lead to a division by zero; the frame takes its place, so 512
    // of 1024 gives 640 of 1280 and the top edge gives 0.
    tarnel::Vec2 view = layoutToView({512, 768}, {}, {1280, 720});
    EXPECT_NEAR(view.x, 640, 1e-3);
    EXPECT_NEAR(view.y, 0, 1e-3);
}

// The director turns the touch back into the window point the layout names.
TEST(ViewMapping, DirectorReadsTheTouchBackAsTheLayoutPoint) {
    for (tarnel::Size frame : {tarnel::Size(1280, 720), tarnel::Size(960, 640)}) {
        // The Director is shared by the whole process, so each frame size starts from a new one,
        // and the last reset leaves nothing behind for other tests.
        tarnel::Director::reset();
        auto& director = tarnel::Director::instance();
        director.setFrameSize(frame);
        director.setDesignResolutionSize(568, 320, tarnel::ResolutionPolicy::ExactFit);
        for (tarnel::Vec2 layout : {tarnel::Vec2(0, 0), tarnel::Vec2(100, 700), tarnel::Vec2(1000, 30)}) {
            tarnel::Vec2 design = director.convertToGL(layoutToView(layout, director.getWinSize(), frame));
            // Expected values scale each axis on its own: layout x 100 becomes 100*568/1024, about
            // 55.47, and y 700 becomes 700*320/768, about 291.67.
            EXPECT_NEAR(design.x, layout.x * 568 / 1024, 1e-3);
            EXPECT_NEAR(design.y, layout.y * 320 / 768, 1e-3);
        }
    }
    tarnel::Director::reset();
}

// A touch a script made comes back as the very pixel; any other within a thousandth of one.
TEST(ViewMapping, ARecordedPixelMapsBackToTheSamePixel) {
    const tarnel::Size win(568, 320);
    // 333x777 is there because its sides divide evenly into neither the layout nor the design
    // size, so rounding shows up.
    for (const tarnel::Size frame : {tarnel::Size(1136, 640), tarnel::Size(1280, 720), tarnel::Size(333, 777),
                                     tarnel::Size(1920, 1080)}) {
        // The odd step of 7.3 gives x values that are not whole numbers, where a loss of precision
        // is likeliest.
        for (float x = 0; x <= 1024; x += 7.3f) {
            for (const float y : {0.f, 1.f, 263.f, 384.5f, 700.25f, 768.f}) {
                const tarnel::Vec2 view = layoutToView({x, y}, win, frame);
                const tarnel::Vec2 back = layoutToView(viewToLayout(view, win, frame), win, frame);
                // Compared exactly, without a tolerance: a script's touch that is recorded and
                // replayed has to hit the identical view point.
                ASSERT_EQ(back, view) << frame.width << "x" << frame.height << " (" << x << ", " << y << ")";
            }
        }
        // These points start as pixels and need not come from any layout point, so going to the
        // layout and back may round; hence the tolerance below.
        for (float x = 0; x <= frame.width; x += frame.width / 97.f) {
            for (const float y : {0.f, 17.f, 17.5f, frame.height / 3.f, frame.height - 0.25f, frame.height}) {
                const tarnel::Vec2 back = layoutToView(viewToLayout({x, y}, win, frame), win, frame);
                EXPECT_NEAR(back.x, x, 1e-3f);
                EXPECT_NEAR(back.y, y, 1e-3f);
            }
        }
    }
}

}  // namespace
}  // namespace headless
