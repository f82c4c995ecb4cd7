// All eight make-ups applied with drags only, in order, until the stage is finished.
#include "MakeUpTestSupport.h"
#include "tarnel/scene/ParticleSystem.h"

namespace {

class MakeUpPlaythroughTest : public MakeUpTest {
protected:
    // The style globals as a row: eye_shadow, eye_lash, eye_brow, blush, lips.
    static std::vector<int> styles() { return {eye_shadow, eye_lash, eye_brow, blush, lips}; }

    bool phaseEffectFired() const {
        for (tarnel::Node* child : P2_parti->getChildren()) {
            if (dynamic_cast<tarnel::ParticleSystem*>(child) && child->getLocalZOrder() == ParticleSetup::kPhaseZ) return true;
        }
        return false;
    }
};

TEST_F(MakeUpPlaythroughTest, EightMakeUpsByDragsOnly) {
    // Which style each step leaves set (index into styles()), -1 for none.
    const int styleOf[mk::kStepCount] = {-1, -1, 0, 1, 2, -1, 3, 4};
    std::vector<int> expected{-1, -1, -1, -1, -1};
    ASSERT_EQ(styles(), expected);
    stepFrames(150);  // the opening lines
    for (int k = 0; k < mk::kStepCount; ++k) {
        SCOPED_TRACE("step " + std::to_string(2 * k));
        const std::string compliment = mk::step(k).compliment;
        const int heardBefore = timesPlayed(compliment);
        pickUp(k);
        ASSERT_EQ(stage->getToolStep(), 2 * k + 1);
        coverMarkers(k, 0, mk::markerCount(k));
        ASSERT_EQ(stage->getToolStep(), 2 * k + 2) << stage->getCoverage().coveredCount() << " markers covered";
        release();

        EXPECT_EQ(timesPlayed(compliment), heardBefore + 1);
        EXPECT_FLOAT_EQ(stage->getProgress(), 100.0f);
        if (styleOf[k] >= 0) expected[static_cast<size_t>(styleOf[k])] = 0;
        EXPECT_EQ(styles(), expected);
        stepFrames(57);  // the move that finished it and the release took two frames
        EXPECT_FLOAT_EQ(stage->getProgress(), 100.0f) << "still full just before the second is up";
        stepFrames(1);
        EXPECT_FLOAT_EQ(stage->getProgress(), 0.0f) << "back to 0 one second later";
        EXPECT_TRUE(stage->isTouchEnabled());
    }
    EXPECT_EQ(stage->getToolStep(), mk::kAllDone);
    EXPECT_FALSE(phaseEffectFired()) << "asked for with no delay: it fires on the next frame";
    stepFrames(1);
    EXPECT_TRUE(phaseEffectFired());
    EXPECT_EQ(timesPlayed("particle 2.mp3"), 1);
    EXPECT_NE(P2_setting->getItem(SettingButton::Next)->getActionByTag(SettingPanel::kPulseTag), nullptr)
        << "the setting panel's next arrow pulses";

    // The lipstick was finished 61 frames ago: the last line comes two seconds after it.
    EXPECT_EQ(timesPlayed("WOW I AM LOOKING GREAT .mp3"), 0);
    stepFrames(58);
    EXPECT_EQ(timesPlayed("WOW I AM LOOKING GREAT .mp3"), 0);
    stepFrames(1);
    EXPECT_EQ(timesPlayed("WOW I AM LOOKING GREAT .mp3"), 1);
    // Held for two seconds, then stopped.
    audio.clearEvents();
    stepFrames(120);
    EXPECT_NE(std::find_if(audio.events().begin(), audio.events().end(),
                           [](const std::string& e) { return e.rfind("effect stop id=", 0) == 0; }),
              audio.events().end());
}

}  // namespace
