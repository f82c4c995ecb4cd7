// The salon's frame driven through the real scene: creation, the 10-point throttle, paging and
// tool choice, sounds and the working state, hints over a long session, Back and leaving.
#include <fstream>
#include <iterator>

#include "HairSalonTestSupport.h"
#include "IrisTransition.h"
#include "SettingPanel.h"
#include "tarnel/core/Scheduler.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/SpriteBatchNode.h"

namespace {

namespace tool = salon_layout::tool;
using tarnel::Vec2;

// The tests act through the fixture's salon pointer, which a test must fetch again whenever it
// replaces the scene.
class HairSalonFrame : public HairSalonTest {
protected:
    // A point on the hair well away from the panel: strand 3, half-way down.
    Vec2 onHair() const { return strandPoint(3, 0.5f); }
};

TEST_F(HairSalonFrame, CreationSetsTheStageUp) {
    EXPECT_EQ(Running_View, 1);
    EXPECT_EQ(I5_Height, 44);
    EXPECT_EQ(I5_Width, 0) << "the setting panel clears it";
    ASSERT_NE(hairSpaSetting, nullptr);
    EXPECT_EQ(hairSpaSetting, salon->getSettingPanel());
    EXPECT_EQ(salon->getPage(), 1);
    EXPECT_EQ(salon->getSelectedTool(), tool::kShampoo);
    // A running action is how these tests recognise the chosen icon, since the bounce is the
    // visible mark of the choice.
    EXPECT_GT(salon->getIcon(tool::kShampoo)->getNumberOfRunningActions(), 0u) << "the chosen tool bounces";
    for (int t = 1; t <= 12; ++t) {
        // Tool numbers start at 1 and the icon table at 0, hence t - 1. Just the icons of page 1
        // may show.
        EXPECT_EQ(salon->getIcon(t)->isVisible(), salon_layout::kIcons[static_cast<size_t>(t - 1)].page == 1) << t;
    }
    for (int n = 1; n <= 12; ++n) EXPECT_FALSE(salon->getBottle(n)->isVisible());
    EXPECT_TRUE(salon->getPrevButton()->isVisible());
    EXPECT_TRUE(salon->getNextButton()->isVisible());
    EXPECT_EQ(salon->getProbe()->getLocalZOrder(), HairSalon::kProbeZ);
    EXPECT_EQ(salon->getBubbleTag(), HairSalon::kFirstBubbleTag);
    EXPECT_EQ(salon->getDropTag(), HairSalon::kFirstDropTag);
    EXPECT_FALSE(salon->isKeypadEnabled()) << "Back waits 2 s";
    EXPECT_TRUE(hostCallsTo("sendScreen").empty()) << "the salon reports no screen name";

    // 164 front strands over the body, 48 behind it, hanging as the default hair says.
    const auto& table = salon_layout::defaultHair();
    for (int i = 0; i < salon_hair::kStrandCount; ++i) {
        const tarnel::Sprite* sprite = salon->getStrand(i);
        // Strands are direct children of the salon, so their depths are compared with those of the
        // character and the panel in one common order.
        ASSERT_EQ(sprite->getParent(), salon);
        EXPECT_FLOAT_EQ(sprite->getRotation(), table[static_cast<size_t>(i)].rotation) << i;
        // The table stores the length as a fraction k of the full ry, and the width is rx for all
        // strands.
        EXPECT_FLOAT_EQ(sprite->getScaleY(), design::ry() * table[static_cast<size_t>(i)].k) << i;
        EXPECT_FLOAT_EQ(sprite->getScaleX(), design::rx()) << i;
        EXPECT_EQ(sprite->getColor(), salon_hair::kHairColour);
        if (i < salon_hair::kFrontCount) {
            EXPECT_GT(sprite->getLocalZOrder(), 1) << "front strands over the character";
            EXPECT_LT(sprite->getLocalZOrder(), HairSalon::kPanelZ);
        } else {
            EXPECT_EQ(sprite->getLocalZOrder(), HairSalon::kBackZ);
        }
    }
    EXPECT_TRUE(askedForPicture("Straight_Hair_1.png"));
}

TEST_F(HairSalonFrame, TheDefaultHairHangsDownInLocksOnBothSides) {
    const auto& table = salon_layout::defaultHair();
    int left = 0, right = 0;
    for (int i = 0; i < salon_hair::kFrontCount; ++i) {
        const float r = table[static_cast<size_t>(i)].rotation;
        // Negative angles are brought into the 0 to 360 range first: -146.18 becomes 213.82.
        // Without this the checks against 90 and 270 would reject strands that do hang down.
        const float down = r < 0 ? r + 360 : r;
        EXPECT_GT(down, 90) << i << ": no strand points up";
        EXPECT_LT(down, 270) << i;
        const float k = table[static_cast<size_t>(i)].k;
        EXPECT_GE(k, 0.35f);
        EXPECT_LE(k, 1.0f);
        // Past 180 a strand leans left, below it right. Strands within 5 degrees of straight down
        // count for neither side, so both sums show a real lean.
        left += down > 185 ? 1 : 0;
        right += down < 175 ? 1 : 0;
    }
    EXPECT_GT(left, 50);
    EXPECT_GT(right, 50);
    // Ordered along the hairline: neighbours on the outer row are close.
    const auto& front = salon_layout::frontAnchors();
    // The first 56 anchors form the outer row. The loop starts at 1 because each anchor is
    // compared with the one before it.
    for (int i = 1; i < 56; ++i) EXPECT_LT(front[static_cast<size_t>(i)].distance(front[static_cast<size_t>(i - 1)]), 20) << i;
}

TEST_F(HairSalonFrame, AllStrandsShareOnePictureAndABrokenStrandPictureFallsBackToEachFile) {
    ASSERT_TRUE(salon->atlas().ready());
    // One texture for all strands is what lets them share a picture. The check stops at the first
    // strand that differs.
    for (int i = 0; i < salon_hair::kStrandCount; ++i) ASSERT_EQ(salon->getStrand(i)->getTexture(), salon->atlas().texture());
    EXPECT_EQ(salon->getStrand(0)->getContentSize(), salon->model().pictureSize());
    // Opened again over the same pictures, even with their pixels dropped after upload: no decoding.
    for (const char* name : {"Straight_Hair_1.png", "Straight_Hair_2.png", "Curl_Hair_1.png", "Curl_Hair_2.png",
                             "Soft_Curl_Hair_1.png", "Soft_Curl_Hair_2.png"}) {
        tarnel::TextureCache::instance().textureForKey(name)->dropPixelsIfReloadable();
    }
    // The count is taken after the pixels are dropped and before the salon opens again, so any
    // decoding caused by reopening would show.
    const size_t decoded = tarnel::TextureCache::instance().decodeCount();
    tarnel::Texture2D* atlas = salon->atlas().texture();
    director().replaceScene(HairSalon::scene());
    stepFrames(1);
    // The new scene runs after the next frame and the old salon pointer no longer refers to it, so
    // the pointer is fetched again from the scene's first child.
    salon = dynamic_cast<HairSalon*>(director().getRunningScene()->getChildren().front());
    ASSERT_NE(salon, nullptr);
    EXPECT_EQ(tarnel::TextureCache::instance().decodeCount(), decoded);
    EXPECT_EQ(salon->atlas().texture(), atlas);

    addResource("Curl_Hair_2.png", "not a picture");
    // Without emptying the cache, the good textures loaded earlier would be found by name and the
    // broken file would not be read.
    tarnel::TextureCache::instance().removeAllTextures();
    director().replaceScene(HairSalon::scene());
    stepFrames(1);
    salon = dynamic_cast<HairSalon*>(director().getRunningScene()->getChildren().front());
    ASSERT_NE(salon, nullptr);
    EXPECT_FALSE(salon->atlas().ready());
    EXPECT_TRUE(hasLogContaining("Curl_Hair_2.png"));
    EXPECT_TRUE(hasLogContaining("each strand draws its own picture"));
    // In the fallback a strand's texture is its own file, and the frame number still has to be
    // answered from it: strand 0 shows frame 1 of the straight style.
    EXPECT_EQ(salon->getStrand(0)->getTexture(), tarnel::TextureCache::instance().textureForKey("Straight_Hair_1.png"));
    EXPECT_EQ(salon->atlas().frameShown(salon->getStrand(0), salon_hair::Style::Straight), 1);
}

// --- The throttle -----------------------------------------------------------------------------

TEST_F(HairSalonFrame, MovesUnderTenPointsFromTheLastProcessedOneDoNothing) {
    struct Case {
        float step;
        bool processed;
    };
    // The limit includes 10 itself: 9.9 is ignored and 10 is processed.
    const Case cases[] = {{0, false}, {5, false}, {9.9f, false}, {10, true}, {10.1f, true}, {40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // The start is 30 points above the hair point, so even the longest step of 40 ends just 10
        // points below it.
        const Vec2 start = onHair() + Vec2(0, 30);
        down(start);
        stepFrames(1);
        // The tag is read after the finger has gone down, so whatever the press itself does is not
        // counted as an effect of the move.
        const int bubbles = salon->getBubbleTag();
        moveTo(start + Vec2(0, -c.step));
        EXPECT_EQ(salon->isWorking(), c.processed);
        // An ignored move leaves the last point at the start. If it moved along, a slow drag of
        // tiny steps would never add up to 10. The small tolerance allows for converting between
        // window and scene points.
        EXPECT_TRUE(salon->getLastPoint().fuzzyEquals(c.processed ? start + Vec2(0, -c.step) : start, 0.01f));
        if (!c.processed) {
            EXPECT_EQ(salon->getBubbleTag(), bubbles);
        }
        // Lifting the finger ends the drag, so the next case is measured from its own start.
        release();
    }
}

TEST_F(HairSalonFrame, AFingerHeldNearlyStillRepeatsNothing) {
    const Vec2 p = onHair();
    down(p + Vec2(0, 20));
    stepFrames(1);
    // This 20 point move is processed and makes p the last processed point, from which the small
    // moves below are measured.
    moveTo(p);
    const int bubbles = salon->getBubbleTag();
    // The offsets run from 0 to 8 and start over, so the finger is at most 8 points from p. The
    // moves add up to far more than 10, but the throttle looks at the distance from p, not at the
    // path.
    for (int i = 0; i < 30; ++i) moveTo(p + Vec2(static_cast<float>(i % 9), 0));
    EXPECT_EQ(salon->getBubbleTag(), bubbles);
    release();
}

// --- Pages and tools --------------------------------------------------------------------------

TEST_F(HairSalonFrame, EachPageOpensWithItsFirstToolAndTheEndsHideTheirButtons) {
    struct Case {
        // A bottle of 0 marks a page that shows tool icons. Other values are bottle numbers
        // starting at 1, so the palette index is one less.
        int page, tool, bottle;
    };
    const Case forward[] = {{2, tool::kHairOil, 0}, {3, tool::kScissors, 0}, {4, tool::kStraightener, 0},
                            {5, tool::kColour, 1}, {6, tool::kColour, 7}};
    for (const Case& c : forward) {
        SCOPED_TRACE(c.page);
        pressNext();
        EXPECT_EQ(salon->getPage(), c.page);
        EXPECT_EQ(salon->getSelectedTool(), c.tool);
        EXPECT_TRUE(salon->getPrevButton()->isVisible());
        // The next button goes away on page 6, the last one.
        EXPECT_EQ(salon->getNextButton()->isVisible(), c.page < 6);
        if (c.bottle) {
            EXPECT_EQ(salon->getPaintColour(), salon_layout::kPalette[static_cast<size_t>(c.bottle - 1)]);
            EXPECT_GT(salon->getBottle(c.bottle)->getNumberOfRunningActions(), 0u);
            EXPECT_GT(salon->getBottleGlass(c.bottle)->getNumberOfRunningActions(), 0u);
            // Whole-number division puts bottles 1 to 6 on page 5 and 7 to 12 on page 6: bottle 6
            // gives 5 / 6 + 5 = 5, bottle 7 gives 6 / 6 + 5 = 6.
            for (int n = 1; n <= 12; ++n) EXPECT_EQ(salon->getBottle(n)->isVisible(), (n - 1) / 6 + 5 == c.page) << n;
        } else {
            for (int t = 1; t <= 12; ++t) {
                EXPECT_EQ(salon->getIcon(t)->isVisible(), salon_layout::kIcons[static_cast<size_t>(t - 1)].page == c.page) << t;
            }
        }
    }
    tap(centreOf(salon->getNextButton()) );
    EXPECT_EQ(salon->getPage(), 6) << "a hidden next button does nothing";
    // Going back to page 5 picks bottle 1 again, not the bottle that was in use on page 6.
    const Case back[] = {{5, tool::kColour, 1}, {4, tool::kStraightener, 0}, {3, tool::kScissors, 0},
                         {2, tool::kHairOil, 0}, {1, tool::kShampoo, 0}};
    for (const Case& c : back) {
        SCOPED_TRACE(c.page);
        pressPrev();
        EXPECT_EQ(salon->getPage(), c.page);
        EXPECT_EQ(salon->getSelectedTool(), c.tool);
        EXPECT_TRUE(salon->getNextButton()->isVisible());
    }
    // The button is hidden once page 1 is reached by going back, unlike at creation, where it
    // shows on page 1.
    EXPECT_FALSE(salon->getPrevButton()->isVisible());
    // Five presses forward and five back make ten sounds; the tap on the hidden next button is
    // silent.
    EXPECT_EQ(timesPlayed("tap button.mp3"), 10);
}

TEST_F(HairSalonFrame, PanelTapsAreRefusedWhileWorkingAnimatingOrHidden) {
    // The previous button on page 1 is shown but does nothing.
    tap(centreOf(salon->getPrevButton()));
    EXPECT_EQ(salon->getPage(), 1);
    EXPECT_EQ(timesPlayed("tap button.mp3"), 0);
    // A drag that ends on the next button is a release, not a page change.
    drag({onHair() + Vec2(0, 20), onHair(), centreOf(salon->getNextButton())});
    EXPECT_EQ(salon->getPage(), 1);
    EXPECT_FALSE(salon->isWorking()) << "released";
    // A second tap while the press animation runs.
    tap(centreOf(salon->getNextButton()));
    // The first tap has already changed the page, but its press animation is still running. If
    // this tap counted, the page would be 3.
    tap(centreOf(salon->getNextButton()));
    EXPECT_EQ(salon->getPage(), 2);
    // The press animation has to finish before the panel takes the icon taps below.
    stepFrames(20);
    // Icons of another page are hidden: a tap where the towel would be chooses nothing.
    tap(iconHome(tool::kTowel));
    EXPECT_EQ(salon->getSelectedTool(), tool::kComb) << "the comb stands at almost the same place on page 2";
    tap(iconHome(tool::kShampoo));
    EXPECT_EQ(salon->getSelectedTool(), tool::kHairOil) << "the oil stands over the hidden shampoo";
}

TEST_F(HairSalonFrame, ChoosingAToolResetsThePanelAndTappingItAgainDoesNothing) {
    tap(iconHome(tool::kShower));
    EXPECT_EQ(salon->getSelectedTool(), tool::kShower);
    // The old tool's bounce has to stop and its icon go back home; otherwise it would rest
    // wherever the bounce had carried it, and later taps at its home could miss.
    EXPECT_EQ(salon->getIcon(tool::kShampoo)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(salon->getIcon(tool::kShampoo)->getPosition(), iconHome(tool::kShampoo)) << "back home";
    EXPECT_EQ(timesPlayed("tap button.mp3"), 1);
    tap(iconHome(tool::kShower));
    // The count stays at 1 because the refusal comes before the sound, not just before the choice.
    EXPECT_EQ(timesPlayed("tap button.mp3"), 1) << "a bouncing icon refuses the tap";
    EXPECT_EQ(salon->getSelectedTool(), tool::kShower);
    chooseBottle(4);
    EXPECT_EQ(salon->getSelectedTool(), tool::kColour);
    EXPECT_EQ(salon->getPaintColour(), salon_layout::kPalette[3]);
}

// --- Sounds and the working state -------------------------------------------------------------

TEST_F(HairSalonFrame, EveryToolSoundsOncePerDragAndLiftingStopsIt) {
    struct Case {
        int tool;
        const char* sound;
    };
    const Case cases[] = {{tool::kShampoo, "shampoo rub.mp3"}, {tool::kTowel, "towel.mp3"}, {tool::kShower, "shower.mp3"},
                          {tool::kHairOil, "hair restoration.mp3"}, {tool::kComb, "comb.mp3"},
                          {tool::kScissors, "scissor cut.mp3"}, {tool::kTrimmer, "hair trimmer.mp3"},
                          {tool::kRazor, "razer.mp3"}, {tool::kStraightener, "hair straightener.mp3"},
                          {tool::kCurler, "hair design machine sound.mp3"}, {tool::kSoftCurler, "hair design machine sound.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        choose(c.tool);
        // Choosing the tool makes sounds of its own, so the record is emptied before the drag.
        audio.clearEvents();
        const Vec2 p = Vec2(150, 150);
        // The steps of 12 points pass the 10 point throttle, so three moves are processed and the
        // sound must still start just once. The false keeps the finger down, so the working state
        // can be seen before release().
        drag({p, p + Vec2(0, 12), p + Vec2(0, 24), p + Vec2(0, 36)}, false);
        EXPECT_EQ(timesPlayed(c.sound), 1);
        EXPECT_FALSE(hairSpaSetting->getItem(SettingButton::Gear)->isVisible()) << "the panel hides while working";
        release();
        EXPECT_TRUE(heardLine("effect stop-all"));
        EXPECT_TRUE(hairSpaSetting->getItem(SettingButton::Gear)->isVisible());
        // Lifting arms the sound again, which is why the next drag can start it.
        EXPECT_TRUE(salon->isSoundPending());
        // A single processed step is enough to restart the sound. The record was not emptied in
        // between, so the count goes to 2.
        drag({p, p + Vec2(0, 12)});
        EXPECT_EQ(timesPlayed(c.sound), 2) << "the next drag starts it again";
    }
}

TEST_F(HairSalonFrame, TheDryerSoundsWhenTheFingerGoesDown) {
    choose(tool::kDryer);
    audio.clearEvents();
    // There has been no move yet, so the sound comes from the press alone. The two 20 point moves
    // that follow are processed and must not start it again.
    down(Vec2(300, 300));
    EXPECT_EQ(timesPlayed("blower.mp3"), 1);
    moveTo(Vec2(300, 280));
    moveTo(Vec2(300, 260));
    EXPECT_EQ(timesPlayed("blower.mp3"), 1);
    release();
}

TEST_F(HairSalonFrame, ReleaseParksTheToolsAndTheProbe) {
    tap(iconHome(tool::kShower));
    drag({onHair() + Vec2(0, 20), onHair()}, false);
    EXPECT_TRUE(salon->getShowerHead()->getPosition().fuzzyEquals(onHair(), 0.01f));
    // The shower works with a probe of twice the normal scale. Releasing has to restore it, or the
    // next tool would reach too far.
    EXPECT_FLOAT_EQ(salon->getProbe()->getScaleX(), 2 * design::s());
    release();
    // Idle tools and the probe are not hidden but parked far to the right, past x 10000, where
    // they touch no strand.
    EXPECT_GT(salon->getShowerHead()->getPositionX(), 10000);
    EXPECT_GT(salon->getProbe()->getPositionX(), 10000);
    EXPECT_FLOAT_EQ(salon->getProbe()->getScaleX(), design::s());
}

// A palm resting on the screen while a finger works: the salon keeps to the working finger.
TEST_F(HairSalonFrame, ASecondFingerNeitherWorksTheHairNorEndsTheDrag) {
    // Takes one of the Director's touch handlers as a member pointer and sends it a single touch
    // with id 2, to be told apart from the working finger. The handlers expect view coordinates,
    // so the scene point is converted first.
    const auto palm = [](void (tarnel::Director::*phase)(std::span<const tarnel::TouchPoint>), Vec2 p) {
        const Vec2 view = director().convertToUI(p);
        const tarnel::TouchPoint finger{2, view.x, view.y};
        (director().*phase)({&finger, 1});
        stepFrames(1);
    };
    tap(iconHome(tool::kShower));
    drag({onHair() + Vec2(0, 20), onHair()}, false);
    ASSERT_TRUE(salon->getShowerHead()->getPosition().fuzzyEquals(onHair(), 0.01f));
    const Vec2 elsewhere = onHair() + Vec2(120, 0);
    palm(&tarnel::Director::handleTouchesBegin, elsewhere);
    palm(&tarnel::Director::handleTouchesMove, elsewhere + Vec2(0, 30));
    EXPECT_TRUE(salon->getShowerHead()->getPosition().fuzzyEquals(onHair(), 0.01f)) << "the palm pours nothing";
    palm(&tarnel::Director::handleTouchesEnd, elsewhere + Vec2(0, 30));
    // The gear stays hidden as long as the salon is working, so it shows whether the palm's lift
    // was taken for the end of the drag.
    EXPECT_FALSE(hairSpaSetting->getItem(SettingButton::Gear)->isVisible()) << "its lift ends nothing";
    // The move is 20 points from the last processed point, so it must be carried out if the drag
    // is still alive.
    moveTo(onHair() + Vec2(0, -20));
    EXPECT_TRUE(salon->getShowerHead()->getPosition().fuzzyEquals(onHair() + Vec2(0, -20), 0.01f))
        << "the finger pours on";
    release();
    EXPECT_GT(salon->getShowerHead()->getPositionX(), 10000);
    // A palm that has done nothing gives way: the next finger works.
    palm(&tarnel::Director::handleTouchesBegin, elsewhere);
    // The palm is down but has not moved, so it holds no drag that would shut out the new finger.
    drag({onHair() + Vec2(0, 20), onHair()}, false);
    EXPECT_TRUE(salon->getShowerHead()->getPosition().fuzzyEquals(onHair(), 0.01f));
    release();
    // The palm is lifted at last, so no touch is left open when the test ends.
    palm(&tarnel::Director::handleTouchesEnd, elsewhere);
}

// --- Hints ------------------------------------------------------------------------------------

TEST_F(HairSalonFrame, TheHintPlaysEverySixSecondsUntilWorkAndComesBackWithAToolChange) {
    // At creation it runs at once: the hand shows at (333, 425) and blinks.
    EXPECT_GT(salon->getHintHand()->getNumberOfRunningActions(), 0u);
    // Two seconds at 60 frames a second are enough for the first hint to run to its end.
    stepFrames(60 * 2);
    EXPECT_FALSE(salon->getHintHand()->isVisible()) << "hidden at the end of its path";
    drag({onHair() + Vec2(0, 20), onHair()}, false);
    EXPECT_FALSE(salon->isHintAllowed());
    release();
    // Seven seconds take in at least one six-second tick, so a hint that was still allowed would
    // have shown its hand by now.
    stepFrames(60 * 7);
    EXPECT_FALSE(salon->getHintHand()->isVisible()) << "no hint after the child has worked";
    tap(iconHome(tool::kTowel));
    EXPECT_TRUE(salon->isHintAllowed());
    bool shown = false;
    // The tool change does not say when the next tick falls, so the test looks at each frame of
    // one full period and stops at the first sighting. A single look at the end could miss the
    // hand, which hides again after its path.
    for (int frame = 0; frame < 6 * 60 && !shown; ++frame) {
        stepFrames(1);
        shown = salon->getHintHand()->isVisible();
    }
    EXPECT_TRUE(shown) << "the next six-second tick shows it again";
}

TEST_F(HairSalonFrame, TenMinutesOfHintsLeaveNoMoreSparklesThanOne) {
    // The real sparkle list: it plays out in about a second.
    std::ifstream in(std::string(BELVARO_SOURCE_DIR) + "/Resources/TapPartical.plist");
    // The file replaces the test resource of the same name, and the scene is opened again so that
    // its sparkles come from the real list.
    addResource("TapPartical.plist", std::string(std::istreambuf_iterator<char>(in), {}));
    director().replaceScene(HairSalon::scene());
    stepFrames(1);
    salon = dynamic_cast<HairSalon*>(director().getRunningScene()->getChildren().front());
    ASSERT_NE(salon, nullptr);
    // Taken before the sparkles of the cycle measured below, this is the base for the limit on
    // children at the end.
    const size_t childrenAtStart = salon->getChildrenCount();
    // One hint: sparkles at the blink's end and at the path's end.
    int mostInOneCycle = 0;
    // Six seconds cover one whole hint. The peak is kept, not the last count, since sparkles come
    // and go within the cycle.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        stepFrames(1);
        mostInOneCycle = std::max(mostInOneCycle, salon->hintSparkleCount());
    }
    // If no sparkle ever appeared, the limits below would compare zero with zero and prove
    // nothing.
    ASSERT_GT(mostInOneCycle, 0) << "the hint makes sparkles";
    // Ten minutes, stepped without drawing.
    auto& scheduler = director().getScheduler();
    // This makes 36000 updates, or about 100 hints. Sparkles that were not removed when they
    // finished would pile up far beyond one cycle's peak.
    for (int frame = 0; frame < 10 * 60 * 60; ++frame) scheduler.update(kFrameStep);
    stepFrames(1);
    EXPECT_LE(salon->hintSparkleCount(), mostInOneCycle);
    // The child count also catches sparkles that are no longer counted as hint sparkles but still
    // hang on the salon.
    EXPECT_LE(salon->getChildrenCount(), childrenAtStart + static_cast<size_t>(mostInOneCycle));
}

TEST_F(HairSalonFrame, AChildPlayingAnywhereKeepsThePanelAndTheHairConsistent) {
    // Taps and drags all over the window and a little past it, on the panel and the hair alike.
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after very few draws, so eight are shifted
        // out before the remainder is taken. Otherwise the choice between taps and drags would
        // fall into a short pattern.
        return (seed >> 8) % n;
    };
    // x runs from -20 to 587 and y from -20 to 339, so some touches begin outside the window.
    const auto anywhere = [&] { return Vec2(static_cast<float>(next(608)) - 20, static_cast<float>(next(360)) - 20); };
    for (int gesture = 0; gesture < 160; ++gesture) {
        if (next(3) == 0) {
            tap(anywhere());
        } else {
            std::vector<Vec2> path{anywhere()};
            // Up to seven more points follow, each at most 20 away on either axis, so a path mixes
            // steps the throttle ignores with steps it processes.
            for (uint32_t k = next(8); k > 0; --k) path.push_back(path.back() + Vec2(static_cast<float>(next(41)) - 20, static_cast<float>(next(41)) - 20));
            drag(path);
        }
        int chosen = 0;
        // The sum is 1 exactly when the selected number lies between 1 and 13, so this also
        // catches a tool number out of range.
        for (int t = 1; t <= 13; ++t) chosen += salon->getSelectedTool() == t ? 1 : 0;
        ASSERT_EQ(chosen, 1) << "one tool at a time, gesture " << gesture;
        ASSERT_GE(salon->getPage(), 1);
        ASSERT_LE(salon->getPage(), 6);
        ASSERT_FALSE(salon->isWorking()) << "every gesture ended";
        // Bubbles are added throughout the session, and the batch must stay within its fixed
        // capacity.
        ASSERT_LE(salon->getBubbleBatch()->getChildrenCount(), static_cast<size_t>(HairSalon::kBatchCapacity));
    }
    // The sprites have to mirror the model after any mix of tools. A change that was made but not
    // passed on would leave a difference here, so the values are compared exactly.
    for (int i = 0; i < salon_hair::kStrandCount; ++i) {
        const salon_hair::Strand& st = strand(i);
        const tarnel::Sprite* sprite = salon->getStrand(i);
        ASSERT_EQ(sprite->getRotation(), st.rotation) << i;
        ASSERT_EQ(sprite->getScaleY(), st.scaleY) << i;
        ASSERT_EQ(sprite->isVisible(), st.visible) << i;
        ASSERT_EQ(sprite->getColor(), st.colour) << i;
    }
}

// --- Back and leaving -------------------------------------------------------------------------

TEST_F(HairSalonFrame, BackWorksAfterTwoSecondsAndEndsAllInput) {
    // This press comes before the keypad is enabled and must be dropped, not kept for later: the
    // salon is still running after the next frame.
    director().handleBackKey();
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "HairSalon") << "Back waits 2 s";
    stepFrames(120);
    ASSERT_TRUE(salon->isKeypadEnabled());
    director().handleBackKey();
    EXPECT_TRUE(heardLine("effect stop-all"));
    // The second press comes before any frame has run, so the salon must already have shut off
    // Back when it handled the first.
    director().handleBackKey();
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "IrisTransition");
    // The leaving salon takes no touches or Back and runs no more hints.
    EXPECT_FALSE(salon->isScheduled(&HairSalon::ShowHint));
    // The salon is still on show under the transition, so input has to be off from the moment it
    // starts to leave. These checks come before the transition ends, while the salon still exists.
    EXPECT_FALSE(salon->isTouchEnabled());
    EXPECT_FALSE(salon->isKeypadEnabled());
    stepFrames(62);
    EXPECT_EQ(runningSceneName(), "Level_Screen");
    EXPECT_EQ(hairSpaSetting, nullptr) << "the handle goes with the salon";
    // A second scene change started by the extra press would raise this count.
    EXPECT_EQ(tracesStartingWith("scene ").size(), 3u) << "one Back, one scene change";
}

TEST_F(HairSalonFrame, ThePanelsArrowsLeaveWithoutTheSalonTakingMoreInput) {
    SettingPanel* panel = hairSpaSetting;
    ASSERT_NE(panel, nullptr);
    // The panel's handler is called directly, so this way out does not pass through the salon's
    // own Back handling. The salon must stop taking input all the same.
    panel->Next();
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "IrisTransition");
    // The tap falls on the hair while the transition is running, which would start work if touches
    // were still on.
    tap(onHair());
    EXPECT_FALSE(salon->isWorking());
    stepFrames(40);
    EXPECT_EQ(Running_View, 2);
    EXPECT_EQ(hairSpaSetting, nullptr);
}

}  // namespace
