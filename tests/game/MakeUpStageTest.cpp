// The make-up stage's rules one by one: creation, the tray and its pages, picking up and putting
// back, markers and regions, sounds, leaving and coming back.
#include "MakeUpTestSupport.h"
#include "StageChain.h"
#include "tarnel/core/Director.h"

namespace {

using tarnel::Vec2;

TEST_F(MakeUpTest, EnteringClearsTheStylesAndStartsAtTheSponge) {
    // Whatever an earlier visit to the styling stage chose, and wherever the hair salon left I5_Height.
    eye_shadow = eye_brow = eye_lash = lips = blush = 3;
    hair = eye_ball = dress = necklace = 2;
    I5_Height = 44;
    startStage();
    EXPECT_EQ(std::vector<int>({eye_shadow, eye_brow, eye_lash, lips, blush}), std::vector<int>(5, -1));
    // These four go back to 0, while the five make-up styles above go to -1, which stands for none
    // applied yet.
    EXPECT_EQ(std::vector<int>({hair, eye_ball, dress, necklace}), std::vector<int>(4, 0));
    EXPECT_EQ(Running_View, 3);
    EXPECT_EQ(I5_Height, 0);
    EXPECT_EQ(stage->getToolStep(), 0);
    EXPECT_EQ(stage->getPage(), 1);
    EXPECT_FLOAT_EQ(stage->getNextArrowItem()->getPositionX(), 960 * design::rx());
    EXPECT_FLOAT_EQ(stage->getPrevArrowItem()->getPositionX(), 60 * design::rx());
    EXPECT_EQ(P2_setting->getParent(), stage);
    EXPECT_EQ(P2_hint->getParent(), stage);
    EXPECT_EQ(P2_parti->getParent(), stage);
    for (int i = 0; i < mk::kTrayToolCount; ++i) {
        // Only the first page's two usable-looking tools are at full opacity; the rest of the tray
        // is dimmed until later.
        const bool lit = i == mk::tray::kSponge || i == mk::tray::kPowderBox;
        EXPECT_EQ(stage->getTrayTool(i)->getOpacity(), lit ? 255 : P2_MakeUp::kDimmed) << "tray tool " << i;
    }
    EXPECT_NE(stage->getTrayTool(mk::tray::kSponge)->getActionByTag(P2_MakeUp::kPulseTag), nullptr);
    EXPECT_TRUE(stage->getPicture("Char_Dirt.png")->isVisible());
    EXPECT_EQ(stage->getMarkerCount(), 100);
}

TEST_F(MakeUpTest, OpeningLinesAndTheBackKeyComeOnTheirSeconds) {
    // SetUp's frame and these 58 make 59, so the first line is due on the next frame. The second
    // line and the Back key follow on frame 120.
    stepFrames(58);  // one second after creation (one frame ran in SetUp)
    EXPECT_EQ(timesPlayed("TIME TO DO SOME LOVELY make up sparkle.mp3.mp3"), 0);
    stepFrames(1);
    EXPECT_EQ(timesPlayed("TIME TO DO SOME LOVELY make up sparkle.mp3.mp3"), 1);
    // Pressed while the keypad is still off. The press must be dropped, not kept until the keypad
    // comes on, so the scene is checked again 59 frames later.
    director().handleBackKey();
    stepFrames(59);
    EXPECT_EQ(runningSceneName(), "P2_MakeUp") << "no Back before the greeting";
    EXPECT_FALSE(stage->isKeypadEnabled());
    stepFrames(1);
    EXPECT_EQ(timesPlayed("TIME TO TAKE SOME FACE TREATMENT.mp3"), 1);
    EXPECT_TRUE(stage->isKeypadEnabled());
}

// Back while the opening line still plays: one scene change, the line is cut, the stage's own
// timers and actions are cancelled, and neither Back nor touches reach it any more.
TEST_F(MakeUpTest, BackLeavesOnceAndCancelsTheStagesTimersAndVoice) {
    // Past frame 120, so Back is enabled and both opening lines have been started.
    stepFrames(150);
    pickUp(0);
    // Cleared here so that the count of zero at the end speaks only of the time after Back.
    audio.clearEvents();
    traceLines.clear();
    director().handleBackKey();
    // The second press comes before any frame has run, so the guard has to be set by the first
    // press itself and not by the scene change.
    director().handleBackKey();
    EXPECT_TRUE(stage->isLeaving());
    EXPECT_FALSE(stage->isKeypadEnabled());
    EXPECT_FALSE(stage->isTouchEnabled());
    EXPECT_NE(std::find(audio.events().begin(), audio.events().end(), "effect stop-all"), audio.events().end());
    EXPECT_EQ(stage->getActionByTag(P2_MakeUp::kVoiceTag), nullptr);
    const int step = stage->getToolStep();
    // The finger is still down from pickUp, so this move would carry on the stroke if the stage
    // still listened.
    moveTo(last_ + Vec2(30, 0));
    EXPECT_EQ(stage->getToolStep(), step);
    stepFrames(1);
    EXPECT_EQ(tracesStartingWith("scene ").size(), 1u) << "one iris only";
    // The iris takes about 60 frames; 70 make sure it is over.
    stepFrames(70);
    EXPECT_EQ(runningSceneName(), "Level_Screen");
    EXPECT_EQ(timesPlayed("TIME TO TAKE SOME FACE TREATMENT.mp3"), 0) << "played before Back, never again";
}

TEST_F(MakeUpTest, TheHandlesAreClearedWhenTheStageGoes) {
    stepFrames(130);
    director().handleBackKey();
    stepFrames(70);
    ASSERT_EQ(runningSceneName(), "Level_Screen");
    // The level building is already running here. These frames give the old stage time to be
    // destroyed, after which the global handles must be null and not point at freed nodes.
    stepFrames(2);
    EXPECT_EQ(P2_setting, nullptr);
    EXPECT_EQ(P2_hint, nullptr);
    EXPECT_EQ(P2_parti, nullptr);
}

// The setting panel's arrows leave too: the stage stops at once, before the iris is over.
TEST_F(MakeUpTest, LeavingThroughThePanelStopsTheStagesVoice) {
    // Early enough that the first line, due on frame 60, has not played. It would fall in the 60
    // frames after the tap if the stage's timers went on.
    stepFrames(20);
    tapAt(worldOf(P2_setting->getItem(SettingButton::Next)));
    stepFrames(60);
    EXPECT_EQ(timesPlayed("TIME TO DO SOME LOVELY make up sparkle.mp3.mp3"), 0);
    EXPECT_EQ(timesPlayed("TIME TO TAKE SOME FACE TREATMENT.mp3"), 0);
}

TEST_F(MakeUpTest, ComingBackStartsAgainAtStepZeroWithTheStylesCleared) {
    // Paints steps 0 to 2. The last of them is the eye shadow, which sets eye_shadow from -1 to 0.
    paintUpTo(3);
    ASSERT_EQ(eye_shadow, 0);
    stepFrames(130);
    director().handleBackKey();
    stepFrames(70);
    ASSERT_EQ(runningSceneName(), "Level_Screen");
    director().replaceScene(stageScene(3));
    stepFrames(1);
    // The fixture's pointer still names the stage that went with the old scene, so it has to be
    // fetched again before anything uses it.
    stage = dynamic_cast<P2_MakeUp*>(director().getRunningScene()->getChildren().front());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getToolStep(), 0);
    EXPECT_EQ(eye_shadow, -1);
    EXPECT_EQ(stage->getCoverage().coveredCount(), 0);
    EXPECT_TRUE(stage->getPicture("Char_Dirt.png")->isVisible());
}

// --- Tray and pages ----------------------------------------------------------------------------

TEST_F(MakeUpTest, ToolsOfLaterStepsDoNothing) {
    const struct {
        int tool;
        int page;
    } later[] = {{mk::tray::kDarkCircleBrush, 1}, {mk::tray::kShadowBrush, 1}, {mk::tray::kBrowPencil, 2},
                 {mk::tray::kLipstick, 3}};
    for (const auto& c : later) {
        SCOPED_TRACE("tray tool " + std::to_string(c.tool));
        goToPage(c.page);
        // Read after the page turn, so only a sound from the tap on the tool can change it.
        const int taps = timesPlayed("tap sound.mp3");
        tap(trayPoint(c.tool));
        EXPECT_EQ(stage->getToolStep(), 0);
        // A tool that is picked up shrinks to scale 0 in the tray, so the full scale shows that it
        // stayed there.
        EXPECT_FLOAT_EQ(stage->getTrayTool(c.tool)->getScaleX(), design::s());
        EXPECT_EQ(timesPlayed("tap sound.mp3"), taps);
    }
}

TEST_F(MakeUpTest, BothPageArrowsStayOffForASecondAfterEachTurn) {
    // The rows form a chain, 1 to 2 to 3 and back to 1, so each begins on the page where the one
    // before ended.
    const struct {
        const char* name;
        bool next;
        int fromPage;
        int toPage;
    } turns[] = {{"next from 1", true, 1, 2}, {"next from 2", true, 2, 3}, {"prev from 3", false, 3, 2},
                 {"prev from 2", false, 2, 1}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.name);
        goToPage(turn.fromPage);
        tarnel::MenuItemImage* arrow = turn.next ? stage->getNextArrowItem() : stage->getPrevArrowItem();
        tap(worldOf(arrow));
        tap(worldOf(arrow));  // a quick second press
        EXPECT_FALSE(stage->getNextArrow()->isEnabled());
        EXPECT_FALSE(stage->getPrevArrow()->isEnabled());
        // These 57 frames and the one below complete the second together with the frames the two
        // taps used up.
        stepFrames(57);
        EXPECT_FALSE(stage->getNextArrow()->isEnabled()) << "still off just before the second is up";
        stepFrames(1);
        EXPECT_TRUE(stage->getNextArrow()->isEnabled());
        EXPECT_TRUE(stage->getPrevArrow()->isEnabled());
        EXPECT_EQ(stage->getPage(), turn.toPage) << "one page only";
    }
}

TEST_F(MakeUpTest, TheEndPagesArrowsDoNothingButTheSpongeHint) {
    goToPage(3);
    // Cleared after paging, so the sounds of the turns that led here do not count.
    audio.clearEvents();
    tap(worldOf(stage->getNextArrowItem()));
    // A real turn switches the arrows off for a second, so an arrow still enabled shows that no
    // turn began.
    EXPECT_TRUE(stage->getNextArrow()->isEnabled());
    EXPECT_EQ(stage->getPage(), 3);
    EXPECT_TRUE(effectsPlayed().empty());
    goToPage(1);
    audio.clearEvents();
    tap(worldOf(stage->getPrevArrowItem()));
    EXPECT_EQ(stage->getPage(), 1);
    EXPECT_TRUE(effectsPlayed().empty());
    stepFrames(70);
    EXPECT_GT(P2_hint->getHand()->getScaleX(), 0) << "the hand blinks at the sponge again";
}

// Mended: a tool picked up while its page slides in keeps sliding home, so the pages still work.
TEST_F(MakeUpTest, ATrayToolPickedUpMidSlideStillArrivesHome) {
    // With steps 0 to 2 done, step 3 is next. Its mascara wand lies on page 2, so turning the page
    // brings it sliding in.
    paintUpTo(3);
    tap(worldOf(stage->getNextArrowItem()));
    // Fifty frames is inside the one-second turn, so the wand is caught while it still moves.
    stepFrames(50);
    down(trayPoint(mk::tray::kMascaraWand));
    stepFrames(1);
    // A tool step is 2k while step k waits and 2k + 1 while its tool is in hand, so step 3 gives
    // 7.
    ASSERT_EQ(stage->getToolStep(), 7);
    release();
    // By now more than 60 frames have passed since the turn began, so the page must have settled.
    stepFrames(20);
    EXPECT_EQ(stage->getPage(), 2);
}

// --- Picking up, strokes, release ---------------------------------------------------------------

TEST_F(MakeUpTest, PickingUpAndPuttingBack) {
    pickUp(0);
    EXPECT_EQ(stage->getToolStep(), 1);
    // The tool exists twice, once in the tray and once in the hand. Picking up and putting back
    // swap the scales 0 and full between the two, so exactly one shows.
    EXPECT_FLOAT_EQ(stage->getTrayTool(mk::tray::kSponge)->getScaleX(), 0);
    EXPECT_FLOAT_EQ(stage->getToolInHand(0)->getScaleX(), 1);
    EXPECT_EQ(stage->getTrayTool(mk::tray::kSponge)->getActionByTag(P2_MakeUp::kPulseTag), nullptr);
    EXPECT_FLOAT_EQ(stage->getPicture("Char_Dirt_1.png")->getScaleX(), 1);
    EXPECT_EQ(timesPlayed("tap sound.mp3"), 1);
    // The banner slides 100 design units, from 820 down to 720, and 40 frames are enough for it in
    // either direction.
    stepFrames(40);
    EXPECT_NEAR(stage->getBanner()->getPositionY(), 720 * design::ry(), 0.01f) << "the banner is down";
    release();
    EXPECT_EQ(stage->getToolStep(), 0);
    EXPECT_FLOAT_EQ(stage->getToolInHand(0)->getScaleX(), 0);
    EXPECT_NEAR(stage->getTrayTool(mk::tray::kSponge)->getScaleX(), design::s(), 0.01f) << "back, pulsing";
    EXPECT_NE(stage->getTrayTool(mk::tray::kSponge)->getActionByTag(P2_MakeUp::kPulseTag), nullptr);
    EXPECT_FLOAT_EQ(stage->getPicture("Char_Dirt_1.png")->getScaleX(), 0);
    stepFrames(40);
    EXPECT_NEAR(stage->getBanner()->getPositionY(), 820 * design::ry(), 0.01f) << "the banner is up again";
}

// A finger the system cancels mid-stroke ends the stroke as a lift: the tool goes home, the panel
// comes back, and a later finger over the face carries nothing.
class MakeUpCancelTest : public MakeUpTest, public ::testing::WithParamInterface<int> {};

TEST_P(MakeUpCancelTest, ACancelledFingerPutsTheToolBack) {
    const int k = GetParam();
    paintUpTo(k);
    pickUp(k);
    // Two markers are too few to finish any of the steps used here, so the tool is still in hand
    // when the finger is cancelled.
    coverMarkers(k, 0, 2);
    ASSERT_EQ(stage->getToolStep(), 2 * k + 1);
    ASSERT_FALSE(P2_setting->getItem(SettingButton::Gear)->isVisible()) << "hidden while the tool works";
    cancelFinger();
    EXPECT_EQ(stage->getToolStep(), 2 * k);
    EXPECT_FLOAT_EQ(stage->getToolInHand(k)->getScaleX(), 0);
    EXPECT_NEAR(stage->getTrayTool(mk::step(k).trayTool)->getScaleX(), design::s(), 0.01f);
    EXPECT_TRUE(P2_setting->getItem(SettingButton::Gear)->isVisible());
    // Read after the cancel, so any later change would mean the new finger carries the hidden
    // tool.
    const tarnel::Vec2 inHand = stage->getToolInHand(k)->getPosition();
    down(design::point(512, 500));
    moveTo(design::point(560, 520));
    EXPECT_EQ(stage->getToolInHand(k)->getPosition(), inHand) << "a finger on the face picks nothing up";
    release();
}

// The first and last of the eight steps and one between them. The generator names the cases Step0,
// Step3 and Step7.
INSTANTIATE_TEST_SUITE_P(Steps, MakeUpCancelTest, ::testing::Values(0, 3, 7),
                         [](const ::testing::TestParamInfo<int>& step) { return "Step" + std::to_string(step.param); });

// A second finger (or a palm) on the screen while the first carries the tool: the stage keeps to
// the first; the other neither starts a stroke from where it lands, nor moves, nor drops the tool.
TEST_F(MakeUpTest, ASecondFingerIsIgnoredWhileTheFirstCarriesTheTool) {
    // Sends one phase of finger 2 straight to the director, past the fixture's own finger. The
    // pointer to member picks begin, move or end, and the point is converted because the director
    // takes view coordinates.
    const auto other = [](void (tarnel::Director::*phase)(std::span<const tarnel::TouchPoint>), Vec2 p) {
        const Vec2 view = director().convertToUI(p);
        const tarnel::TouchPoint finger{2, view.x, view.y};
        (director().*phase)({&finger, 1});
        stepFrames(1);
    };
    pickUp(0);
    moveTo(design::point(420, 340));
    // After a drawn move the stroke start is that move's end, so this is where the next segment
    // must begin.
    const Vec2 strokeEnd = stage->getStrokeFrom();
    const Vec2 palm = design::point(700, 600);
    other(&tarnel::Director::handleTouchesBegin, palm);
    EXPECT_EQ(stage->getStrokeFrom(), strokeEnd) << "no stroke starts under the second finger";
    other(&tarnel::Director::handleTouchesMove, palm + Vec2(40, 0));
    EXPECT_EQ(stage->getStrokeFrom(), strokeEnd) << "its moves carry nothing";
    other(&tarnel::Director::handleTouchesEnd, palm + Vec2(40, 0));
    EXPECT_EQ(stage->getToolStep(), 1) << "its lift leaves the tool in the first finger";
    EXPECT_FLOAT_EQ(stage->getToolInHand(0)->getScaleX(), 1);
    moveTo(design::point(424, 344));
    // The distance is that of a move of 4 by 4 design units. Had the palm taken over the stroke,
    // its start would lie hundreds of units away.
    EXPECT_NEAR(stage->getStrokeFrom().distance(strokeEnd), design::point(4, 4).length(), 0.01f) << "the stroke goes on";
    release();
    EXPECT_EQ(stage->getToolStep(), 0);
    // With the first finger up, the next finger is followed again.
    pickUp(0);
    EXPECT_EQ(stage->getToolStep(), 1);
    release();
}

TEST_F(MakeUpTest, APalmRestingOnTheFaceDoesNotKeepTheToolFromTheFinger) {
    const Vec2 palm = design::point(700, 600);
    const tarnel::TouchPoint resting{2, director().convertToUI(palm).x, director().convertToUI(palm).y};
    // The palm lands first this time, so the stage may not simply follow whichever finger came
    // down first; it has to be the one that takes a tool.
    director().handleTouchesBegin({&resting, 1});
    stepFrames(1);
    pickUp(0);
    EXPECT_EQ(stage->getToolStep(), 1) << "the finger picks the sponge up";
    const Vec2 inHand = stage->getToolInHand(0)->getPosition();
    moveTo(last_ + Vec2(30, 30));
    EXPECT_NE(stage->getToolInHand(0)->getPosition(), inHand) << "and carries it";
    release();
    EXPECT_EQ(stage->getToolStep(), 0);
    // The palm stays down through the whole test and is lifted last, so no touch is left open.
    director().handleTouchesEnd({&resting, 1});
}

TEST_F(MakeUpTest, AReleaseKeepsTheCoveredMarkersAndThePercentage) {
    pickUp(0);
    // The first 25 markers are the forehead region, a quarter of the sponge's 100, so the step
    // stays unfinished.
    coverMarkers(0, 0, 25);
    const int covered = stage->getCoverage().coveredCount();
    const float progress = stage->getProgress();
    ASSERT_GT(covered, 0);
    release();
    EXPECT_EQ(stage->getToolStep(), 0);
    EXPECT_EQ(stage->getCoverage().coveredCount(), covered);
    EXPECT_FLOAT_EQ(stage->getProgress(), progress);
    // A covered marker stays at scale 0 after the release; putting the tool back must not bring it
    // out again.
    EXPECT_FLOAT_EQ(stage->getMarker(0)->getScaleX(), 0);
    // Picked up again, the sponge goes on from there.
    pickUp(0);
    EXPECT_FLOAT_EQ(stage->getProgress(), progress);
    // Only the remaining 75 are painted. Reaching step 2 proves that the first 25 were kept.
    coverMarkers(0, 25, 100);
    EXPECT_EQ(stage->getToolStep(), 2);
}

TEST_F(MakeUpTest, AMoveOfAtMostOneUnitKeepsTheStrokeStart) {
    // The limit itself belongs to the ignored moves: 1.0 keeps the start, 1.5 moves it on. Keeping
    // the start lets the next longer move draw the skipped part too.
    const struct {
        float dx;
        bool drawn;
    } moves[] = {{0.5f, false}, {1.0f, false}, {1.5f, true}, {30, true}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.dx);
        pickUp(0);
        const Vec2 start = stage->getStrokeFrom();
        moveTo(last_ + Vec2(move.dx, 0));
        if (move.drawn) {
            EXPECT_NEAR(stage->getStrokeFrom().x, start.x + move.dx, 0.01f);
        } else {
            EXPECT_EQ(stage->getStrokeFrom(), start);
        }
        // Released in every row, so each move is measured from a fresh stroke.
        release();
        EXPECT_EQ(stage->getStrokeFrom(), Vec2(-100, -100)) << "a release forgets the stroke";
    }
}

// --- Markers and regions -----------------------------------------------------------------------

TEST_F(MakeUpTest, AFinishedRegionNeverFiresTwice) {
    pickUp(0);
    coverMarkers(0, 0, 25);
    ASSERT_TRUE(stage->getCoverage().isRegionFinished(0));
    const int sparkles = timesPlayed("Sparkle 4.mp3");
    // The count is only compared with itself after the second pass, so it need not be exactly one.
    EXPECT_GE(sparkles, 1);
    // A finished region's hint is hidden by visibility, while picking up and putting back change
    // its scale. Scaling it up on the next pick-up therefore cannot show it again.
    EXPECT_FALSE(stage->getPicture("Char_Dirt_1.png")->isVisible());
    coverMarkers(0, 0, 25);  // over the forehead again
    EXPECT_EQ(timesPlayed("Sparkle 4.mp3"), sparkles);
}

TEST_F(MakeUpTest, TheDragSoundPlaysAtMostEveryHalfSecond) {
    pickUp(0);
    // Markers are covered on nearly every frame of this slow drag.
    std::vector<int> heardAt;
    for (int i = 0; i < 100 && stage->getToolStep() == 1; ++i) {
        const Vec2 from = last_, to = fingerOnMarker(0, i);
        // Rounding down keeps each move at 1.5 units or more, above the one unit below which
        // nothing is drawn: 31 units give 20 moves of 1.55. The minimum of 1 avoids a division by
        // zero when the finger is already there.
        const int steps = std::max(1, static_cast<int>(from.distance(to) / 1.5f));
        for (int n = 1; n <= steps && stage->getToolStep() == 1; ++n) {
            const int before = timesPlayed("Powder drag.mp3");
            // Measured from the fixed start of the leg, so rounding does not add up over many
            // small moves.
            moveTo(from + (to - from) * (static_cast<float>(n) / steps));
            if (timesPlayed("Powder drag.mp3") > before) heardAt.push_back(static_cast<int>(director().getTotalFrames()));
        }
    }
    // With fewer than two plays the loop below would compare nothing and pass.
    ASSERT_GE(heardAt.size(), 2u);
    // Half a second is 30 frames.
    for (size_t i = 1; i < heardAt.size(); ++i) EXPECT_GE(heardAt[i] - heardAt[i - 1], 30) << "play " << i;
}

// Mended: the count of step 2 is its own 30, however many touches came before.
TEST_F(MakeUpTest, StrayTouchesDoNotChangeTheDarkCircleCount) {
    paintUpTo(1);
    // Five taps at x 20 to 60, beside the princess, where they cover no marker.
    for (int i = 0; i < 5; ++i) tap(Vec2(20 + 10.0f * i, 200));
    pickUp(1);
    EXPECT_EQ(stage->getMarkerCount(), 30);
    coverMarkers(1, 0, 15);
    EXPECT_EQ(stage->getCoverage().coveredCount(), 15);
    // 15 of 30 markers are 50 percent; the cast compares whole percents only.
    EXPECT_EQ(static_cast<int>(stage->getProgress()), 50);
}

// Mended: the eye-shadow step reuses the dark-circle hints; they are shown again, so it is only
// finished by painting it.
TEST_F(MakeUpTest, TheEyeShadowStepWaitsForItsOwnMarkers) {
    paintUpTo(2);
    pickUp(2);
    // One short move with the tool in hand. If the shared hints still counted as done from the
    // earlier step, it would finish step 2 here and take the tool step from 5 to 6.
    moveTo(last_ + Vec2(3, 0));
    EXPECT_EQ(stage->getToolStep(), 5);
    EXPECT_TRUE(stage->getPicture("Char_Eye_Dirt_hint_1.png")->isVisible());
    coverMarkers(2, 0, 30);
    EXPECT_EQ(stage->getToolStep(), 6);
}

// The eyes open after the shadow; each later make-up is only there once its step reveals it.
TEST_F(MakeUpTest, EachMakeUpAppearsAtItsOwnStep) {
    // afterStep is the zero-based index of the step that reveals the picture: 4 is the brow
    // pencil's, 7 the lipstick's.
    const struct {
        int afterStep;
        const char* picture;
    } revealed[] = {{3, "Char_Eye_Lash_Right.png"}, {4, "Char_Eye_Brow_Left.png"}, {5, "Char_Eye_Line_Left.png"},
                    {6, "Char_Blush_Default.png"}, {7, "Char_Lips.png"}};
    paintUpTo(3);
    EXPECT_FALSE(stage->getPicture("Char_Eye_Animatio_Whithout_Dirt.png")->isVisible()) << "the eyes are open";
    EXPECT_TRUE(stage->getPicture("Char_Eye_Shadow_Open_1.png")->isVisible());
    for (const auto& r : revealed) {
        if (r.afterStep == 3) continue;
        EXPECT_FALSE(stage->getPicture(r.picture)->isVisible()) << r.picture << " before its step";
    }
}

// --- Eyes --------------------------------------------------------------------------------------

TEST_F(MakeUpTest, TheEyesFollowTheFingerAndComeBack) {
    pickUp(0);
    const Vec2 rest = stage->getEyeball(true)->getPosition();
    moveTo(Vec2(500, 250));
    const Vec2 looking = stage->getEyeball(true)->getPosition();
    EXPECT_GT(looking.x, rest.x);
    // Both eyeballs shift by the same amount, so their distance stays the 177 units they have at
    // rest.
    EXPECT_NEAR(stage->getEyeball(false)->getPositionX() - looking.x, 402.5f - 225.5f, 0.01f);
    release();
    stepFrames(12);
    // Compared with fixed places and not with rest, which was read when the finger was already
    // down and the eyes may have been turned towards it.
    EXPECT_EQ(stage->getEyeball(true)->getPosition(), Vec2(225.5f, 688));
    EXPECT_EQ(stage->getEyeball(false)->getPosition(), Vec2(402.5f, 691));
}

}  // namespace
