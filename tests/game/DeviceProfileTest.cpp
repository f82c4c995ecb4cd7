/*
 * Checks how a window size becomes a phone class and what start-up makes of it. The table-driven
 * test calls classifyWindow and reads its returned flags, while the fixture tests run
 * applyDeviceProfile and read the globals it writes. Those globals outlive one call, so a frame
 * size or a flag must be set before the profile is applied.
 */
#include <gtest/gtest.h>

#include "GameState.h"
#include "GameTest.h"

namespace {

struct WindowCase {
    float w, h;
    bool isIphone, isIphone6;
};

class WindowClassification : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowClassification, GivesThePhoneClassOfTheWindow) {
    const WindowCase c = GetParam();
    const DeviceClass found = classifyWindow(tarnel::Size(c.w, c.h));
    EXPECT_EQ(found.isIphone, c.isIphone) << c.w << "x" << c.h;
    EXPECT_EQ(found.isIphone6, c.isIphone6) << c.w << "x" << c.h;
}

// Orientation matters: 480x800 counts as a phone, 800x480 does not. The 1000x1000 and 1001x1001
// pair pins the limit for small windows, with 1000 still inside.
INSTANTIATE_TEST_SUITE_P(Windows, WindowClassification,
                         ::testing::Values(
                             // landscape: only the listed phones
                             WindowCase{1280, 720, false, false}, WindowCase{960, 640, true, false},
                             WindowCase{480, 320, true, false}, WindowCase{1334, 750, false, true},
                             WindowCase{2208, 1242, false, true}, WindowCase{800, 480, false, false},
                             WindowCase{1136, 640, false, false},
                             // portrait: the listed phones, and any other small window
                             WindowCase{320, 480, true, false}, WindowCase{640, 960, true, false},
                             WindowCase{750, 1334, false, true}, WindowCase{1242, 2208, false, true},
                             WindowCase{320, 568, false, false}, WindowCase{640, 1136, false, false},
                             WindowCase{720, 1280, false, false}, WindowCase{480, 800, true, false},
                             WindowCase{1000, 1000, true, false}, WindowCase{1001, 1001, false, false},
                             WindowCase{768, 1024, false, false}, WindowCase{1536, 2048, false, false}));

class DeviceProfile : public GameTest {};

TEST_F(DeviceProfile, StartUpFixesTheDesignSizeAndPhoneOffsetsForEveryWindow) {
    applyDeviceProfile();
    EXPECT_EQ(My_ScreenSize, tarnel::Size(568, 320));
    EXPECT_EQ(director().getWinSize(), tarnel::Size(568, 320));
    EXPECT_FALSE(isIphone);
    EXPECT_TRUE(isIphone5);
    EXPECT_FALSE(isIphone6);
    EXPECT_EQ(I5_Width, 44);
    EXPECT_EQ(I5_Height, 44);
    // 568 / 1024 = 0.5546875, so design x 512 lands on 284; y 384 times 320 / 768 lands on 160.
    EXPECT_FLOAT_EQ(design::rx(), 0.5546875f);
    EXPECT_FLOAT_EQ(design::ry(), 320.0f / 768);
    EXPECT_FLOAT_EQ(design::s(), (0.5546875f + 320.0f / 768) / 2);
    EXPECT_EQ(design::point(512, 384), tarnel::Vec2(284, 160));
}

TEST_F(DeviceProfile, SmallLandscapePhoneIsBothPhoneClasses) {
    director().setFrameSize(tarnel::Size(960, 640));
    applyDeviceProfile();
    EXPECT_TRUE(isIphone);
    // The two flags are not exclusive, so a branch on one must allow for the other.
    EXPECT_TRUE(isIphone5);
}

TEST_F(DeviceProfile, ClassificationNeverClearsAFlag) {
    // The default window does not set this flag itself, so a true afterwards is the value left
    // from before.
    isIphone6 = true;
    applyDeviceProfile();
    EXPECT_TRUE(isIphone6);
}

TEST_F(DeviceProfile, LookResetPutsEveryLookBack) {
    hair = 3;
    eye_ball = 2;
    eye_shadow = 4;
    lips = 5;
    dress = 7;
    necklace = 1;
    // Parts that go back to 0 wear picture 0; -1 marks a part for which nothing was chosen.
    resetLooks();
    EXPECT_EQ((std::vector<int>{hair, eye_ball, eye_shadow, eye_brow, eye_lash, lips, blush, dress, necklace}),
              (std::vector<int>{0, 0, -1, -1, -1, -1, -1, 0, 0}));
}

}  // namespace
