// The setting panel in a placeholder stage: creation, fold and unfold, switches, the chain
// arrows, the way back to the building, the end-of-stage pulse and sharing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/PlatformTestSupport.h"
#include "IrisTransition.h"
#include "P2_MakeUp.h"
#include "P3_MakeUp_View.h"
#include "ParticleSetup.h"
#include "HairSalon.h"
#include "PlaceholderStage.h"
#include "SettingPanel.h"
#include "SharedPictureChecks.h"
#include "SpaView.h"
#include "p4_DressUp_View.h"
#include "StageChain.h"
#include "tarnel/render/ImageCodec.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

#ifdef BELVARO_TESTS_WITH_GLES
#include "OffscreenGles.h"
// Set together with the include above, so the pixel test at the end is compiled just where its
// off-screen context exists.
#define BELVARO_HAVE_GLES 1
#endif

namespace {

// Both counts rest on 60 frames a second: 0.7 s x 60 = 42 and 0.8 s x 60 = 48. With fewer frames
// the end scales would be read while the last button is still moving.
constexpr int kUnfoldFrames = 42;  // the share button, last out, is full size after 0.7 s
constexpr int kFoldFrames = 48;    // the gear, last in, is done after 0.8 s

using sharedpicture::solidPng;

// Fully opaque, so a button left in a saved picture would read alpha 255 where the sharing test
// expects 0.
constexpr tarnel::Color4B kButtonColour{20, 40, 250, 255};

// The fixture keeps no pointer to the panel. Helpers look it up through the running scene on each
// call, so they follow a scene change, but they can only be used while a placeholder stage is the
// running scene.
class SettingPanelTest : public GameTest {
protected:
    // The button pictures are registered before a test starts its stage, because the panel needs
    // them when it is built. Their real size matters too: tap() aims by the content size of the
    // item.
    void SetUp() override {
        GameTest::SetUp();
        for (const char* picture : {"setting.png", "menu.png", "sound-on.png", "sound-off.png", "sound-on-bg.png",
                                    "sound-off-bg.png", "share.png", "next.png", "perivios.png"}) {
            addResource(picture, solidPng(kButtonColour, 80, 80));
        }
    }

    // The placeholder stage numbered `runningView` runs, one frame in.
    PlaceholderStage* startStage(int runningView) {
        applyDeviceProfile();
        director().runWithScene(PlaceholderStage::scene(runningView));
        stepFrames(1);
        return runningStage();
    }

    // Gives null when there is no scene, when the scene is empty, or when its first child is
    // another kind of stage. The chain tests therefore identify the built stages by casts of their
    // own.
    static PlaceholderStage* runningStage() {
        tarnel::Scene* scene = director().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<PlaceholderStage*>(scene->getChildren().front());
    }

    static SettingPanel* panel() { return runningStage() ? runningStage()->getSettingPanel() : nullptr; }
    // Dereferences panel() unchecked, so a test must have a placeholder stage running before it
    // asks for a button.
    static tarnel::MenuItemImage* item(SettingButton button) { return panel()->getItem(button); }

    // A tap at the centre of a button, wherever it stands.
    static void tap(SettingButton button) {
        tarnel::MenuItemImage* target = item(button);
        const tarnel::Size size = target->getContentSize();
        // The centre is taken in the item's own space and then converted, which accounts for the
        // scale and position of the item and its parents. The touch is sent whether or not the
        // button is visible or enabled, so tests can also tap hidden ones.
        tapAt(target->convertToWorldSpace(tarnel::Vec2(size.width / 2, size.height / 2)));
    }

    // Expects a folded panel whose gear is not wobbling, and returns once the whole row is out. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    void unfold() {
        tap(SettingButton::Gear);
        stepFrames(kUnfoldFrames);
        ASSERT_EQ(panel()->getPanelState(), SettingPanel::kUnfolded);
    }

    // Frame at which each button first moves, and its size once the whole row has finished.
    struct FoldRow {
        SettingButton button;
        // Seconds from the tap on the gear to the button's first movement.
        float delay;
        float endScale;  // times s
    };
    // Steps the frames itself and counts from its own start, so it must be called straight after
    // the tap on the gear, with no frame in between. The frame count has to cover the whole
    // animation, because the end scales are read after the last one.
    void expectFoldTable(const std::vector<FoldRow>& rows, int frames) {
        // Zero stands for "has not moved yet". Frames count from 1, so a button that never moves
        // fails the comparison below instead of passing as an early one.
        std::vector<int> firstMove(rows.size(), 0);
        std::vector<float> start;
        for (const FoldRow& row : rows) start.push_back(item(row.button)->getScaleY());
        for (int frame = 1; frame <= frames; ++frame) {
            stepFrames(1);
            for (size_t i = 0; i < rows.size(); ++i) {
                // Only the first change is kept. The tolerance keeps float noise from counting as
                // movement.
                if (firstMove[i] == 0 && std::fabs(item(rows[i].button)->getScaleY() - start[i]) > 1e-4f) firstMove[i] = frame;
            }
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(static_cast<int>(rows[i].button));
            // A delay of 0.2 s is 12 frames, after which the button is still at its start, so
            // frame 13 is the first to move it; a delay of 0 gives frame 1. Rounding absorbs the
            // error of values such as 0.1f x 60.
            EXPECT_EQ(firstMove[i], static_cast<int>(std::lround(rows[i].delay * 60)) + 1);
            EXPECT_FLOAT_EQ(item(rows[i].button)->getScaleX(), rows[i].endScale * design::s());
            EXPECT_FLOAT_EQ(item(rows[i].button)->getScaleY(), rows[i].endScale * design::s());
        }
    }

    // Clicks of the panel played while the effects volume was up, in order of events.
    int heardClicks() const {
        float volume = 1;
        int heard = 0;
        for (const std::string& event : audio.events()) {
            // Finding the text at index 0 makes this a prefix test. The prefix is 15 characters
            // long, so substr(15) leaves just the number for stof.
            if (event.rfind("effects volume ", 0) == 0) volume = std::stof(event.substr(15));
            if (event.rfind("effect play", 0) == 0 && event.find(SettingPanel::kClickSound) != std::string::npos &&
                volume > 0) {
                ++heard;
            }
        }
        return heard;
    }
    // Counts the clicks whatever the volume, from the last clearEvents() on; compare
    // heardClicks().
    int clicks() const {
        int n = 0;
        for (const std::string& event : audio.events()) {
            if (event.rfind("effect play", 0) == 0 && event.find(SettingPanel::kClickSound) != std::string::npos) ++n;
        }
        return n;
    }
    bool audioDid(const std::string& event) const {
        // The whole event has to match, unlike the prefix tests above.
        return std::find(audio.events().begin(), audio.events().end(), event) != audio.events().end();
    }
};

// Only the file name is compared, so the folder a picture was loaded from does not matter. An item
// without a sprite or texture gives an empty string, which fails against an expected name instead
// of crashing.
std::string pictureOf(tarnel::MenuItemSprite* item) {
    tarnel::Sprite* sprite = item->getNormalSprite();
    if (!sprite || !sprite->getTexture()) return "";
    return std::filesystem::path(sprite->getTexture()->getSourcePath()).filename().string();
}

// --- Creation ---------------------------------------------------------------------------------

struct ButtonAtStart {
    SettingButton button;
    int z;
    // A folded button is expected to be both shrunk to 0 and closed to touches; the gear and the
    // two arrows are live from the start.
    bool touchOn;
    float scale;  // times s
    float x, y;   // design units
};

TEST_F(SettingPanelTest, BuildsEveryButtonFoldedAtItsPlace) {
    // Set before the stage is built, since the panel picks its pictures at creation. With the
    // sound off and the music left on, the two picture checks below show that each switch reads
    // its own flag.
    sound_flag = 0;
    startStage(3);
    const ButtonAtStart table[] = {
        {SettingButton::Gear, 499, true, 1.2f, 60, 700},   {SettingButton::Menu, 502, false, 0, 150, 700},
        {SettingButton::Sound, 503, false, 0, 240, 700},   {SettingButton::Music, 503, false, 0, 330, 700},
        {SettingButton::Share, 504, false, 0, 420, 700},   {SettingButton::Next, 502, true, 1.2f, 964, 700},
        {SettingButton::Prev, 502, true, 1.2f, 60, 590},
    };
    const float s = design::s();
    for (const ButtonAtStart& row : table) {
        SCOPED_TRACE(static_cast<int>(row.button));
        // Depth, touch and position belong to the menu, while the scale belongs to the item inside
        // it, so the table is checked against two nodes.
        tarnel::Menu* menu = panel()->getMenu(row.button);
        EXPECT_EQ(menu->getLocalZOrder(), row.z);
        EXPECT_EQ(menu->isTouchEnabled(), row.touchOn);
        EXPECT_FLOAT_EQ(item(row.button)->getScaleX(), row.scale * s);
        EXPECT_FLOAT_EQ(item(row.button)->getScaleY(), row.scale * s);
        EXPECT_EQ(menu->getPosition(), design::point(row.x, row.y));
    }
    EXPECT_EQ(panel()->getPanelState(), SettingPanel::kFolded);
    EXPECT_EQ(I5_Width, 0);
    EXPECT_EQ(pictureOf(item(SettingButton::Sound)), "sound-off.png");
    EXPECT_EQ(pictureOf(item(SettingButton::Music)), "sound-on-bg.png");
    EXPECT_EQ(hostCallsTo("hideMore").size(), 1u);
    // The handle's number runs one behind the stage's: stage 3 fills P2_setting, and stage 4 fills
    // p3_setting in the next test.
    EXPECT_EQ(P2_setting, panel());
}

TEST_F(SettingPanelTest, NextArrowStandsInwardsInTheStylingStage) {
    startStage(4);
    // Stage 3 has this arrow at x 964 in the table above; stage 4 has it 164 design units further
    // in, at the same height.
    EXPECT_EQ(panel()->getMenu(SettingButton::Next)->getPosition(), design::point(800, 700));
    EXPECT_EQ(p3_setting, panel());
}

// --- Fold and unfold --------------------------------------------------------------------------

struct FoldRow {
    SettingButton button;
    float delay;
    float endScale;  // times s
};

// The row folds in the reverse of the order it came out: Share leaves last at 0.4 s and returns
// first at 0.1 s. Music moves before Sound although it stands further out, so the delays cannot be
// derived from the positions.
TEST_F(SettingPanelTest, UnfoldRunsTheRowOutAndFoldRunsItBackIn) {
    startStage(2);
    tap(SettingButton::Gear);
    // The state flips within the tap itself, before a frame has run; only the drawing takes time.
    EXPECT_EQ(panel()->getPanelState(), SettingPanel::kUnfolded);
    expectFoldTable({{SettingButton::Gear, 0, 1.2f},
                     {SettingButton::Menu, 0.1f, 1.2f},
                     {SettingButton::Music, 0.2f, 1.2f},
                     {SettingButton::Sound, 0.3f, 1.2f},
                     {SettingButton::Share, 0.4f, 1.2f}},
                    kUnfoldFrames);

    // The 42 frames stepped by the first table have finished the gear's wobble and brought the row
    // to full size, so this tap is accepted and the fold starts from known scales.
    tap(SettingButton::Gear);
    EXPECT_EQ(panel()->getPanelState(), SettingPanel::kFolded);
    expectFoldTable({{SettingButton::Gear, 0.5f, 1.2f},
                     {SettingButton::Menu, 0.4f, 0},
                     {SettingButton::Music, 0.3f, 0},
                     {SettingButton::Sound, 0.2f, 0},
                     {SettingButton::Share, 0.1f, 0}},
                    kFoldFrames);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(SettingPanelTest, GearIgnoresTapsWhileItWobbles) {
    startStage(2);
    tap(SettingButton::Gear);
    // 17 frames are about 0.283 s, just inside the 0.3 s wobble; the single frame stepped later
    // makes it 18, exactly 0.3 s. An ignored tap must not click either, hence the count of 1.
    stepFrames(17);
    tap(SettingButton::Gear);
    EXPECT_EQ(panel()->getPanelState(), SettingPanel::kUnfolded);
    EXPECT_EQ(clicks(), 1);

    stepFrames(1);  // the 0.3 s wobble is over
    tap(SettingButton::Gear);
    EXPECT_EQ(panel()->getPanelState(), SettingPanel::kFolded);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(SettingPanelTest, FoldOutButtonsStayTouchableUntilTheNextFrame) {
    startStage(2);
    unfold();
    tap(SettingButton::Gear);
    tap(SettingButton::Sound);  // same input, before any frame: still live
    // The flag was 1 before the tap, so 0 shows that the touch reached the switch even though the
    // panel already counts as folded.
    EXPECT_EQ(sound_flag, 0);

    stepFrames(1);
    for (SettingButton button : {SettingButton::Menu, SettingButton::Sound, SettingButton::Music,
                                 SettingButton::Share}) {
        EXPECT_FALSE(panel()->getMenu(button)->isTouchEnabled());
    }
    // Still drawn at full size for a while, yet untouchable.
    ASSERT_GT(item(SettingButton::Music)->getScaleX(), 0);
    tap(SettingButton::Music);
    EXPECT_EQ(sound_flag_bg, 1);
}

// --- Switches ---------------------------------------------------------------------------------

struct SwitchCase {
    SettingButton button;
    // Points at the global flag of the switch, so that one test body can check either of them.
    int* flag;
    const char* offPicture;
    const char* onPicture;
    // Compared with the log entry as a whole, so the text must match it exactly, decimals
    // included.
    const char* offVolume;  // the audio event of the first tap
    const char* onVolume;
    int heardClicks;        // of the two taps' clicks, while effects were audible
};

class SettingSwitch : public SettingPanelTest, public ::testing::WithParamInterface<SwitchCase> {};

// Both flags start at 1, so the first tap switches off and the second on again. Flag and picture
// are checked straight after each tap, without a frame in between.
TEST_P(SettingSwitch, FlipsItsVolumeBetweenItsTwoClicks) {
    const SwitchCase c = GetParam();
    startStage(2);
    unfold();
    // Drops the click of the gear that unfold() made, leaving just the events of the two switch
    // taps.
    audio.clearEvents();

    tap(c.button);
    EXPECT_EQ(*c.flag, 0);
    EXPECT_EQ(pictureOf(item(c.button)), c.offPicture);
    stepFrames(60);
    tap(c.button);
    EXPECT_EQ(*c.flag, 1);
    EXPECT_EQ(pictureOf(item(c.button)), c.onPicture);

    // click, volume off, click, volume on
    std::vector<std::string> order;
    // Keeps the clicks and the two volume events of this case and skips everything else, so the
    // comparison below checks their order alone. In both directions the click comes before the
    // volume change.
    for (const std::string& event : audio.events()) {
        if (event.rfind("effect play", 0) == 0) order.push_back("click");
        if (event == c.offVolume || event == c.onVolume) order.push_back(event);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"click", c.offVolume, "click", c.onVolume}));
    EXPECT_EQ(heardClicks(), c.heardClicks);
}

// The sound switch's own click is muted on the way back on; the music switch leaves effects alone.
INSTANTIATE_TEST_SUITE_P(
    Switches, SettingSwitch,
    ::testing::Values(SwitchCase{SettingButton::Sound, &sound_flag, "sound-off.png", "sound-on.png",
                                 "effects volume 0.0", "effects volume 1.0", 1},
                      SwitchCase{SettingButton::Music, &sound_flag_bg, "sound-off-bg.png", "sound-on-bg.png",
                                 "music volume 0.0", "music volume 1.0", 2}));

// --- The chain --------------------------------------------------------------------------------

struct ChainCase {
    int from;
    SettingButton button;
    int to;
    // True in the Prev rows and false in the Next rows: going back is expected to resume the
    // music, going on is not.
    bool resumesMusic;
};

class SettingChain : public SettingPanelTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(SettingChain, ArrowOpensTheNeighbourStageThroughAHalfSecondIris) {
    const ChainCase c = GetParam();
    PlaceholderStage* stage = startStage(c.from);
    bool stageTimerRan = false;
    // Due after 0.1 s, well within the 31 frames stepped below. If it stays silent, the tap has
    // stopped the timers of the stage being left, although that stage is still drawn during the
    // iris.
    stage->scheduleOnce([&](float) { stageTimerRan = true; }, "later", 0.1f);
    audio.clearEvents();

    tap(c.button);
    // The arrow is disabled by the tap itself, so a second tap during the iris cannot start
    // another change of scene.
    EXPECT_FALSE(item(c.button)->isEnabled());
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(audioDid("effect stop-all"));
    // Compares two booleans, so the Next rows also fail if the music is resumed when it should not
    // be.
    EXPECT_EQ(audioDid("music resume"), c.resumesMusic);

    // The new scene only takes over on the next frame, so the iris cannot be looked up before this
    // step.
    stepFrames(1);
    auto* iris = dynamic_cast<IrisTransition*>(director().getRunningScene());
    ASSERT_NE(iris, nullptr);
    EXPECT_FLOAT_EQ(iris->getDuration(), 0.5f);
    // 30 frames are the 0.5 s of the iris; with the one before, 31 have run and the neighbour
    // itself is the running scene.
    stepFrames(30);
    EXPECT_FALSE(stageTimerRan);
    // The built stages are not placeholders, so runningStage() would give null for them. Each is
    // recognised by a cast of the scene's first child and by Running_View, and the test returns
    // before the placeholder checks.
    if (c.to == 2) {  // the spa is built: its own stage stands in the chain
        EXPECT_NE(dynamic_cast<SpaView*>(director().getRunningScene()->getChildren().front()), nullptr);
        EXPECT_EQ(Running_View, 2);
        return;
    }
    if (c.to == 3) {  // and the make-up application
        EXPECT_NE(dynamic_cast<P2_MakeUp*>(director().getRunningScene()->getChildren().front()), nullptr);
        EXPECT_EQ(Running_View, 3);
        return;
    }
    if (c.to == 4) {  // so does the styling stage
        EXPECT_NE(dynamic_cast<P3_MakeUp_View*>(director().getRunningScene()->getChildren().front()), nullptr);
        EXPECT_EQ(Running_View, 4);
        EXPECT_NE(p3_setting, nullptr);
        return;
    }
    if (c.to == 5) {  // so does the dress-up
        EXPECT_NE(dynamic_cast<p4_DressUp_View*>(director().getRunningScene()->getChildren().front()), nullptr);
        EXPECT_EQ(Running_View, 5);
        return;
    }
    if (c.to == 1) {  // and so is the hair salon
        EXPECT_NE(dynamic_cast<HairSalon*>(director().getRunningScene()->getChildren().front()), nullptr);
        EXPECT_EQ(Running_View, 1);
        EXPECT_NE(hairSpaSetting, nullptr);
        return;
    }
    ASSERT_NE(runningStage(), nullptr);
    EXPECT_EQ(runningStage()->getStageNumber(), c.to);
    EXPECT_EQ(Running_View, c.to);
    EXPECT_EQ(PlaceholderStage::settingHandleFor(c.to), panel());
}

INSTANTIATE_TEST_SUITE_P(Chain, SettingChain,
                         ::testing::Values(ChainCase{2, SettingButton::Prev, 1, true},
                                           ChainCase{3, SettingButton::Prev, 2, true},
                                           ChainCase{4, SettingButton::Prev, 3, true},
                                           ChainCase{5, SettingButton::Prev, 4, true},
                                           ChainCase{1, SettingButton::Next, 2, false},
                                           ChainCase{2, SettingButton::Next, 3, false},
                                           ChainCase{3, SettingButton::Next, 4, false},
                                           ChainCase{4, SettingButton::Next, 5, false}));

struct EndCase {
    int stage;
    SettingButton arrow;
};

class SettingChainEnd : public SettingPanelTest, public ::testing::WithParamInterface<EndCase> {};

// Stage 1 has nothing before it and stage 5 nothing after it. SettingShow() makes every button
// visible again, so being hidden is not enough to keep the arrow out of use: it is also disabled
// and scaled to 0.
TEST_P(SettingChainEnd, ArrowPastTheEndStaysCollapsedEvenWhenShown) {
    const EndCase c = GetParam();
    startStage(c.stage);
    tarnel::Scene* scene = director().getRunningScene();
    tarnel::MenuItemImage* arrow = item(c.arrow);
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_FALSE(arrow->isEnabled());
    EXPECT_EQ(arrow->getScaleX(), 0);

    panel()->SettingHide();
    panel()->SettingShow();
    EXPECT_TRUE(arrow->isVisible());
    tapAt(panel()->getMenu(c.arrow)->getPosition());
    // Longer than the 31 frames an arrow's iris takes, so a change of scene started by the tap
    // would be complete and the pointer comparison would notice it.
    stepFrames(40);
    EXPECT_EQ(director().getRunningScene(), scene);
    EXPECT_EQ(clicks(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, SettingChainEnd,
                         ::testing::Values(EndCase{1, SettingButton::Prev}, EndCase{5, SettingButton::Next}));

// The outgoing stage keeps running through the iris: a phase shower it asked for just before
// the child left must not go off (and sound) over the next screen.
class SettingLeavesFinishedStage : public SettingPanelTest, public ::testing::WithParamInterface<SettingButton> {};

TEST_P(SettingLeavesFinishedStage, ThePhaseShowerStillDueStaysUnplayed) {
    PlaceholderStage* stage = startStage(3);
    // The menu button takes no touches while the panel is folded; the arrows are live without
    // this.
    if (GetParam() == SettingButton::Menu) unfold();
    ParticleSetup* particles = ParticleSetup::create();
    stage->addChild(particles, 100);
    particles->ResetParticle(true, design::point(512, 384), 0.5f);
    audio.clearEvents();

    tap(GetParam());
    // 70 frames are about 1.17 s, which outlasts both the 0.5 s the shower waits and the longest
    // way out, the one-second iris of the menu button.
    stepFrames(70);
    // The old pointer is only compared and not followed, because the stage may already have been
    // destroyed.
    EXPECT_NE(director().getRunningScene()->getChildren().front(), stage);
    for (const std::string& event : audio.events()) EXPECT_EQ(event.find("particle 2.mp3"), std::string::npos) << event;
}

INSTANTIATE_TEST_SUITE_P(WaysOut, SettingLeavesFinishedStage,
                         ::testing::Values(SettingButton::Menu, SettingButton::Prev, SettingButton::Next),
                         [](const ::testing::TestParamInfo<SettingButton>& way) {
                             // Names the cases instead of numbering them. GoogleTest accepts only
                             // letters, digits and underscores in such names.
                             return std::string(way.param == SettingButton::Menu   ? "Menu"
                                                : way.param == SettingButton::Prev ? "Prev"
                                                                                    : "Next");
                         });

// --- Back to the building ---------------------------------------------------------------------

TEST_F(SettingPanelTest, MenuButtonGoesToTheBuildingThroughAOneSecondIris) {
    // Only the name is kept, because the button builds a building scene of its own and pointers
    // would never match. The RefPtr holds this one until its name has been copied.
    const std::string building = tarnel::RefPtr<tarnel::Scene>(levelScreenScene())->traceName();
    startStage(3);
    unfold();
    // Creating the panel has already called the host with "hideMore"; after this, the first
    // recorded call is one the menu button caused.
    host.clearCalls();
    audio.clearEvents();

    tap(SettingButton::Menu);
    EXPECT_EQ(panel()->getPanelState(), SettingPanel::kFolded);
    ASSERT_FALSE(hostMethods().empty());
    EXPECT_EQ(hostMethods().front(), "showMore");  // before the building is built
    EXPECT_TRUE(audioDid("music resume"));
    EXPECT_TRUE(audioDid("effect stop-all"));
    stepFrames(1);
    auto* iris = dynamic_cast<IrisTransition*>(director().getRunningScene());
    ASSERT_NE(iris, nullptr);
    EXPECT_FLOAT_EQ(iris->getDuration(), 1.0f);
    // With the frame above this makes 62, two more than the 60 of the one-second iris, so the
    // building itself is running.
    stepFrames(61);
    EXPECT_EQ(runningSceneName(), building);
}

TEST_F(SettingPanelTest, BackKeyOfAStageGoesToTheBuilding) {
    const std::string building = tarnel::RefPtr<tarnel::Scene>(levelScreenScene())->traceName();
    startStage(5);
    director().handleBackKey();
    stepFrames(62);
    EXPECT_EQ(runningSceneName(), building);
}

// --- For the stages ---------------------------------------------------------------------------

TEST_F(SettingPanelTest, HideAndShowChangeOnlyVisibility) {
    startStage(2);
    const float gearScale = item(SettingButton::Gear)->getScaleX();
    panel()->SettingHide();
    for (SettingButton button : {SettingButton::Gear, SettingButton::Menu, SettingButton::Sound, SettingButton::Music,
                                 SettingButton::Share, SettingButton::Next, SettingButton::Prev}) {
        EXPECT_FALSE(item(button)->isVisible());
    }
    // The gear keeps its size while hidden, so the unchanged state shows that an invisible button
    // takes no tap.
    tap(SettingButton::Gear);
    EXPECT_EQ(panel()->getPanelState(), SettingPanel::kFolded);
    panel()->SettingShow();
    for (SettingButton button : {SettingButton::Gear, SettingButton::Menu, SettingButton::Sound, SettingButton::Music,
                                 SettingButton::Share, SettingButton::Next, SettingButton::Prev}) {
        EXPECT_TRUE(item(button)->isVisible());
    }
    EXPECT_EQ(item(SettingButton::Gear)->getScaleX(), gearScale);
    // Share is visible again but still scaled to 0: showing the panel does not unfold it.
    EXPECT_EQ(item(SettingButton::Share)->getScaleX(), 0);
}

TEST_F(SettingPanelTest, FinishedStagePulsesTheNextArrow) {
    startStage(2);
    panel()->level_finish_action();
    panel()->level_finish_action();  // stages may ask on every touch
    // The second request must not stack another action on the arrow; two pulses at once would both
    // write its scale.
    EXPECT_EQ(item(SettingButton::Next)->getNumberOfRunningActions(), 1u);
    const float s = design::s();
    // One pulse lasts a second: 30 frames up to 1.1 s and 30 back to s. Three rounds show that it
    // repeats without drifting.
    for (int pulse = 0; pulse < 3; ++pulse) {
        stepFrames(30);
        EXPECT_FLOAT_EQ(item(SettingButton::Next)->getScaleX(), 1.1f * s);
        stepFrames(30);
        EXPECT_FLOAT_EQ(item(SettingButton::Next)->getScaleX(), s);
    }
}

// --- Share ------------------------------------------------------------------------------------

TEST_F(SettingPanelTest, SecondShareWithinHalfASecondSavesOnce) {
    startStage(2);
    unfold();
    tap(SettingButton::Share);
    EXPECT_EQ(savedPictures(), 1);
    EXPECT_EQ(shareSheets(), 1);
    EXPECT_TRUE(hasLogContaining("Image Captured Successfully"));

    // 29 frames are about 0.483 s, still inside the half second, so the tap is dropped; one more
    // frame makes exactly 0.5 s and the next tap saves again.
    stepFrames(29);
    tap(SettingButton::Share);
    EXPECT_EQ(savedPictures(), 1);
    EXPECT_EQ(shareSheets(), 1);

    stepFrames(1);
    tap(SettingButton::Share);
    EXPECT_EQ(savedPictures(), 2);
    EXPECT_EQ(shareSheets(), 2);
}

TEST_F(SettingPanelTest, SavedPictureIsDesignSized) {
    // Size and colour type can be checked without a GL context; what the picture shows is left to
    // the pixel test below.
    startStage(4);
    unfold();
    tap(SettingButton::Share);
    const auto saved = sharedpicture::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->image.width, 568);
    EXPECT_EQ(saved->image.height, 320);
    EXPECT_TRUE(saved->withAlpha) << "the picture keeps its alpha";
}

TEST_F(SettingPanelTest, PictureThatCannotBeSavedRequestsNoShareSheet) {
    startStage(2);
    unfold();
    // The writable folder cannot exist: a plain file stands where it should be.
    const std::string blocker = tarnel::FileUtils::instance().getWritablePath() + "/blocker";
    // The temporary stream closes at the end of the statement, so the plain file exists before the
    // path below it is set.
    std::ofstream(blocker) << "x";
    tarnel::FileUtils::instance().setWritablePath(blocker + "/pictures");
    tap(SettingButton::Share);
    EXPECT_EQ(shareSheets(), 0);
    EXPECT_TRUE(hasLogContaining("no share sheet"));
    EXPECT_FALSE(hasLogContaining("Image Captured Successfully"));
}

#ifdef BELVARO_HAVE_GLES
TEST_F(SettingPanelTest, SavedPictureHidesThePanelAndTheStagePanelsAndKeepsAlpha) {
    if (!tarnel::EglContext::isAvailable()) GTEST_SKIP() << "no off-screen EGL context: the picture is not drawn";
    OffscreenGles gles(568, 320);
    ASSERT_TRUE(gles.ready());

    // A red and a green picture of different colours tell apart which of the two was drawn at a
    // point.
    constexpr tarnel::Color4B red{250, 0, 0, 255};
    addResource("backdrop.png", solidPng(red, 568, 160));
    addResource("catalogue.png", solidPng({0, 250, 0, 255}, 60, 60));
    PlaceholderStage* stage = startStage(4);
    auto* backdrop = tarnel::Sprite::create("backdrop.png");
    // 160 high and centred at y 80, the sprite covers y 0 to 160. The half above, where the
    // buttons stand, stays empty.
    backdrop->setPosition(tarnel::Vec2(284, 80));  // the bottom half only
    stage->addChild(backdrop, -1);
    auto* catalogue = tarnel::Sprite::create("catalogue.png");
    catalogue->setPosition(tarnel::Vec2(500, 60));
    stage->addChild(catalogue);
    panel()->setCaptureHiddenNodes({catalogue});
    unfold();
    stage->setScaleY(0.5f);  // as the host may have squeezed it

    tap(SettingButton::Share);
    const auto saved = sharedpicture::read();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->image.width, 568);
    ASSERT_EQ(saved->image.height, 320);
    const auto at = [&](tarnel::Vec2 p) { return sharedpicture::at(saved->image, p); };
    // Every panel button is left out: nothing but transparency where they stand.
    for (SettingButton button : {SettingButton::Gear, SettingButton::Menu, SettingButton::Sound,
                                 SettingButton::Music, SettingButton::Share, SettingButton::Next,
                                 SettingButton::Prev}) {
        SCOPED_TRACE(static_cast<int>(button));
        EXPECT_EQ(at(panel()->getMenu(button)->getPosition()).a, 0);
    }
    // The stage at full height: its backdrop reaches the bottom edge; the handed-over node is left out.
    EXPECT_EQ(at({20, 10}).r, 250);
    EXPECT_EQ(at({20, 10}).a, 255);
    // The catalogue is 60 x 60 around this very point, so it would read green if drawn; red shows
    // the backdrop behind it.
    EXPECT_EQ(at({500, 60}).r, 250);
    EXPECT_EQ(at({500, 60}).g, 0);

    // Sharing changes the stage's scale and hides nodes for the picture only; afterwards the
    // squeeze and the visibility are as before.
    EXPECT_FLOAT_EQ(stage->getScaleY(), 0.5f);
    EXPECT_TRUE(catalogue->isVisible());
    EXPECT_TRUE(item(SettingButton::Gear)->isVisible());
    EXPECT_TRUE(item(SettingButton::Prev)->isVisible());

    tarnel::Director::reset();  // while the context is there for the stage's textures
}
#endif

}  // namespace
