/*
 * Checks what the game does when its host calls in, with a text for the height of the view or with
 * news about an ad. A good text is turned into a percentage, squeezes the running scene and is
 * stored as a ratio; a bad one must leave nothing but a log line. The ad calls switch one stored
 * flag on and off. The tests judge by the global ScalePixels, the running scene, the stored
 * settings, and the trace and log lines, which they clear before a step that is to be counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "GameState.h"
#include "GameTest.h"
#include "bridge/HostCallbacks.h"
#include "tarnel/scene/Layer.h"

namespace {

class HostScale : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        stepFrames(1);
        scene = director().getRunningScene();
        // Starting the game may write settings of its own; from here on, the trace holds only what
        // the test causes.
        traceLines.clear();
    }

    size_t storedRatios() const { return tracesStartingWith("setting Scale_Ratio").size(); }

    tarnel::Scene* scene = nullptr;
};

TEST_F(HostScale, SqueezesTheSceneFromItsTopOverHalfASecond) {
    // The text is one less than the percentage: "49" means 50, stored as the ratio 0.5. Half a
    // second is 30 frames, so after 15 the height is halfway from 1 to 0.5, at 0.75.
    onHostScaleMyView("49");
    EXPECT_EQ(ScalePixels, 50.0f);
    // Anchored at the middle of its top edge, the scene shrinks upwards and its top stays where it
    // is.
    EXPECT_EQ(scene->getAnchorPoint(), tarnel::Vec2(0.5f, 1.0f));
    EXPECT_EQ(tracesStartingWith("setting Scale_Ratio"), (std::vector<std::string>{"setting Scale_Ratio 0.5"}));
    stepFrames(15);
    EXPECT_NEAR(scene->getScaleY(), 0.75f, 1e-4);
    stepFrames(15);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(scene->getScaleX(), 1.0f);
}

TEST_F(HostScale, NinetyNineTwiceRestoresTheFullHeightOnceAndStoresOnce) {
    onHostScaleMyView("49");
    stepFrames(30);
    traceLines.clear();

    onHostScaleMyView("99");
    EXPECT_EQ(ScalePixels, 100.0f);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 1u);
    stepFrames(30);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);

    // The scene already has its full height, so the repeated text must neither start an action nor
    // write the setting again.
    onHostScaleMyView("99");
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(tracesStartingWith("setting Scale_Ratio"), (std::vector<std::string>{"setting Scale_Ratio 1.0"}));
    EXPECT_FLOAT_EQ(tarnel::UserDefault::instance().getFloatForKey("Scale_Ratio"), 1.0f);
}

struct ScaleText {
    const char* text;
    std::optional<float> scalePixels;  // none: refused
};

TEST_F(HostScale, OnlyWholeNumbersGivingOneToOneHundredPercentAreTaken) {
    const ScaleText cases[] = {
        {"0", 1.0f},         {"99", 100.0f},        {"abc", std::nullopt}, {"", std::nullopt},
        {"12x", std::nullopt}, {"-5", std::nullopt}, {"1000", std::nullopt}, {"100", std::nullopt},
        {"-1", std::nullopt}, {" 7", std::nullopt},   {"7.5", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const ScaleText& c : cases) {
        // 42 is a marker that none of the accepted texts would produce, so finding it afterwards
        // shows that the value was not touched.
        ScalePixels = 42.0f;
        logLines.clear();
        onHostScaleMyView(c.text);
        EXPECT_EQ(ScalePixels, c.scalePixels.value_or(42.0f)) << '"' << c.text << '"';
        if (!c.scalePixels) {
            EXPECT_TRUE(hasLogContaining("ignored")) << '"' << c.text << '"';
        }
        stepFrames(30);
    }
}

TEST_F(HostScale, OddTextIsRefusedInOneShortLogLine) {
    // The length is given for the second text because it holds a zero byte, at which a plain C
    // string would end after the "7".
    const std::string cases[] = {"7\nscale: host text \"5\" taken", std::string("7\0\x1b[2J", 6), std::string(100000, '9')};
    for (const std::string& text : cases) {
        logLines.clear();
        onHostScaleMyView(text);
        ASSERT_EQ(logLines.size(), 1u);
        const std::string& line = logLines.front();
        EXPECT_LT(line.size(), 120u);
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // pass for control characters.
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            << line;
    }
}

TEST_F(HostScale, RefusedTextLeavesTheSceneAndStoreAlone) {
    onHostScaleMyView("abc");
    stepFrames(30);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(storedRatios(), 0u);
}

class AdCallbacks : public GameTest {};

TEST_F(AdCallbacks, RememberWhetherAnAdIsAvailable) {
    onHostAdColonyAdAvailable();
    EXPECT_TRUE(tarnel::UserDefault::instance().getBoolForKey("isAdColonyAdAvailable"));
    EXPECT_TRUE(hasLogContaining("AdColony ad Available"));

    onHostAdColonyVideoShown();
    // With true as the fallback, a missing key would fail the check, so false can only come from
    // the stored value.
    EXPECT_FALSE(tarnel::UserDefault::instance().getBoolForKey("isAdColonyAdAvailable", true));
    EXPECT_TRUE(hasLogContaining("AdColony Video Compelte"));
    EXPECT_EQ(tracesStartingWith("setting isAdColonyAdAvailable"),
              (std::vector<std::string>{"setting isAdColonyAdAvailable true", "setting isAdColonyAdAvailable false"}));
    // Each write is flushed: a new process reads the last value.
    tarnel::UserDefault::instance().reset();
    EXPECT_FALSE(tarnel::UserDefault::instance().getBoolForKey("isAdColonyAdAvailable", true));
}

}  // namespace
