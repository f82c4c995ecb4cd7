// The styling stage's frame and catalogues: creation, paging, reopening, the button pages,
// the phone shift, the Back key and leaving.
#include "Level_Screen.h"
#include "StylingTestSupport.h"
#include "tarnel/scene/TransitionScene.h"

namespace {

class StylingCatalogues : public StylingTest {};

// Checks the stage as created, before any frame beyond those startStage runs itself, and then the
// first catalogue's entrance. Each catalogue begins parked off to the right on its first page, so
// its up arrow is dimmed and its down arrow is not.
TEST_F(StylingCatalogues, CreationSetsTheStageUp) {
    startStage();
    EXPECT_EQ(Running_View, 4);
    EXPECT_NE(p3_setting, nullptr);
    EXPECT_NE(p3_particle, nullptr);
    EXPECT_FALSE(hostCallsTo("hideMore").empty());
    const auto screens = hostCallsTo("sendScreen");
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back().argument, "belvaro_Makeup");
    EXPECT_EQ(stage->openCategory(), StyleCategory::EyeBall);
    EXPECT_EQ(stage->getPageStart(), 1);
    for (const StyleCategoryInfo& info : styleCategories()) {
        SCOPED_TRACE(info.name);
        EXPECT_EQ(stage->record(info.category).tried, 0);
        EXPECT_EQ(stage->getCatalogue(info.category)->getPosition(), tarnel::Vec2(1000 * design::rx(), 0));
        EXPECT_EQ(stage->getUpItem(info.category)->getOpacity(), P3_MakeUp_View::kDimmed);
        EXPECT_EQ(stage->getDownItem(info.category)->getOpacity(), 255);
        EXPECT_EQ(shownThumbnails(info.category), run(1, info.pageSize));
        // The button of the open catalogue is the one that is disabled; the others can be pressed
        // to switch.
        EXPECT_EQ(stage->getCategoryButton(info.category)->isEnabled(), info.category != StyleCategory::EyeBall);
    }
    EXPECT_GT(stage->getCategoryButton(StyleCategory::EyeBall)->getNumberOfRunningActions(), 0u) << "it pulses";
    EXPECT_EQ(stage->getPreviousArrow()->getOpacity(), P3_MakeUp_View::kDimmed);
    EXPECT_EQ(stage->getNextArrow()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(stage->getCharacterLayer()->getScaleX(), 0.85f);
    EXPECT_EQ(stage->getButtonPage(2)->getPosition(), tarnel::Vec2(10000 * design::rx(), 0));

    // Parked for a second, then it slides in over 0.8 s.
    seconds(0.95f);
    EXPECT_EQ(stage->getCatalogue(StyleCategory::EyeBall)->getPosition(), tarnel::Vec2(1000 * design::rx(), 0));
    // 1.85 s in total, just past the 1.8 s of waiting and sliding. The resting place is (rx, ry)
    // and not the origin.
    seconds(0.9f);
    const tarnel::Vec2 in = stage->getCatalogue(StyleCategory::EyeBall)->getPosition();
    EXPECT_NEAR(in.x, design::rx(), 1e-3);
    EXPECT_NEAR(in.y, design::ry(), 1e-3);
}

// Walks each catalogue forward to its last page and back again. Expected starts are 1 + page *
// pageSize, so 12 thumbnails in pages of 4 give 1, 5 and 9. The page count is a whole division,
// which relies on each catalogue's count being a multiple of its page size.
TEST_F(StylingCatalogues, EveryCataloguePagesToItsEndAndBack) {
    startStage();
    settle();
    for (const StyleCategoryInfo& info : styleCategories()) {
        SCOPED_TRACE(info.name);
        openAndSettle(info.category);
        const int pages = info.count / info.pageSize;
        for (int page = 1; page < pages; ++page) {
            pressDown(info.category);
            pressDown(info.category);  // during the squash and slide: ignored
            // Long enough for the squash and the slide to finish, after which the pager takes
            // presses again. Had the second press above counted, the page start would be one page
            // too far.
            seconds(0.65f);
            EXPECT_EQ(stage->getPageStart(), 1 + page * info.pageSize);
            EXPECT_EQ(shownThumbnails(info.category), run(1 + page * info.pageSize, info.pageSize));
            // The last thumbnail of the page just left: number 4 when page is 1 and the page size
            // is 4.
            EXPECT_FALSE(stage->getThumbnail(info.category, page * info.pageSize)->isVisible()) << "slid out";
            EXPECT_EQ(stage->getUpItem(info.category)->getOpacity(), 255);
        }
        EXPECT_EQ(stage->getDownItem(info.category)->getOpacity(), P3_MakeUp_View::kDimmed);
        // The click sound is counted before and after, so a press on the dimmed arrow has to be
        // silent as well as without effect.
        const size_t clicks = static_cast<size_t>(timesPlayed("Other button.mp3"));
        pressDown(info.category);  // dimmed at the end
        seconds(0.65f);
        EXPECT_EQ(static_cast<size_t>(timesPlayed("Other button.mp3")), clicks);
        EXPECT_EQ(stage->getPageStart(), info.count - info.pageSize + 1);
        // Starts from the page before the last. With three pages it visits 1 and 0, whose first
        // thumbnails are 5 and 1.
        for (int page = pages - 2; page >= 0; --page) {
            pressUp(info.category);
            seconds(0.65f);
            EXPECT_EQ(shownThumbnails(info.category), run(1 + page * info.pageSize, info.pageSize));
            EXPECT_EQ(stage->getDownItem(info.category)->getOpacity(), 255);
        }
        EXPECT_EQ(stage->getUpItem(info.category)->getOpacity(), P3_MakeUp_View::kDimmed);
        pressUp(info.category);
        seconds(0.65f);
        EXPECT_EQ(stage->getPageStart(), 1);
    }
}

TEST_F(StylingCatalogues, ReopeningACatalogueShowsItsFirstPage) {
    startStage();
    settle();
    // Two presses with a settled slide after each take the catalogue from 1 to 5 to 9, its last
    // page.
    pressDown(StyleCategory::EyeBall);
    seconds(0.65f);
    pressDown(StyleCategory::EyeBall);
    seconds(0.65f);
    ASSERT_EQ(shownThumbnails(StyleCategory::EyeBall), run(9, 4));
    openAndSettle(StyleCategory::EyeLash);
    EXPECT_EQ(shownThumbnails(StyleCategory::EyeBall), run(9, 4)) << "a closed catalogue is left as it was";
    EXPECT_EQ(stage->getCatalogue(StyleCategory::EyeBall)->getPosition(), tarnel::Vec2(1000 * design::rx(), 0));
    EXPECT_FALSE(stage->getCatalogue(StyleCategory::EyeBall)->isVisible()) << "parked catalogues are not drawn";
    EXPECT_TRUE(stage->getCatalogue(StyleCategory::EyeLash)->isVisible());
    EXPECT_FALSE(stage->getCategoryButton(StyleCategory::EyeLash)->isEnabled());
    EXPECT_TRUE(stage->getCategoryButton(StyleCategory::EyeBall)->isEnabled());

    // The reset to the first page happens on opening, not on closing, which is why the old page
    // could still be seen in the closed catalogue above.
    openAndSettle(StyleCategory::EyeBall);
    EXPECT_EQ(stage->getPageStart(), 1);
    EXPECT_EQ(shownThumbnails(StyleCategory::EyeBall), run(1, 4));
    EXPECT_EQ(stage->getUpItem(StyleCategory::EyeBall)->getOpacity(), P3_MakeUp_View::kDimmed);
    EXPECT_EQ(stage->getDownItem(StyleCategory::EyeBall)->getOpacity(), 255);
    // No thumbnail of it is left in view off the page; the parked ones are not drawn.
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(stage->getThumbnail(StyleCategory::EyeBall, i)->isVisible(), i <= 4) << i;
        if (i > 4) {
            // Thumbnails 5 to 12 must all wait in the slot below the page, including 9 to 12,
            // which were on show before the reopening.
            EXPECT_EQ(stage->getThumbnail(StyleCategory::EyeBall, i)->getPosition(),
                      stage->slotPosition(StyleCategory::EyeBall, CataloguePager::kBelow));
        }
    }
}

TEST_F(StylingCatalogues, ReopeningWhileItsPageStillSlidesKeepsTheFirstPage) {
    startStage();
    settle();
    pressDown(StyleCategory::EyeBall);
    // Only 0.1 s, so the page is still moving when the catalogue closes and again when it reopens.
    // The final wait outlasts the slide: a move left over from the old paging would have pushed
    // thumbnails 1 to 4 away by then.
    seconds(0.1f);
    pressCategory(StyleCategory::EyeLash);
    seconds(0.1f);
    pressCategory(StyleCategory::EyeBall);
    seconds(0.9f);
    EXPECT_EQ(shownThumbnails(StyleCategory::EyeBall), run(1, 4));
}

// Stopping an animation halfway leaves a node at whatever scale or angle it had, so switching
// category must also put the old button back. Two kinds of motion are interrupted here, a pulse
// and a wiggle.
TEST_F(StylingCatalogues, AStoppedButtonGoesBackToItsRestingSize) {
    startStage();
    settle();
    seconds(0.5f);  // the eye-colour button is half-way through its pulse
    pressCategory(StyleCategory::EyeBrow);
    tarnel::MenuItemImage* eyes = stage->getCategoryButton(StyleCategory::EyeBall);
    EXPECT_EQ(eyes->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(eyes->getScaleX(), design::rx());
    EXPECT_FLOAT_EQ(eyes->getScaleY(), design::ry());
    seconds(0.1f);
    pressCategory(StyleCategory::EyeLash);  // the brow button stops mid-wiggle
    tarnel::MenuItemImage* brows = stage->getCategoryButton(StyleCategory::EyeBrow);
    EXPECT_FLOAT_EQ(brows->getRotation(), 0);
    // The brow button rests at 0.95 of the design height factor, not at the full factor as the eye
    // button does.
    EXPECT_FLOAT_EQ(brows->getScaleY(), 0.95f * design::ry());
}

TEST_F(StylingCatalogues, ButtonPageArrows) {
    startStage();
    // The point is read before the first tap and reused for the second, so both taps land on the
    // same spot even though the button pages move. The arrow's first child is what gets touched.
    tarnel::Vec2 next = worldOf(stage->getNextArrow()->getChildren().front());
    tap(next);
    tap(next);  // dimmed at once: ignored
    EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
    EXPECT_EQ(stage->getButtonPage(1)->getPosition(), tarnel::Vec2(10000 * design::rx(), 0));
    EXPECT_EQ(stage->getPreviousArrow()->getOpacity(), P3_MakeUp_View::kDimmed);
    tap(worldOf(stage->getPreviousArrow()->getChildren().front()));  // not yet active
    EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
    // The old page leaves at once, but the new one takes its place and wakes the previous arrow
    // only after a short wait. Taps in between must do nothing.
    seconds(0.3f);
    EXPECT_EQ(stage->getButtonPage(2)->getPosition(), tarnel::Vec2(0, 0));
    EXPECT_EQ(stage->getPreviousArrow()->getOpacity(), 255);
    EXPECT_EQ(stage->getNextArrow()->getOpacity(), P3_MakeUp_View::kDimmed);
    tap(worldOf(stage->getPreviousArrow()->getChildren().front()));
    // Going back works the same way: page 2 is parked on the tap itself, and page 1 is checked
    // after 0.35 s.
    EXPECT_EQ(stage->getButtonPage(2)->getPosition(), tarnel::Vec2(10000 * design::rx(), 0));
    seconds(0.35f);
    EXPECT_EQ(stage->getButtonPage(1)->getPosition(), tarnel::Vec2(0, 0));
    EXPECT_EQ(stage->getNextArrow()->getOpacity(), 255);
    EXPECT_EQ(stage->openCategory(), StyleCategory::EyeBall) << "the open catalogue stays";
}

TEST_F(StylingCatalogues, PhoneOffsetShiftsTheStripAndTheArrows) {
    const struct {
        int height;
    } cases[] = {{0}, {44}};
    float stripX[2] = {}, nextX[2] = {}, prevX[2] = {};
    for (int k = 0; k < 2; ++k) {
        // Each round starts with a fresh director, so the frame size and the profile have to be
        // set again. The offset is assigned after the profile and before the stage is created,
        // which leaves it as the only difference between the rounds.
        tarnel::Director::reset();
        director().setFrameSize(tarnel::Size(1280, 720));
        applyDeviceProfile();
        I5_Height = cases[k].height;
        startStage();
        stripX[k] = stage->getThumbnail(StyleCategory::Lips, 1)->getPositionX();
        nextX[k] = stage->getNextArrow()->getPositionX();
        prevX[k] = stage->getPreviousArrow()->getPositionX();
    }
    EXPECT_FLOAT_EQ(stripX[0], 933 * design::rx());
    // The shift is 44 units as given, not multiplied by rx.
    EXPECT_FLOAT_EQ(stripX[1] - stripX[0], 44);
    EXPECT_FLOAT_EQ(nextX[1] - nextX[0], 44);
    // The operands are swapped because this arrow moves left while the strip and the next arrow
    // move right.
    EXPECT_FLOAT_EQ(prevX[0] - prevX[1], 44);
}

TEST_F(StylingCatalogues, BackKeyWorksOnlyAfterTheGreeting) {
    startStage();
    // Pressed too early, the key is ignored and not remembered: the stage is still running after
    // the greeting has played.
    director().handleBackKey();
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "P3_MakeUp_View");
    seconds(2.0f);
    EXPECT_EQ(timesPlayed("TIME TO DO SOME LOVELY MAKE UP.mp3"), 1);
    director().handleBackKey();
    director().handleBackKey();  // one press, one scene change
    stepFrames(1);
    // The cast gives null if the scene was swapped without a transition, and the assertion stops
    // the test before the duration is read.
    auto* iris = dynamic_cast<tarnel::TransitionScene*>(director().getRunningScene());
    ASSERT_NE(iris, nullptr);
    EXPECT_FLOAT_EQ(iris->getDuration(), 1.0f);
    // Just longer than the 1 s transition, so the old stage is gone and its global handles must be
    // null.
    seconds(1.1f);
    EXPECT_EQ(runningSceneName(), "Level_Screen");
    EXPECT_EQ(p3_setting, nullptr) << "the stage's handles go with it";
    EXPECT_EQ(p3_particle, nullptr);
}

TEST_F(StylingCatalogues, LeavingCancelsThePendingComplimentAndTakesNoMoreTouches) {
    startStage();
    settle();
    seconds(0.2f);
    tapThumbnail(StyleCategory::EyeBall, 2);  // even: a compliment 0.1 s later
    // Pressed with no frame in between, so the compliment is still pending. The choice already
    // made stays in eye_ball, while the tap on thumbnail 3 must not replace it.
    director().handleBackKey();
    tapThumbnail(StyleCategory::EyeBall, 3);  // after asking to leave: nothing
    seconds(0.5f);
    EXPECT_EQ(eye_ball, 2);
    EXPECT_EQ(timesPlayed("make up sparkle.mp3"), 0);
    EXPECT_TRUE(audio.events().end() != std::find(audio.events().begin(), audio.events().end(), "effect stop-all"));
}

TEST_F(StylingCatalogues, SharingLeavesTheCataloguesAsTheyWere) {
    startStage();
    settle();
    openAndSettle(StyleCategory::EyeLash);
    tap(worldOf(p3_setting->getItem(SettingButton::Gear)));
    seconds(1.0f);
    tap(worldOf(p3_setting->getItem(SettingButton::Share)));
    // The capture must have run, otherwise the visibility checks below would pass without proving
    // anything.
    EXPECT_TRUE(hasLogContaining("Image Captured Successfully"));
    for (const StyleCategoryInfo& info : styleCategories()) {
        // Of all the catalogues only the open one may be visible. Parked ones must not be left
        // showing once the picture is taken.
        EXPECT_EQ(stage->getCatalogue(info.category)->isVisible(), info.category == StyleCategory::EyeLash) << info.name;
    }
}

// Leaves by the panel's button instead of the Back key, and the pending compliment must be dropped
// on this way out too.
TEST_F(StylingCatalogues, TheSettingPanelsMenuButtonLeavesWithoutTheStagesCompliment) {
    startStage();
    settle();
    tap(worldOf(p3_setting->getItem(SettingButton::Gear)));
    seconds(1.0f);  // the row has folded out
    tapThumbnail(StyleCategory::EyeBall, 2);  // a compliment is due in 0.1 s
    tap(worldOf(p3_setting->getItem(SettingButton::Menu)));
    // Well past the 0.1 s at which the compliment was due. A further second then takes the change
    // to the level screen to its end.
    seconds(0.5f);
    EXPECT_EQ(eye_ball, 2);
    EXPECT_EQ(timesPlayed("make up sparkle.mp3"), 0) << "the stage asked to go stays quiet";
    seconds(1.0f);
    EXPECT_EQ(runningSceneName(), "Level_Screen");
}

TEST_F(StylingCatalogues, TheSettingPanelsNextArrowLeavesForTheDressUpStage) {
    startStage();
    settle();
    tapThumbnail(StyleCategory::EyeBall, 4);  // a compliment is due in 0.1 s
    tap(worldOf(p3_setting->getItem(SettingButton::Next)));
    // Past the 0.1 s of the compliment. After another 0.5 s the view number has gone from 4 to 5
    // and the old stage's panel handle is cleared.
    seconds(0.3f);
    EXPECT_EQ(timesPlayed("make up sparkle.mp3"), 0) << "the stage's timers stop as it leaves";
    seconds(0.5f);
    EXPECT_EQ(Running_View, 5);
    EXPECT_EQ(p3_setting, nullptr);
}

}  // namespace
