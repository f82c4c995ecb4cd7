// What a child does that a tidy play-through does not: taps instead of drags, a finger the
// system takes away mid-drag, tools used out of order, a second finger.
#include "SpaTestSupport.h"

namespace {

class SpaChildPlayTest : public SpaTest {
protected:
    // Sends one touch phase for a chosen finger and steps no frame, so a test can place several
    // phases within one frame. The id is what tells the fingers apart from one phase to the next.
    static void sendFinger(void (tarnel::Director::*phase)(std::span<const tarnel::TouchPoint>), int id,
                           tarnel::Vec2 p) {
        // The director's touch handlers take view coordinates, while the tests think in world
        // points, so the point is converted first.
        const tarnel::Vec2 view = director().convertToUI(p);
        const tarnel::TouchPoint finger{id, view.x, view.y};
        (director().*phase)({&finger, 1});
    }
    static void cancel(tarnel::Vec2 p) { sendFinger(&tarnel::Director::handleTouchesCancel, 1, p); }
    // A tap of a second finger while the first stays down.
    static void secondFingerTap(tarnel::Vec2 p) {
        // Down and up arrive before any frame runs, so the stage sees the whole tap at once; the
        // frame follows afterwards.
        sendFinger(&tarnel::Director::handleTouchesBegin, 2, p);
        sendFinger(&tarnel::Director::handleTouchesEnd, 2, p);
        stepFrames(1);
    }
    int visibleDrops() const {
        int n = 0;
        for (int i = 0; i < SpaView::kDropCount; ++i) n += spa->getDrop(i)->isVisible() ? 1 : 0;
        return n;
    }
    // The gear stands for the whole panel, since hiding and showing switch all its buttons
    // together.
    bool settingShown() const { return spaSetting->getItem(SettingButton::Gear)->isVisible(); }
    tarnel::Vec2 noseFingerForStrip() const {
        const tarnel::Rect dirt = spa->faceBox(spa->getNoseDirt());
        return fingerFor({dirt.getMidX(), dirt.getMidY()}, 20, 150);
    }
};

TEST_F(SpaChildPlayTest, ATapOnTheShowerLeavesTheFaceDry) {
    tap(itemPoint(spa_tool::kShower1));
    // A second and a half, so that water set off by the tap would have time to appear.
    stepFrames(90);
    EXPECT_EQ(visibleDrops(), 0);
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kNone);
    EXPECT_TRUE(spa->itemForTool(spa_tool::kShower1)->isVisible());
}

TEST_F(SpaChildPlayTest, DropsAReleasedShowerLeavesCanBeDried) {
    // Lifted and let go beside the face: the water it poured stays on the face...
    drag({itemPoint(spa_tool::kShower1), design::point(512, 300)});
    // Half a second after the release, every drop must be out; otherwise the towel would have less
    // to wipe than the test assumes.
    stepFrames(30);
    ASSERT_EQ(visibleDrops(), SpaView::kDropCount) << "all dripping";
    // ...and the towel may wipe it.
    EXPECT_EQ(spa->menuForTool(spa_tool::kTowel1)->getOpacity(), 255);
    EXPECT_TRUE(dry(spa_tool::kTowel1));
}

struct CancelCase {
    const char* name;
    // Counted from 0, so the case named Page4Shower has 3 here.
    int page;
    int tag;
    // Passed through design::point() before use, unlike the item points, which are used as they
    // come.
    tarnel::Vec2 to;  // design point the tool is carried to
};

class SpaCancelledFingerTest : public SpaChildPlayTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(SpaCancelledFingerTest, PutsTheToolBack) {
    const CancelCase& c = GetParam();
    goToPage(c.page);
    const tarnel::Vec2 to = design::point(c.to.x, c.to.y);
    // The last argument keeps the finger down, so the tool is still in hand when the system takes
    // the touch away.
    drag({itemPoint(c.tag), to}, false);
    // These three are assertions because the checks after the cancel mean nothing unless the tool
    // was really held and the setting panel hidden.
    ASSERT_EQ(spa->getSelectedTool(), c.tag);
    ASSERT_FALSE(spa->itemForTool(c.tag)->isVisible()) << "in hand";
    ASSERT_FALSE(settingShown());
    cancel(to);
    stepFrames(1);
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kNone);
    EXPECT_TRUE(spa->itemForTool(c.tag)->isVisible()) << "back on the panel";
    EXPECT_TRUE(settingShown());
    // The next finger, away from the panel, carries nothing.
    const int heard = timesPlayed("tap sound.mp3");
    drag({design::point(700, 400), design::point(520, 420)});
    // Picking up a tool plays this sound, so an unchanged count shows that the new finger took
    // nothing. A tool still held in secret would have followed it.
    EXPECT_EQ(timesPlayed("tap sound.mp3"), heard);
    EXPECT_TRUE(spa->itemForTool(c.tag)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Spa, SpaCancelledFingerTest,
    ::testing::Values(CancelCase{"BlueBrush", 0, spa_tool::kBlueMask, {600, 420}},
                      CancelCase{"Shower", 0, spa_tool::kShower1, {523, 552}},
                      CancelCase{"Plucker", 2, spa_tool::kPlucker, {760, 300}},
                      CancelCase{"PimpleRemover", 2, spa_tool::kPimpleRemover, {760, 250}},
                      CancelCase{"NoseStrip", 2, spa_tool::kNoseStrip, {760, 250}},
                      CancelCase{"CucumberSlice", 3, spa_tool::kCucumberLeft, {300, 230}},
                      CancelCase{"Page4Shower", 3, spa_tool::kShower4, {523, 552}},
                      CancelCase{"SteamMachine", 4, spa_tool::kSteam, {760, 250}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SpaChildPlayTest, AStripOnTheNoseCanBePulledAfterAnotherTool) {
    goToPage(2);
    drag({itemPoint(spa_tool::kNoseStrip), noseFingerForStrip()});
    // Letting go of the strip on the nose leaves kStripApplied selected instead of kNone.
    ASSERT_EQ(spa->getSelectedTool(), spa_tool::kStripApplied);
    // The plucker in between.
    drag({itemPoint(spa_tool::kPlucker), design::point(760, 300)});
    // Using the plucker has replaced kStripApplied with kNone, so the pull below has to work from
    // the strip still lying on the nose, not from the selected tool.
    ASSERT_EQ(spa->getSelectedTool(), spa_tool::kNone);
    ASSERT_TRUE(spa->getNoseStrip()->isVisible()) << "the strip waits on the nose";
    const tarnel::Vec2 strip = worldOf(spa->getNoseStrip());
    // A sideways pull: the height stays that of the strip and only x changes.
    drag({strip, tarnel::Vec2(210, strip.y)});
    EXPECT_TRUE(spa->isJobDone(SpaJob::NoseStrip));
    EXPECT_EQ(timesPlayed("HEY NO MORE BLACKETS .mp3"), 1);
}

TEST_F(SpaChildPlayTest, ASecondFingerOnNextPutsTheToolInHandBack) {
    const tarnel::Vec2 onFace = brushFingerFor(dotCentre(40));
    drag({itemPoint(spa_tool::kBlueMask), onFace}, false);
    ASSERT_EQ(spa->getSelectedTool(), spa_tool::kBlueMask);
    secondFingerTap(worldOf(spa->getNextButton()->getChildren().front()));
    stepFrames(36);
    ASSERT_EQ(spa->getPage(), 1);
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kNone);
    // The first finger was never lifted. It moves on over the new page with no tool, so the dots
    // must stay uncovered.
    glideTo(brushFingerFor(dotCentre(47)));
    release();
    EXPECT_EQ(spa->getCoveredDots(), 0) << "nothing paints on page 2";
    pressPrev();
    const int heard = timesPlayed("tap sound.mp3");
    drag({itemPoint(spa_tool::kBlueMask), onFace});
    // Exactly one more pick-up sound: the brush had really gone back to the panel and could be
    // taken afresh.
    EXPECT_EQ(timesPlayed("tap sound.mp3"), heard + 1) << "the brush is picked up again";
    EXPECT_GT(spa->getCoveredDots(), 0);
}

// A second finger (or a palm) on the face while the first carries the brush: the stage keeps to
// the first. Followed, the other would start the reveal stroke under it (a streak of mask from it
// to the brush on the next move), carry the brush to it, and put it back when it lifts.
TEST_F(SpaChildPlayTest, ASecondFingerOnTheFaceIsIgnoredWhileTheFirstCarriesTheBrush) {
    drag({itemPoint(spa_tool::kBlueMask), brushFingerFor(dotCentre(40))}, false);
    ASSERT_EQ(spa->getSelectedTool(), spa_tool::kBlueMask);
    // Stroke start and dot count are noted while the first finger rests, so any change before it
    // moves again must come from the second.
    const tarnel::Vec2 strokeStart = spa->getStrokeStart();
    const int covered = spa->getCoveredDots();
    const tarnel::Vec2 palm = brushFingerFor(dotCentre(90));
    sendFinger(&tarnel::Director::handleTouchesBegin, 2, palm);
    stepFrames(1);
    EXPECT_EQ(spa->getStrokeStart(), strokeStart) << "no stroke starts under the second finger";
    sendFinger(&tarnel::Director::handleTouchesMove, 2, brushFingerFor(dotCentre(91)));
    stepFrames(1);
    EXPECT_EQ(spa->getCoveredDots(), covered) << "its moves carry nothing";
    sendFinger(&tarnel::Director::handleTouchesEnd, 2, brushFingerFor(dotCentre(91)));
    stepFrames(1);
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kBlueMask) << "its lift leaves the brush in the first finger";
    // Moves the first finger on from dot 40 to dot 47, away from the dots 90 and 91 the second one
    // touched.
    glideTo(brushFingerFor(dotCentre(47)));
    EXPECT_GT(spa->getCoveredDots(), covered) << "the first finger paints on";
    release();
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kNone);
}

TEST_F(SpaChildPlayTest, APalmRestingOnTheFaceDoesNotKeepTheBrushFromTheFinger) {
    const tarnel::Vec2 palm = brushFingerFor(dotCentre(90));
    // Here the palm lands first, with no tool in hand. The stage therefore cannot simply keep to
    // the earliest touch; it has to follow the finger that picks up the brush.
    sendFinger(&tarnel::Director::handleTouchesBegin, 2, palm);
    stepFrames(1);
    drag({itemPoint(spa_tool::kBlueMask), brushFingerFor(dotCentre(40))}, false);
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kBlueMask);
    EXPECT_GT(spa->getCoveredDots(), 0) << "the finger carries the brush";
    release();
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kNone);
    sendFinger(&tarnel::Director::handleTouchesEnd, 2, palm);
}

TEST_F(SpaChildPlayTest, ASecondFingerOnAnotherToolPutsTheFirstBack) {
    goToPage(2);
    drag({itemPoint(spa_tool::kPlucker), design::point(760, 300)}, false);
    ASSERT_FALSE(spa->itemForTool(spa_tool::kPlucker)->isVisible());
    // Unlike a touch on the bare face, one on another tool does take over: the plucker returns to
    // the panel, and the lift at the end of the tap leaves no tool selected.
    secondFingerTap(itemPoint(spa_tool::kPimpleRemover));
    EXPECT_TRUE(spa->itemForTool(spa_tool::kPlucker)->isVisible()) << "the plucker went back";
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kNone) << "the second finger lifted";
    // The first finger is still down although its tool is gone, so it is lifted before the test
    // ends.
    release();
}

}  // namespace
