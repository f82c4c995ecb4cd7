/*
 * Drives the level screen, a building whose rooms open the stages of the game, by tapping,
 * pressing Back and counting frames at 60 a second. Two things fall due one second after the
 * screen comes on: the Back key starts to work and the host is asked for ads. Several ways of
 * leaving cancel the ads, so many cases step past that moment to see what was asked. The fixture's
 * runLevel() has already spent one frame, which is why the counts often stop one short of a round
 * number. The chosen looks, Running_View and the popup pointers are globals, so cases that loop
 * over a table reset them for each row.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameState.h"
#include "IrisTransition.h"
#include "LanguageSelection.h"
#include "MenuScreenTest.h"
#include "ParticleSetup.h"
#include "P2_MakeUp.h"
#include "P3_MakeUp_View.h"
#include "HairSalon.h"
#include "PlaceholderStage.h"
#include "SpaView.h"
#include "p4_DressUp_View.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/platform/UserDefault.h"
#include "tarnel/scene/MenuItem.h"

namespace {

using tarnel::Vec2;
using Room = Level_Screen::Room;

class LevelScreen : public MenuScreenTest {
protected:
    // The building running on its own, one frame after it came on (as a stage's iris leaves it).
    Level_Screen* runLevel() {
        applyDeviceProfile();
        auto* level = Level_Screen::create();
        runSceneWith(level);
        return level;
    }

    // Every value differs from the one looksAreReset() expects, so a look that a reset forgets
    // shows up.
    static void chooseLooks() {
        hair = 4;
        eye_ball = 2;
        eye_shadow = 3;
        eye_brow = 1;
        eye_lash = 5;
        lips = 2;
        blush = 6;
        dress = 7;
        necklace = 3;
    }
    // "Nothing chosen" is written in two ways: 0 for hair, eye_ball, dress and necklace, and -1
    // for the five kinds of make-up, where 0 does not count as reset.
    static bool looksAreReset() {
        return hair == 0 && eye_ball == 0 && eye_shadow == -1 && eye_brow == -1 && eye_lash == -1 && lips == -1 &&
               blush == -1 && dress == 0 && necklace == 0;
    }
};

TEST_F(LevelScreen, PiecesStandAtTheirPlaces) {
    Level_Screen* level = runLevel();
    const float rx = design::rx();
    const float ry = design::ry();
    struct Place {
        Room room;
        Vec2 box;
        Vec2 bounce;
    };
    const Place places[] = {
        {Level_Screen::kSpa, {409, 607}, {409, 605}},
        {Level_Screen::kMakeUp, {672, 603}, {664, 602}},
        {Level_Screen::kStyling, {406, 362}, {402, 361}},
        {Level_Screen::kDressUp, {663, 360}, {663, 362}},
    };
    for (const Place& place : places) {
        // A room is made of two nodes: hitBox takes the tap and bounce is the part that moves.
        // They stand a few points apart, so one position cannot be used for both.
        const Level_Screen::RoomNodes& nodes = level->getRoom(place.room);
        ASSERT_NE(nodes.hitBox, nullptr);
        EXPECT_EQ(nodes.hitBox->getPosition(), design::point(place.box.x, place.box.y)) << place.room;
        // The box is hidden but still has to react to taps; RoomTable taps these same boxes.
        EXPECT_FALSE(nodes.hitBox->isVisible());
        EXPECT_EQ(nodes.hitBox->getLocalZOrder(), 50);
        EXPECT_FLOAT_EQ(nodes.hitBox->getScaleX(), 0.9f * rx);
        EXPECT_FLOAT_EQ(nodes.hitBox->getScaleY(), 0.9f * ry);
        EXPECT_EQ(nodes.bounce->getPosition(), design::point(place.bounce.x, place.bounce.y)) << place.room;
    }
    // The hair salon is the exception: its box is visible and it has no bounce node, so code that
    // goes over all rooms must check bounce for null.
    const Level_Screen::RoomNodes& salon = level->getRoom(Level_Screen::kHairSalon);
    EXPECT_EQ(salon.hitBox->getPosition(), design::point(413, 98));
    EXPECT_TRUE(salon.hitBox->isVisible());
    EXPECT_EQ(salon.bounce, nullptr);

    EXPECT_EQ(level->getHomeButton()->getPosition(), design::point(48, 701));
    EXPECT_EQ(level->getLanguageButton()->getPosition(), design::point(148, 701));
    EXPECT_FLOAT_EQ(level->getHomeButton()->getScaleX(), 1.2f * design::s());
    EXPECT_EQ(level_particle->getParent(), level);
    EXPECT_EQ(level_particle->getLocalZOrder(), 1000);
    // The language popup reads this flag when it closes and asks the host for the title screen's
    // promotion only if it is set.
    EXPECT_FALSE(isMainScreen);
    EXPECT_FALSE(isOpenMultiLanguage);
}

TEST_F(LevelScreen, CloudsWaitOffScreenThenCrossTheSky) {
    Level_Screen* level = runLevel();
    ASSERT_EQ(level->getClouds().size(), 5u);
    for (const tarnel::Sprite* cloud : level->getClouds()) EXPECT_EQ(cloud->getPosition(), Vec2(10000, 10000));
    // Every cloud's first wait is 5 to 10 s; then it comes in from the left at a height of 630 to 740.
    stepFrames(10 * 60);
    const float rx = design::rx();
    const float ry = design::ry();
    for (const tarnel::Sprite* cloud : level->getClouds()) {
        // After ten seconds a cloud that waited five has been moving for about five, and one that
        // waited ten is only just at its start, 200 points left of the edge. The bounds cover
        // both, and 0.01 allows for float rounding.
        EXPECT_GE(cloud->getPositionX(), -200 * rx - 0.01f);
        EXPECT_LT(cloud->getPositionX(), 1200 * rx);
        EXPECT_GE(cloud->getPositionY(), 630 * ry - 0.01f);
        EXPECT_LE(cloud->getPositionY(), 740 * ry + 0.01f);
    }
}

TEST_F(LevelScreen, TweezersAndScissorsStartCuttingAfterFourSeconds) {
    // Tiny pictures under the real frame names are enough, as the test asks which frame is shown
    // and not how it looks.
    for (const char* frame : {"Level_spa_eye_brow_cutter_1.png", "Level_spa_eye_brow_cutter_2.png", "scissor1.png",
                              "scissor2.png"}) {
        addPicture(frame, 8, 8);
    }
    Level_Screen* level = runLevel();
    // With the frame from runLevel() this makes 239, one short of four seconds, so nothing may be
    // cutting yet. The next single step is the 240th.
    stepFrames(238);
    EXPECT_TRUE(shows(level->getTweezers(), "Level_spa_eye_brow_cutter_1.png"));
    EXPECT_EQ(level->getScissors()->getNumberOfRunningActions(), 0u);
    stepFrames(1);
    EXPECT_EQ(level->getScissors()->getNumberOfRunningActions(), 1u);
    stepFrames(12);
    EXPECT_TRUE(shows(level->getScissors(), "scissor2.png"));
    // Now 30 frames have passed since the start: the tweezers change picture at half a second,
    // while the scissors had already changed after 12 frames.
    stepFrames(18);
    EXPECT_TRUE(shows(level->getTweezers(), "Level_spa_eye_brow_cutter_2.png"));
}

// Every room: the stage it opens, and whether it resets the looks and takes the ad's place.
TEST_F(LevelScreen, RoomTable) {
    struct Case {
        Room room;
        int stage;
        bool resetsLooks;
        bool cancelsAds;
        int burstFrame;  // frames after the tap at which the sparkle fires
    };
    const Case cases[] = {
        {Level_Screen::kSpa, 2, true, true, 1},
        {Level_Screen::kMakeUp, 3, true, true, 1},
        {Level_Screen::kStyling, 4, false, false, 1},
        {Level_Screen::kDressUp, 5, false, false, 1},
        {Level_Screen::kHairSalon, 1, false, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room));
        // Rows share the director and the global state, so both start anew; otherwise looks or a
        // running iris from the last room would leak in. The frame size has to be given again
        // after the reset.
        tarnel::Director::reset();
        resetGameStateForTests();
        director().setFrameSize(tarnel::Size(1280, 720));
        Level_Screen* level = runLevel();
        chooseLooks();
        host.clearCalls();
        traceLines.clear();
        const Level_Screen::RoomNodes& nodes = level->getRoom(c.room);

        tapOn(nodes.hitBox);
        EXPECT_EQ(played(Level_Screen::kRoomSound), 1u);
        EXPECT_EQ(looksAreReset(), c.resetsLooks);
        // Back is switched off at the tap itself, so it cannot send the player home while the iris
        // closes over the building.
        EXPECT_FALSE(level->isKeypadEnabled());
        if (nodes.bounce) {
            EXPECT_EQ(nodes.bounce->getNumberOfRunningActions(), 1u);
        }

        // For most rooms this steps zero frames and finds no sparkle yet. For the salon it steps
        // five, and the sixth frame, stepped below, fires it.
        stepFrames(c.burstFrame - 1);
        EXPECT_EQ(level_particle->getChildrenCount(), 0u);
        stepFrames(1);
        ASSERT_EQ(level_particle->getChildrenCount(), 1u);
        EXPECT_EQ(level_particle->getChildren().front()->getPosition(), nodes.hitBox->getPosition());
        // The iris is already the running scene when the sparkle fires; the salon's later sparkle
        // does not hold it back.
        auto* iris = dynamic_cast<IrisTransition*>(director().getRunningScene());
        ASSERT_NE(iris, nullptr);
        EXPECT_FLOAT_EQ(iris->getDuration(), 1.0f);
        // Counts the frames since the tap, so that later steps can aim at a total. In the salon
        // row 6 are spent and 53 lead to 59; in the others 30 are spent and 29 remain.
        int frames = c.burstFrame;
        if (nodes.bounce) {
            stepFrames(30 - frames);
            frames = 30;
            // Half a second after the tap the bounce stands at a scale of 1.01, barely above its
            // normal size.
            EXPECT_NEAR(nodes.bounce->getScaleX(), 1.01f * design::rx(), 0.0001f);
        }

        // A second after the building came on (one frame before the tap), unless this room took
        // the ad's place; the iris is still closing over the building then.
        stepFrames(59 - frames);
        const size_t askedAds = c.cancelsAds ? 0 : 1;
        EXPECT_EQ(hostCallsTo("showMore").size(), askedAds);
        EXPECT_EQ(hostCallsTo("showInterstitialAd").size(), askedAds);
        ASSERT_EQ(runningSceneName(), "IrisTransition");
        // The Back key stays off though its timer came due.
        EXPECT_FALSE(level->isKeypadEnabled());
        // The iris was still closing at frame 59 after the tap and must be done by frame 61, when
        // the stage itself is running.
        stepFrames(2);
        if (c.stage == 2) {  // the spa is built: its own stage opens
            EXPECT_NE(runningLayer<SpaView>(), nullptr);
            EXPECT_EQ(Running_View, 2);
            continue;
        }
        if (c.stage == 3) {  // so is the make-up application
            EXPECT_NE(runningLayer<P2_MakeUp>(), nullptr);
            EXPECT_EQ(Running_View, 3);
            continue;
        }
        if (c.stage == 4) {  // so is the styling stage
            EXPECT_NE(runningLayer<P3_MakeUp_View>(), nullptr);
            EXPECT_EQ(Running_View, 4);
            continue;
        }
        if (c.stage == 5) {  // so is the dress-up
            EXPECT_NE(runningLayer<p4_DressUp_View>(), nullptr);
            EXPECT_EQ(Running_View, 5);
            continue;
        }
        if (c.stage == 1) {  // so is the hair salon
            EXPECT_NE(runningLayer<HairSalon>(), nullptr);
            EXPECT_EQ(Running_View, 1);
            continue;
        }
        auto* stage = runningLayer<PlaceholderStage>();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->getStageNumber(), c.stage);
        EXPECT_EQ(Running_View, c.stage);
    }
}

TEST_F(LevelScreen, ASecondTapOnABouncingRoomFallsThrough) {
    Level_Screen* level = runLevel();
    const Level_Screen::RoomNodes& spa = level->getRoom(Level_Screen::kSpa);
    tapOn(spa.hitBox);
    tapOn(spa.hitBox);
    EXPECT_EQ(played(Level_Screen::kRoomSound), 1u);
    stepFrames(62);
    // The trace shows a single iris, so the second tap neither played the sound again nor started
    // another change of scene.
    EXPECT_EQ(tracesStartingWith("scene "),
              (std::vector<std::string>{"scene Level_Screen", "scene IrisTransition", "scene SpaView"}));
    EXPECT_EQ(Running_View, 2);
}

TEST_F(LevelScreen, ATapOnTwoRoomsWhileTheFirstBouncesOpensTheSecond) {
    // Boxes wide enough to overlap between the spa and the make-up application.
    addPicture("DummyBack1.png", 500, 100);
    addPicture("DummyBack2.png", 500, 100);
    Level_Screen* level = runLevel();
    // Puts the spa into the state of a room that is already bouncing, without a first tap that
    // would start its iris and leave the building.
    level->getRoom(Level_Screen::kSpa).bounce->runAction(tarnel::ScaleTo::create(0.5f, 1));
    const Vec2 between = design::point(540, 605);
    // The boxes are 500 wide at a scale of 0.9, so each reaches 225 design points to either side:
    // the spa to 409 + 225 = 634, the make-up from 672 - 225 = 447. The tap at 540 lies in both.
    ASSERT_TRUE(level->getRoom(Level_Screen::kSpa).hitBox->boundingBox().containsPoint(between));
    ASSERT_TRUE(level->getRoom(Level_Screen::kMakeUp).hitBox->boundingBox().containsPoint(between));

    tapAt(between);
    stepFrames(62);
    // Stage 3 is the make-up: the busy spa let the tap pass on to the next room under the same
    // point.
    EXPECT_EQ(Running_View, 3);
}

TEST_F(LevelScreen, HomeButtonResetsTheLooksAndIrisesHomeInHalfASecond) {
    Level_Screen* level = runLevel();
    chooseLooks();
    host.clearCalls();
    tapOn(level->getHomeButton());
    EXPECT_TRUE(looksAreReset());
    EXPECT_EQ(played(Level_Screen::kClickSound), 1u);
    stepFrames(1);
    auto* iris = dynamic_cast<IrisTransition*>(director().getRunningScene());
    ASSERT_NE(iris, nullptr);
    EXPECT_FLOAT_EQ(iris->getDuration(), 0.5f);
    // Thirty frames are the half second of this iris, twice as quick as the one into a room.
    stepFrames(30);
    EXPECT_EQ(runningSceneName(), "MainScreen");
    // Going home first took the ad's place.
    stepFrames(60);
    EXPECT_TRUE(hostCallsTo("showInterstitialAd").empty());
}

TEST_F(LevelScreen, BackDoesNothingDuringTheFirstSecondThenGoesHomeKeepingTheLooks) {
    runLevel();
    chooseLooks();
    // Together with the frame from runLevel() this is frame 59, so the key press below still meets
    // a disabled keypad. The step after it completes the second and switches Back on.
    stepFrames(58);
    director().handleBackKey();
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "Level_Screen");

    director().handleBackKey();
    stepFrames(1);
    // Back changes the scene without an iris and, unlike the home button, leaves the chosen looks
    // alone.
    EXPECT_EQ(tracesStartingWith("scene "),
              (std::vector<std::string>{"scene Level_Screen", "scene MainScreen"}));
    EXPECT_FALSE(looksAreReset());
}

TEST_F(LevelScreen, TheLanguageButtonOpensThePopupAndTakesTheAdsPlace) {
    Level_Screen* level = runLevel();
    host.clearCalls();
    tapOn(level->getLanguageButton());
    ASSERT_NE(Multi_level, nullptr);
    EXPECT_EQ(Multi_level->getParent(), level);
    EXPECT_EQ(Multi_level->getLocalZOrder(), 1000);
    EXPECT_TRUE(isOpenMultiLanguage);
    EXPECT_EQ(played(Level_Screen::kClickSound), 1u);
    // Two seconds go well past the moment the ads were due. A lone "hideMore" shows that opening
    // the popup cancelled them.
    stepFrames(120);
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"hideMore"});
}

// The popup on both menu screens: what a pick, the close button and the Back key leave behind.
TEST_F(LevelScreen, LanguagePopupOnBothMenuScreens) {
    enum class Way { Pick, Close, Back };
    struct Case {
        bool onTitle;
        Way way;
    };
    const Case cases[] = {
        {true, Way::Pick}, {true, Way::Close}, {true, Way::Back},
        {false, Way::Pick}, {false, Way::Close}, {false, Way::Back},
    };
    // The buttons are tapped for real here, so the background, the close button and the language
    // button need pictures with an area.
    addPicture("Complete_PopupBg.png", 1024, 768);
    addPicture("PopUp_Close.png", 60, 60);
    addPicture("Language_6.png", 60, 60);
    addPicture("Japanese.png", 300, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.onTitle ? "title, " : "level, ") +
                     (c.way == Way::Pick ? "pick" : c.way == Way::Close ? "close" : "Back"));
        tarnel::Director::reset();
        resetGameStateForTests();
        // No pick stored yet.
        auto& settings = tarnel::UserDefault::instance();
        // A row that picks a language sets this flag, and the rows that close or go back expect it
        // to be false at the end, so it is cleared before each one.
        settings.setBoolForKey("IsLocalAppLanguage", false);
        settings.flush();
        director().setFrameSize(tarnel::Size(1280, 720));
        tarnel::Node* screen = nullptr;
        if (c.onTitle) {
            MainScreen* title = showTitle();
            ASSERT_NE(title, nullptr);
            tapOn(title->getLanguageButton());
            screen = title;
        } else {
            Level_Screen* level = showLevel();
            ASSERT_NE(level, nullptr);
            tapOn(level->getLanguageButton());
            screen = level;
        }
        // Each screen keeps its popup in a global of its own; reading the wrong one would give a
        // popup that is not on the running screen.
        LanguageSelection* popup = c.onTitle ? Multi : Multi_level;
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(isOpenMultiLanguage);
        stepFrames(1);
        host.clearCalls();

        switch (c.way) {
            case Way::Pick: tapOn(popup->getLanguageItem(6)); break;
            case Way::Close: tapOn(popup->getCloseItem()); break;
            case Way::Back: director().handleBackKey(); break;
        }
        EXPECT_FALSE(isOpenMultiLanguage);
        EXPECT_EQ(hostCallsTo("mainScreenTrue").size(), c.onTitle ? 1u : 0u);
        if (c.way == Way::Pick) {
            // The popup's request, then the new title screen's own.
            EXPECT_EQ(hostCallsTo("showMore").size(), 2u);
            EXPECT_TRUE(settings.getBoolForKey("IsLocalAppLanguage"));
            EXPECT_EQ(settings.getIntegerForKey("MyMultiLanguageID"), 6);
            ASSERT_EQ(hostCallsTo("call_multilang").size(), 1u);
            EXPECT_EQ(hostCallsTo("call_multilang")[0].argument, "6");
            // A pick leads to a new title screen even when the popup was opened in the building,
            // and it takes one frame to come on.
            stepFrames(1);
            auto* fresh = runningLayer<MainScreen>();
            ASSERT_NE(fresh, nullptr);
            EXPECT_NE(fresh, screen);
            EXPECT_TRUE(shows(fresh->getTitle(), "Japanese.png"));
            continue;
        }
        EXPECT_EQ(hostCallsTo("showMore").size(), 1u);
        EXPECT_FALSE(settings.getBoolForKey("IsLocalAppLanguage"));
        EXPECT_TRUE(hostCallsTo("call_multilang").empty());
        // Back has removed the popup by now, so its address is merely looked up among the
        // children. Only after Close, where it is still a child, is the pointer followed.
        const auto& children = screen->getChildren();
        const bool stillAChild = std::find(children.begin(), children.end(), popup) != children.end();
        if (c.way == Way::Close) {
            EXPECT_TRUE(stillAChild);
            EXPECT_EQ(popup->getPosition(), Vec2(LanguageSelection::kParkedX, LanguageSelection::kParkedY));
        } else {
            EXPECT_FALSE(stillAChild);
        }
        stepFrames(1);
        // Close and Back both leave the screen that was running in place, where a pick replaces
        // it.
        EXPECT_EQ(director().getRunningScene()->getChildren().front(), screen);
    }
}

}  // namespace
