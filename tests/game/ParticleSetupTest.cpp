/*
 * Drives a ParticleSetup widget frame by frame and checks the child nodes, trace lines and log
 * lines it leaves. The fixture runs one widget in a scene and loads the same short burst under
 * both list names, so a tool burst and a phase shower differ only in position, z-order and sound.
 * ResetParticle adds no child itself: the system appears in a later stepFrames, so each test
 * requests, steps, then looks at the children.
 */
#include <gtest/gtest.h>

#include "GameState.h"
#include "GameTest.h"
#include "ParticleSetup.h"

namespace {

// A short burst: emits for 0.1 s, every particle lives 0.2 s.
const std::string kShortBurst = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>10</integer>
<key>duration</key><real>0.1</real>
<key>particleLifespan</key><real>0.2</real>
<key>emissionRate</key><real>100</real>
<key>speed</key><real>50</real>
<key>startParticleSize</key><real>4</real>
<key>textureFileName</key><string>dot.png</string>
</dict></plist>)";

class Celebrations : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        addResourceCopy("dot.png", "dot.png");
        addResource("PhaseCompleteParticle.plist", kShortBurst);
        addResource("ToolCompleteParticle.plist", kShortBurst);
        widget = ParticleSetup::create();
        runSceneWith(widget);
        // Drops what was traced during setup, so phaseSounds() counts only plays that a test
        // causes.
        traceLines.clear();
    }

    size_t phaseSounds() const { return tracesStartingWith("effect play \"particle 2.mp3\"").size(); }

    ParticleSetup* widget = nullptr;
};

TEST_F(Celebrations, ToolBurstFiresOnTheNextFrameAtItsPointSilently) {
    widget->ResetParticle(false, tarnel::Vec2(100, 50), 0);
    EXPECT_EQ(widget->getChildrenCount(), 0u);
    stepFrames(1);
    ASSERT_EQ(widget->getChildrenCount(), 1u);
    tarnel::Node* burst = widget->getChildren().front();
    EXPECT_EQ(burst->getPosition(), tarnel::Vec2(100, 50));
    EXPECT_EQ(burst->getLocalZOrder(), ParticleSetup::kToolZ);
    EXPECT_FLOAT_EQ(burst->getScaleX(), design::rx());
    EXPECT_FLOAT_EQ(burst->getScaleY(), design::ry());
    EXPECT_EQ(phaseSounds(), 0u);
}

TEST_F(Celebrations, PhaseShowerFallsFromTheTopCentreWithItsSound) {
    widget->ResetParticle(true, tarnel::Vec2(100, 50), 0.5f);
    // 0.5 s is 30 frames of 1/60 s: nothing after 29, the shower on the 30th.
    stepFrames(29);
    EXPECT_EQ(widget->getChildrenCount(), 0u);
    stepFrames(1);
    ASSERT_EQ(widget->getChildrenCount(), 1u);
    tarnel::Node* shower = widget->getChildren().front();
    // The requested point (100, 50) has no effect on a shower.
    EXPECT_EQ(shower->getPosition(), tarnel::Vec2(284, 320));
    EXPECT_EQ(shower->getLocalZOrder(), ParticleSetup::kPhaseZ);
    EXPECT_EQ(phaseSounds(), 1u);
}

TEST_F(Celebrations, ASecondRequestWhilePendingReplacesItButKeepsItsTime) {
    widget->ResetParticle(false, tarnel::Vec2(10, 10), 0.5f);
    stepFrames(12);
    widget->ResetParticle(true, tarnel::Vec2(50, 50), 0.5f);
    // 12 + 17 = 29 frames since the first request but only 17 since the second, so firing on the
    // next frame proves that the first delay still counts.
    stepFrames(17);
    EXPECT_EQ(widget->getChildrenCount(), 0u);
    stepFrames(1);
    ASSERT_EQ(widget->getChildrenCount(), 1u);
    EXPECT_EQ(widget->getChildren().front()->getLocalZOrder(), ParticleSetup::kPhaseZ);
    EXPECT_EQ(phaseSounds(), 1u);
    // Runs past frame 42, where the second request's own 0.5 s would have ended, to show that
    // nothing fires again.
    stepFrames(60);
    EXPECT_EQ(phaseSounds(), 1u);
}

TEST_F(Celebrations, APlayedOutSystemIsRemoved) {
    widget->ResetParticle(false, tarnel::Vec2(100, 50), 0);
    stepFrames(2);
    ASSERT_EQ(widget->getChildrenCount(), 1u);
    // The burst emits for 0.1 s and its last particle lives 0.2 s more, about 18 frames in all, so
    // 60 leave ample room.
    stepFrames(60);
    EXPECT_EQ(widget->getChildrenCount(), 0u);
}

TEST_F(Celebrations, AMissingListFiresNothingAndGoesOn) {
    // Replaces the good list from SetUp with text that cannot be parsed.
    addResource("ToolCompleteParticle.plist", "not a list");
    widget->ResetParticle(false, tarnel::Vec2(100, 50), 0);
    stepFrames(2);
    stepFrames(60);
    EXPECT_EQ(widget->getChildrenCount(), 0u);
    EXPECT_FALSE(logLines.empty());
}

}  // namespace
