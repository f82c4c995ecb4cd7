// Putting styles on and taking them off, hair placements, compliments, the eyes following the
// finger and the stage's completion.
#include "ParticleSetup.h"
#include "StylingTestSupport.h"
#include "tarnel/base/Random.h"

namespace {

// The helpers drive the running stage, so they need startStage() first. showThumbnail() also needs
// the category's catalogue to be open and at rest, since it works by pressing that catalogue's
// down button.
class StylingStyles : public StylingTest {
protected:
    // Pages the open catalogue down until thumbnail i is shown.
    void showThumbnail(StyleCategory c, int i) {
        const int size = styleCategory(c).pageSize;
        // The page shows the numbers from the start up to start + size - 1. For Lips thumbnail 19
        // with pages of 4, the start goes 1, 5, 9, 13, 17 and stops, as 19 < 21. It never pages
        // up, so a test that shows several thumbnails must ask for them in rising order.
        while (i >= stage->getPageStart() + size) {
            pressDown(c);
            // The slide has to end before the next press or tap, because a thumbnail tapped while
            // sliding puts nothing on.
            seconds(0.65f);
        }
    }
    // Seeds the random source so that its next number is r with r mod 10 = residue.
    static void nextRandomModTen(uint32_t residue) {
        for (uint64_t seed = 1; seed < 100000; ++seed) {
            tarnel::Random::instance().seed(seed);
            if (tarnel::Random::instance().next() % 10 == residue) {
                // The check above used up the number it looked at. Seeding again with the same
                // value makes that number the next one drawn.
                tarnel::Random::instance().seed(seed);
                return;
            }
        }
        // FAIL() returns from this helper alone; the calling test is marked as failed but runs on.
        FAIL() << "no seed gives " << residue;
    }
    // For pieces made of two sprites this gives just one, the left eyeball or the front hair, so a
    // test must check the other sprite itself.
    tarnel::Sprite* spriteOf(StyleCategory c) const {
        switch (c) {
            case StyleCategory::EyeBall: return stage->getLeftEyeball();
            case StyleCategory::EyeLash: return stage->getLashes();
            case StyleCategory::EyeShadow: return stage->getShadow();
            case StyleCategory::EyeBrow: return stage->getBrows();
            case StyleCategory::Lips: return stage->getLips();
            case StyleCategory::Blush: return stage->getBlush();
            case StyleCategory::Hair: return stage->getFrontHair();
        }
        return nullptr;
    }
    static std::string picture(StyleCategory c, int n) { return numberedPicture(styleCategory(c).stylePattern, n); }
};

// How a face piece looks: its picture, opacity and visibility.
struct Look {
    int picture;
    uint8_t opacity;
    bool visible;
};

// One row of the toggle test. off is kept apart from start because the two can differ: an eyeball
// entered with look 6 is taken off to picture 0.
struct ToggleCase {
    StyleCategory category;
    int thumbnail;
    int entry;        // the look global when the stage is created
    Look start, on, off;
    int globalOff;    // the look global once taken off
};

// StylingStyles is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class StylingToggle : public StylingStyles, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(StylingToggle, ThreeTapsPutOnTakeOffAndPutOnAgain) {
    const ToggleCase c = GetParam();
    *styleCategory(c.category).look = c.entry;
    // The look global must be set before this, as the stage reads it when it is created.
    startStage();
    settle();
    openAndSettle(c.category);
    showThumbnail(c.category, c.thumbnail);
    tarnel::Sprite* sprite = spriteOf(c.category);
    const auto expectLook = [&](const Look& look, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(shows(sprite, picture(c.category, look.picture))) << "picture " << look.picture;
        EXPECT_EQ(sprite->getOpacity(), look.opacity);
        EXPECT_EQ(sprite->isVisible(), look.visible);
    };
    expectLook(c.start, "at entry");
    // The look at entry is remembered so that a take-off can go back to it. EyeBall reports -1
    // instead, and its take-off always ends at 0 in the table below.
    EXPECT_EQ(stage->entryLook(c.category), c.category == StyleCategory::EyeBall ? -1 : c.entry);

    // Opening the catalogue and paging to the thumbnail may have made sounds; clearing them leaves
    // those of the tap alone for the exact comparison below.
    audio.clearEvents();
    tapThumbnail(c.category, c.thumbnail);  // the burst is asked for 0.01 s later: the next frame
    ASSERT_EQ(p3_particle->getChildrenCount(), 1u) << "sparkles on the face";
    const tarnel::Vec2 burst = p3_particle->getChildren().front()->getPosition();
    // The burst has three possible places: the brows for EyeBrow, the lips for Lips and Blush, and
    // the lashes for EyeBall, EyeLash and EyeShadow.
    const tarnel::Sprite* feature = c.category == StyleCategory::EyeBrow ? stage->getBrows()
                                    : c.category == StyleCategory::Lips || c.category == StyleCategory::Blush
                                        ? stage->getLips()
                                        : stage->getLashes();
    EXPECT_TRUE(near(burst, worldOf(feature))) << "at the " << (feature == stage->getLips() ? "lips" : "eyes");
    // The thumbnail's pop lasts 0.2 s, and a tap before it ends would not count, so this wait also
    // prepares the second tap.
    seconds(0.25f);
    expectLook(c.on, "put on");
    EXPECT_EQ(*styleCategory(c.category).look, c.thumbnail);
    // The exact list holds because every row of the table uses an odd thumbnail. An even one would
    // be silent here and get its sounds later.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"make up sparkle.mp3"}) << "odd: a sparkle at once";
    if (c.category == StyleCategory::EyeBall) {
        EXPECT_TRUE(shows(stage->getRightEyeball(), picture(c.category, c.thumbnail)));
    }

    audio.clearEvents();
    tapThumbnailAndWait(c.category, c.thumbnail);
    expectLook(c.off, "taken off");
    EXPECT_EQ(*styleCategory(c.category).look, c.globalOff);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"tap sound.mp3"});

    tapThumbnailAndWait(c.category, c.thumbnail);
    expectLook(c.on, "on again");
    EXPECT_EQ(*styleCategory(c.category).look, c.thumbnail);
}

// Picture 0 stands for "nothing put on" in three ways: faint at opacity 150, hidden while still at
// full opacity, or plainly shown. Which one applies depends on the category and on whether its
// look was -1 or 0 at entry.
constexpr Look kFaint0{0, 150, true};
constexpr Look kHidden0{0, 255, false};
constexpr Look kShown0{0, 255, true};
constexpr Look shown(int n) { return {n, 255, true}; }

// The last two rows show the two take-off rules. Blush entered with 8 and changed to 5 returns to
// 8, picture and global alike; EyeBall entered with 6 and changed to 1 drops to 0. New rows need
// an odd thumbnail that responds to taps.
INSTANTIATE_TEST_SUITE_P(
    EveryCategory, StylingToggle,
    ::testing::Values(
        // Entered with nothing applied (the start values).
        ToggleCase{StyleCategory::EyeBall, 3, 0, kShown0, shown(3), kShown0, 0},
        ToggleCase{StyleCategory::EyeLash, 5, -1, kFaint0, shown(5), kFaint0, -1},
        ToggleCase{StyleCategory::EyeShadow, 7, -1, kHidden0, shown(7), kHidden0, -1},
        ToggleCase{StyleCategory::EyeBrow, 9, -1, kFaint0, shown(9), kFaint0, -1},
        ToggleCase{StyleCategory::Lips, 3, -1, kShown0, shown(3), kShown0, -1},
        ToggleCase{StyleCategory::Blush, 11, -1, kHidden0, shown(11), kHidden0, -1},
        // Entered after the make-up application stage (every look 0).
        ToggleCase{StyleCategory::EyeLash, 1, 0, kShown0, shown(1), kShown0, 0},
        ToggleCase{StyleCategory::EyeShadow, 13, 0, kShown0, shown(13), kShown0, 0},
        ToggleCase{StyleCategory::EyeBrow, 1, 0, kShown0, shown(1), kShown0, 0},
        ToggleCase{StyleCategory::Lips, 19, 0, kShown0, shown(19), kShown0, 0},
        ToggleCase{StyleCategory::Blush, 1, 0, kShown0, shown(1), kShown0, 0},
        // Entered again after styling (back from the dress-up stage): taken off goes back to it.
        ToggleCase{StyleCategory::Blush, 5, 8, shown(8), shown(5), shown(8), 8},
        ToggleCase{StyleCategory::EyeBall, 1, 6, shown(6), shown(1), kShown0, 0}));

TEST_F(StylingStyles, ASecondThumbnailPutsItsStyleOnOverTheFirst) {
    startStage();
    settle();
    openAndSettle(StyleCategory::Lips);
    // The second tap on 2 is not a take-off, because 3 was tapped in between and the toggle
    // compares with the last thumbnail only.
    for (int i : {2, 3, 2}) {
        tapThumbnailAndWait(StyleCategory::Lips, i);
        EXPECT_EQ(lips, i);
        EXPECT_TRUE(shows(stage->getLips(), "P3_Lips_" + std::to_string(i) + ".png"));
    }
    // A take-off plays this sound too, so a count of 1 also proves that none of the three taps
    // took the lips off.
    EXPECT_EQ(timesPlayed("tap sound.mp3"), 1) << "only the category button's tap";
}

TEST_F(StylingStyles, HairStylesStandWhereTheirPiecesBelong) {
    startStage();
    settle();
    openAndSettle(StyleCategory::Hair);
    const auto at = [](float x, float y) { return design::point(x, y); };
    // The rows share one stage, so their order matters. Style 12 has no back piece and leaves it
    // at (500, 330), where style 3 put it; 20 and 22 leave it at (501, 329), from style 13. The
    // styles also rise because showThumbnail() only pages down.
    const struct {
        int style;
        const char* front;
        tarnel::Vec2 frontAt;
        const char* back;  // null: the back piece is hidden
        tarnel::Vec2 backAt;
    } cases[] = {
        {2, "P3_Hair_2_Front.png", at(500, 315), "P3_Hair_2_Back.png", at(500, 339)},
        {3, "P3_Hair_3_Front.png", at(500, 326), "P3_Hair_3_Back.png", at(500, 330)},
        {12, "P3_Hair_12.png", at(501, 327), nullptr, at(500, 330)},  // the back piece is not moved
        {13, "P3_Hair_13_Front.png", at(500, 326), "P3_Hair_13_Back.png", at(501, 329)},
        {20, "P3_Hair_20.png", at(501, 327), nullptr, at(501, 329)},
        {22, "P3_Hair_22.png", at(500, 326), nullptr, at(501, 329)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        showThumbnail(StyleCategory::Hair, c.style);
        tapThumbnailAndWait(StyleCategory::Hair, c.style);
        EXPECT_EQ(hair, c.style);
        EXPECT_TRUE(shows(stage->getFrontHair(), c.front));
        EXPECT_EQ(stage->getFrontHair()->getPosition(), c.frontAt);
        EXPECT_EQ(stage->getBackHair()->isVisible(), c.back != nullptr);
        // shows() takes a std::string, which must not be built from a null pointer.
        if (c.back) {
            EXPECT_TRUE(shows(stage->getBackHair(), c.back));
        }
        // The place is checked for a hidden back piece as well, which is how the rows without one
        // prove that it was not moved.
        EXPECT_EQ(stage->getBackHair()->getPosition(), c.backAt);
    }
    // Taken off: style 0 in its places, without a sound.
    audio.clearEvents();
    // Style 22 was the last one tapped, so this tap takes it off.
    tapThumbnailAndWait(StyleCategory::Hair, 22);
    EXPECT_EQ(hair, 0);
    EXPECT_TRUE(shows(stage->getFrontHair(), "P3_Hair_0_Front.png"));
    EXPECT_TRUE(shows(stage->getBackHair(), "P3_Hair_0_Back.png"));
    EXPECT_TRUE(stage->getBackHair()->isVisible());
    EXPECT_EQ(stage->getFrontHair()->getPosition(), at(500, 326));
    EXPECT_EQ(stage->getBackHair()->getPosition(), at(501, 329));
    // Hair differs here from the face pieces, whose take-off plays "tap sound.mp3".
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(StylingStyles, EnteringDrawsThePrincessFromTheLooks) {
    // Each look gets a different number, so a piece drawn from the wrong global would show the
    // wrong picture. All are set before startStage(), and no settling is needed because the pieces
    // are drawn at creation.
    eye_ball = 4;
    eye_lash = 6;
    eye_shadow = 2;
    eye_brow = 3;
    lips = 5;
    blush = 7;
    hair = 12;
    startStage();
    EXPECT_TRUE(shows(stage->getLeftEyeball(), "P3_Eye_Ball_4.png"));
    EXPECT_TRUE(shows(stage->getRightEyeball(), "P3_Eye_Ball_4.png"));
    for (auto [sprite, name] : {std::pair{stage->getLashes(), "P3_Eye_Lash_6.png"},
                                std::pair{stage->getShadow(), "P3_Eye_Shadow_2.png"},
                                std::pair{stage->getBrows(), "P3_Eyebrow_3.png"}, std::pair{stage->getLips(), "P3_Lips_5.png"},
                                std::pair{stage->getBlush(), "P3_Blushes_7.png"}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(shows(sprite, name));
        EXPECT_TRUE(sprite->isVisible());
        EXPECT_EQ(sprite->getOpacity(), 255);
    }
    EXPECT_TRUE(shows(stage->getFrontHair(), "P3_Hair_12.png"));
    EXPECT_FALSE(stage->getBackHair()->isVisible());
    // Tapping style 12 puts the front hair at (501, 327), but a stage entered with style 12 leaves
    // it at (500, 326).
    EXPECT_EQ(stage->getFrontHair()->getPosition(), design::point(500, 326)) << "creation keeps the table's place";
}

// --- Taps that put nothing on ---------------------------------------------------------------------

TEST_F(StylingStyles, InertSlidingAndParkedThumbnailsPutNothingOn) {
    startStage();
    tap(stage->slotPosition(StyleCategory::EyeBall, 0));  // where thumbnail 1 will be: the strip is still parked
    EXPECT_EQ(stage->record(StyleCategory::EyeBall).tried, 0);
    settle();
    pressDown(StyleCategory::EyeBall);
    // Partway through the slide: it is still running after 0.2 s, and the further 0.5 s below lets
    // it finish before the next press.
    seconds(0.2f);
    tap(stage->getParent()->convertToWorldSpace(stage->slotPosition(StyleCategory::EyeBall, 0)));  // mid-slide
    EXPECT_EQ(stage->record(StyleCategory::EyeBall).tried, 0);
    seconds(0.5f);
    pressDown(StyleCategory::EyeBall);
    seconds(0.65f);
    for (int i : {11, 12}) tapThumbnailAndWait(StyleCategory::EyeBall, i);
    EXPECT_EQ(stage->record(StyleCategory::EyeBall).tried, 0) << "11 and 12 are shown but inert";
    EXPECT_EQ(eye_ball, 0);
    // Thumbnail 10 stands on the same page and does respond, which shows that 11 and 12 were
    // ignored for their numbers and not because the page was out of reach.
    tapThumbnailAndWait(StyleCategory::EyeBall, 10);
    EXPECT_EQ(eye_ball, 10);

    openAndSettle(StyleCategory::Hair);
    // Hair responds up to 22, so the last two of its 24 thumbnails are the inert ones.
    showThumbnail(StyleCategory::Hair, 24);
    for (int i : {23, 24}) tapThumbnailAndWait(StyleCategory::Hair, i);
    EXPECT_EQ(stage->record(StyleCategory::Hair).tried, 0);
    EXPECT_EQ(hair, 0);
}

TEST_F(StylingStyles, TouchesOutsideTheWindowChangeNothing) {
    startStage();
    settle();
    openAndSettle(StyleCategory::Lips);
    pressDown(StyleCategory::Lips);
    seconds(0.65f);
    // Thumbnails 1-4 are parked above the screen now.
    const tarnel::Vec2 parked = thumbnailPoint(StyleCategory::Lips, 1);
    // If the point were inside the window the rest would prove nothing, so the test stops here.
    ASSERT_GT(parked.y, director().getWinSize().height);
    const tarnel::Vec2 eyes = stage->getLeftEyeball()->getPosition();
    down(parked);
    move({-5000, 150});
    up(parked);
    stepFrames(1);
    EXPECT_EQ(stage->record(StyleCategory::Lips).tried, 0);
    EXPECT_EQ(lips, -1);
    EXPECT_EQ(stage->getLeftEyeball()->getPosition(), eyes);
    // The press, the move and the lift are all outside the window, yet together they log a single
    // line.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) { return line.find("outside the window") != std::string::npos; }),
              1);
}

// --- Compliments ----------------------------------------------------------------------------------

TEST_F(StylingStyles, TheComplimentDependsOnTheRandomNumberAndTheOpenCatalogue) {
    startStage();
    settle();
    const struct {
        StyleCategory open;
        const char* own;  // null: the row's fallback
    } catalogues[] = {
        {StyleCategory::EyeBall, nullptr}, {StyleCategory::EyeLash, "AHA MASCARA.mp3"},
        {StyleCategory::EyeShadow, "WOW GREAT EYE SHADOW .mp3"}, {StyleCategory::EyeBrow, "WOW PERFECT EYE BROWS.mp3"},
        {StyleCategory::Lips, "LOVELY SHADE OF LIPS STICK.mp3"}, {StyleCategory::Blush, "NICE BLUSHER .mp3"},
        {StyleCategory::Hair, nullptr},
    };
    // The fallback by random number mod 10. Only 0 and 5 can give way to the catalogue's own line:
    // with Lips open, 5 plays "LOVELY SHADE OF LIPS STICK.mp3", while with EyeBall open it plays
    // "PERFECT .mp3". Lips with 3 still plays "SO STUNNING .mp3".
    const char* rows[10] = {"THAT'S NICE .mp3", "PERFECT .mp3", "TOO GOOD .mp3", "SO STUNNING .mp3", "LOVELY .mp3",
                            "PERFECT .mp3", "AWESOME .mp3", "WOW .mp3", "FANTASTIC .mp3", "GORGEOUS .mp3"};
    for (const auto& c : catalogues) {
        SCOPED_TRACE(styleCategory(c.open).name);
        openAndSettle(c.open);
        for (uint32_t residue = 0; residue < 10; ++residue) {
            SCOPED_TRACE(residue);
            // Seeding comes right before the call, since any draw in between would use up the
            // chosen number.
            nextRandomModTen(residue);
            audio.clearEvents();
            stage->appreciation();
            const bool own = (residue == 0 || residue == 5) && c.own;
            ASSERT_GE(audio.events().size(), 3u);
            // The stop must come first; after the new sounds it would cut them off.
            EXPECT_EQ(audio.events()[0], "effect stop-all");
            EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"make up sparkle.mp3", own ? c.own : rows[residue]}));
        }
    }
}

TEST_F(StylingStyles, AnEvenThumbnailIsComplimentedATenthOfASecondLater) {
    startStage();
    settle();
    openAndSettle(StyleCategory::Lips);
    nextRandomModTen(5);
    audio.clearEvents();
    tapThumbnail(StyleCategory::Lips, 4);
    EXPECT_TRUE(effectsPlayed().empty()) << "no sound at once";
    // The four frames and the one after them pin the delay to a frame, so these counts depend on
    // the fixture's frame length.
    stepFrames(4);
    EXPECT_TRUE(effectsPlayed().empty());
    stepFrames(1);
    EXPECT_EQ(audio.events().front(), "effect stop-all");
    ASSERT_EQ(effectsPlayed().size(), 2u);
    EXPECT_EQ(effectsPlayed()[0], "make up sparkle.mp3");
    EXPECT_EQ(lips, 4);
}

// --- Eyes -----------------------------------------------------------------------------------------

TEST_F(StylingStyles, TheEyesFollowAFingerOverTheFaceAndComeBackFromTheCatalogueSide) {
    startStage();
    settle();
    const tarnel::Vec2 leftHome = stage->getLeftEyeHome(), rightHome = stage->getRightEyeHome();
    const tarnel::Vec2 face(150, 220);
    down(face);
    move(face);
    // Each eyeball moves from its home by the fraction kEyeFollow of the way to the finger: a
    // finger 100 to the right of home shifts it by 100 * kEyeFollow. The homes differ, so each eye
    // has its own result.
    const tarnel::Vec2 looking = leftHome + (face - leftHome) * P3_MakeUp_View::kEyeFollow;
    EXPECT_EQ(stage->getLeftEyeball()->getPosition(), looking);
    EXPECT_EQ(stage->getRightEyeball()->getPosition(), rightHome + (face - rightHome) * P3_MakeUp_View::kEyeFollow);
    const tarnel::Rect bar = stage->getBottomBar()->boundingBox();
    // A move over the bar is ignored, so the eyes keep their last turn and do not go home.
    move({150, bar.getMidY()});  // over the bottom bar
    EXPECT_EQ(stage->getLeftEyeball()->getPosition(), looking);
    move({P3_MakeUp_View::kCatalogueSideX * design::rx() + 1, 220});  // the catalogue side
    EXPECT_EQ(stage->getLeftEyeball()->getPosition(), looking);
    up(face);
    // Longer than the 0.2 s that the way back takes further down, so a return would have shown by
    // now.
    seconds(0.5f);
    EXPECT_EQ(stage->getLeftEyeball()->getPosition(), looking) << "lifted over the face: they stay turned";
    up({P3_MakeUp_View::kCatalogueSideX * design::rx() - 1, 220});  // ends left of the line: still stays
    stepFrames(1);
    EXPECT_EQ(stage->getLeftEyeball()->getPosition(), looking);

    // Exactly on the line already counts as the catalogue side; one unit to its left, above, did
    // not.
    const tarnel::Vec2 side(P3_MakeUp_View::kCatalogueSideX * design::rx(), 220);
    tap(side);
    // Still away from home right after the tap: the eyes glide back over the next 0.2 s and do not
    // jump.
    EXPECT_NE(stage->getLeftEyeball()->getPosition(), leftHome);
    seconds(0.2f);
    EXPECT_EQ(stage->getLeftEyeball()->getPosition(), leftHome);
    EXPECT_EQ(stage->getRightEyeball()->getPosition(), rightHome);
}

// --- Completion -----------------------------------------------------------------------------------

TEST_F(StylingStyles, TheSeventhCategoryCompletesOnATouchEndingOnTheCatalogueSide) {
    startStage();
    settle();
    const StyleCategory firstSix[] = {StyleCategory::EyeBall, StyleCategory::EyeLash, StyleCategory::EyeShadow,
                                      StyleCategory::EyeBrow, StyleCategory::Lips, StyleCategory::Blush};
    for (StyleCategory c : firstSix) {
        openAndSettle(c);
        tapThumbnailAndWait(c, 1);
        // The second tap takes the style off again, so completion needs a category to have been
        // tried, not to be worn at the end.
        tapThumbnailAndWait(c, 1);  // tried twice: still one category
    }
    EXPECT_FALSE(nextArrowPulses()) << "six categories tried";

    openAndSettle(StyleCategory::Hair);
    // The seventh tap ends over the face: not yet.
    const tarnel::Vec2 thumb = thumbnailPoint(StyleCategory::Hair, 1);
    down(thumb);
    move({200, 220});
    up({200, 220});
    stepFrames(1);
    // The tap itself counts although the finger was lifted elsewhere; only the completion waits
    // for where a touch ends.
    EXPECT_EQ(stage->record(StyleCategory::Hair).tried, 1);
    EXPECT_FALSE(nextArrowPulses());
    // Nor on the bottom bar.
    const tarnel::Rect bar = stage->getBottomBar()->boundingBox();
    // Right of the line but 5 units inside the bar, so the side alone is not enough.
    tap({P3_MakeUp_View::kCatalogueSideX * design::rx() + 5, bar.getMinY() + 5});
    EXPECT_FALSE(nextArrowPulses());
    // The next touch that ends on the catalogue side does it.
    tapThumbnailAndWait(StyleCategory::Hair, 2);
    EXPECT_TRUE(nextArrowPulses());
}

TEST_F(StylingStyles, ATapOnTheSeventhCategorysThumbnailCompletesAtOnce) {
    startStage();
    settle();
    for (const StyleCategoryInfo& info : styleCategories()) {
        openAndSettle(info.category);
        // Checked after the catalogue opens and before its tap, so on the seventh round it shows
        // that opening the last category does not complete the stage.
        EXPECT_FALSE(nextArrowPulses()) << info.name;
        tapThumbnailAndWait(info.category, 2);
    }
    EXPECT_TRUE(nextArrowPulses());
}

}  // namespace
