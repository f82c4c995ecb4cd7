// Screen changes that hold: Back pressed at every moment of every kind of scene change, the
// widget handles across changes, the title's timers once play is tapped, and the host's
// squeeze carried from screen to screen.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HintAnimation.h"
#include "IrisTransition.h"
#include "ParticleSetup.h"
#include "LanguageSelection.h"
#include "MenuScreenTest.h"
#include "PlaceholderStage.h"
#include "SettingPanel.h"
#include "SpaView.h"
#include "bridge/HostCallbacks.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/TransitionScene.h"

namespace {

using tarnel::Vec2;

class SceneChangeTest;

struct SceneChange {
    const char* name;
    std::function<void(SceneChangeTest&)> reach;  // to the screen the change leaves
    std::function<void(SceneChangeTest&)> start;  // what the player does
    const char* arrives;                           // the class of the screen that comes
};

class SceneChangeTest : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        for (const char* button : {"setting.png", "menu.png", "sound-on.png", "sound-off.png", "sound-on-bg.png",
                                   "sound-off-bg.png", "share.png", "next.png"}) {
            addPicture(button, 80, 80);
        }
        for (int n = 0; n <= 10; ++n) addPicture("Language_" + std::to_string(n) + ".png", 120, 120);
    }

    // A new launch with nothing stored and the same random numbers.
    void freshStart() {
        std::error_code ignored;
        std::filesystem::remove(tarnel::FileUtils::instance().writableFilePath(tarnel::UserDefault::kFileName), ignored);
        tarnel::Random::instance().seed(5);
        restartProcess();
        audio.clearEvents();
    }

    // From the start (a launch, unless one just happened) to the running title screen.
    void titleRuns() {
        if (!director().getRunningScene()) startGame();
        stepFrames(kSplashFrames);
    }
    void levelRuns() {
        titleRuns();
        tapOn(runningLayer<MainScreen>()->getPlayButton());
        stepFrames(61 + 60);  // the building, its Back key on
    }
    void roomRuns(Level_Screen::Room room) {
        levelRuns();
        tapOn(runningLayer<Level_Screen>()->getRoom(room).hitBox);
        stepFrames(61 + 120);  // the stage, and the spa's Back key, on
    }
    static void tapItem(SettingButton button) {
        SettingPanel* panel = dynamic_cast<SettingPanel*>(runningPanel());
        ASSERT_NE(panel, nullptr);
        tapOn(panel->getItem(button));
    }
    static SettingPanel* runningPanel() {
        return Running_View >= 1 && Running_View <= 5 ? PlaceholderStage::settingHandleFor(Running_View) : nullptr;
    }

    // What the host and the traces heard from `from` on.
    struct Heard {
        std::vector<std::string> host;
        std::vector<std::string> scenes;
        int frames = 0;
    };
    Heard heardSince(size_t hostFrom, size_t traceFrom, int frames) const {
        Heard heard;
        for (size_t i = hostFrom; i < host.calls().size(); ++i) {
            const auto& call = host.calls()[i];
            heard.host.push_back(call.method + " " + call.argument.value_or(""));
        }
        for (size_t i = traceFrom; i < traceLines.size(); ++i) {
            if (traceLines[i].rfind("scene ", 0) == 0) heard.scenes.push_back(traceLines[i]);
        }
        heard.frames = frames;
        return heard;
    }

    // Every widget handle is null or inside what is on screen: the running scene, or a scene
    // the running transition holds. A freed widget would be caught here (by the sanitizer).
    static bool handlesAreOnScreen(std::string& which) {
        tarnel::Scene* running = director().getRunningScene();
        auto* transition = dynamic_cast<tarnel::TransitionScene*>(running);
        const auto onScreen = [&](const tarnel::Node* node) {
            if (!node) return true;
            const tarnel::Node* root = node;
            while (root->getParent()) root = root->getParent();
            return root == running || (transition && (root == transition->getInScene() || root == transition->getOutScene()));
        };
        const std::pair<const char*, const tarnel::Node*> handles[] = {
            {"hairSpaSetting", hairSpaSetting}, {"spaSetting", spaSetting}, {"P2_setting", P2_setting},
            {"p3_setting", p3_setting},         {"p4_setting", p4_setting}, {"spaHint", spaHint},
            {"P2_hint", P2_hint},               {"spaParti", spaParti},     {"P2_parti", P2_parti},
            {"p3_particle", p3_particle},       {"particle", particle},     {"level_particle", level_particle},
            {"playPratrticle", playPratrticle}, {"Multi", Multi},           {"Multi_level", Multi_level},
        };
        for (const auto& [name, node] : handles) {
            if (!onScreen(node)) {
                which = name;
                return false;
            }
        }
        return true;
    }

    // The kinds of scene change: every iris of the menu screens and stages, and the instant ones.
    static std::vector<SceneChange> sceneChanges() {
        using T = SceneChangeTest;
        const auto room = [](Level_Screen::Room r) {
            return [r](T& t) { T::tapOn(T::runningLayer<Level_Screen>()->getRoom(r).hitBox); };
        };
        const auto stage = [](Level_Screen::Room r) { return [r](T& t) { t.roomRuns(r); }; };
        const auto back = [](T&) { T::director().handleBackKey(); };
        return {
            {"title to building", [](T& t) { t.titleRuns(); },
             [](T&) { T::tapOn(T::runningLayer<MainScreen>()->getPlayButton()); }, "Level_Screen"},
            {"building to spa", [](T& t) { t.levelRuns(); }, room(Level_Screen::kSpa), "SpaView"},
            {"building to make-up", [](T& t) { t.levelRuns(); }, room(Level_Screen::kMakeUp), "P2_MakeUp"},
            {"building to hair salon", [](T& t) { t.levelRuns(); }, room(Level_Screen::kHairSalon), "HairSalon"},
            {"building to styling", [](T& t) { t.levelRuns(); }, room(Level_Screen::kStyling), "P3_MakeUp_View"},
            {"building to dress-up", [](T& t) { t.levelRuns(); }, room(Level_Screen::kDressUp), "p4_DressUp_View"},
            {"building home", [](T& t) { t.levelRuns(); },
             [](T&) { T::tapOn(T::runningLayer<Level_Screen>()->getHomeButton()); }, "MainScreen"},
            {"building Back", [](T& t) { t.levelRuns(); }, back, "MainScreen"},
            {"spa Back", stage(Level_Screen::kSpa), back, "Level_Screen"},
            {"spa next", stage(Level_Screen::kSpa), [](T&) { T::tapItem(SettingButton::Next); }, "P2_MakeUp"},
            {"spa previous", stage(Level_Screen::kSpa), [](T&) { T::tapItem(SettingButton::Prev); }, "HairSalon"},
            {"hair salon Back", stage(Level_Screen::kHairSalon), back, "Level_Screen"},
            {"hair salon next", stage(Level_Screen::kHairSalon), [](T&) { T::tapItem(SettingButton::Next); }, "SpaView"},
            {"stage Back", stage(Level_Screen::kStyling), back, "Level_Screen"},
            {"stage next", stage(Level_Screen::kStyling), [](T&) { T::tapItem(SettingButton::Next); }, "p4_DressUp_View"},
            {"styling previous", stage(Level_Screen::kStyling), [](T&) { T::tapItem(SettingButton::Prev); }, "P2_MakeUp"},
            {"dress-up Back", stage(Level_Screen::kDressUp), back, "Level_Screen"},
            {"dress-up previous", stage(Level_Screen::kDressUp), [](T&) { T::tapItem(SettingButton::Prev); }, "P3_MakeUp_View"},
            {"stage previous", stage(Level_Screen::kMakeUp), [](T&) { T::tapItem(SettingButton::Prev); }, "SpaView"},
            {"stage menu",
             [](T& t) {
                 t.roomRuns(Level_Screen::kDressUp);
                 T::tapItem(SettingButton::Gear);
                 T::stepFrames(45);
             },
             [](T&) { T::tapItem(SettingButton::Menu); }, "Level_Screen"},
            {"language pick",
             [](T& t) {
                 t.titleRuns();
                 T::runningLayer<MainScreen>()->openLanguagePopup();
                 T::stepFrames(1);
             },
             [](T&) { T::tapOn(Multi->getLanguageItem(6)); }, "MainScreen"},
        };
    }

    // Runs `change` from a fresh start; with `pressBack`, Back is pressed right after the player's
    // action and then on every frame until the new screen runs.
    static Heard runChange(SceneChangeTest& t, const SceneChange& change, bool pressBack, std::string& lost) {
        t.freshStart();
        change.reach(t);
        const size_t hostFrom = t.host.calls().size();
        const size_t traceFrom = t.traceLines.size();
        tarnel::Scene* leaving = SceneChangeTest::director().getRunningScene();
        change.start(t);
        int frames = 0;
        const auto arrived = [&] {
            tarnel::Scene* now = SceneChangeTest::director().getRunningScene();
            return now != leaving && !now->isTransition() && SceneChangeTest::runningSceneName() == change.arrives;
        };
        while (!arrived() && frames < 200) {
            if (pressBack) SceneChangeTest::director().handleBackKey();
            SceneChangeTest::stepFrames(1);
            ++frames;
            if (lost.empty()) SceneChangeTest::handlesAreOnScreen(lost);
        }
        return t.heardSince(hostFrom, traceFrom, frames);
    }
};


TEST_F(SceneChangeTest, BackOnEveryFrameOfEveryKindOfChangeBuildsOneScreenAndTellsTheHostNothingMore) {
    for (const SceneChange& change : sceneChanges()) {
        SCOPED_TRACE(change.name);
        std::string lost;
        const Heard clean = runChange(*this, change, false, lost);
        ASSERT_LT(clean.frames, 200) << change.arrives << " never came";
        const Heard pressed = runChange(*this, change, true, lost);
        EXPECT_EQ(pressed.frames, clean.frames);
        EXPECT_EQ(pressed.scenes, clean.scenes);
        EXPECT_EQ(pressed.host, clean.host);
        EXPECT_TRUE(lost.empty()) << lost << " points at a screen that is gone";
        // The screen that came is the one that runs, built once.
        EXPECT_EQ(runningSceneName(), change.arrives);
        EXPECT_EQ(std::count(pressed.scenes.begin(), pressed.scenes.end(), std::string("scene ") + change.arrives), 1);
    }
}

// Three Backs 0.16 s apart on the spa: one building, one iris.
TEST_F(SceneChangeTest, RepeatedBackOnTheSpaOpensTheBuildingOnce) {
    roomRuns(Level_Screen::kSpa);
    host.clearCalls();
    traceLines.clear();
    for (int press = 0; press < 3; ++press) {
        director().handleBackKey();
        stepFrames(10);
    }
    stepFrames(60);
    EXPECT_EQ(hostCallsTo("sendScreen").size(), 1u);
    EXPECT_EQ(tracesStartingWith("scene "), (std::vector<std::string>{"scene IrisTransition", "scene Level_Screen"}));
}

// The home button, then Back while the iris runs: one title screen, and the host is not asked
// to close the game.
TEST_F(SceneChangeTest, BackDuringTheIrisHomeIsNotHeardByEitherScreen) {
    levelRuns();
    host.clearCalls();
    traceLines.clear();
    tapOn(runningLayer<Level_Screen>()->getHomeButton());
    stepFrames(12);
    director().handleBackKey();
    stepFrames(40);
    EXPECT_EQ(tracesStartingWith("scene "), (std::vector<std::string>{"scene IrisTransition", "scene MainScreen"}));
    EXPECT_EQ(hostCallsTo("sendScreen").size(), 1u);
    EXPECT_TRUE(hostCallsTo("getInstance").empty());
    // The new title hears Back from the frame it runs.
    director().handleBackKey();
    EXPECT_EQ(hostCallsTo("getInstance").size(), 1u);
}

// The level building built twice while one runs (as Back could once do), then a room: the
// handle reaches the running building's widget, never the freed one's.
TEST_F(SceneChangeTest, AHandleNeverOutlivesTheScreenThatPublishedIt) {
    levelRuns();
    auto* running = runningLayer<Level_Screen>();
    ParticleSetup* own = level_particle;
    {
        tarnel::RefPtr<tarnel::Scene> spare = Level_Screen::scene();  // built, never shown
        EXPECT_NE(level_particle, own);
    }
    stepFrames(1);  // the spare is freed with the frame's pool
    EXPECT_EQ(level_particle, own) << "back to the building that runs";
    tapOn(running->getRoom(Level_Screen::kMakeUp).hitBox);
    stepFrames(1);
    ASSERT_EQ(level_particle, own);
    EXPECT_EQ(own->getChildrenCount(), 1u);  // the room's sparkle, in the running building
    stepFrames(60);
    EXPECT_EQ(level_particle, nullptr) << "the building is gone, and so is its handle";
    EXPECT_NE(P2_setting, nullptr);
    std::string lost;
    EXPECT_TRUE(handlesAreOnScreen(lost)) << lost;
}

// The popup removed by Back leaves no handle behind, even when another title comes and goes.
TEST_F(SceneChangeTest, APopupRemovedByBackIsWithdrawnFromItsHandle) {
    titleRuns();
    runningLayer<MainScreen>()->openLanguagePopup();
    stepFrames(1);
    ASSERT_NE(Multi, nullptr);
    director().handleBackKey();
    stepFrames(1);
    EXPECT_EQ(Multi, nullptr);
    { tarnel::RefPtr<tarnel::Scene> spare = MainScreen::scene(); }
    stepFrames(1);
    EXPECT_EQ(Multi, nullptr);
    EXPECT_NE(playPratrticle, nullptr);
    std::string lost;
    EXPECT_TRUE(handlesAreOnScreen(lost)) << lost;
}

// The sanitizer run's loop: every room, Back at every frame until the building is back, and
// every handle checked on every frame.
TEST_F(SceneChangeTest, BackPressedThroughEveryScreenLeavesNoHandleBehind) {
    levelRuns();
    std::string lost;
    for (Level_Screen::Room room : {Level_Screen::kSpa, Level_Screen::kMakeUp, Level_Screen::kStyling,
                                    Level_Screen::kDressUp, Level_Screen::kHairSalon}) {
        SCOPED_TRACE(room);
        auto* level = runningLayer<Level_Screen>();
        ASSERT_NE(level, nullptr);
        const size_t built = hostCallsTo("sendScreen").size();
        tapOn(level->getRoom(room).hitBox);
        int frames = 0;
        // Back on every frame: it goes nowhere until the stage takes it, then takes the player back.
        while (frames < 600 && !(frames > 61 && runningSceneName() == "Level_Screen")) {
            director().handleBackKey();
            stepFrames(1);
            ++frames;
            if (lost.empty()) handlesAreOnScreen(lost);
        }
        ASSERT_EQ(runningSceneName(), "Level_Screen");
        const size_t screens = hostCallsTo("sendScreen").size() - built;
        const bool reports = room != Level_Screen::kHairSalon;  // the salon sends no screen of its own
        EXPECT_EQ(screens, reports ? 2u : 1u) << "the stage (if it reports) and one building";
        stepFrames(61);
    }
    // Back on the building, then on every frame: one title, whose Back the host hears.
    for (int frame = 0; frame < 30; ++frame) {
        director().handleBackKey();
        stepFrames(1);
        if (lost.empty()) handlesAreOnScreen(lost);
    }
    EXPECT_EQ(runningSceneName(), "MainScreen");
    EXPECT_EQ(tracesStartingWith("scene MainScreen").size(), 2u);
    EXPECT_TRUE(lost.empty()) << lost;
}

// Play tapped early: none of the title's own timers is heard over the building.
TEST_F(SceneChangeTest, PlayEndsTheTitlesPromotionAndVoice) {
    for (const int framesIn : {6, 60, 130}) {
        SCOPED_TRACE(framesIn);
        freshStart();
        titleRuns();
        stepFrames(framesIn);
        host.clearCalls();
        audio.clearEvents();
        const size_t voices = played(MainScreen::kTitleVoice);
        tapOn(runningLayer<MainScreen>()->getPlayButton());
        stepFrames(400);
        EXPECT_TRUE(hostCallsTo("mainScreenTrue").empty()) << "the host would believe the title shows";
        EXPECT_EQ(played(MainScreen::kTitleVoice), voices) << "no title voice over the building";
    }
}

// The setting panel's way back to the building within the spa's first two seconds: the spa's
// greeting, still pending, is not heard over the building.
TEST_F(SceneChangeTest, TheMenuButtonEndsTheStagesPendingLines) {
    levelRuns();
    tapOn(runningLayer<Level_Screen>()->getRoom(Level_Screen::kSpa).hitBox);
    stepFrames(62);
    ASSERT_EQ(runningSceneName(), "SpaView");
    tapItem(SettingButton::Gear);
    stepFrames(45);
    audio.clearEvents();
    tapItem(SettingButton::Menu);
    stepFrames(120);
    ASSERT_EQ(runningSceneName(), "Level_Screen");
    EXPECT_EQ(played("TIME TO TAKE SOME FACE TREATMENT.mp3"), 0u);
}

// The host's squeeze holds through every change: the transition and each screen after it.
TEST_F(SceneChangeTest, TheHostsSqueezeHoldsOnEveryScreenThatComes) {
    titleRuns();
    onHostScaleMyView("50");
    stepFrames(30);
    ASSERT_FLOAT_EQ(director().getRunningScene()->getScaleY(), 0.51f);
    tapOn(runningLayer<MainScreen>()->getPlayButton());
    stepFrames(1);
    ASSERT_TRUE(director().getRunningScene()->isTransition());
    EXPECT_FLOAT_EQ(director().getRunningScene()->getScaleY(), 0.51f);
    stepFrames(60);
    ASSERT_EQ(runningSceneName(), "Level_Screen");
    EXPECT_FLOAT_EQ(director().getRunningScene()->getScaleY(), 0.51f);
    EXPECT_EQ(director().getRunningScene()->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(ScalePixels, 51.0f);
    EXPECT_FLOAT_EQ(tarnel::UserDefault::instance().getFloatForKey("Scale_Ratio"), 0.51f);

    // Full height asked for while the iris to a room runs: it animates on through the hand-over.
    stepFrames(60);
    tapOn(runningLayer<Level_Screen>()->getRoom(Level_Screen::kStyling).hitBox);
    stepFrames(1);
    onHostScaleMyView("99");
    stepFrames(15);
    EXPECT_NEAR(director().getRunningScene()->getScaleY(), 0.755f, 0.01f) << "from 0.51, not from 1";
    stepFrames(15);
    EXPECT_FLOAT_EQ(director().getRunningScene()->getScaleY(), 1.0f);
    stepFrames(31);
    ASSERT_EQ(runningSceneName(), "P3_MakeUp_View");
    EXPECT_FLOAT_EQ(director().getRunningScene()->getScaleY(), 1.0f);

    // Squeezed again on a stage: the stages after it, the building and the salon keep it.
    stepFrames(120);
    onHostScaleMyView("50");
    stepFrames(30);
    ASSERT_FLOAT_EQ(director().getRunningScene()->getScaleY(), 0.51f);
    const auto arrivesSqueezed = [&](const char* name, int frames) {
        SCOPED_TRACE(name);
        stepFrames(frames);
        ASSERT_EQ(runningSceneName(), name);
        EXPECT_FLOAT_EQ(director().getRunningScene()->getScaleY(), 0.51f);
        EXPECT_EQ(director().getRunningScene()->getAnchorPoint(), Vec2(0.5f, 1.0f));
    };
    tapItem(SettingButton::Next);
    arrivesSqueezed("p4_DressUp_View", 150);
    director().handleBackKey();
    arrivesSqueezed("Level_Screen", 150);
    tapOn(runningLayer<Level_Screen>()->getRoom(Level_Screen::kHairSalon).hitBox);
    arrivesSqueezed("HairSalon", 90);
    tapItem(SettingButton::Next);
    arrivesSqueezed("SpaView", 150);
}

// "99" after a squeeze grows the scene back over half a second from where it stood.
TEST_F(SceneChangeTest, NinetyNineAnimatesBackFromTheSqueeze) {
    titleRuns();
    onHostScaleMyView("49");
    stepFrames(30);
    onHostScaleMyView("99");
    tarnel::Scene* scene = director().getRunningScene();
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.5f) << "no jump to full height";
    stepFrames(15);
    EXPECT_NEAR(scene->getScaleY(), 0.75f, 1e-4);
    stepFrames(15);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);

    // A re-squeeze half-way animates from where the view is.
    onHostScaleMyView("49");
    stepFrames(15);
    const float halfWay = scene->getScaleY();
    onHostScaleMyView("79");
    EXPECT_FLOAT_EQ(scene->getScaleY(), halfWay);
    stepFrames(30);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.8f);
}

}  // namespace
