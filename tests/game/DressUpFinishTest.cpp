// The end of the dress-up stage: the finish, the shared picture, the ways out, and the stage
// asking only for assets the manifest lists.
#include <set>
#include <string>

#include "DressUpTestSupport.h"
#include "SettingPanel.h"
#include "StageChain.h"
#include "bridge/HostCallbacks.h"
#include "SharedPictureChecks.h"
#include "engine/PlatformTestSupport.h"
#include "tarnel/platform/FileUtils.h"

#ifdef BELVARO_TESTS_WITH_GLES
#include "OffscreenGles.h"
// Compiles in the two tests that really draw the stage. Without it they are absent from the run,
// whereas a build that has it but finds no EGL context reports them as skipped.
#define BELVARO_HAVE_GLES 1
#endif

namespace {

using stagetest::pictureOf;

// Takes positions on the 1024 x 768 layout grid to the 568 x 320 screen, so (512, 384) becomes
// (284, 160).
tarnel::Vec2 designPoint(float x, float y) { return design::point(x, y); }

class DressUpFinishTest : public DressUpTest {
protected:
    // Leaves the stage finished and at rest. The wait before the tap lets the panels reach their
    // places, and the 1.1 s after it covers the phase shower at 0.5 s and the panels' whole way
    // out, so a test can tap the end buttons straight away.
    void finishStage() {
        enter();
        waitForPanels();
        tapDone();
        seconds(1.1f);
    }
};

TEST_F(DressUpFinishTest, TheDoneButtonMovesEveryPanelOut) {
    enter();
    waitForPanels();
    tapNode(stage->getThumb(DressUpCatalogue::Dress, 1));  // not on the done button: nothing finishes
    // A press and release on an empty spot must not finish the stage either.
    down(designPoint(300, 300));
    up(designPoint(300, 300));
    stepFrames(1);
    ASSERT_FALSE(stage->isFinished());

    // Drops the greeting and the sound of the dress thumbnail, so that the exact list below holds
    // the finish's sounds alone.
    audio.clearEvents();
    tapDone();
    EXPECT_TRUE(stage->isFinished()) << "the done button is accepted without any choice";
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"HEY I LOOK SO BEAUTIFUL.mp3", "Other button.mp3"}));
    for (const tarnel::Sprite* shown : stage->getBackdrop()) EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(stage->getDoneButton()->isVisible());
    // Hidden and also moved off the screen: 1500 is beyond the 1024 wide layout.
    EXPECT_EQ(stage->getDoneButton()->getPosition(), designPoint(1500, 1));
    EXPECT_EQ(p4_setting->getScaleX(), 0);
    const float s = design::s();
    // These buttons exist from creation at scale 0 with touch off; the finish gives them their
    // size at once, with no wait.
    for (tarnel::MenuItemImage* end : {stage->getMenuButton(), stage->getShareButton(), stage->getPrevButton()}) {
        EXPECT_FLOAT_EQ(end->getScaleX(), s);
    }
    EXPECT_TRUE(stage->getMenuButtonMenu()->isTouchEnabled());
    EXPECT_TRUE(stage->getShareButtonMenu()->isTouchEnabled());
    seconds(0.5f);
    EXPECT_EQ(timesPlayed("particle 2.mp3"), 1) << "the phase shower 0.5 s later";

    seconds(0.6f);
    // The position is compared with a tolerance because a slide ends on computed floats. The check
    // for running actions shows that the slide is over and that nothing is left to bring the node
    // back.
    const auto flown = [&](const tarnel::Node* node, float x) {
        SCOPED_TRACE(tarnel::nodeClassName(*node));
        EXPECT_NEAR(node->getPosition().x, designPoint(x, 1).x, 1e-2f);
        EXPECT_NEAR(node->getPosition().y, designPoint(x, 1).y, 1e-2f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    };
    // Design x 2000 is about 1109 on a screen 568 wide, far enough that the whole panel is out of
    // sight and out of reach.
    flown(stage->getRightPanelPicture(), 2000);
    flown(stage->getArrowLayer(), 2000);
    for (DressUpCatalogue catalogue : {DressUpCatalogue::Dress, DressUpCatalogue::Hair, DressUpCatalogue::Necklace}) {
        // All three strips are sent away, including the two that were never opened in this test.
        flown(stage->getStrip(catalogue), 2000);
        EXPECT_TRUE(thumbsInView(catalogue).empty());
    }
    // The category buttons stand on the left, so they leave on that side.
    for (int tab = 1; tab <= 3; ++tab) flown(stage->getCategoryMenu(tab), -2000);
    // Nothing of the setting panel or the catalogues takes a tap any more.
    tapDone();
    // tapDone aims at the button where it stands now, so the finishing line would count 2 if the
    // button still took taps.
    EXPECT_EQ(timesPlayed("HEY I LOOK SO BEAUTIFUL.mp3"), 1);
}

TEST_F(DressUpFinishTest, AFinishBeforeThePanelsArrivedStillClearsThem) {
    enter();
    // At 0.5 s no panel has started to move: the category panel sets off after about 1 s and the
    // right one after 2 s.
    seconds(0.5f);
    tapDone();
    // Runs to about 4 s, past the 2.8 s at which the right panel would have arrived. A slide-in
    // that was still due and not cancelled would have brought the panels back by now.
    seconds(3.5f);
    for (int tab = 1; tab <= 3; ++tab) {
        const tarnel::Vec2 at = centreOf(stage->getCategoryItem(tab));
        EXPECT_LT(at.x, 0) << tab;
    }
    EXPECT_TRUE(thumbsInView(DressUpCatalogue::Dress).empty());
}

// Done tapped before the greeting is due: the invitation to dress up would come over the
// finishing line and the finished picture. The Back key still comes on.
TEST_F(DressUpFinishTest, AFinishBeforeTheGreetingSilencesTheGreeting) {
    // The greeting is due at 2 s, so 1.95 s tests the last moment before it, and 0.1 s a tap
    // almost at creation.
    for (const float tappedAt : {0.1f, 1.0f, 1.95f}) {
        SCOPED_TRACE(tappedAt);
        // Each time needs a stage of its own: the old scene is dropped first, then the globals
        // return to their start values, and the profile is applied again before the new stage lays
        // itself out.
        tarnel::Director::reset();
        resetGameStateForTests();
        applyDeviceProfile();
        audio.clearEvents();
        enter();
        seconds(tappedAt);
        tapDone();
        ASSERT_TRUE(stage->isFinished());
        // Even the earliest tap is now 3.1 s after the start, well past the moment of the
        // greeting.
        seconds(3.0f);
        EXPECT_EQ(timesPlayed("TIME TO DRESS UP DIFFRENTLY TODAY.mp3"), 0);
        EXPECT_EQ(timesPlayed("HEY I LOOK SO BEAUTIFUL.mp3"), 1);
        EXPECT_TRUE(stage->isKeypadEnabled());
    }
}

// Done tapped while the greeting still speaks: the finishing line is not said over it.
TEST_F(DressUpFinishTest, TheFinishingLineCutsTheGreetingStillSpeaking) {
    enter();
    waitForPanels();
    // Finds the id under which a file was first played by reading the audio log. A line such as
    // effect play "x.mp3" id=7 gives 7, the text after the prefix. A file that was not played
    // gives 0, which is why the greeting's id is checked against 0 before use.
    const auto idOf = [&](const std::string& file) {
        for (const std::string& line : audio.events()) {
            const std::string prefix = "effect play \"" + file + "\" id=";
            if (line.rfind(prefix, 0) == 0) return static_cast<unsigned>(std::stoul(line.substr(prefix.size())));
        }
        return 0u;
    };
    const unsigned greeting = idOf("TIME TO DRESS UP DIFFRENTLY TODAY.mp3");
    ASSERT_NE(greeting, 0u);
    // The greeting must still be sounding here, or finding it silent after the tap would prove
    // nothing.
    ASSERT_TRUE(audio.playingEffects().count(greeting));
    tapDone();
    ASSERT_TRUE(stage->isFinished());
    EXPECT_FALSE(audio.playingEffects().count(greeting));
    EXPECT_TRUE(audio.playingEffects().count(idOf("HEY I LOOK SO BEAUTIFUL.mp3")));
}

TEST_F(DressUpFinishTest, SharingSavesTheDesignSizedPictureWithAlphaAndOpensTheSheet) {
    finishStage();
    tapNode(stage->getShareButton());
    EXPECT_EQ(savedPictures(), 1);
    EXPECT_EQ(shareSheets(), 1);
    EXPECT_TRUE(hasLogContaining("Image Captured Successfully"));
    const auto saved = sharedpicture::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->image.width, 568);
    EXPECT_EQ(saved->image.height, 320);
    EXPECT_TRUE(saved->withAlpha) << "the picture keeps its alpha";
    // The buttons are kept out of the picture, so this makes sure they are back on the screen once
    // it is taken.
    for (tarnel::MenuItemImage* button : {stage->getShareButton(), stage->getMenuButton(), stage->getPrevButton()}) {
        EXPECT_TRUE(button->isVisible());
    }

    // A second tap while the first is handed over saves once; later ones save again.
    seconds(0.5f);
    // About 0.5 s after the first share this tap is dropped; the one about 0.6 s later is taken. A
    // test that shares twice has to leave around a second between the taps.
    tapNode(stage->getShareButton());
    EXPECT_EQ(shareSheets(), 1);
    seconds(0.6f);
    tapNode(stage->getShareButton());
    EXPECT_EQ(savedPictures(), 2);
    EXPECT_EQ(shareSheets(), 2);
}

TEST_F(DressUpFinishTest, APictureThatCannotBeWrittenRequestsNoShareSheet) {
    finishStage();
    // A plain file stands where the picture's folder would have to be. Nothing can be created
    // below a file, so writing fails whatever rights the test runs with.
    const std::string blocker = tarnel::FileUtils::instance().getWritablePath() + "/blocker";
    std::ofstream(blocker) << "x";
    tarnel::FileUtils::instance().setWritablePath(blocker + "/pictures");
    tapNode(stage->getShareButton());
    // The sheet depends on the picture being written: on failure there is a log line, no sheet and
    // no message of success.
    EXPECT_EQ(shareSheets(), 0);
    EXPECT_TRUE(hasLogContaining("Image_Save.png was not written whole, no share sheet"));
    EXPECT_FALSE(hasLogContaining("Image Captured Successfully"));
}

TEST_F(DressUpFinishTest, TheMenuButtonLeavesForTheBuildingOnce) {
    finishStage();
    // The second tap comes while the stage is already leaving and must change nothing, so the host
    // call and the click are counted rather than just looked for.
    tapNode(stage->getMenuButton());
    tapNode(stage->getMenuButton());
    EXPECT_EQ(hostCallsTo("showMore").size(), 1u);
    EXPECT_EQ(runningSceneName(), "IrisTransition");
    EXPECT_EQ(timesPlayed("Other button.mp3"), 2) << "the finish's click and the first menu tap";
    seconds(1.1f);
    EXPECT_EQ(runningSceneName(), "Level_Screen");
    // The globals point at nodes of the stage, so they must be null once the stage is gone.
    EXPECT_EQ(particle, nullptr);
    EXPECT_EQ(p4_setting, nullptr);
}

TEST_F(DressUpFinishTest, ThePreviousButtonGoesBackToStyling) {
    finishStage();
    tapNode(stage->getPrevButton());
    EXPECT_TRUE(stage->isLeaving());
    // With the keypad off, the Back key cannot start a second way out during the transition.
    EXPECT_FALSE(stage->isKeypadEnabled());
    seconds(1.1f);
    // The dress-up stage sets this number to 5 when it is created, so 4 shows that another stage
    // has taken over.
    EXPECT_EQ(Running_View, 4);
    EXPECT_NE(runningSceneName(), "p4_DressUp_View");
}

TEST_F(DressUpFinishTest, LeavingCancelsTheComplimentAndTakesNoMoreTaps) {
    enter();
    waitForPanels();
    tapThumb(DressUpCatalogue::Dress, 2);  // a compliment is due 0.1 s later
    // Leaves at once, while the compliment for thumbnail 2 is still waiting for its 0.1 s.
    director().handleBackKey();
    // Clears the log after the way out has begun, so that whatever is heard from here on was
    // played by a stage that is leaving.
    audio.clearEvents();
    tapThumb(DressUpCatalogue::Dress, 3);
    tapDone();
    seconds(0.5f);
    // Thumbnail 3 was tapped after leaving, so the dress stays the one chosen before.
    EXPECT_EQ(dress, 2);
    EXPECT_FALSE(stage->isFinished());
    EXPECT_TRUE(effectsPlayed().empty()) << "no compliment, sparkle or finish while leaving";
}

// The outgoing stage keeps running through the iris: leaving right after the finish must not
// let the phase shower go off (and sound) over the next screen.
enum class WayOut { Back, Menu, Previous };

// The fixture already derives from a gtest test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class DressUpLeavesAtTheFinish : public DressUpFinishTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(DressUpLeavesAtTheFinish, ThePhaseShowerStillDueStaysUnplayed) {
    enter();
    waitForPanels();
    tapDone();
    // Two frames let the finish take effect and keep well short of the 0.5 s after which the
    // shower is due.
    stepFrames(2);
    switch (GetParam()) {
    case WayOut::Back: director().handleBackKey(); break;
    case WayOut::Menu: tapNode(stage->getMenuButton()); break;
    case WayOut::Previous: tapNode(stage->getPrevButton()); break;
    }
    ASSERT_TRUE(stage->isLeaving());
    // Passes both the moment the shower was due and the end of the iris, which takes about 1 s.
    seconds(1.2f);
    EXPECT_EQ(timesPlayed("particle 2.mp3"), 0);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, DressUpLeavesAtTheFinish,
                         ::testing::Values(WayOut::Back, WayOut::Menu, WayOut::Previous),
                         [](const ::testing::TestParamInfo<WayOut>& way) {
                             // Names each case after its way out, so a failure reads Back, Menu or
                             // Previous instead of an index. gtest wants these names unique and
                             // free of blanks.
                             return std::string(way.param == WayOut::Back   ? "Back"
                                                : way.param == WayOut::Menu ? "Menu"
                                                                             : "Previous");
                         });

TEST_F(DressUpFinishTest, SharingUnderAHostSqueezeKeepsTheLayersScale) {
    finishStage();
    onHostScaleMyView("49");
    // Gives the host's squeeze time to finish; the scene then stands at half height while the
    // layer keeps its own scale of 1.
    seconds(0.6f);
    tarnel::Scene* scene = director().getRunningScene();
    ASSERT_FLOAT_EQ(scene->getScaleY(), 0.5f);
    tapNode(stage->getShareButton());
    EXPECT_FLOAT_EQ(stage->getScaleY(), 1);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.5f);
    // Now the layer itself is squeezed. Sharing has to put back the scale it found, so a fixed
    // return to 1 would pass the first half of this test and fail here.
    stage->setScaleY(0.5f);
    // Waits until a new share is accepted; a tap too soon after the first would be dropped and the
    // count would stay at 1.
    seconds(1.1f);
    tapNode(stage->getShareButton());
    EXPECT_FLOAT_EQ(stage->getScaleY(), 0.5f);
    EXPECT_EQ(shareSheets(), 2);
}

#ifdef BELVARO_HAVE_GLES
using sharedpicture::solidPng;

TEST_F(DressUpFinishTest, TheSharedPictureShowsTheStageAtFullHeightWithoutItsButtons) {
    if (!tarnel::EglContext::isAvailable()) GTEST_SKIP() << "no off-screen EGL context: the picture is not drawn";
    // The context ends with the test body, before the fixture is torn down. The stage's textures
    // therefore have to go inside the body, which the reset on the last line sees to.
    OffscreenGles gles(568, 320);
    ASSERT_TRUE(gles.ready());

    constexpr tarnel::Color4B blue{20, 40, 250, 255};
    // The pictures have to be replaced before the stage is entered, since it loads them then. The
    // room below has no blue at all, so a blue of 250 can only come from a button.
    for (const char* button : {"menu.png", "share.png", "perivios.png"}) addResource(button, solidPng(blue, 72, 72));
    // A room whose upper half is clear: the upper half of the picture stays transparent.
    tarnel::Image room = tarnel::testing::solidImage(568, 320, {0, 0, 0, 0});
    // Image rows count from the top, so rows 160 to 319 are the lower half. They become opaque
    // red, while green and blue keep their 0.
    for (int y = 160; y < 320; ++y) {
        for (int x = 0; x < 568; ++x) {
            uint8_t* px = room.pixel(x, y);
            px[0] = 250, px[3] = 255;
        }
    }
    std::vector<uint8_t> roomPng;
    ASSERT_TRUE(tarnel::encodePng(room, roomPng));
    addResource("BG_Iphone-5.png", std::string(roomPng.begin(), roomPng.end()));
    // Makes the large covers and particle pictures clear, or they could paint over the transparent
    // half that the checks rely on.
    for (const char* cover : {"Complete_PopupBg.png", "Particuls1.png", "Particuls2.png", "Particuls3.png",
                              "Particuls4.png", "Particuls5.png", "carpet.png"}) {
        addResource(cover, solidPng({0, 0, 0, 0}, 8, 8));
    }
    finishStage();
    stage->setScaleY(0.5f);  // as the host may have squeezed it
    tapNode(stage->getShareButton());
    const auto saved = sharedpicture::read();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->image.width, 568);
    ASSERT_EQ(saved->image.height, 320);
    const auto at = [&](tarnel::Vec2 p) { return sharedpicture::at(saved->image, p); };
    // The three menus stand in the upper half. A button left in the picture would show there as
    // blue, and anything else drawn there would raise the alpha above 0.
    for (tarnel::Menu* menu : {stage->getMenuButtonMenu(), stage->getShareButtonMenu(), stage->getPrevButtonMenu()}) {
        const tarnel::Color4B px = at(menu->getPosition());
        EXPECT_NE(px.b, 250) << "a button in the picture";
        EXPECT_EQ(px.a, 0) << "nothing but the transparent top half where the buttons stand";
    }
    // Points are measured from the bottom here: 5 and 150 lie below the middle at 160 and are red,
    // 300 lies above it and is clear.
    EXPECT_EQ(at({20, 5}).r, 250) << "the room reaches the bottom edge: drawn at full height";
    EXPECT_EQ(at({20, 150}).r, 250);
    EXPECT_EQ(at({20, 300}).a, 0);
    // Drawing at full height is only for the picture; the squeeze set before the tap must be back.
    EXPECT_FLOAT_EQ(stage->getScaleY(), 0.5f);

    tarnel::Director::reset();  // while the context is there for the stage's textures
}

TEST_F(DressUpFinishTest, TheSettingPanelsShareLeavesTheCataloguesOut) {
    if (!tarnel::EglContext::isAvailable()) GTEST_SKIP() << "no off-screen EGL context: the picture is not drawn";
    OffscreenGles gles(568, 320);
    ASSERT_TRUE(gles.ready());

    constexpr tarnel::Color4B green{0, 250, 0, 255};
    // The catalogue pictures are plain green without any red, so a red value of 255 at their
    // places means that they were left out.
    addResource("p4_Panel.png", solidPng(green, 180, 700));
    for (int n = 1; n <= 3; ++n) addResource("p4_Dress_Thumbs_" + std::to_string(n) + ".png", solidPng(green, 150, 170));
    enter();
    waitForPanels();
    // The share button belongs to the setting panel, so the gear has to open the panel first, and
    // the wait lets it open fully.
    tapNode(p4_setting->getItem(SettingButton::Gear));
    seconds(0.8f);
    tapNode(p4_setting->getItem(SettingButton::Share));
    const auto saved = sharedpicture::read();
    ASSERT_TRUE(saved);
    for (tarnel::Vec2 at : {designPoint(935, 366), designPoint(928, 589), designPoint(80, 300)}) {
        EXPECT_EQ(sharedpicture::at(saved->image, at).r, 255)
            << "the room shows where a catalogue panel stands: " << at.x << ", " << at.y;
    }
    // Hidden for the picture only: both have to be on the screen again afterwards.
    EXPECT_TRUE(stage->getRightPanel()->isVisible());
    EXPECT_TRUE(stage->getStrip(DressUpCatalogue::Dress)->isVisible());

    tarnel::Director::reset();  // while the context is there for the stage's textures
}
#endif

// --- Assets ----------------------------------------------------------------------------------

std::set<std::string> manifestNames() {
    // Gathers the name of every entry in every group into one set, so that an asset is found
    // whichever group lists it.
    std::set<std::string> names;
    std::ifstream in(std::string(BELVARO_SOURCE_DIR) + "/Resources/manifest.json");
    // Parsing is told not to throw. A missing or broken manifest gives a discarded value and then
    // an empty set, so the asset tests fail with the names they looked for.
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    if (manifest.is_discarded()) return names;
    for (const auto& group : manifest["groups"]) {
        for (const auto& entry : group["entries"]) names.insert(entry.value("name", ""));
    }
    return names;
}

TEST(DressUpAssets, EveryLookNumberHasItsPicture) {
    const auto names = manifestNames();
    for (LookPart part : {LookPart::EyeBall, LookPart::EyeBrow, LookPart::EyeShadow, LookPart::EyeLash, LookPart::Lips,
                          LookPart::Blush, LookPart::HairFront, LookPart::Dress, LookPart::Necklace}) {
        // Starts at 0 because picture 0 is the default a part wears when nothing is chosen, and
        // includes the count itself because looks are numbered from 1.
        for (int n = 0; n <= lookPictureCount(part); ++n) {
            EXPECT_TRUE(names.count(lookPicture(part, n))) << lookPicture(part, n);
        }
    }
    for (int style = 0; style <= lookPictureCount(LookPart::HairFront); ++style) {
        // Some styles have no back picture, which is no error, so only those said to have one are
        // looked up.
        if (hairHasBackPart(style)) {
            EXPECT_TRUE(names.count(lookPicture(LookPart::HairBack, style))) << style;
        }
    }
    // The styling stage's catalogues reach eye colour and eyebrow 12 and hair 24.
    EXPECT_GE(lookPictureCount(LookPart::EyeBall), 12);
    EXPECT_GE(lookPictureCount(LookPart::EyeBrow), 12);
    EXPECT_GE(lookPictureCount(LookPart::HairFront), 24);
    for (DressUpCatalogue catalogue : {DressUpCatalogue::Dress, DressUpCatalogue::Hair, DressUpCatalogue::Necklace}) {
        // Goes through all thumbnails and not just the shown ones, as the strip also builds those
        // that no page reaches, such as dress 28.
        for (int n = 1; n <= catalogueBounds(catalogue).thumbnails; ++n) {
            EXPECT_TRUE(names.count(thumbPicture(catalogue, n))) << thumbPicture(catalogue, n);
        }
        // The draw wraps round the table, so the numbers from 0 up to the count reach each
        // recording once.
        for (unsigned r = 0; r < static_cast<unsigned>(complimentCount(catalogue)); ++r) {
            EXPECT_TRUE(names.count(compliment(catalogue, r))) << compliment(catalogue, r);
        }
    }
}

// The whole stage with the built resources: every name it asks for is in the manifest.
class DressUpAssetWalkTest : public DressUpTest {
protected:
    void SetUp() override {
        DressUpTest::SetUp();
        // Set after the base SetUp so that the stage reads the built resources instead of the
        // pictures other tests use.
        tarnel::FileUtils::instance().setSearchPaths({std::string(BELVARO_BINARY_DIR) + "/Resources"});
        // Notes each sound file asked for; together with the list of pictures this gives
        // everything the stage loaded.
        audio.setFileObserver([this](const std::string& file) { sounds.push_back(file); });
    }
    std::vector<std::string> sounds;
};

TEST_F(DressUpAssetWalkTest, TheStageLoadsOnlyListedAssets) {
    // Set before entering, because the stage picks its pictures from the globals while it is
    // built; these values make it load more than the defaults.
    hair = 13;
    eye_shadow = 4;
    blush = 2;
    enter();
    waitForPanels();
    for (int tab : {2, 3, 1}) {
        if (tab != 1) openCatalogue(tab);
        // Here openCatalogue() without a tab asks the stage which catalogue is open, unlike the
        // fixture's helper that taps a tab. On a first page, 1 is an odd thumbnail that sparkles,
        // 2 is an even one that also speaks, and the second tap on 2 takes the item off and loads
        // the default picture.
        chooseThumb(stage->openCatalogue(), 1);
        chooseThumb(stage->openCatalogue(), 2);
        chooseThumb(stage->openCatalogue(), 2);
        nextPage();
    }
    tapDone();
    seconds(1.5f);
    // Sharing, then leaving by the menu, brings in the sounds and pictures of the end of the stage
    // as well.
    tapNode(stage->getShareButton());
    seconds(1);
    tapNode(stage->getMenuButton());
    seconds(1.5f);

    const auto names = manifestNames();
    std::set<std::string> asked(pictures.begin(), pictures.end());
    asked.insert(sounds.begin(), sounds.end());
    std::string missing;
    // Collects all missing names before failing, so one run shows the whole list; the set has
    // already merged repeated requests.
    for (const std::string& name : asked) {
        if (!names.count(name)) missing += "\n  \"" + name + "\"";
    }
    EXPECT_TRUE(missing.empty()) << "the stage loads names the manifest lacks:" << missing;
    EXPECT_FALSE(hasLogContaining("cannot read")) << "every particle list of the stage reads";
}

}  // namespace
