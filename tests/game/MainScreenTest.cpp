/*
 * Builds the title screen through the MenuScreenTest fixture, moves its time on frame by frame and
 * checks what it shows, plays and tells the host. Time runs at 60 frames a second, so a moment is
 * pinned by two checks: one frame before it is due and on the frame itself. The effects of taps
 * are read back from recorded audio events, host calls, log lines and the running scene. Switch
 * flags and the device language act while the screen is being built, so tests set them before
 * showTitle(). Where only the results of one tap matter, earlier records are cleared or their
 * length is noted first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameState.h"
#include "ParticleSetup.h"
#include "LanguageSelection.h"
#include "MenuScreenTest.h"
#include "tarnel/base/Random.h"
#include "tarnel/platform/UserDefault.h"
#include "tarnel/scene/SkeletonAnimation.h"

namespace {

using tarnel::Vec2;

class TitleScreen : public MenuScreenTest {};

// Joins the name on track 0 with how it plays, such as "Ideal_EB loop", so one string comparison
// checks both. A track without an entry or animation fails that comparison instead of
// dereferencing null.
std::string currentAnimation(const tarnel::SkeletonAnimation* princess) {
    const tarnel::TrackEntry* entry = princess->getCurrent(0);
    return entry && entry->animation ? entry->animation->name + (entry->loop ? " loop" : " once") : "";
}

TEST_F(TitleScreen, PiecesComeToRestAtTheirPlaces) {
    MainScreen* title = showTitle();
    ASSERT_NE(title, nullptr);
    // The title has dropped in after 2 s and the tap area has followed it after 3 s.
    stepFrames(181);
    const float s = design::s();
    struct Place {
        const char* what;
        const tarnel::Node* node;
        Vec2 design;
        int z;
    };
    // The places are in design units. design::point turns them into screen points, so the table
    // holds whatever the frame size.
    const Place places[] = {
        {"title", title->getTitle(), {738, 527}, 3},
        {"title tap area", title->getTitleTapArea(), {743, 539}, 3},
        {"voice", title->getVoiceButton(), {48, 700}, 0},
        {"language", title->getLanguageButton(), {148, 700}, 0},
        {"play", title->getPlayButton(), {767, 263}, 2},
        {"sound", title->getSoundButton(), {938, 195}, 2},
        {"first princess", title->getFirstPrincess(), {350, 47}, 12},
        {"second princess", title->getSecondPrincess(), {127, 44}, 12},
    };
    for (const Place& place : places) {
        ASSERT_NE(place.node, nullptr) << place.what;
        // The title hops at most 10 points above its rest.
        const float hop = std::string(place.what) == "title" ? 10.5f : 0.01f;
        const Vec2 expected = design::point(place.design.x, place.design.y);
        EXPECT_NEAR(place.node->getPositionX(), expected.x, 0.01f) << place.what;
        // The window is centred half a hop above the rest. With a hop of 10.5 the title may be
        // from 0.01 below to 10.51 above its place; the other nodes get only a few hundredths.
        EXPECT_NEAR(place.node->getPositionY(), expected.y + hop / 2, hop / 2 + 0.01f) << place.what;
        EXPECT_EQ(place.node->getLocalZOrder(), place.z) << place.what;
    }
    EXPECT_EQ(title->getTitleTapArea()->getOpacity(), 1);
    // The star is a child of the play button, so its position is in the button's own space and
    // moves and scales with it.
    EXPECT_EQ(title->getStar()->getParent(), title->getPlayButton());
    EXPECT_EQ(title->getStar()->getPosition(), Vec2(82, 54));
    EXPECT_EQ(I5_Height, 0);
    // The voice and language buttons pulse between s and 1.3 s; the play button rests at 1.2 rx.
    for (const tarnel::Node* button : {title->getVoiceButton(), title->getLanguageButton()}) {
        EXPECT_GE(button->getScaleX(), s - 0.001f);
        EXPECT_LE(button->getScaleX(), 1.3f * s + 0.001f);
    }
    EXPECT_EQ(currentAnimation(title->getFirstPrincess()), "Ideal2_EB loop");
    EXPECT_EQ(currentAnimation(title->getSecondPrincess()), "Ideal_EB loop");
    EXPECT_FLOAT_EQ(title->getFirstPrincess()->getTimeScale(), 0.8f);
}

TEST_F(TitleScreen, TheTitleStartsAboveTheScreenAndDropsInTwoSeconds) {
    MainScreen* title = showTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getTitle()->getPosition(), design::point(738, 1539));
    // Frame 119 must still find the title above its rest and frame 120 exactly on it, which fixes
    // the drop at two seconds to the frame. A shorter or longer drop fails one of the two checks.
    stepFrames(119);
    EXPECT_GT(title->getTitle()->getPositionY(), design::point(738, 527).y);
    stepFrames(1);
    EXPECT_NEAR(title->getTitle()->getPositionY(), design::point(738, 527).y, 0.01f);
}

// The idle cycle: what each princess plays after a draw of k.
TEST_F(TitleScreen, IdleCycleTable) {
    // The first princess gets only a loop, so one column is enough for her. The second may play a
    // one-shot, so secondAfter holds what she returns to when it ends.
    struct Case {
        uint32_t k;
        const char* first;
        const char* second;
        const char* secondAfter;
    };
    const Case cases[] = {
        {1, "Ideal_EB loop", "Ideal2 once", "Ideal_EB loop"},
        {2, "Ideal2_EB loop", "Ideal_EB loop", "Ideal_EB loop"},
        {3, "Ideal2 loop", "Ideal2 once", "Ideal_EB loop"},
    };
    MainScreen* title = showTitle();
    ASSERT_NE(title, nullptr);
    for (const Case& c : cases) {
        // A seed whose first draw gives k.
        uint64_t seed = 0;
        // The search uses a generator of its own and leaves the shared one alone. The draw is
        // next() % 3 + 1, so k runs from 1 to 3 and the table covers each value.
        for (;; ++seed) {
            tarnel::Random probe;
            probe.seed(seed);
            if (probe.next() % 3 + 1 == c.k) break;
        }
        // Seeded directly before the call, so that the first number idle_animation draws is the
        // one the probe found. Any draw in between would shift the case.
        tarnel::Random::instance().seed(seed);
        title->idle_animation(0);
        EXPECT_EQ(currentAnimation(title->getFirstPrincess()), c.first) << "k " << c.k;
        EXPECT_EQ(currentAnimation(title->getSecondPrincess()), c.second) << "k " << c.k;
        // "Ideal2" lasts 1 s at time scale 0.8.
        stepFrames(80);
        // One second at 0.8 speed takes 1.25 s, or 75 frames, and the 80 leave five to spare.
        // Three cases use 240 frames, well short of the 600 at which the screen changes the idle
        // itself.
        EXPECT_EQ(currentAnimation(title->getSecondPrincess()), c.secondAfter) << "k " << c.k;
    }
}

TEST_F(TitleScreen, PrincessesChangeTheirIdleEveryTenSeconds) {
    MainScreen* title = showTitle();
    ASSERT_NE(title, nullptr);
    // Captures logLines by reference, so each call counts the lines logged up to that moment.
    auto idleLines = [&] {
        return std::count_if(logLines.begin(), logLines.end(),
                             [](const std::string& line) { return line.find("idle animation") != std::string::npos; });
    };
    stepFrames(599);
    EXPECT_EQ(idleLines(), 0);
    stepFrames(1);
    EXPECT_EQ(idleLines(), 1);
    stepFrames(600);
    EXPECT_EQ(idleLines(), 2);
}

TEST_F(TitleScreen, TheTitleVoicePlaysTwoSecondsInAndLocksTheTitleForThreeMore) {
    MainScreen* title = showTitle();
    ASSERT_NE(title, nullptr);
    // Counts from the building of the screen: the voice starts on frame 120 and the lock opens on
    // frame 300 (119 + 1 + 179 + 1). The sums leave no room for a tap to use a frame.
    stepFrames(119);
    EXPECT_EQ(played(MainScreen::kTitleVoice), 0u);
    stepFrames(1);
    EXPECT_EQ(played(MainScreen::kTitleVoice), 1u);

    // 5 s after the screen was built the lock is still on: a tap on the title does nothing.
    stepFrames(179);
    EXPECT_TRUE(title->isTitleLocked());
    tapOn(title->getTitleTapArea());
    EXPECT_EQ(played(MainScreen::kTitleVoice), 1u);

    stepFrames(1);
    EXPECT_FALSE(title->isTitleLocked());
    tapOn(title->getTitleTapArea());
    EXPECT_EQ(played(MainScreen::kTitleVoice), 2u);
    EXPECT_TRUE(title->isTitleLocked());
    // The title flips round and comes back at the uniform scale.
    stepFrames(24);
    // A negative x scale is the mirrored title, reached 24 frames after the tap. After 42 more, 66
    // in all, it faces forward again.
    EXPECT_NEAR(title->getTitle()->getScaleX(), -design::rx(), 0.001f);
    stepFrames(42);
    EXPECT_NEAR(title->getTitle()->getScaleX(), design::s(), 0.001f);

    // A second tap within 2 s is not the title's.
    tapOn(title->getTitleTapArea());
    EXPECT_EQ(played(MainScreen::kTitleVoice), 2u);
    // The 66 frames of the flip are already gone, so 54 more complete the two seconds since the
    // tap. A tap locks the title for two seconds, the automatic voice for three.
    stepFrames(120 - 66);
    tapOn(title->getTitleTapArea());
    EXPECT_EQ(played(MainScreen::kTitleVoice), 3u);
}

// Each switch, from each state: the global, the engine volume, the picture and the clicks.
TEST_F(TitleScreen, SwitchTable) {
    // The clickSound is played before and after the volume change. The voice switch also mutes
    // clicks, so one of the two is heard: the first when switching off, the second when switching
    // on. The music switch leaves both audible.
    struct Case {
        bool voice;  // false: the music switch
        int startFlag;
        const char* picture;
        float volume;
        size_t clicksHeard;
    };
    const Case cases[] = {
        {true, 1, "vocal-off-button.png", 0.0f, 1},
        {true, 0, "vocal-on-button.png", 1.0f, 1},
        {false, 1, "sound-off-button.png", 0.0f, 2},
        {false, 0, "sound-on-button.png", 1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.voice ? "voice" : "music") + " from " + std::to_string(c.startFlag));
        // Every row starts from nothing. The resets must come before the flag is set, or they
        // would wipe it, and the flag before showTitle(), which picks the button's picture from
        // it.
        tarnel::Director::reset();
        resetGameStateForTests();
        audio.reset();
        director().setFrameSize(tarnel::Size(1280, 720));
        int& flag = c.voice ? sound_flag : sound_flag_bg;
        flag = c.startFlag;
        // The engine has to agree with the flag: from 0 the first click must be silent, or two
        // clicks would be heard instead of one.
        if (c.voice) audio.setEffectsVolume(static_cast<float>(c.startFlag));
        MainScreen* title = showTitle();
        ASSERT_NE(title, nullptr);
        tarnel::Sprite* button = c.voice ? title->getVoiceButton() : title->getSoundButton();
        // Marks where the tap's events begin, so sounds from building the screen stay out of the
        // exact count of three.
        const size_t before = audio.events().size();

        tapOn(button);
        EXPECT_EQ(flag, 1 - c.startFlag);
        EXPECT_TRUE(shows(button, c.picture));
        const std::vector<std::string> events(audio.events().begin() + static_cast<std::ptrdiff_t>(before),
                                              audio.events().end());
        const std::string volumeEvent =
            std::string(c.voice ? "effects volume " : "music volume ") + (c.volume > 0 ? "1.0" : "0.0");
        // click, volume, click: the new volume lies between the two clicks.
        ASSERT_EQ(events.size(), 3u);
        // rfind with position 0 tests for a prefix, so whatever the event records after the file
        // name is not compared.
        EXPECT_EQ(events[0].rfind("effect play \"Other button.mp3\"", 0), 0u);
        EXPECT_EQ(events[1], volumeEvent);
        EXPECT_EQ(events[2].rfind("effect play \"Other button.mp3\"", 0), 0u);
        EXPECT_EQ(heard(MainScreen::kClickSound, before), c.clicksHeard);
        EXPECT_FLOAT_EQ(c.voice ? audio.getEffectsVolume() : audio.getBackgroundMusicVolume(), c.volume);
    }
}

TEST_F(TitleScreen, SwitchedOffSoundsShowOffWhenTheScreenIsBuiltAgain) {
    sound_flag = 0;
    sound_flag_bg = 0;
    MainScreen* title = showTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(shows(title->getVoiceButton(), "vocal-off-button.png"));
    EXPECT_TRUE(shows(title->getSoundButton(), "sound-off-button.png"));
}

TEST_F(TitleScreen, TheTitlePictureFollowsTheDeviceLanguage) {
    setDeviceLanguage("es");
    MainScreen* title = showTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(shows(title->getTitle(), "Spanish.png"));
    // The tap area keeps the English picture even in Spanish; only the visible title changes.
    EXPECT_TRUE(shows(title->getTitleTapArea(), "English.png"));
}

TEST_F(TitleScreen, PlayBurstsAndIrisesToTheLevelBuildingInOneSecond) {
    MainScreen* title = showTitle();
    ASSERT_NE(title, nullptr);
    stepFrames(30);
    host.clearCalls();
    traceLines.clear();
    // Pointer and position are taken before the tap, because the tap builds the next screen at
    // once and the checks below are about the title's own burst.
    ParticleSetup* burst = playPratrticle;
    const Vec2 playAt = title->getPlayButton()->getPosition();

    tapOn(title->getPlayButton());
    EXPECT_EQ(played(MainScreen::kPlaySound), 1u);
    // The building is built at once and withdraws the title's promotions.
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore"}));
    EXPECT_EQ(hostCallsTo("sendScreen")[0].argument, "belvaro_LevelScreen");
    EXPECT_FALSE(isMainScreen);

    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "IrisTransition");
    ASSERT_EQ(burst->getChildrenCount(), 1u);
    EXPECT_EQ(burst->getChildren().front()->getPosition(), playAt);
    // With the frame above this makes 60, still inside the iris. The 61st brings the level
    // building on, and only then may its showMore call arrive.
    stepFrames(59);
    EXPECT_EQ(runningSceneName(), "IrisTransition");
    EXPECT_TRUE(hostCallsTo("showMore").empty());
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "Level_Screen");
    // A second after the building came on: the more-games button and a full-screen ad.
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore", "showMore",
                                                       "showInterstitialAd"}));
}

TEST_F(TitleScreen, TheLanguageButtonOpensThePopupThatTakesEveryTouch) {
    addPicture("Complete_PopupBg.png", 1024, 768);
    MainScreen* title = showTitle();
    ASSERT_NE(title, nullptr);
    audio.clearEvents();
    tapOn(title->getLanguageButton());
    ASSERT_NE(Multi, nullptr);
    EXPECT_EQ(Multi->getParent(), title);
    // Far above the 12 of the princesses, so the popup is drawn over everything placed on the
    // title.
    EXPECT_EQ(Multi->getLocalZOrder(), 1000);
    EXPECT_TRUE(isOpenMultiLanguage);
    EXPECT_EQ(played(MainScreen::kClickSound), 1u);

    // The play button is now under the popup. The frame after the tap gives a scene change the
    // time to show if the touch got through.
    stepFrames(1);
    tapOn(title->getPlayButton());
    stepFrames(1);
    EXPECT_EQ(played(MainScreen::kPlaySound), 0u);
    EXPECT_EQ(runningSceneName(), "MainScreen");
}

TEST_F(TitleScreen, BackWithoutThePopupOnlyCallsTheHost) {
    MainScreen* title = showTitle();
    ASSERT_NE(title, nullptr);
    host.clearCalls();
    director().handleBackKey();
    EXPECT_EQ(host.calls(),
              (std::vector<tarnel::HostCall>{{kGameHostClass, "getInstance", "()Lcom/lumivo/belvaro/belvaro;", {}}}));
    // A replaced scene would only show after a frame, so the scene name is checked after one.
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "MainScreen");
}

}  // namespace
