// The salon's thirteen tools through the real scene: each acts on the strand under the finger
// and leaves stubs and hidden strands alone (or, for the oil, brings them back); comb angles,
// the dryer's order and flutter, cut lengths and falling pieces, bubbles, drops and colours.
#include "HairSalonTestSupport.h"
#include "SettingPanel.h"
#include <set>

#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/SpriteBatchNode.h"

namespace {

namespace tool = salon_layout::tool;
using salon_hair::Strand;
using tarnel::Vec2;

// A long lock near the left temple, on the outer row.
constexpr int kLock = 3;

// A node that is not a sprite gives a null cast and so false. A sprite without a texture is false
// too, even if the cache lookup also comes back empty.
bool shows(const tarnel::Node* node, const char* picture) {
    const auto* sprite = dynamic_cast<const tarnel::Sprite*>(node);
    return sprite && sprite->getTexture() && sprite->getTexture() == tarnel::TextureCache::instance().textureForKey(picture);
}

// The helpers aim by the model's numbers rather than the sprites', so a test can edit a strand and
// touch it at once. Each stroke reads its target before the finger goes down, because the tool may
// turn or shorten the strand on the way.
class HairSalonTools : public HairSalonTest {
protected:
    // One processed move onto strand i's middle, coming from `from` points above it.
    void workOn(int i, float t = 0.5f, Vec2 from = Vec2(0, 15), bool lift = true) {
        // With the default `from` the finger goes down 15 points above p and moves straight down
        // onto it. Pass `lift` as false to inspect the state while the tool is still working.
        const Vec2 p = modelPoint(i, t);
        drag({p + from, p}, lift);
    }
    // The same point as strandPoint, from the model (correct before the sprite is synced).
    Vec2 modelPoint(int i, float t) const {
        // The length that can be touched runs from the anchor to the tip, so the part of the
        // picture below the anchor is left out. Rotation is in degrees clockwise from straight up,
        // hence sine for x and cosine for y: 0 points up, 90 right and 180 down. With t = 0 the
        // result is the root itself, whatever the angle.
        const Strand& st = strand(i);
        const float length = (1 - salon_hair::kStrandAnchor.y) * salon->model().pictureSize().height * st.scaleY;
        const float r = st.rotation * 3.14159265f / 180;
        return st.root + Vec2(std::sin(r), std::cos(r)) * (t * length);
    }
    // Colour is taken up by tapping a bottle, not through the tool's icon. Bottle 6 gives entry 5
    // of the palette.
    void chooseTool(int t) {
        if (t == tool::kColour) {
            chooseBottle(6);
        } else {
            choose(t);
        }
    }
    // Counts pieces by how they behave, since they carry no mark of their own: a sprite child that
    // is no strand, runs exactly two actions and has begun to fade. A piece still at opacity 255
    // is not counted yet.
    int fallingPieces() const {
        int n = 0;
        for (const tarnel::Node* child : salon->getChildren()) {
            const auto* sprite = dynamic_cast<const tarnel::Sprite*>(child);
            bool isStrand = false;
            // The strands are sprite children of the salon as well, so they are ruled out by
            // identity. The loop stops at the first match.
            for (int i = 0; i < salon_hair::kStrandCount && !isStrand; ++i) isStrand = salon->getStrand(i) == child;
            if (sprite && !isStrand && sprite->getNumberOfRunningActions() == 2 && child->getOpacity() < 255) ++n;
        }
        return n;
    }
};

// --- Under the finger, alive --------------------------------------------------------------------

struct Sameness {
    const char* name;
    int tool;
    // Whether the tool changed what it acts on.
    bool (*changed)(const Strand& before, const Strand& after);
};

// Exact comparison is right here: a strand that was left alone keeps the very same value, so even
// a tiny turn counts as a change.
bool turned(const Strand& a, const Strand& b) { return a.rotation != b.rotation; }
bool restyled(const Strand& a, const Strand& b) { return a.style != b.style; }
bool tinted(const Strand& a, const Strand& b) { return !(a.colour == b.colour); }

class AliveOnly : public HairSalonTools, public ::testing::WithParamInterface<Sameness> {};

// One strand goes through three states in turn: alive, stub, hidden. The first stroke proves that
// the tool can change it, so the later "no change" results are not just a finger that missed.
TEST_P(AliveOnly, TheToolChangesTheStrandUnderTheFingerButNotAStubOrAHiddenOne) {
    const Sameness c = GetParam();
    chooseTool(c.tool);
    if (c.tool == tool::kStraightener) {   // a straight strand cannot be straightened: curl it first
        salon->modelForTests().edit(kLock).style = salon_hair::Style::Curly;
    }
    // A copy, not a reference: the stroke changes the model's strand in place, and the comparison
    // needs the old values.
    const Strand fresh = strand(kLock);
    workOn(kLock, 0.5f, Vec2(-15, 0));
    EXPECT_TRUE(c.changed(fresh, strand(kLock))) << "an alive strand under the finger";
    for (const char* state : {"stub", "hidden"}) {
        SCOPED_TRACE(state);
        if (std::string(state) == "stub") {
            makeStub(kLock);
        } else {
            // The stub round left both scales at 0.04 * s. Putting the width back keeps the hidden
            // round from being a second stub round in width; scaleY stays short.
            salon->modelForTests().edit(kLock).scaleX = design::rx();
            makeHidden(kLock);
        }
        // The stroke on the alive strand has already straightened it. Without fresh curls the
        // straightener would have nothing to change, and the check below would pass even if it did
        // work on stubs.
        if (c.tool == tool::kStraightener) salon->modelForTests().edit(kLock).style = salon_hair::Style::Curly;
        // Taken after the edits above, so that they do not count as the tool's doing.
        const Strand before = strand(kLock);
        // The finger on the root itself: inside even a stub's rectangle.
        const Vec2 root = strand(kLock).root;
        drag({root + Vec2(-15, 0), root + Vec2(0, 0.2f)});
        EXPECT_FALSE(c.changed(before, strand(kLock)));
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, AliveOnly,
                         ::testing::Values(Sameness{"comb", tool::kComb, turned}, Sameness{"towel", tool::kTowel, turned},
                                           Sameness{"dryer", tool::kDryer, turned},
                                           Sameness{"straightener", tool::kStraightener, restyled},
                                           Sameness{"curler", tool::kCurler, restyled},
                                           Sameness{"soft curler", tool::kSoftCurler, restyled},
                                           Sameness{"colour", tool::kColour, tinted}),
                         [](const auto& param) {
                             // GoogleTest accepts only letters, digits and underscores in the name
                             // of a parameterised test, so "soft curler" becomes "soft_curler".
                             std::string name = param.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// --- Comb and dryer ---------------------------------------------------------------------------

TEST_F(HairSalonTools, CombingSetsTheStrandsUnderTheFingerToTheDragAngle) {
    // `from` lies opposite to the direction of the stroke: starting at {-15, 0}, left of the
    // point, the finger moves right, which is 90 degrees clockwise from up.
    struct Case {
        const char* direction;
        Vec2 from;   // where the finger went down, relative to the point combed
        float angle;
    };
    // The strokes follow each other on the same hair with no reset, so each round starts from the
    // angles the last one left. That is why the point, the strands under it and their old
    // rotations are all read anew inside the loop.
    const Case cases[] = {{"down", {0, 15}, 180}, {"right", {-15, 0}, 90}, {"up", {0, -15}, 0}, {"left", {15, 0}, -90}};
    choose(tool::kComb);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        const Vec2 p = modelPoint(kLock, 0.5f);
        // Collected in index order, which matters: the lowest index is the strand that turns by a
        // difference, while the rest are set to the angle outright.
        std::vector<int> under;
        for (int i = 0; i < salon->model().size(); ++i) {
            if (salon->model().alive(i) && salon->model().underFinger(i, p)) under.push_back(i);
        }
        // At least three strands, so that the rule for the later ones is tried on more than one.
        ASSERT_GT(under.size(), 2u);
        std::vector<float> before;
        for (int i : under) before.push_back(strand(i).rotation);
        // Must be read before the stroke. The first strand ends at rotation + (angle -
        // prevRotation): at 170 with prevRotation 170, a stroke to the right gives 170 + (90 -
        // 170) = 90, but with prevRotation 0 it would give 260.
        const float firstPrev = strand(under.front()).prevRotation;
        drag({p + c.from, p});
        EXPECT_FLOAT_EQ(strand(under.front()).rotation, before.front() + (c.angle - firstPrev)) << "the first turns by the difference";
        for (size_t k = 1; k < under.size(); ++k) EXPECT_FLOAT_EQ(strand(under[k]).rotation, c.angle) << under[k];
        EXPECT_FLOAT_EQ(salon->getStrand(under.back())->getRotation(), c.angle) << "the sprite follows";
    }
}

// Here the first strand too must land on 180 exactly. As it turns by a difference, that holds only
// if its prevRotation equals its rotation when the stroke begins, so this guards the state on
// entry.
TEST_F(HairSalonTools, TheFirstStrokeAfterEntryLaysEveryStrandItTouchesAtTheDragAngle) {
    for (int t : {tool::kTowel, tool::kComb}) {
        SCOPED_TRACE(t);
        choose(t);
        const Vec2 p = modelPoint(kLock, 0.5f);
        std::vector<int> under;
        for (int i = 0; i < salon->model().size(); ++i) {
            if (salon->model().alive(i) && salon->model().underFinger(i, p)) under.push_back(i);
        }
        ASSERT_FALSE(under.empty());
        drag({p + Vec2(0, 15), p});
        for (int i : under) EXPECT_FLOAT_EQ(strand(i).rotation, 180) << i << ": combed down, not turned up";
        // Back as it was for the other tool.
        for (int i : under) salon->modelForTests().edit(i).rotation = salon_layout::defaultHair()[static_cast<size_t>(i)].rotation;
        // Restoring the rotations alone is not enough: the first strand's turn is reckoned from
        // prevRotation, so a stale value there would send it to another angle when the comb has
        // its go.
        salon->modelForTests().setPreviousRotation();
    }
}

// The finger stays down through the checks on order, angle and particles, and is lifted only at
// the end.
TEST_F(HairSalonTools, TheDryerBlowsHairAwayAndBringsTheNearestStrandsToTheFront) {
    choose(tool::kDryer);
    const Vec2 above = design::point(514, 760);
    drag({above + Vec2(0, 15), above}, false);
    for (int i = 0; i < salon_hair::kFrontCount; ++i) {
        const Vec2 root = strand(i).root;
        // Nearer roots get higher orders, and the cast drops the fraction: a root 100.4 points
        // away gives 667.6 and so 667.
        const int z = static_cast<int>(768 - root.distance(above));
        ASSERT_EQ(salon->getStrand(i)->getLocalZOrder(), z) << i;
        // `a` is the direction from the root to the finger, counter-clockwise from the x axis,
        // while sprites turn clockwise from up. As a sprite rotation, towards the finger is 90 -
        // a, and half a turn more points away from it: 270 - a. With the finger straight above the
        // root, a is 90 and the strand hangs at 180.
        const float a = std::atan2(above.y - root.y, above.x - root.x) * 57.29578f;
        ASSERT_FLOAT_EQ(salon->getStrand(i)->getRotation(), 270 - a) << i;
    }
    // Drawn in that order: the nearest strand after every farther one.
    int nearest = 0;
    for (int i = 1; i < salon_hair::kFrontCount; ++i) {
        if (strand(i).root.distance(above) < strand(nearest).root.distance(above)) nearest = i;
    }
    const auto& children = salon->getChildren();
    const auto at = [&](const tarnel::Node* n) { return std::find(children.begin(), children.end(), n) - children.begin(); };
    for (int i = 0; i < salon_hair::kFrontCount; ++i) {
        // The margin of 2 points is there because orders are whole numbers. Strands at nearly the
        // same distance can share one, and then their place in the list says nothing about
        // distance.
        if (strand(i).root.distance(above) > strand(nearest).root.distance(above) + 2) {
            ASSERT_LT(at(salon->getStrand(i)), at(salon->getStrand(nearest))) << i;
        }
    }
    EXPECT_EQ(salon->getDryerParticles()->getPosition(), above);
    release();
}

// The neighbour is made a stub before the dryer starts, so one touch shows both sides: the curled
// lock and strand 0 flutter while the stub keeps still.
TEST_F(HairSalonTools, ACurledStrandFluttersBetweenItsCurlPicturesWhileTheDryerIsHeld) {
    choose(tool::kCurler);
    workOn(kLock);
    ASSERT_EQ(strand(kLock).style, salon_hair::Style::Curly);
    makeStub(kLock + 1);
    choose(tool::kDryer);
    // Pressing is enough to start the flutter; the finger does not move in this test.
    down(Vec2(400, 300));
    bool first = false, second = false;
    for (int frame = 0; frame < 40; ++frame) {
        stepFrames(1);
        // Sampled after each single frame, so that neither picture can slip by between two looks.
        // Pictures 1 and 2 are the ones accepted for a curl, and both must turn up within the 40
        // frames.
        const int shown = salon->atlas().frameShown(salon->getStrand(kLock), salon_hair::Style::Curly);
        ASSERT_NE(shown, 0) << "a curl flutters between curl pictures only";
        first = first || shown == 1;
        second = second || shown == 2;
    }
    EXPECT_TRUE(first && second);
    EXPECT_FALSE(salon->isFluttering(kLock + 1)) << "stubs do not flutter";
    EXPECT_TRUE(salon->isFluttering(0));
    release();
    // The lift may come on either picture, so the test notes whichever is showing and asks only
    // that it stays for the next 20 frames.
    const int kept = salon->atlas().frameShown(salon->getStrand(kLock), salon_hair::Style::Curly);
    stepFrames(20);
    EXPECT_EQ(salon->atlas().frameShown(salon->getStrand(kLock), salon_hair::Style::Curly), kept) << "the frame it shows stays";
    for (int i = 0; i < salon_hair::kStrandCount; ++i) ASSERT_FALSE(salon->isFluttering(i)) << i;
}

// With the dryer in hand, a finger on another tool's icon still makes the hair flutter. The choice
// is made when the finger lifts, and the flutter has to end with that same touch, or it would run
// on under the comb.
TEST_F(HairSalonTools, AToolChosenWhileTheHairFluttersStopsItAtTheEndOfThatTouch) {
    choose(tool::kDryer);
    // Pressed without goToPage, so the test relies on the comb's icon being on the page where the
    // dryer was chosen.
    down(iconHome(tool::kComb));
    stepFrames(5);
    EXPECT_TRUE(salon->isFluttering(0));
    up(iconHome(tool::kComb));
    stepFrames(1);
    EXPECT_EQ(salon->getSelectedTool(), tool::kComb);
    EXPECT_FALSE(salon->isFluttering(0));
}

// --- Washing ----------------------------------------------------------------------------------

TEST_F(HairSalonTools, ShampooLathersOnlyOnHairOneBubbleAMove) {
    // A bald spot: far beside the head.
    drag({Vec2(40, 250), Vec2(40, 270), Vec2(40, 290)});
    // No tool was chosen: the salon opens with the shampoo in hand. Two moves away from the hair
    // leave nothing, so the bubble counted next comes from the single move on the lock.
    EXPECT_EQ(salon->getBubbleBatch()->getChildrenCount(), 0u);
    workOn(kLock);
    ASSERT_EQ(salon->getBubbleBatch()->getChildrenCount(), 1u);
    const tarnel::Node* bubble = salon->getBubbleBatch()->getChildren().front();
    EXPECT_EQ(bubble->getTag(), HairSalon::kFirstBubbleTag);
    EXPECT_GT(bubble->getNumberOfRunningActions(), 0u);
    // getBubbleTag gives the tag the next bubble will get, one past the last one used.
    EXPECT_EQ(salon->getBubbleTag(), HairSalon::kFirstBubbleTag + 1);
}

// Chance decides which strands turn and whether a drop appears, so the test makes 120 moves. It
// checks the limit of one front and one back strand after each move, but the share of drops only
// over the total.
TEST_F(HairSalonTools, TheShowerTurnsAtMostOneFrontAndOneBackStrandAMoveAndWetsAboutAThird) {
    choose(tool::kShower);
    const Vec2 start = design::point(560, 560);
    down(start);
    stepFrames(1);
    int turnedTotal = 0;
    for (int move = 1; move <= 120; ++move) {
        std::vector<float> before;
        for (int i = 0; i < salon_hair::kStrandCount; ++i) before.push_back(strand(i).rotation);
        // Jumps 10.5 points sideways and back while sinking by at most 1.1, so the finger keeps
        // travelling yet stays over the same hair: move 1 goes to (10.5, -0.1) from the start,
        // move 2 to (0, -0.2).
        moveTo(start + Vec2(move % 2 == 0 ? 0 : 10.5f, static_cast<float>(-(move % 12)) * 0.1f));
        int front = 0, back = 0;
        for (int i = 0; i < salon_hair::kStrandCount; ++i) {
            // Only a change of angle shows that a strand was turned, so one that already hangs at
            // 180 is not counted.
            if (strand(i).rotation == before[static_cast<size_t>(i)]) continue;
            EXPECT_FLOAT_EQ(strand(i).rotation, 180);
            (i < salon_hair::kFrontCount ? front : back) += 1;
        }
        ASSERT_LE(front, 1);
        ASSERT_LE(back, 1);
        turnedTotal += front + back;
    }
    release();
    ASSERT_GT(turnedTotal, 30);
    // Taken from the tags handed out and not from the batch's children, so drops that have already
    // gone still count. The limits are wide around a third: 60 turns need more than 10 and fewer
    // than 40 drops.
    const int drops = salon->getDropTag() - HairSalon::kFirstDropTag;
    EXPECT_GT(drops, turnedTotal / 6);
    EXPECT_LT(drops, turnedTotal * 2 / 3);
}

TEST_F(HairSalonTools, TheShowerRinsesTheOldestBubbleUnderItOneAMove) {
    // Two bubbles side by side on the hair, then the shower's probe over both.
    const Vec2 p = modelPoint(kLock, 0.5f);
    // Two processed moves, 12 points apart, make the two bubbles.
    drag({p + Vec2(0, 15), p, p + Vec2(0, -12)});
    ASSERT_EQ(salon->getBubbleBatch()->getChildrenCount(), 2u);
    tap(iconHome(tool::kShower));
    // The probe stands 120 ry left of and 11 ry above the finger.
    const Vec2 finger = p + Vec2(120 * design::ry(), -11 * design::ry() - 6);
    drag({finger + Vec2(0, 15), finger}, false);
    ASSERT_EQ(salon->getBubbleBatch()->getChildrenCount(), 1u);
    EXPECT_EQ(salon->getBubbleBatch()->getChildren().front()->getTag(), HairSalon::kFirstBubbleTag + 1) << "the first tag goes first";
    // Away and back again gives the shower new moves within the same touch, and these rinse the
    // bubble that is left.
    moveTo(finger + Vec2(0, 12));
    moveTo(finger);
    EXPECT_EQ(salon->getBubbleBatch()->getChildrenCount(), 0u);
    release();
}

TEST_F(HairSalonTools, AFingerTakenAwayBySystemIsAReleaseNeverATap) {
    choose(tool::kComb);
    const Vec2 p = modelPoint(kLock, 0.5f);
    drag({p + Vec2(0, 15), p}, false);
    ASSERT_TRUE(salon->isWorking());
    // The cancel arrives over an icon, where an ordinary lift could be taken for a tap. The work
    // must end all the same, and the gear must be in view again.
    send(&tarnel::Director::handleTouchesCancel, iconHome(tool::kComb));
    stepFrames(1);
    EXPECT_FALSE(salon->isWorking());
    EXPECT_TRUE(salon->isSoundPending());
    EXPECT_TRUE(hairSpaSetting->getItem(SettingButton::Gear)->isVisible());
    // A move that arrives without a touch-down does nothing.
    moveTo(p + Vec2(0, 30));
    EXPECT_FALSE(salon->isWorking());
}

TEST_F(HairSalonTools, ThePageChangeAndTheTowelClearBubblesAndDrops) {
    for (int k = 0; k < 6; ++k) workOn(kLock + 10 * k, 0.5f);
    const size_t bubbles = salon->getBubbleBatch()->getChildrenCount();
    ASSERT_GT(bubbles, 2u);
    // The towel wipes what it touches.
    tap(iconHome(tool::kTowel));
    const tarnel::Node* first = salon->getBubbleBatch()->getChildren().front();
    // The position is copied because the wipe may remove the bubble, after which `first` must not
    // be used.
    const Vec2 at = first->getPosition();
    drag({at + Vec2(0, 15), at});
    EXPECT_LT(salon->getBubbleBatch()->getChildrenCount(), bubbles);
    // The shower leaves drops; the next page takes every bubble and drop away.
    tap(iconHome(tool::kShower));
    // Drops come by chance, so strokes are repeated until one is there, 40 at most so that a
    // failure ends in the assertion below and not in an endless loop. The end point shifts by 20
    // units over five strokes to reach different strands.
    for (int k = 0; k < 40 && salon->getDropBatch()->getChildrenCount() == 0; ++k) {
        drag({design::point(560, 560), design::point(560 + 20.0f * (k % 5), 540)});
    }
    ASSERT_GT(salon->getDropBatch()->getChildrenCount(), 0u);
    choose(tool::kShampoo);
    workOn(kLock);
    ASSERT_GT(salon->getBubbleBatch()->getChildrenCount(), 0u);
    pressNext();
    EXPECT_EQ(salon->getBubbleBatch()->getChildrenCount(), 0u);
    EXPECT_EQ(salon->getDropBatch()->getChildrenCount(), 0u);
}

// One processed move adds 0.1 * s to the length and gives back the full width at once: the stub
// goes from 0.04 * s to 0.14 * s in height, and straight to rx in width.
TEST_F(HairSalonTools, OilGrowsStubsAndShavedStrandsBackAStepAMove) {
    choose(tool::kHairOil);
    const float s = design::s();
    makeStub(kLock);
    makeHidden(kLock + 1);
    salon->modelForTests().edit(kLock + 1).scaleY = 0.3f * s;
    const Vec2 root = strand(kLock).root;
    drag({root + Vec2(-15, 0), root});
    EXPECT_FLOAT_EQ(strand(kLock).scaleX, design::rx());
    EXPECT_FLOAT_EQ(strand(kLock).scaleY, 0.14f * s);
    EXPECT_FLOAT_EQ(salon->getStrand(kLock)->getScaleY(), 0.14f * s);
    // Whether the oil reaches the shaved neighbour depends on where its root lies, so its return
    // is asked for only if the probe covers that root or the finger is over the strand.
    if (salon->getProbe()->boundingBox().containsPoint(strand(kLock + 1).root) ||
        salon->model().underFinger(kLock + 1, root)) {
        EXPECT_TRUE(strand(kLock + 1).visible);
        EXPECT_TRUE(salon->getStrand(kLock + 1)->isVisible());
    }
    // Full-length strands stay as they are.
    const float longOne = strand(0).scaleY;
    salon->modelForTests().edit(0).scaleY = s;
    drag({strand(0).root + Vec2(-15, 0), strand(0).root});
    EXPECT_FLOAT_EQ(strand(0).scaleY, s);
    (void)longOne;
}

// --- Colour -----------------------------------------------------------------------------------

TEST_F(HairSalonTools, SprayingTintsWithPuffsAndTheTwelfthColourUndoesIt) {
    // Bottles are numbered from 1 and the palette from 0, hence kPalette[5] for bottle 6.
    chooseBottle(6);
    workOn(kLock, 0.5f, Vec2(-15, 0));
    EXPECT_EQ(strand(kLock).colour, salon_layout::kPalette[5]);
    EXPECT_EQ(salon->getStrand(kLock)->getColor(), salon_layout::kPalette[5]);
    size_t puffs = 0;
    for (const tarnel::Node* child : salon->getChildren()) {
        if (shows(child, "HairParticleImage.png")) ++puffs;
    }
    EXPECT_GT(puffs, 0u);
    // Twelve frames at 60 a second are 0.2 s, a little more than a puff's life.
    stepFrames(12);
    for (const tarnel::Node* child : salon->getChildren()) {
        ASSERT_FALSE(shows(child, "HairParticleImage.png")) << "puffs go after 0.15 s";
    }
    chooseBottle(12);
    workOn(kLock, 0.5f, Vec2(-15, 0));
    EXPECT_EQ(strand(kLock).colour, salon_hair::kHairColour);
}

// --- Cutting ----------------------------------------------------------------------------------

TEST_F(HairSalonTools, CutsShortenToTheFingerAndDropPiecesThatFallAndGo) {
    // `byRy` picks the scale by which the cut length is multiplied, the one point where the three
    // tools differ here.
    struct Case {
        int tool;
        bool byRy;   // the razor cuts to f * ry, the others to f * s
    };
    for (const Case c : {Case{tool::kScissors, false}, Case{tool::kTrimmer, false}, Case{tool::kRazor, true}}) {
        SCOPED_TRACE(c.tool);
        choose(c.tool);
        // Locks whose tools differ in the remainder by 5 lie 20 apart, which keeps one tool's cut
        // away from the next one's lock.
        const int i = kLock + 20 * (c.tool % 5);
        salon->modelForTests().edit(i).scaleY = design::ry();
        const Vec2 p = modelPoint(i, 0.6f);
        // The distance is cut down to whole points before it becomes a share of the picture's
        // height. With a picture 200 high and the finger 90.7 from the root, f is 90 / 200 = 0.45.
        const float f = std::floor(strand(i).root.distance(p)) / salon->model().pictureSize().height;
        drag({p + Vec2(-15, 0), p}, false);
        EXPECT_FLOAT_EQ(strand(i).scaleY, f * (c.byRy ? design::ry() : design::s()));
        EXPECT_FLOAT_EQ(salon->getStrand(i)->getScaleY(), strand(i).scaleY);
        const float after = strand(i).scaleY;
        // Leaves and returns within the same touch. The strand now ends at the finger, so the
        // second pass finds nothing to take off.
        moveTo(p + Vec2(-15, 0));
        moveTo(p);
        EXPECT_FLOAT_EQ(strand(i).scaleY, after) << "the same spot again: nothing";
        release();
    }
    // Pieces fall 100 ry, fade, and are gone after half a second.
    stepFrames(31);
    EXPECT_EQ(fallingPieces(), 0);
}

// A stroke can cut several strands besides the one aimed at, so cuts are found by comparing all
// lengths before and after. Pieces are counted by the growth in the salon's children while the
// finger is still down.
TEST_F(HairSalonTools, AboutHalfTheCutsDropAPieceAndEveryPieceGoes) {
    choose(tool::kScissors);
    const size_t resting = salon->getChildrenCount();
    int cuts = 0, pieces = 0;
    for (int i = 0; i < salon_hair::kFrontCount; i += 2) {
        std::vector<float> lengths;
        for (int k = 0; k < salon_hair::kStrandCount; ++k) lengths.push_back(strand(k).scaleY);
        const size_t children = salon->getChildrenCount();
        const Vec2 p = modelPoint(i, 0.7f);
        drag({p + Vec2(-15, 0), p}, false);
        for (int k = 0; k < salon_hair::kStrandCount; ++k) cuts += strand(k).scaleY < lengths[static_cast<size_t>(k)] ? 1 : 0;
        pieces += static_cast<int>(salon->getChildrenCount() - children);
        release();
        // Lets this stroke's pieces disappear before the next count of children; any left over
        // would vanish during a later stroke and lower its number.
        stepFrames(31);
    }
    // With too few cuts the share would swing too far by chance. For 100 cuts the limits below
    // allow 31 to 69 pieces.
    ASSERT_GT(cuts, 60);
    EXPECT_GT(pieces, cuts * 3 / 10);
    EXPECT_LT(pieces, cuts * 7 / 10);
    EXPECT_EQ(salon->getChildrenCount(), resting) << "every piece is gone again";
}

}  // namespace
