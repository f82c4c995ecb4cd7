// The whole spa played with drags only, page by page, until the phase completes.
#include <array>

#include "SpaTestSupport.h"
#include "tarnel/scene/ParticleSystem.h"

namespace {

// Names are compared as whole strings, so the space before ".mp3" in many entries matters. A voice
// missing from this list drops out of voicesPlayed() unnoticed, and the sequence comparison no
// longer sees it.
const std::vector<std::string> kVoiceLines = {
    "TIME TO TAKE SOME FACE TREATMENT.mp3", "VERY NATURAL.mp3", "FEELING FRESH.mp3", "SO GOOD .mp3",
    "THE MASK IS AWESOME .mp3", "LOVE IT .mp3", "THE EYE BROWS ARE IN SHAPE NOW .mp3",
    "ALL THE PIMPLES ARE GONE .mp3", "HEY NO MORE BLACKETS .mp3", "AW EYE MASK .mp3", "VERY NICE .mp3",
    "THIS 1 IS AWESOME .mp3", "WOW FEELING GOOD AFTER THE STEAM .mp3", "I AM FEELING REFRESH NOW .mp3",
    "GOOD 1 .mp3",
};

class SpaPlaythroughTest : public SpaTest {
protected:
    std::vector<std::string> voicesPlayed() const {
        std::vector<std::string> voices;
        for (const std::string& file : effectsPlayed()) {
            if (std::find(kVoiceLines.begin(), kVoiceLines.end(), file) != kVoiceLines.end()) voices.push_back(file);
        }
        return voices;
    }

    // Expects page 1 on screen. A failed ASSERT returns from this method only, so it guards the
    // steps that the next gesture builds on; callers learn of the failure through
    // HasFatalFailure().
    void playPage1() {
        paintMask(spa_tool::kBlueMask);
        ASSERT_TRUE(spa->isJobDone(SpaJob::BlueMask)) << spa->getCoveredDots() << " dots covered";
        rinse(spa_tool::kShower1, SpaJob::Rinse1);
        ASSERT_TRUE(spa->isJobDone(SpaJob::Rinse1));
        EXPECT_EQ(spa->getBlueMask()->getOpacity(), 0);
        EXPECT_EQ(spa->getDirt(0)->getOpacity(), 0);
        stepFrames(70);  // the odd drops show a second later
        ASSERT_TRUE(dry(spa_tool::kTowel1)) << spa->getWipedDrops() << " tool " << spa->getSelectedTool() << " op " << int(spa->menuForTool(2)->getOpacity());
        EXPECT_TRUE(spa->isJobDone(SpaJob::Towel1));
    }
    // Enters by Next, so page 1 must be showing; pages 3 to 5 open the same way and must therefore
    // run in order.
    void playPage2() {
        pressNext();
        paintMask(spa_tool::kPinkMask);
        ASSERT_TRUE(spa->isJobDone(SpaJob::PinkMask)) << spa->getCoveredDots() << " dots covered";
        rinse(spa_tool::kShower2, SpaJob::Rinse2);
        ASSERT_TRUE(spa->isJobDone(SpaJob::Rinse2));
        stepFrames(70);
        ASSERT_TRUE(dry(spa_tool::kTowel2));
        EXPECT_TRUE(spa->isJobDone(SpaJob::Towel2));
    }
    void playPage3() {
        pressNext();
        // One unbroken drag: it starts on the plucker in the panel and passes every hair of both
        // brows. fingerFor() turns the point the tool must touch into a finger position, here for
        // a touching point 130 design units left of the finger and 20 above it.
        std::vector<tarnel::Vec2> hairs{itemPoint(spa_tool::kPlucker)};
        for (int brow = 0; brow < 2; ++brow) {
            for (int i = 0; i < SpaView::kHairsPerBrow; ++i) hairs.push_back(fingerFor(worldOf(spa->getHair(brow, i)), -130, 20));
        }
        drag(hairs);
        ASSERT_TRUE(spa->isJobDone(SpaJob::Brows));

        std::vector<tarnel::Vec2> pimples{itemPoint(spa_tool::kPimpleRemover)};
        for (int i = 0; i < SpaView::kPimpleCount; ++i) {
            const tarnel::Rect box = spa->faceBox(spa->getPimple(i));
            pimples.push_back(fingerFor({box.getMidX(), box.getMidY()}, -5, 200));
        }
        drag(pimples);
        ASSERT_TRUE(spa->isJobDone(SpaJob::Pimples));

        const tarnel::Rect dirt = spa->faceBox(spa->getNoseDirt());
        const tarnel::Vec2 onNose = fingerFor({dirt.getMidX(), dirt.getMidY()}, 20, 150);
        // The last one-unit step gives the strip a further move while it is over the nose.
        // Arriving there changes the selected tool to kStripApplied, and it stays so although the
        // finger then lifts.
        drag({itemPoint(spa_tool::kNoseStrip), onNose, onNose + tarnel::Vec2(1, 0)});
        ASSERT_EQ(spa->getSelectedTool(), spa_tool::kStripApplied);
        // The strip's place is read only now, after it has been stuck on, because the second drag
        // has to start on the strip itself. Pulling it sideways to x 210 at the same height takes
        // it off and finishes the job.
        const tarnel::Vec2 strip = worldOf(spa->getNoseStrip());
        drag({strip, tarnel::Vec2(210, strip.y)});
        ASSERT_TRUE(spa->isJobDone(SpaJob::NoseStrip));
    }
    void playPage4() {
        pressNext();
        // The right slice first: its landing as the first slice speaks, then the left one completes.
        const tarnel::Vec2 rightEye = fingerFor(worldOf(spa->getEyeMarker(1)), 0, 130);
        const tarnel::Vec2 fromPlate = itemPoint(spa_tool::kCucumberRight);
        drag({fromPlate, {rightEye.x, fromPlate.y}, rightEye});  // along the panel first, clear of the left eye
        drag({itemPoint(spa_tool::kCucumberLeft), fingerFor(worldOf(spa->getEyeMarker(0)), 0, 130)});
        ASSERT_TRUE(spa->isJobDone(SpaJob::CucumbersOn)) << spa->getPage() << " " << spa->getFaceSlice(0)->isVisible() << spa->getFaceSlice(1)->isVisible() << " tool " << spa->getSelectedTool();
        EXPECT_TRUE(spa->getClosedEyes()->isVisible());

        const tarnel::Vec2 cheek = design::point(612, 480);
        drag({itemPoint(spa_tool::kShower4), cheek}, false);
        // The offset alternates 0, 1, 0, 1, so the finger keeps sending changed positions while
        // the shower stays on the cheek long enough for the slices to go home.
        for (int frame = 0; frame < 120; ++frame) moveTo(cheek + tarnel::Vec2(static_cast<float>(frame % 2), 0));
        release();
        ASSERT_TRUE(spa->isJobDone(SpaJob::CucumbersBack));
        EXPECT_FALSE(spa->getFaceSlice(0)->isVisible());
        EXPECT_TRUE(spa->itemForTool(spa_tool::kCucumberLeft)->isVisible());
        ASSERT_TRUE(dry(spa_tool::kTowel4));
        EXPECT_TRUE(spa->isJobDone(SpaJob::Towel4));
    }
    void playPage5() {
        pressNext();
        drag({itemPoint(spa_tool::kSteam), design::point(523, 360), design::point(530, 370)});
        // The finger has already lifted, so the steam job is finished by these four seconds
        // passing, not by more moves.
        stepFrames(4 * 60);
        ASSERT_TRUE(spa->isJobDone(SpaJob::Steam));
        // Nothing may be stepped after this: the first test counts its frames to the phase effect
        // from the towel's last wipe.
        ASSERT_TRUE(dry(spa_tool::kTowel5));
    }
    // Plays pages `first` to `last` (1 to 5) in order, each entered by Next; false once one failed.
    bool playPages(int first, int last) {
        using Page = void (SpaPlaythroughTest::*)();
        // Pages count from 1 and the table from 0, so playPages(2, 5) runs entries 1 to 4. A first
        // page below 1 or a last one above 5 would index outside it.
        static constexpr std::array<Page, 5> kPages{&SpaPlaythroughTest::playPage1, &SpaPlaythroughTest::playPage2,
                                                    &SpaPlaythroughTest::playPage3, &SpaPlaythroughTest::playPage4,
                                                    &SpaPlaythroughTest::playPage5};
        for (int page = first; page <= last && !HasFatalFailure(); ++page) (this->*kPages[static_cast<size_t>(page - 1)])();
        return !HasFatalFailure();
    }
};

TEST_F(SpaPlaythroughTest, EveryJobByDraggingCompletesThePhaseOnce) {
    stepFrames(125);  // the greeting
    if (!playPages(1, 4)) return;
    EXPECT_TRUE(spa->isPhasePending());
    const size_t heardBefore = effectsPlayed().size();
    if (!playPages(5, 5)) return;

    EXPECT_FALSE(spa->isPhasePending());
    // The towel's last wipe came two frames ago; the phase effect follows it by 0.5 s.
    EXPECT_EQ(timesPlayed("particle 2.mp3"), 0);
    // 2 + 26 = 28 frames is 0.47 s, just short of the 30 frames in half a second; four more make
    // 32, or 0.53 s, just past it.
    stepFrames(26);
    EXPECT_EQ(timesPlayed("particle 2.mp3"), 0);
    stepFrames(4);
    EXPECT_EQ(timesPlayed("particle 2.mp3"), 1);
    tarnel::MenuItemImage* next = spaSetting->getItem(SettingButton::Next);
    EXPECT_NE(next->getActionByTag(SettingPanel::kPulseTag), nullptr) << "the next arrow pulses";
    const auto afterPhase = effectsPlayed();
    const auto finalVoice = std::find(afterPhase.begin() + static_cast<long>(heardBefore), afterPhase.end(),
                                      "I AM FEELING REFRESH NOW .mp3");
    ASSERT_NE(finalVoice, afterPhase.end());

    // More work after the phase starts nothing again.
    drag({itemPoint(spa_tool::kSteam), design::point(523, 360), design::point(530, 370)});
    stepFrames(5 * 60);
    EXPECT_EQ(timesPlayed("particle 2.mp3"), 1);

    // The list is compared whole, after the repeated steam, so a voice too many fails as well as
    // one missing. "FEELING FRESH" stands twice for the two rinses, and "AW EYE MASK" twice for
    // the first slice landing and the pair completing.
    const std::vector<std::string> expected = {
        "TIME TO TAKE SOME FACE TREATMENT.mp3",
        "VERY NATURAL.mp3",
        "FEELING FRESH.mp3",
        "SO GOOD .mp3",
        "THE MASK IS AWESOME .mp3",
        "FEELING FRESH.mp3",
        "LOVE IT .mp3",
        "THE EYE BROWS ARE IN SHAPE NOW .mp3",
        "ALL THE PIMPLES ARE GONE .mp3",
        "HEY NO MORE BLACKETS .mp3",
        "AW EYE MASK .mp3",
        "AW EYE MASK .mp3",
        "VERY NICE .mp3",
        "THIS 1 IS AWESOME .mp3",
        "WOW FEELING GOOD AFTER THE STEAM .mp3",
        "I AM FEELING REFRESH NOW .mp3",  // the page-5 towel
        "I AM FEELING REFRESH NOW .mp3",  // the phase
    };
    EXPECT_EQ(voicesPlayed(), expected);
}

// The slices coming home are the last job: the phase completes with no further move.
TEST_F(SpaPlaythroughTest, ThePhaseCompletesWhenTheLastJobIsDoneByATimer) {
    stepFrames(125);
    if (!playPages(1, 3)) return;
    // goToPage() counts from 0 whereas playPages() counts from 1: this is page 5, done before page
    // 4 so that a page-4 job can come last.
    goToPage(4);
    drag({itemPoint(spa_tool::kSteam), design::point(523, 360), design::point(530, 370)});
    stepFrames(4 * 60);
    ASSERT_TRUE(dry(spa_tool::kTowel5));

    goToPage(3);
    const auto slicesOn = [&] {
        const tarnel::Vec2 rightEye = fingerFor(worldOf(spa->getEyeMarker(1)), 0, 130);
        const tarnel::Vec2 fromPlate = itemPoint(spa_tool::kCucumberRight);
        drag({fromPlate, {rightEye.x, fromPlate.y}, rightEye});
        drag({itemPoint(spa_tool::kCucumberLeft), fingerFor(worldOf(spa->getEyeMarker(0)), 0, 130)});
    };
    slicesOn();
    ASSERT_TRUE(spa->isJobDone(SpaJob::CucumbersOn));
    // Wet the forehead only (the slices stay), then dry it.
    const tarnel::Vec2 forehead = design::point(523, 552);
    drag({itemPoint(spa_tool::kShower4), forehead, forehead + tarnel::Vec2(1, 0)});
    ASSERT_TRUE(spa->getFaceSlice(0)->isVisible());
    stepFrames(30);
    ASSERT_TRUE(dry(spa_tool::kTowel4));
    ASSERT_TRUE(spa->isJobDone(SpaJob::Towel4));
    // The job left open is CucumbersBack. The towel had to come first, on a wet forehead, or it
    // would have been the last job instead.
    ASSERT_EQ(spa->doneJobCount(), kSpaJobCount - 1);

    const tarnel::Vec2 cheek = design::point(612, 480);
    drag({itemPoint(spa_tool::kShower4), cheek, cheek + tarnel::Vec2(1, 0)});
    // The finger is up during these two seconds, so only the timer that brings the slices home can
    // complete the job and with it the phase.
    stepFrames(2 * 60);
    EXPECT_TRUE(spa->isJobDone(SpaJob::CucumbersBack));
    EXPECT_FALSE(spa->isPhasePending());
    EXPECT_EQ(timesPlayed("I AM FEELING REFRESH NOW .mp3"), 2) << "the page-5 towel's line and the phase's";
    stepFrames(30);
    EXPECT_EQ(timesPlayed("particle 2.mp3"), 1);
}

// The page-1 rinse is the last job, finished by the rinse check while the shower is held still.
TEST_F(SpaPlaythroughTest, ARinseFinishedWithTheFingerStillCompletesThePhase) {
    stepFrames(125);
    // Page 1 without its rinse: the mask painted, then a wiped-off face wetted and dried.
    paintMask(spa_tool::kBlueMask);
    ASSERT_TRUE(spa->isJobDone(SpaJob::BlueMask));
    // Leaving the page and returning takes the painted mask off but keeps BlueMask done. The
    // shower then only wets the face, leaving Rinse1 open.
    pressNext();
    pressPrev();
    const tarnel::Vec2 forehead = design::point(523, 552);
    drag({itemPoint(spa_tool::kShower1), forehead, forehead + tarnel::Vec2(1, 0)});
    stepFrames(70);
    ASSERT_TRUE(dry(spa_tool::kTowel1));
    ASSERT_TRUE(spa->isJobDone(SpaJob::Towel1));
    if (!playPages(2, 5)) return;
    ASSERT_EQ(spa->doneJobCount(), kSpaJobCount - 1);

    goToPage(0);
    paintMask(spa_tool::kBlueMask);
    drag({itemPoint(spa_tool::kShower1), forehead}, false);
    // Only frames pass here, no moves, so a scheduled check has to finish the rinse. The cap of
    // 600 frames, ten seconds, turns a rinse that never ends into a failed assert.
    for (int frame = 0; frame < 600 && !spa->isJobDone(SpaJob::Rinse1); ++frame) stepFrames(1);
    ASSERT_TRUE(spa->isJobDone(SpaJob::Rinse1));
    EXPECT_FALSE(spa->isPhasePending()) << "no move needed";
    seconds(1);
    EXPECT_EQ(timesPlayed("particle 2.mp3"), 1);
    const auto heard = voicesPlayed();
    EXPECT_EQ(heard.back(), "I AM FEELING REFRESH NOW .mp3") << "the last job's compliment does not cut the final line";
    release();
}

// Back in the half second between the last job and the phase effect: nothing follows the child out.
TEST_F(SpaPlaythroughTest, BackRightAfterThePhaseLeavesNoCelebrationBehind) {
    stepFrames(125);
    if (!playPages(1, 5)) return;
    ASSERT_FALSE(spa->isPhasePending());
    director().handleBackKey();
    // Three times the half-second delay, so an effect still scheduled would have been heard by
    // now.
    seconds(1.5f);
    EXPECT_EQ(timesPlayed("particle 2.mp3"), 0);
}

}  // namespace
