// The spa's rules that a play-through does not reach: paging, resets, dimmed towels, one drop
// per move, rewards once, the strip's frames, the left eye first, steam after lifting, Back.
#include "SpaTestSupport.h"
#include "HintAnimation.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/RenderTexture.h"

namespace {

// Drives a running SpaView with injected fingers and counted frames, then reads the outcome from
// its getters, its textures and the log of played sounds. Each test starts on a stage freshly
// built by SetUp, on page 0, so a test for a later page first walks there with goToPage. Sounds
// are counted over the whole test, so an expected total includes what the helpers caused. A drag
// made with `lift` false leaves the finger down for the moves that follow, until release().
// wetFace() is the shared way to get drops on the face, which the towel tests need before the
// towel can be lifted.
class SpaViewTest : public SpaTest {
protected:
    // Rinses the clean page-1 face: it only gets wet, and the towel becomes usable on release.
    void wetFace() {
        const tarnel::Vec2 forehead = design::point(523, 552);
        // The extra point one unit away adds one more move on the forehead, because glideTo makes
        // at least one move however short the way is.
        drag({itemPoint(spa_tool::kShower1), forehead, forehead + tarnel::Vec2(1, 0)});
        stepFrames(70);
    }
    int visibleDrops() const {
        int n = 0;
        for (int i = 0; i < SpaView::kDropCount; ++i) n += spa->getDrop(i)->isVisible() ? 1 : 0;
        return n;
    }
};

TEST_F(SpaViewTest, CreationSetsTheStageUp) {
    EXPECT_EQ(Running_View, 2);
    EXPECT_EQ(I5_Width, 0);
    EXPECT_EQ(I5_Height, 0);
    EXPECT_NE(spaSetting, nullptr);
    EXPECT_NE(spaHint, nullptr);
    EXPECT_NE(spaParti, nullptr);
    EXPECT_EQ(eye_shadow, -1);
    EXPECT_FALSE(hostCallsTo("hideMore").empty());
    EXPECT_FALSE(hostCallsTo("mainScreenFalse").empty());
    EXPECT_EQ(spa->getRevealTexture()->getPixelsWide(), SpaView::kRevealWidth);
    EXPECT_EQ(spa->getRevealTexture()->getPixelsHigh(), SpaView::kRevealHeight);
    EXPECT_EQ(spa->getPrevButton()->getOpacity(), SpaView::kDimmedPageButton);
    // These towels start dimmed. Later tests see towel 1 brighten once the face is wet and towel 5
    // once the steam is done.
    for (int tag : {spa_tool::kTowel1, spa_tool::kTowel2, spa_tool::kTowel4, spa_tool::kTowel5}) {
        EXPECT_EQ(spa->menuForTool(tag)->getOpacity(), SpaView::kDimmedTowel) << "towel " << tag;
    }
}

TEST_F(SpaViewTest, PagesDimTheirButtonsAtTheEnds) {
    for (int page = 1; page < SpaView::kPageCount; ++page) {
        pressNext();
        EXPECT_EQ(spa->getPage(), page);
        EXPECT_EQ(spa->getPrevButton()->getOpacity(), 255);
        EXPECT_EQ(spa->getPageLayer(page)->getPosition(), tarnel::Vec2(0, 0));
        // The page just left must be moved off the origin, or two pages would lie on top of each
        // other.
        EXPECT_NE(spa->getPageLayer(page - 1)->getPosition(), tarnel::Vec2(0, 0));
    }
    EXPECT_EQ(spa->getNextButton()->getOpacity(), SpaView::kDimmedPageButton);
    // pressNext waits 36 frames, as it does for the presses that worked, so a page change would
    // have shown by the check.
    pressNext();
    EXPECT_EQ(spa->getPage(), 4) << "a dimmed Next is ignored";
    for (int page = 3; page >= 0; --page) {
        pressPrev();
        EXPECT_EQ(spa->getPage(), page);
    }
    EXPECT_EQ(spa->getPrevButton()->getOpacity(), SpaView::kDimmedPageButton);
    EXPECT_EQ(spa->getNextButton()->getOpacity(), 255);
}

TEST_F(SpaViewTest, APressWhileAPageButtonAnimatesIsIgnored) {
    const tarnel::Vec2 next = worldOf(spa->getNextButton()->getChildren().front());
    tap(next);
    // tap() steps a single frame, so this second press lands while the button is still moving from
    // the first. Had both counted, the page would be 2.
    tap(next);
    EXPECT_EQ(spa->getPage(), 1);
}

TEST_F(SpaViewTest, LeavingPageOneHalfWayWipesTheMask) {
    std::vector<tarnel::Vec2> path{itemPoint(spa_tool::kBlueMask)};
    // The dots lie in rows of 8, so 0 to 23 are the first three of the twelve rows: enough to
    // cover many dots, too few to finish the mask.
    for (int i = 0; i < 24; ++i) path.push_back(brushFingerFor(dotCentre(i)));
    drag(path);
    ASSERT_GT(spa->getCoveredDots(), 10);
    EXPECT_EQ(spa->getBlueMask()->getOpacity(), 255);
    pressNext();
    pressPrev();
    EXPECT_EQ(spa->getCoveredDots(), 0);
    EXPECT_EQ(spa->getBlueMask()->getOpacity(), 0);
    // Covering a dot changes its scale, so a reset must restore the starting scale as well as the
    // count. A dot left at its covered scale would not fit a count of zero.
    for (int i = 0; i < SpaView::kDotCount; ++i) ASSERT_FLOAT_EQ(spa->getDot(i)->getScaleX(), 1.5f * design::s());
    paintMask(spa_tool::kBlueMask);
    EXPECT_TRUE(spa->isJobDone(SpaJob::BlueMask)) << "painted again from zero";
}

TEST_F(SpaViewTest, TwoStrokesOverTheSameDotsCountThemOnce) {
    // Dots 40 and 47 are the two ends of row 5 (5 * 8 = 40), so the stroke runs along one whole
    // row.
    const std::vector<tarnel::Vec2> stroke{itemPoint(spa_tool::kBlueMask), brushFingerFor(dotCentre(40)),
                                           brushFingerFor(dotCentre(47))};
    drag(stroke);
    const int once = spa->getCoveredDots();
    drag(stroke);
    EXPECT_EQ(spa->getCoveredDots(), once);
}

TEST_F(SpaViewTest, DimmedTowelCannotBePickedUp) {
    drag({itemPoint(spa_tool::kTowel1), design::point(512, 400)}, false);
    EXPECT_TRUE(spa->itemForTool(spa_tool::kTowel1)->isVisible()) << "the panel towel stays";
    EXPECT_EQ(timesPlayed("tap sound.mp3"), 0);
    release();
    wetFace();
    EXPECT_EQ(spa->menuForTool(spa_tool::kTowel1)->getOpacity(), 255) << "released over drops: usable";
    drag({itemPoint(spa_tool::kTowel1), design::point(512, 400)}, false);
    EXPECT_FALSE(spa->itemForTool(spa_tool::kTowel1)->isVisible());
    // The two sounds are the shower lifted in wetFace and the towel lifted now. The refused
    // pick-up above added none.
    EXPECT_EQ(timesPlayed("tap sound.mp3"), 2);
    release();
}

TEST_F(SpaViewTest, ATowelOverSeveralDropsWipesTheLowestFirstOnePerMove) {
    wetFace();
    ASSERT_EQ(visibleDrops(), SpaView::kDropCount);
    // Round the drops to a point beside the face, then one move.
    drag({itemPoint(spa_tool::kTowel1), design::point(250, 138), design::point(250, 420)}, false);
    // The way round must not have wiped anything, or the counts below would not belong to the
    // single moves.
    ASSERT_EQ(spa->getWipedDrops(), 0);
    // Between drops 0 and 1, whose boxes the wipe probe both covers.
    const tarnel::Vec2 between = (worldOf(spa->getDrop(0)) + worldOf(spa->getDrop(1))) / 2;
    // moveTo sends exactly one move. glideTo would split the way into several, and each could wipe
    // a drop.
    moveTo(fingerFor(between, 0, 50));
    EXPECT_FALSE(spa->getDrop(0)->isVisible());
    EXPECT_TRUE(spa->getDrop(1)->isVisible());
    EXPECT_EQ(spa->getWipedDrops(), 1);
    moveTo(fingerFor(worldOf(spa->getDrop(1)), 0, 50));
    EXPECT_FALSE(spa->getDrop(1)->isVisible());
    EXPECT_EQ(spa->getWipedDrops(), 2);
    release();
}

TEST_F(SpaViewTest, RewardsAreGivenOnce) {
    wetFace();
    ASSERT_TRUE(dry(spa_tool::kTowel1));
    EXPECT_EQ(timesPlayed("SO GOOD .mp3"), 1);
    EXPECT_FALSE(spa->isJobDone(SpaJob::Towel1)) << "no mask was rewarded yet";
    EXPECT_FALSE(spa->isJobDone(SpaJob::Rinse1)) << "a clean face only got wet";
    wetFace();
    ASSERT_TRUE(dry(spa_tool::kTowel1));
    // Still 1 after a second full round of wetting and drying, so the second round was silent.
    EXPECT_EQ(timesPlayed("SO GOOD .mp3"), 1);
    EXPECT_EQ(timesPlayed("Sparkle 4.mp3"), 1);
}

// Page 1's rinse ends with the dirt, page 2's with the mask; neither cuts the compliment short.
class SpaRinseComplimentTest : public SpaViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpaRinseComplimentTest, TheComplimentAfterARinseIsNotCutOff) {
    const int page = GetParam();
    goToPage(page);
    paintMask(page == 0 ? spa_tool::kBlueMask : spa_tool::kPinkMask);
    const SpaJob job = page == 0 ? SpaJob::Rinse1 : SpaJob::Rinse2;
    rinse(page == 0 ? spa_tool::kShower1 : spa_tool::kShower2, job);
    ASSERT_TRUE(spa->isJobDone(job));
    // Two seconds at 60 frames each, so that a stop arriving late after the rinse is in the log
    // too.
    stepFrames(2 * 60);
    const auto& events = audio.events();
    const auto voice = std::find_if(events.begin(), events.end(), [](const std::string& line) {
        return line.rfind("effect play \"FEELING FRESH.mp3\"", 0) == 0;
    });
    ASSERT_NE(voice, events.end());
    // Takes what follows the last "id=" in the line, so a line ending in "id=7" gives "7". That
    // ties the check below to this one playback and lets other sounds stop freely.
    const std::string id = voice->substr(voice->rfind("id=") + 3);
    for (auto later = voice + 1; later != events.end(); ++later) {
        EXPECT_NE(*later, "effect stop-all") << "cuts the compliment";
        EXPECT_NE(*later, "effect stop id=" + id);
    }
}

// Pages count from 0 in the code but from 1 in the test names, so parameter 0 runs as Page1.
INSTANTIATE_TEST_SUITE_P(Spa, SpaRinseComplimentTest, ::testing::Values(0, 1),
                         [](const auto& row) { return row.param == 0 ? std::string("Page1") : std::string("Page2"); });

TEST_F(SpaViewTest, StripFrameFollowsTheTouch) {
    goToPage(2);
    const tarnel::Rect dirt = spa->faceBox(spa->getNoseDirt());
    // The probe sits 20 right of the finger and 150 above it in design units, so the finger goes
    // that far left of and below the dirt.
    const tarnel::Vec2 onNose = fingerFor({dirt.getMidX(), dirt.getMidY()}, 20, 150);
    drag({itemPoint(spa_tool::kNoseStrip), onNose, onNose + tarnel::Vec2(1, 0)});
    ASSERT_EQ(spa->getSelectedTool(), spa_tool::kStripApplied);
    EXPECT_TRUE(spaHint->getHand()->getNumberOfRunningActions() > 0) << "the hand shows the pull";
    const tarnel::Rect strip = spa->getNoseStrip()->boundingBox();
    const float y = strip.getMidY();
    down({strip.getMinX() + 2, y});
    last_ = {strip.getMinX() + 2, y};
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kStripPulling);
    // Finds the frame by comparing the strip's texture with the cached one of each name; 0 means
    // that none of the five is shown.
    auto frameShown = [&] {
        for (int frame = 1; frame <= 5; ++frame) {
            const std::string name = "Nose_Bandaid_Animation_" + std::to_string(frame) + ".png";
            if (spa->getNoseStrip()->getTexture() == tarnel::TextureCache::instance().textureForKey(name)) return frame;
        }
        return 0;
    };
    // Points where d = (464 rx + x) / 2 reaches each threshold: 182.625, 188.625, 194.625, 200.625, 206.625.
    const struct {
        float x;
        int frame;
        bool dirtShown;
    } steps[] = {{180, 1, true}, {183, 1, true}, {189, 2, true}, {195, 3, false}, {184, 1, false}, {201, 4, false}};
    // x 189 has passed 188.625 and shows frame 2; 195 has passed 194.625, shows frame 3 and hides
    // the dirt. Going back to 184 returns to frame 1, but the dirt stays hidden: the frame follows
    // the finger both ways, the dirt goes only once.
    for (const auto& step : steps) {
        moveTo({step.x, y});
        EXPECT_EQ(frameShown(), step.frame) << "at x " << step.x;
        EXPECT_EQ(spa->getNoseDirt()->isVisible(), step.dirtShown) << "at x " << step.x;
    }
    EXPECT_FALSE(spa->isJobDone(SpaJob::NoseStrip));
    // 207 passes the last threshold, 206.625, which finishes the job while the finger is still
    // down.
    moveTo({207, y});
    EXPECT_TRUE(spa->isJobDone(SpaJob::NoseStrip));
    EXPECT_EQ(timesPlayed("HEY NO MORE BLACKETS .mp3"), 1);
    release();
}

TEST_F(SpaViewTest, TheLeftEyeIsTriedFirst) {
    goToPage(3);
    const tarnel::Vec2 left = worldOf(spa->getEyeMarker(0));
    const tarnel::Vec2 right = worldOf(spa->getEyeMarker(1));
    const tarnel::Vec2 plate = itemPoint(spa_tool::kCucumberLeft);
    // On its way to the right eye the slice crosses the free left eye and stays there.
    const std::vector<tarnel::Vec2> overBoth{plate, fingerFor(left, 0, 130), fingerFor(right, 0, 130)};
    drag(overBoth);
    EXPECT_TRUE(spa->getFaceSlice(0)->isVisible());
    EXPECT_FALSE(spa->getFaceSlice(1)->isVisible());
    EXPECT_EQ(spa->getSelectedTool(), spa_tool::kNone);
    // With the left eye covered the same path takes the right one.
    drag({itemPoint(spa_tool::kCucumberRight), overBoth[1], overBoth[2]});
    EXPECT_TRUE(spa->getFaceSlice(1)->isVisible());
    EXPECT_TRUE(spa->isJobDone(SpaJob::CucumbersOn));
    EXPECT_EQ(timesPlayed("Cucumber put.mp3"), 2);
}

TEST_F(SpaViewTest, SteamCompletesFourSecondsAfterFirstContactEvenWhenLifted) {
    goToPage(4);
    down(itemPoint(spa_tool::kSteam));
    stepFrames(1);
    moveTo(design::point(523, 360));  // the first move reaches the face
    // moveTo sends the move and then steps a frame, so the contact belongs to the count before
    // that step.
    const uint64_t contact = director().getTotalFrames() - 1;
    release();
    stepFrames(60);
    drag({itemPoint(spa_tool::kSteam), design::point(523, 360)});  // touching again does not re-time it
    while (!spa->isJobDone(SpaJob::Steam) && director().getTotalFrames() < contact + 400) stepFrames(1);
    EXPECT_TRUE(spa->isJobDone(SpaJob::Steam));
    const uint64_t elapsed = director().getTotalFrames() - contact;
    // Four seconds at 60 frames are 240. The second touch comes more than 60 frames after the
    // first, so restarting the time there would give over 300.
    EXPECT_EQ(elapsed, 240u);
    EXPECT_EQ(timesPlayed("WOW FEELING GOOD AFTER THE STEAM .mp3"), 1);
    EXPECT_EQ(spa->menuForTool(spa_tool::kTowel5)->getOpacity(), 255);
}

TEST_F(SpaViewTest, LeavingPageFiveCancelsPendingSteam) {
    goToPage(4);
    drag({itemPoint(spa_tool::kSteam), design::point(523, 360)});
    pressPrev();
    // Five seconds is longer than the four the steam needs, so a timer that survived the page
    // change would have fired by now.
    stepFrames(5 * 60);
    EXPECT_FALSE(spa->isJobDone(SpaJob::Steam));
}

TEST_F(SpaViewTest, BackKeyWorksOnlyAfterTheGreeting) {
    director().handleBackKey();
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "SpaView");
    // Two seconds, by which time the greeting has played and the Back key is on.
    stepFrames(120);
    EXPECT_EQ(timesPlayed("TIME TO TAKE SOME FACE TREATMENT.mp3"), 1);
    director().handleBackKey();
    stepFrames(1);
    // Asks only that SpaView is no longer the running scene, since a transition may be running one
    // frame after the key.
    EXPECT_NE(runningSceneName(), "SpaView");
}

}  // namespace
