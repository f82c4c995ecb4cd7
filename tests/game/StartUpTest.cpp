/*
 * Starts the whole game and follows it frame by frame from the splash to the title screen,
 * comparing recorded traces, host calls and globals with what is expected. Device language or
 * resource state is set before startGame, because start-up reads it; after that stepFrames moves
 * time on. At 60 frames a second the splash's two seconds are 120 frames, and the counts in the
 * tests are built on that. The fixture puts an analytics id in the environment, which must come
 * back in the host calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameState.h"
#include "GameTest.h"
#include "SplashScreen.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/scene/Sprite.h"

namespace {

class StartUp : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ::setenv("BELVARO_ANALYTICS_TRACKING_ID", "UA-TEST-7", 1);
    }
    // The variable belongs to the whole process, so it is removed again before the base class
    // cleans up and does not reach later tests.
    void TearDown() override {
        ::unsetenv("BELVARO_ANALYTICS_TRACKING_ID");
        GameTest::TearDown();
    }

    // What the host, the store, the music and the director saw, without the language query.
    std::vector<std::string> observableEvents() const {
        std::vector<std::string> events;
        for (const auto& line : traceLines) {
            // The language query is a host call too and would pass the prefix test below, so it is
            // dropped first. The remaining lines keep their order.
            if (line.find("getCurrentLanguage") != std::string::npos) continue;
            if (line.rfind("host ", 0) == 0 || line.rfind("setting ", 0) == 0 || line.rfind("music ", 0) == 0 ||
                line.rfind("scene ", 0) == 0) {
                events.push_back(line);
            }
        }
        return events;
    }
};

TEST_F(StartUp, StoresPlaysHandsOverAndShowsTheSplashInOrder) {
    setDeviceLanguage("pt");
    startGame();
    stepFrames(1);

    // One comparison of the full list, so an extra, missing or swapped step fails. The language
    // index reaches the host as text: 38 for "pt".
    EXPECT_EQ(observableEvents(),
              (std::vector<std::string>{
                  "setting Scale_Ratio 1.0",
                  "setting Ad_Gravity_Bottom true",
                  "music play \"music.mp3\" loop",
                  "music volume 1.0",
                  "host com/lumivo/belvaro/belvaro call_multilang (Ljava/lang/String;)V \"38\"",
                  "host org/tarnel/lib/TarnelGoogleAnalytics setTrackerWithTrackingId (Ljava/lang/String;)V "
                  "\"UA-TEST-7\"",
                  "host com/lumivo/belvaro/belvaro hideMore ()Lcom/lumivo/belvaro/belvaro;",
                  "scene SplashScreen",
              }));
    EXPECT_EQ(LanguageID, 38);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(director().isDisplayStats());
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    // The trace shows only that the settings were written; these two lines read the stored values
    // back.
    EXPECT_EQ(tarnel::UserDefault::instance().getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(tarnel::UserDefault::instance().getBoolForKey("Ad_Gravity_Bottom"));
}

TEST_F(StartUp, SplashFillsTheDesignArea) {
    startGame();
    stepFrames(1);
    tarnel::Node* splash = director().getRunningScene()->getChildren().at(0);
    ASSERT_EQ(splash->getChildrenCount(), 1u);
    tarnel::Node* picture = splash->getChildren().front();
    // The centre of a 568 by 320 design area. The scale factors stretch the picture to the
    // device's proportions.
    EXPECT_EQ(picture->getPosition(), tarnel::Vec2(284, 160));
    EXPECT_FLOAT_EQ(picture->getScaleX(), design::rx());
    EXPECT_FLOAT_EQ(picture->getScaleY(), design::ry());
}

TEST_F(StartUp, TitleScreenFollowsTwoSecondsAfterTheSplashsFirstFrame) {
    setDeviceLanguage("es");
    startGame();
    // One frame short of two seconds. LanguageID still holds the raw device index here, 15 for
    // "es".
    stepFrames(119);
    EXPECT_EQ(runningSceneName(), "SplashScreen");
    EXPECT_EQ(LanguageID, 15);

    // Forgets the start-up calls, so the counts and the method list below hold only what the title
    // screen sends.
    host.clearCalls();
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "MainScreen");
    EXPECT_EQ(tracesStartingWith("scene "), (std::vector<std::string>{"scene SplashScreen", "scene MainScreen"}));
    // The title screen maps the device index to the game language and asks for its own requests.
    EXPECT_EQ(LanguageID, 3);
    EXPECT_TRUE(isMainScreen);
    EXPECT_EQ(I5_Height, 0);
    EXPECT_NE(playPratrticle, nullptr);
    ASSERT_EQ(hostCallsTo("sendScreen").size(), 1u);
    EXPECT_EQ(hostCallsTo("sendScreen")[0].argument, "belvaro_MainScreen");
    EXPECT_EQ(hostCallsTo("call_multilang").size(), 0u);

    // The call comes on the 18th frame after the title appears, 0.3 s at 60 frames a second.
    stepFrames(17);
    EXPECT_TRUE(hostCallsTo("mainScreenTrue").empty());
    stepFrames(1);
    EXPECT_EQ(hostCallsTo("mainScreenTrue").size(), 1u);
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"getCurrentLanguage", "sendScreen", "showMore", "mainScreenTrue"}));
}

// The browser starts on the splash's picture alone; the title waits for the rest of the files.
TEST_F(StartUp, SplashStaysUntilTheResourcesHaveArrived) {
    auto& files = tarnel::FileUtils::instance();
    files.setResourcesArrived(false);
    startGame();
    // The usual two seconds and three more, so time alone must not bring up the title.
    stepFrames(120 + 180);
    EXPECT_EQ(runningSceneName(), "SplashScreen");
    EXPECT_TRUE(hostCallsTo("sendScreen").empty());

    files.setResourcesArrived(true);
    stepFrames(4);
    EXPECT_EQ(runningSceneName(), "MainScreen");
    EXPECT_EQ(tracesStartingWith("scene "), (std::vector<std::string>{"scene SplashScreen", "scene MainScreen"}));
    // Once there, nothing is waited for any more: a second arrival changes nothing.
    stepFrames(60);
    EXPECT_EQ(tracesStartingWith("scene ").size(), 2u);
}

TEST_F(StartUp, BackgroundStopsFramesAndMusicAndForegroundResumesBoth) {
    startGame();
    stepFrames(10);
    auto* app = static_cast<AppDelegate*>(tarnel::Application::getInstance());
    app->applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    EXPECT_TRUE(audio.isMusicPaused());
    const auto frames = director().getTotalFrames();
    // More than the 120 frames the splash lasts. The frame count and the scene must both stand
    // still while the game is in the background.
    stepFrames(200);
    EXPECT_EQ(director().getTotalFrames(), frames);
    EXPECT_EQ(runningSceneName(), "SplashScreen");

    app->applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_FALSE(audio.isMusicPaused());
    // Ten frames ran before the pause, and 110 more make up the splash's 120. Time spent in the
    // background does not count towards it.
    stepFrames(110);
    EXPECT_EQ(runningSceneName(), "MainScreen");
}

}  // namespace
