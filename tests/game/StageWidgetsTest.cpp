// The smaller stage widgets: the touch-down menu, the sound action and the hint hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "HintAnimation.h"
#include "MenuTouchDown2.h"
#include "SoundAction.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/core/Touch.h"
#include "tarnel/render/ImageCodec.h"
#include "tarnel/scene/Layer.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

namespace {

// Encodes a 40 by 40 picture whose bytes are all 255, four per pixel, so it is white and fully
// opaque. The tests below register it under the file names that the widgets load. A failed encode
// is reported here, but the function still returns whatever bytes it has.
std::string squarePng() {
    tarnel::Image image;
    image.width = image.height = 40;
    image.rgba.assign(40 * 40 * 4, 255);
    std::vector<uint8_t> png;
    EXPECT_TRUE(tarnel::encodePng(image, png));
    return std::string(png.begin(), png.end());
}

// A stage layer that only writes down the touches it gets.
class TouchLog : public tarnel::Layer {
public:
    static TouchLog* create() { return tarnel::createAutoreleased<TouchLog>(); }
    bool init() override {
        if (!tarnel::Layer::init()) return false;
        // The layer has to ask for touches, otherwise the log would stay empty and the order
        // checks below would have nothing to compare.
        setTouchEnabled(true);
        return true;
    }
    void onTouchesBegan(const std::vector<tarnel::Touch*>& touches) override { note("began", touches); }
    void onTouchesMoved(const std::vector<tarnel::Touch*>& touches) override { note("moved", touches); }
    void onTouchesEnded(const std::vector<tarnel::Touch*>& touches) override { note("ended", touches); }

    std::vector<std::string> events;
    // Grows in step with events: entry i is where the touch of events[i] was.
    std::vector<tarnel::Vec2> points;

private:
    // Takes the first touch of the batch, so the batch must not be empty. The tests send one
    // finger at a time, which makes the first touch the whole batch.
    void note(const char* what, const std::vector<tarnel::Touch*>& touches) {
        events.emplace_back(what);
        points.push_back(touches.front()->getLocation());
    }
};

// --- Touch-down menu --------------------------------------------------------------------------

class TouchDownMenuTest : public GameTest {
protected:
    // The picture is registered before the items that name it are created, and the scene runs only
    // once the tree is complete. The menu hangs under a node of its own, so a test can hide the
    // menu's parent while the stage goes on receiving touches.
    void SetUp() override {
        GameTest::SetUp();
        addResource("tool.png", squarePng());
        stage = TouchLog::create();
        holder = tarnel::Node::create();
        stage->addChild(holder);
        first = tarnel::MenuItemImage::create("tool.png", "tool.png", [this](tarnel::Ref*) {
            fired.push_back("first");
            // What the stage sees at that moment: the finger is still down.
            stageEventsWhenFired = stage->events.size();
        });
        second = tarnel::MenuItemImage::create("tool.png", "tool.png", [this](tarnel::Ref*) { fired.push_back("second"); });
        // The items sit 200 units apart with a 40-pixel picture each, so a touch at the centre of
        // one cannot also land on the other.
        first->setPosition(tarnel::Vec2(-100, 0));
        second->setPosition(tarnel::Vec2(100, 0));
        holder->addChild(MenuTouchDown2::create({first, second}));
        runSceneWith(stage);
    }

    // Sends one finger event through the director, with the handler passed as a member pointer so
    // that begin, move and end share this code. The handlers take view coordinates, hence the
    // conversion from the design position. The touch id stays 1, which makes successive calls the
    // same finger.
    static void finger(void (tarnel::Director::*event)(std::span<const tarnel::TouchPoint>), tarnel::Vec2 design) {
        const tarnel::Vec2 view = director().convertToUI(design);
        const tarnel::TouchPoint point{1, view.x, view.y};
        (director().*event)({&point, 1});
    }
    // Half the content size is the centre in the item's own space. Converting it to world space
    // takes in the offsets of the menu and the holder, so the tests need not know where the menu
    // sits.
    static tarnel::Vec2 centreOf(tarnel::MenuItem* item) {
        return item->convertToWorldSpace(tarnel::Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
    }

    TouchLog* stage = nullptr;
    tarnel::Node* holder = nullptr;
    tarnel::MenuItemImage* first = nullptr;
    tarnel::MenuItemImage* second = nullptr;
    std::vector<std::string> fired;
    // Starts at a value no test reaches, so reading 0 later proves that the callback ran and found
    // the stage's log empty.
    size_t stageEventsWhenFired = 99;
};

TEST_F(TouchDownMenuTest, FiresOnFirstContactAndTheLayerUnderItGetsTheSameTouch) {
    const tarnel::Vec2 at = centreOf(first);
    finger(&tarnel::Director::handleTouchesBegin, at);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
    EXPECT_EQ(stageEventsWhenFired, 0u);  // the menu goes first, then the stage
    EXPECT_EQ(stage->events, std::vector<std::string>{"began"});
    EXPECT_NEAR(stage->points.front().x, at.x, 0.01f);
    EXPECT_NEAR(stage->points.front().y, at.y, 0.01f);

    // The finger drifts 2 units before it lifts. The stage must see the move and the end too, each
    // once, which shows that the menu keeps no part of the touch for itself.
    finger(&tarnel::Director::handleTouchesMove, at + tarnel::Vec2(2, 0));
    finger(&tarnel::Director::handleTouchesEnd, at + tarnel::Vec2(2, 0));
    EXPECT_EQ(fired, std::vector<std::string>{"first"});  // lifting fires nothing
    EXPECT_EQ(stage->events, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_FALSE(first->isSelected());
}

// The finger goes down on the first item, which fires, and then slides to the second. Highlight
// follows the finger, but firing belongs to the first contact alone, so the list still holds one
// entry after the lift.
TEST_F(TouchDownMenuTest, SlidingOntoAnotherItemHighlightsItWithoutFiring) {
    finger(&tarnel::Director::handleTouchesBegin, centreOf(first));
    EXPECT_TRUE(first->isSelected());
    finger(&tarnel::Director::handleTouchesMove, centreOf(second));
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    finger(&tarnel::Director::handleTouchesEnd, centreOf(second));
    EXPECT_FALSE(second->isSelected());
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST_F(TouchDownMenuTest, ClaimsNothingOffItsItemsOrUnderAHiddenParent) {
    // A point away from both items. Each begin is paired with an end, so finger 1 is up again
    // before the next contact starts.
    finger(&tarnel::Director::handleTouchesBegin, tarnel::Vec2(20, 20));
    finger(&tarnel::Director::handleTouchesEnd, tarnel::Vec2(20, 20));
    // Only the parent is hidden and the items' own flags are untouched, so the menu has to look up
    // the tree. The same centre fires in the first test.
    holder->setVisible(false);
    finger(&tarnel::Director::handleTouchesBegin, centreOf(first));
    finger(&tarnel::Director::handleTouchesEnd, centreOf(first));
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(stage->events, (std::vector<std::string>{"began", "ended", "began", "ended"}));
}

// --- Sound action -----------------------------------------------------------------------------

class SoundActionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        layer = tarnel::Layer::create();
        runSceneWith(layer);
    }
    // Looks for the file name in events that start with "effect play", so a stop of the same file
    // does not count. It searches the whole history and tells only whether the sound ever started,
    // not how often or whether it still plays.
    bool played(const std::string& file) const {
        for (const std::string& event : audio.events()) {
            if (event.rfind("effect play", 0) == 0 && event.find(file) != std::string::npos) return true;
        }
        return false;
    }
    tarnel::Layer* layer = nullptr;
};

TEST_F(SoundActionTest, LineStartsAfterTheDelayAndIsCutOffWhenItsTimeIsUp) {
    const std::string line = "TIME TO DO SOME LOVELY make up sparkle.mp3.mp3";
    auto* voice = SoundAction::create(line, 3);
    ASSERT_NE(voice, nullptr);
    layer->runAction(tarnel::Sequence::create(tarnel::DelayTime::create(1), voice));
    // At 60 frames a second the 1 s delay ends on frame 60: silent after 59, playing after one
    // more. The 3 s of the line are then 180 frames, checked at 179 and 180.
    stepFrames(59);
    EXPECT_FALSE(played(line));
    stepFrames(1);
    ASSERT_TRUE(played(line));
    EXPECT_NE(voice->getID(), 0u);
    EXPECT_EQ(audio.playingEffects().count(voice->getID()), 1u);
    stepFrames(179);
    EXPECT_EQ(audio.playingEffects().count(voice->getID()), 1u);
    stepFrames(1);
    EXPECT_TRUE(audio.playingEffects().empty());
}

// Ten frames into a 120-frame action the layer drops its actions. The sound must end with the
// action, not run on to its natural end.
TEST_F(SoundActionTest, StoppedEarlyStopsItsSound) {
    auto* voice = SoundAction::create("WOW I AM LOOKING GREAT .mp3", 2);
    layer->runAction(voice);
    stepFrames(10);
    ASSERT_EQ(audio.playingEffects().size(), 1u);
    layer->stopAllActions();
    EXPECT_TRUE(audio.playingEffects().empty());
}

TEST_F(SoundActionTest, CloneAndReversePlayTheSameLineForTheSameTime) {
    // No node runs this action, so the test holds the reference itself while it makes the copies.
    tarnel::RefPtr<SoundAction> voice(SoundAction::create("WOW I AM LOOKING GREAT .mp3", 2));
    for (SoundAction* copy : {voice->clone(), voice->reverse()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getFileName(), voice->getFileName());
        EXPECT_FLOAT_EQ(copy->getDuration(), 2);
        // A copy starts without a sound of its own, and 0 is the id of an action that has not
        // played yet.
        EXPECT_EQ(copy->getID(), 0u);
    }
}

// --- Hint hand --------------------------------------------------------------------------------

class HintTest : public GameTest {
protected:
    // Both pictures and the device profile must be in place before the hint is created, and the
    // tests read the same design factors for their expected positions.
    void SetUp() override {
        GameTest::SetUp();
        addResource(HintAnimation::kHandPicture, squarePng());
        addResource(HintAnimation::kMarkerPicture, squarePng());
        applyDeviceProfile();
        hint = HintAnimation::create();
        runSceneWith(hint);
        hand = hint->getHand();
    }
    // A hint can vanish through its visible flag or by fading to 0, so both are checked.
    static bool shows(tarnel::Sprite* sprite) { return sprite->isVisible() && sprite->getOpacity() > 0; }

    HintAnimation* hint = nullptr;
    tarnel::Sprite* hand = nullptr;
};

TEST_F(HintTest, NoseStripHandSlidesHidesAndComesBackUntilHidden) {
    const float rx = design::rx();
    const float ry = design::ry();
    // The hand is drawn 50 * rx to the right of the x passed in: 432 becomes 482 and 584 becomes
    // 634, each times rx.
    const tarnel::Vec2 from(432 * rx + 50 * rx, 338 * ry);
    const tarnel::Vec2 to(584 * rx + 50 * rx, 338 * ry);
    hint->OneWayHintAnimation(0.01f, 432 * rx, 338 * ry, 584 * rx, 338 * ry, 2147483647, 2);

    int frame = 0;
    // Turns absolute frame numbers into relative steps, so the checks read as a timeline. The
    // numbers must not go down, since frames cannot be taken back.
    const auto at = [&](int wanted) {
        stepFrames(wanted - frame);
        frame = wanted;
    };
    at(1);  // 0.01 s
    EXPECT_TRUE(shows(hand));
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_NEAR(hand->getPositionX(), from.x, 1.0f);
    // Two passes: 2 s slide, hidden and back at the start, shown again 0.2 s later.
    for (int start : {1, 133}) {
        SCOPED_TRACE(start);
        // One cycle is 132 frames: 120 for the slide and 12 hidden. The first pass runs from frame
        // 1, is halfway at 61, hides at 121 and shows again at 133, which is the start of the
        // second pass.
        at(start + 60);
        EXPECT_NEAR(hand->getPositionX(), (from.x + to.x) / 2, 1.0f);
        EXPECT_TRUE(shows(hand));
        at(start + 119);
        EXPECT_NEAR(hand->getPositionX(), to.x, 1.0f);
        EXPECT_TRUE(hand->isVisible());
        at(start + 120);
        EXPECT_FALSE(hand->isVisible());
        EXPECT_EQ(hand->getPosition(), from);
        at(start + 131);
        EXPECT_FALSE(hand->isVisible());
        at(start + 132);
        EXPECT_TRUE(hand->isVisible());
        EXPECT_NEAR(hand->getPositionX(), from.x, 1.0f);
    }

    hint->HideHint();
    // 200 frames are longer than a whole cycle, so a repeat that survived HideHint would have
    // brought the hand back by now.
    stepFrames(200);
    EXPECT_FALSE(shows(hand));
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand->getPosition(), tarnel::Vec2(HintAnimation::kParkedX, HintAnimation::kParkedY));
}

TEST_F(HintTest, NoRepeatsFadesTheHandInWithoutMoving) {
    hint->OneWayHintAnimation(0.5f, 100, 100, 300, 100, 0, 2);
    // The 0.5 s delay is 30 frames, so after 29 the hand is still transparent. The target x of 300
    // goes unused when the repeat count is 0.
    stepFrames(29);
    EXPECT_EQ(hand->getOpacity(), 0);
    stepFrames(200);
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_EQ(hand->getPosition(), tarnel::Vec2(100 + 50 * design::rx(), 100));
}

TEST_F(HintTest, TwoWaySlidesThereAndBack) {
    // Each leg lasts 1 s, or 60 frames. Unlike the one-way hint, the hand goes to exactly the x
    // values passed in, with no 50 * rx added.
    hint->TwoWayHintAnimation(0, 100, 100, 300, 100, 1, 1);
    stepFrames(60);
    EXPECT_NEAR(hand->getPositionX(), 300, 0.01f);
    stepFrames(60);
    EXPECT_NEAR(hand->getPositionX(), 100, 0.01f);
    EXPECT_TRUE(shows(hand));
}

TEST_F(HintTest, DelayedBlinkPopsUpPartWayThroughItsCycle) {
    hint->BlinkHint(tarnel::Vec2(200, 150));
    // The first blink is hidden after 20 frames and replaced, so its position and timing must
    // leave no trace in the second.
    stepFrames(20);
    hint->HideHint();
    hint->BlinkHint(tarnel::Vec2(150, 100), 1.1f);
    // 1.1 s is 66 frames, so the scale is still 0 after 65. The fade counts from the call and not
    // from the end of the delay, which is why the hand appears already part-way through its fade.
    stepFrames(65);
    EXPECT_EQ(hand->getScaleX(), 0);
    stepFrames(1);
    EXPECT_FLOAT_EQ(hand->getScaleX(), design::rx());
    EXPECT_FLOAT_EQ(hand->getScaleY(), design::ry());
    EXPECT_EQ(hand->getPosition(), tarnel::Vec2(150, 100));
    EXPECT_GT(hand->getOpacity(), 0);
    EXPECT_LT(hand->getOpacity(), 255);  // fading out: 1.1 s into the 1.5 s cycle
    stepFrames(24);                      // 1.5 s: the cycle starts again from nothing
    EXPECT_EQ(hand->getOpacity(), 0);
}

TEST_F(HintTest, HidingThePulseMarkerLeavesTheHandAlone) {
    tarnel::Sprite* marker = hint->getPulseMarker();
    hint->BlinkHint(tarnel::Vec2(200, 150));
    hint->RoundHint(tarnel::Vec2(300, 150), 0.2f);
    EXPECT_EQ(marker->getLocalZOrder(), HintAnimation::kMarkerZ);
    // The 0.2 s delay is 12 frames, so frame 13 is the first one inside the pulse.
    stepFrames(13);
    EXPECT_EQ(marker->getOpacity(), 255);
    EXPECT_LT(marker->getScaleX(), design::s());  // pulsing below its resting size

    hint->HideRoundHint();
    EXPECT_FALSE(shows(marker));
    // The hand's blink was started separately and must go on running until HideHint ends it.
    EXPECT_GT(hand->getNumberOfRunningActions(), 0u);
    hint->HideHint();
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand->getOpacity(), 0);
}

}  // namespace
