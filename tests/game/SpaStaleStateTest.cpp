// What a page or a tool must not leave behind: tools of a page still sliding in, a rinse check
// after the shower went back, a slice count, a timer or a compliment of a page already left, a
// probe left where an earlier tool put it.
#include "SpaTestSupport.h"
#include "tarnel/core/Director.h"

namespace {

enum class Leave { ByNext, ByPrev };

class SpaStaleStateTest : public SpaTest {
protected:
    // Whether a finger at `p` lands on the panel item of `tag` (as a menu tests it).
    bool onItem(int tag, tarnel::Vec2 p) const {
        // The finger is taken into the item's own space, so the answer stays right while the
        // item's page is moving.
        const tarnel::MenuItemImage* item = spa->itemForTool(tag);
        const tarnel::Vec2 local = item->convertToNodeSpace(p);
        const tarnel::Size size = item->getContentSize();
        return tarnel::Rect(0, 0, size.width, size.height).containsPoint(local);
    }
    // The position comes from the button's first child, which must exist; front() of an empty list
    // is undefined.
    tarnel::Vec2 prevButton() const { return worldOf(spa->getPrevButton()->getChildren().front()); }
    tarnel::Vec2 nextButton() const { return worldOf(spa->getNextButton()->getChildren().front()); }
    void leave(Leave how) {
        if (how == Leave::ByNext) {
            pressNext();
        } else {
            pressPrev();
        }
    }
    // Takes the way the page was left, not the way back: comeBack(Leave::ByNext) presses Prev.
    void comeBack(Leave how) {
        if (how == Leave::ByNext) {
            pressPrev();
        } else {
            pressNext();
        }
    }
    tarnel::Vec2 onEye(int eye) const { return fingerFor(worldOf(spa->getEyeMarker(eye)), 0, 130); }
    // A slice from the plate onto one eye, along the panel first so it crosses no other eye.
    void sliceOnto(int tag, int eye) {
        // The tag and the eye are independent here, so callers pair kCucumberLeft with eye 0 and
        // kCucumberRight with eye 1.
        const tarnel::Vec2 plate = itemPoint(tag);
        drag({plate, {onEye(eye).x, plate.y}, onEye(eye)});
    }
    // The page-4 shower held on the right cheek, where it sends the slices home; then lifted.
    void rinseSlicesOff() {
        const tarnel::Vec2 cheek = design::point(612, 480);
        drag({itemPoint(spa_tool::kShower4), cheek}, false);
        // Ten short moves start the slices' way home without waiting for its end, so the return
        // timer can still be pending when this method comes back. Callers step frames themselves
        // to let it finish.
        for (int frame = 0; frame < 10; ++frame) moveTo(cheek + tarnel::Vec2(static_cast<float>(frame % 2), 0));
        release();
    }
    tarnel::Vec2 noseCentre() const {
        const tarnel::Rect dirt = spa->faceBox(spa->getNoseDirt());
        return {dirt.getMidX(), dirt.getMidY()};
    }
};

// --- Tools of a page in motion ----------------------------------------------------------------

struct SlidingCase {
    const char* name;
    int fromPage;
    Leave how;
    int tag;
    int framesIntoSlide;
    bool fingerOnPrevButton;  // the second tap of a double tap on Prev
};

class SpaSlidingPageTest : public SpaStaleStateTest, public ::testing::WithParamInterface<SlidingCase> {};

TEST_P(SpaSlidingPageTest, AToolOfAPageStillSlidingInCannotBePickedUp) {
    const SlidingCase& c = GetParam();
    goToPage(c.fromPage);
    tap(c.how == Leave::ByNext ? nextButton() : prevButton());
    // For a case of 10, nine frames are stepped here, on top of any the tap itself takes.
    stepFrames(c.framesIntoSlide - 1);
    // getPage() already names the incoming page here. Without this check a slide that had ended
    // would make the pickup legitimate and the failure below misleading.
    ASSERT_GT(spa->getPageLayer(spa->getPage())->getNumberOfRunningActions(), 0u) << "the page still slides";
    // In the double-tap case the finger stays on Prev and the tool slides beneath it; otherwise
    // the finger aims at the tool's current place. The next assert makes sure that the touch meets
    // the item either way.
    const tarnel::Vec2 finger = c.fingerOnPrevButton ? prevButton() : itemPoint(c.tag);
    ASSERT_TRUE(onItem(c.tag, finger)) << "the finger lands on the sliding item";
    const tarnel::Vec2 face = design::point(523, 552);
    // The finger stays down, so the selected tool is read before a lift could put it back.
    drag({finger, face, face + tarnel::Vec2(1, 0)}, false);
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kNone);
    EXPECT_TRUE(spa->itemForTool(c.tag)->isVisible()) << "the tool stays on its page";
    EXPECT_EQ(timesPlayed("tap sound.mp3"), 0);
    release();
    stepFrames(60);
    EXPECT_FALSE(spa->getDrop(0)->isVisible()) << "no water on a dry face";

    // At rest the same tool is picked up.
    stepFrames(36);
    drag({itemPoint(c.tag), face}, false);
    // The count was 0 above, so this one tap sound belongs to the pickup at rest and shows that
    // the refusal ended with the slide.
    EXPECT_EQ(timesPlayed("tap sound.mp3"), 1);
    release();
}

INSTANTIATE_TEST_SUITE_P(
    Spa, SpaSlidingPageTest,
    ::testing::Values(SlidingCase{"DoubleTapOnPrevOverThePage2Shower", 2, Leave::ByPrev, spa_tool::kShower2, 10, true},
                      SlidingCase{"NextOntoThePinkBrush", 0, Leave::ByNext, spa_tool::kPinkMask, 15, false},
                      SlidingCase{"PrevOntoThePage4Shower", 4, Leave::ByPrev, spa_tool::kShower4, 10, false},
                      SlidingCase{"NextOntoTheSteamMachine", 3, Leave::ByNext, spa_tool::kSteam, 15, false}),
    [](const auto& row) { return std::string(row.param.name); });

// --- A shower put back leaves no rinse check --------------------------------------------------

struct PutBackCase {
    const char* name;
    int page;
    int mask;
    int shower;
    bool offTheBottomEdge;  // otherwise lifted
};

class SpaShowerPutBackTest : public SpaStaleStateTest, public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(SpaShowerPutBackTest, ABareFingerDoesNotRinseTheMask) {
    const PutBackCase& c = GetParam();
    goToPage(c.page);
    paintMask(c.mask);
    // Any page other than 0 is taken as page 2, so rows may use only 0 and 1.
    const SpaJob rinse = c.page == 0 ? SpaJob::Rinse1 : SpaJob::Rinse2;
    tarnel::Sprite* mask = c.page == 0 ? spa->getBlueMask() : spa->getPinkMask();
    ASSERT_EQ(mask->getOpacity(), 255);
    const tarnel::Vec2 forehead = design::point(523, 552);
    drag({itemPoint(c.shower), forehead}, false);
    // Twenty small moves begin the fade without finishing it. A mask already at 0 could not fade
    // further, and the comparison at the end would prove nothing.
    for (int frame = 0; frame < 20; ++frame) moveTo(forehead + tarnel::Vec2(static_cast<float>(frame % 2), 0));
    ASSERT_LT(mask->getOpacity(), 255) << "the rinse has begun";
    if (c.offTheBottomEdge) {
        // y -4 is below the bottom edge, where the shower goes back while the finger is still
        // down. In the other row only the lift sends it back.
        glideTo({forehead.x, -4});
        ASSERT_EQ(spa->getSelectedTool(), spa_tool::kNone) << "the shower went back";
    }
    release();
    const uint8_t left = mask->getOpacity();
    EXPECT_FALSE(spa->isScheduled(&SpaView::checkShower));
    EXPECT_FALSE(spa->isScheduled(&SpaView::checkShower2));

    // A finger held still over the mask, nothing in hand.
    down(forehead);
    // Five seconds on the very spot where the shower was; a rinse check still running would lower
    // the opacity or finish the job.
    stepFrames(300);
    up(forehead);
    stepFrames(1);
    EXPECT_EQ(mask->getOpacity(), left);
    EXPECT_FALSE(spa->isJobDone(rinse));
    EXPECT_EQ(timesPlayed("FEELING FRESH.mp3"), 0);
}

INSTANTIATE_TEST_SUITE_P(Spa, SpaShowerPutBackTest,
                         ::testing::Values(PutBackCase{"Page1OffTheBottomEdge", 0, spa_tool::kBlueMask, spa_tool::kShower1, true},
                                           PutBackCase{"Page2OffTheBottomEdge", 1, spa_tool::kPinkMask, spa_tool::kShower2, true},
                                           PutBackCase{"Page1Lifted", 0, spa_tool::kBlueMask, spa_tool::kShower1, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// --- The slice count follows the face ---------------------------------------------------------

enum class SliceGoes { PageAwayByNext, PageAwayByPrev, RinsedHome };

class SpaSliceCountTest : public SpaStaleStateTest, public ::testing::WithParamInterface<SliceGoes> {};

TEST_P(SpaSliceCountTest, OneSliceOnTheFaceIsNotBothEyes) {
    goToPage(3);
    sliceOnto(spa_tool::kCucumberLeft, 0);
    ASSERT_TRUE(spa->getFaceSlice(0)->isVisible());
    switch (GetParam()) {
        case SliceGoes::PageAwayByNext:
            leave(Leave::ByNext);
            comeBack(Leave::ByNext);
            break;
        case SliceGoes::PageAwayByPrev:
            leave(Leave::ByPrev);
            comeBack(Leave::ByPrev);
            break;
        case SliceGoes::RinsedHome:
            rinseSlicesOff();
            stepFrames(120);
            break;
    }
    ASSERT_FALSE(spa->getFaceSlice(0)->isVisible());
    ASSERT_TRUE(spa->itemForTool(spa_tool::kCucumberLeft)->isVisible());

    // A count not reset would go from 1 to 2 with this second landing of the same slice and
    // complete CucumbersOn with one eye bare.
    sliceOnto(spa_tool::kCucumberLeft, 0);
    ASSERT_TRUE(spa->getFaceSlice(0)->isVisible());
    EXPECT_FALSE(spa->isJobDone(SpaJob::CucumbersOn)) << "one slice on the face";
    EXPECT_EQ(timesPlayed("AW EYE MASK .mp3"), 0);
    sliceOnto(spa_tool::kCucumberRight, 1);
    EXPECT_TRUE(spa->isJobDone(SpaJob::CucumbersOn));
}

INSTANTIATE_TEST_SUITE_P(Spa, SpaSliceCountTest,
                         ::testing::Values(SliceGoes::PageAwayByNext, SliceGoes::PageAwayByPrev, SliceGoes::RinsedHome),
                         [](const auto& row) {
                             switch (row.param) {
                                 case SliceGoes::PageAwayByNext: return std::string("PageAwayByNext");
                                 case SliceGoes::PageAwayByPrev: return std::string("PageAwayByPrev");
                                 default: return std::string("RinsedHome");
                             }
                         });

// --- Leaving page 4 cancels its timer ---------------------------------------------------------

class SpaPage4TimerTest : public SpaStaleStateTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(SpaPage4TimerTest, LeavingWhileTheSlicesGoHomeCancelsTheirReturn) {
    goToPage(3);
    sliceOnto(spa_tool::kCucumberRight, 1);
    sliceOnto(spa_tool::kCucumberLeft, 0);
    ASSERT_TRUE(spa->isJobDone(SpaJob::CucumbersOn));
    rinseSlicesOff();
    // Without a pending timer here, leaving would have nothing to cancel and the checks below
    // would pass for the wrong reason.
    ASSERT_TRUE(spa->isScheduled(&SpaView::showCucumberOnPannel));
    leave(GetParam());
    EXPECT_FALSE(spa->isScheduled(&SpaView::showCucumberOnPannel));
    // Three seconds is longer than the two that the second round below gives the same timer, so a
    // surviving one would have fired.
    stepFrames(3 * 60);
    EXPECT_EQ(timesPlayed("VERY NICE .mp3"), 0);
    EXPECT_EQ(timesPlayed("Cucumber pick out.mp3"), 0);
    for (int i = 0; i < SpaView::kDropCount; ++i) ASSERT_FALSE(spa->getDrop(i)->isVisible()) << "drop " << i;
    EXPECT_FALSE(spa->isJobDone(SpaJob::CucumbersBack));

    // Back on page 4 the whole round works again and is rewarded once.
    comeBack(GetParam());
    EXPECT_FALSE(spa->getFaceSlice(0)->isVisible());
    EXPECT_FALSE(spa->getFaceSlice(1)->isVisible());
    sliceOnto(spa_tool::kCucumberRight, 1);
    sliceOnto(spa_tool::kCucumberLeft, 0);
    rinseSlicesOff();
    stepFrames(2 * 60);
    EXPECT_TRUE(spa->isJobDone(SpaJob::CucumbersBack));
    // The first round was silent, so a count of 1 means that only the completed second round was
    // rewarded.
    EXPECT_EQ(timesPlayed("VERY NICE .mp3"), 1);
    EXPECT_FALSE(spa->getFaceSlice(0)->isVisible());
    EXPECT_FALSE(spa->getFaceSlice(1)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Spa, SpaPage4TimerTest, ::testing::Values(Leave::ByNext, Leave::ByPrev),
                         [](const auto& row) { return std::string(row.param == Leave::ByNext ? "ByNext" : "ByPrev"); });

// --- A rinse's compliment stays with the page that earned it ---------------------------------

enum class LeaveRinse { ByNext, ByBack };

class SpaRinseRewardTest : public SpaStaleStateTest, public ::testing::WithParamInterface<LeaveRinse> {};

TEST_P(SpaRinseRewardTest, LeavingAsTheRinseEndsSilencesItsCompliment) {
    seconds(2.1f);  // the greeting, after which Back works
    paintMask(spa_tool::kBlueMask);
    // The false leaves the finger down, so the test goes on from the moment the rinse ends, with
    // the compliment still scheduled.
    rinse(spa_tool::kShower1, SpaJob::Rinse1, false);
    ASSERT_TRUE(spa->isJobDone(SpaJob::Rinse1));
    ASSERT_TRUE(spa->isScheduled(&SpaView::audioSound)) << "the compliment is on its way";
    up();
    if (GetParam() == LeaveRinse::ByNext) {
        tap(nextButton());
        ASSERT_EQ(spa->getPage(), 1);
    } else {
        director().handleBackKey();
    }
    seconds(1.5f);
    EXPECT_EQ(timesPlayed("FEELING FRESH.mp3"), 0);
}

INSTANTIATE_TEST_SUITE_P(Spa, SpaRinseRewardTest, ::testing::Values(LeaveRinse::ByNext, LeaveRinse::ByBack),
                         [](const auto& row) { return std::string(row.param == LeaveRinse::ByNext ? "ByNext" : "ByBack"); });

// --- The nose strip meets the probe where the strip is -----------------------------------------

struct ProbeCase {
    const char* name;
    int page;
    int tag;
    float dx, dy;  // the tool's probe from the finger, design units
};

class SpaStripProbeTest : public SpaStaleStateTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(SpaStripProbeTest, AProbeLeftOnTheNoseDoesNotApplyTheStrip) {
    const ProbeCase& c = GetParam();
    goToPage(c.page);
    // The earlier tool leaves the shared probe on the nose.
    drag({itemPoint(c.tag), fingerFor(noseCentre(), c.dx, c.dy)});
    // The plucker already belongs to this page, so in that row no page change comes between the
    // two tools.
    goToPage(2);
    const tarnel::Vec2 away = design::point(760, 260);
    drag({itemPoint(spa_tool::kNoseStrip), away}, false);
    // The finger is far from the nose while the old probe position is still on it; a check against
    // that old position would stick the strip on at once.
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kNoseStrip) << "still carried";
    EXPECT_EQ(timesPlayed("tape apply.mp3"), 0);
    // The strip is held 150 design units above the finger, scaled to the screen by design::ry().
    // The same 150 goes into fingerFor() below, which brings the carried strip onto the nose.
    EXPECT_NEAR(spa->getNoseStrip()->getPosition().y, away.y + 150 * design::ry(), 0.01f) << "it follows the finger";
    // The finger is still down from the drag, so the same carry goes on. With the probe really on
    // the nose the strip sticks, and a count of one sound shows that it did so only now.
    glideTo(fingerFor(noseCentre(), 20, 150));
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kStripApplied);
    EXPECT_EQ(timesPlayed("tape apply.mp3"), 1);
    release();
}

// dx and dy must match each tool's own probe offset, or the first drag would leave the probe
// beside the nose and the test would pass without testing anything. The plucker's -130, 20 is the
// pair that page 3 of the playthrough uses for the hairs.
INSTANTIATE_TEST_SUITE_P(Spa, SpaStripProbeTest,
                         ::testing::Values(ProbeCase{"BlueBrush", 0, spa_tool::kBlueMask, -50, 150},
                                           ProbeCase{"Plucker", 2, spa_tool::kPlucker, -130, 20}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
