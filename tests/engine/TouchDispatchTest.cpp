/*
 * Drives the touch dispatcher through the director with fingers in view pixels and checks which
 * handlers hear of them, and in what order. Handlers write a line for each call into one journal
 * shared by the test, so a single comparison covers order, phase and finger ids. The dispatcher is
 * given plain pointers to handlers the tests own, so tests that loop over cases reset the director
 * before a case's handlers are destroyed. Later tests cover unusable points, changes made during a
 * dispatch and layers that register themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tarnel/core/Touch.h"
#include "tarnel/core/TouchDispatcher.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
namespace {

using test::EngineTest;

// Notes every call as "NAME phase id..." and claims what `claims` accepts.
class Recorder : public TouchDelegate {
public:
    // The journal belongs to the test and must outlive the recorder. Sharing it between recorders
    // is what makes the order among them visible.
    Recorder(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {}

    // The call is noted before the answer is known, so a refused touch leaves a "began" line too.
    // onBegan runs in between, which lets a test change registrations in the middle of a dispatch.
    bool onTouchBegan(Touch* t) override {
        note("began", {t});
        if (onBegan) onBegan();
        return claims(t);
    }
    void onTouchMoved(Touch* t) override { note("moved", {t}); }
    void onTouchEnded(Touch* t) override { note("ended", {t}); }
    // The list forms, used for standard handlers, put all ids of one call on one line, so two
    // fingers in one call read "standard began 1 2".
    void onTouchesBegan(const std::vector<Touch*>& ts) override { note("began", ts); }
    void onTouchesMoved(const std::vector<Touch*>& ts) override { note("moved", ts); }
    void onTouchesEnded(const std::vector<Touch*>& ts) override { note("ended", ts); }

    // Claims everything unless a test replaces it. It is asked on "began" alone; later phases
    // depend on what the dispatcher remembers.
    std::function<bool(const Touch*)> claims = [](const Touch*) { return true; };
    std::function<void()> onBegan;

private:
    void note(const char* phase, const std::vector<Touch*>& ts) {
        std::string line = name_ + " " + phase;
        for (const Touch* t : ts) line += " " + std::to_string(t->getId());
        journal_->push_back(line);
    }
    std::string name_;
    std::vector<std::string>* journal_;
};

class TouchDispatchTest : public EngineTest {
protected:
    // Asked for anew on each use, because resetDirector replaces the director between cases and a
    // kept reference could dangle.
    TouchDispatcher& dispatcher() { return director().getTouchDispatcher(); }
    // Fingers by id at view pixel x (y in the middle of the view).
    static void begin(std::initializer_list<TouchPoint> points) { director().handleTouchesBegin(points); }
    static void move(std::initializer_list<TouchPoint> points) { director().handleTouchesMove(points); }
    static void end(std::initializer_list<TouchPoint> points) { director().handleTouchesEnd(points); }

    std::vector<std::string> journal;
};

TEST_F(TouchDispatchTest, LowerPriorityFirstAndAmongEqualsTheLastRegistered) {
    Recorder a("a", &journal), b("b", &journal), c("c", &journal), d("d", &journal);
    // Nobody claims the touch, so it travels past each handler and the journal shows the full
    // order.
    for (Recorder* r : {&a, &b, &c, &d}) r->claims = [](const Touch*) { return false; };
    dispatcher().addTargetedDelegate(&a, 5, false);
    dispatcher().addTargetedDelegate(&b, -3, false);
    dispatcher().addTargetedDelegate(&c, 5, false);
    dispatcher().addTargetedDelegate(&d, 0, false);
    // Priorities -3, 0, 5, 5 give b, d, then c before a, because c registered later than a at the
    // same priority.
    begin({{1, 10, 10}});
    EXPECT_EQ(journal, (std::vector<std::string>{"b began 1", "d began 1", "c began 1", "a began 1"}));
}

// Runs small scripts of registrations against a fresh dispatcher, then one touch shows the
// resulting order.
TEST_F(TouchDispatchTest, OrderHoldsThroughRemovalsRegisteringAgainAndPriorityChanges) {
    // "+x p": register x (targeted) at priority p; "-x": remove x; "=x p": change x's priority.
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"half of one priority removed: the rest keep their order",
         {"+a 0", "+b 0", "+c 0", "+d 0", "+e 0", "+f 0", "-b", "-d", "-f"},
         {"e", "c", "a"}},
        {"a removal after the others were packed takes the right one",
         {"+a 0", "+b 0", "+c 0", "+d 0", "+e 0", "+f 0", "-b", "-d", "-f", "-c", "+g 0"},
         {"g", "e", "a"}},
        {"registered again: first among its equals",
         {"+a 0", "+b 0", "+c 0", "-a", "+a 0"},
         {"a", "c", "b"}},
        {"every one removed, then new ones", {"+a 3", "+b 3", "-a", "-b", "+c 3", "+d 1"}, {"d", "c"}},
        {"a priority change keeps the order of registering",
         {"+a 0", "+b 5", "+c 5", "=a 5"},
         {"c", "b", "a"}},
        {"moved below the others", {"+a 0", "+b 0", "+c 0", "=a -1"}, {"a", "c", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetDirector();
        journal.clear();
        // Owns the handlers by name for the whole case, so "-a" followed by "+a" registers the
        // same object again, not a new one.
        std::map<std::string, std::unique_ptr<Recorder>> handlers;
        for (const std::string& step : c.steps) {
            const std::string name = step.substr(1, 1);
            // The number starts at index 3, after the sign, the name and a space: "=a -1" gives
            // -1. A removal such as "-b" has no number and its 0 goes unused.
            const int priority = step.size() > 2 ? std::stoi(step.substr(3)) : 0;
            auto& handler = handlers[name];
            // Looking up a new name puts an empty pointer into the map, so the handler is made on
            // first use.
            if (!handler) {
                handler = std::make_unique<Recorder>(name, &journal);
                handler->claims = [](const Touch*) { return false; };
            }
            switch (step[0]) {
                case '+': dispatcher().addTargetedDelegate(handler.get(), priority, false); break;
                case '-': dispatcher().removeDelegate(handler.get()); break;
                case '=': dispatcher().setPriority(handler.get(), priority); break;
            }
        }
        // One finger reaches every registered handler, as none claims it.
        begin({{1, 10, 10}});
        std::vector<std::string> order;
        // Cuts "e began 1" down to "e".
        for (const std::string& line : journal) order.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(order, c.expected);
        // The dispatcher goes while the handlers it points to still exist; the map frees them at
        // the end of this pass.
        Director::reset();
    }
}

// Compares the dispatcher with a plain list kept by the test, with enough handlers that removals
// come in large groups and not singly.
TEST_F(TouchDispatchTest, OrderHoldsWhenHandlersComeAndGoInNumbers) {
    // Many handlers leave between dispatches (a screen tearing down); those left, and those that
    // come after, go in order: lower priority first, among equals the last registered first.
    constexpr int kCount = 240;
    struct Case {
        const char* name;
        // Both predicates take the registration number, not the priority.
        std::function<bool(int)> leavesFirst;   // before a dispatch
        std::function<bool(int)> leavesSecond;  // after it
        int newPriority;                        // of the handlers registered at the end
    };
    const Case cases[] = {
        {"the first ones leave", [](int i) { return i < 200; }, [](int i) { return i == 230; }, 0},
        {"every other one leaves, then more", [](int i) { return i % 2 == 0; }, [](int i) { return i % 3 == 0; }, 1},
        {"a whole priority leaves, another comes", [](int i) { return i % 4 == 0; }, [](int i) { return i % 4 == 1; }, 9},
        {"all leave", [](int) { return true; }, [](int) { return false; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetDirector();
        journal.clear();
        // Nothing is erased from here during a case, so a registration number stays a valid index
        // after its handler has left the dispatcher.
        std::vector<std::unique_ptr<Recorder>> handlers;
        // The test's own record of who is registered, from which the expected order is worked out.
        std::vector<std::pair<int, int>> placed;  // priority, registration
        // Numbers go up with each registration, so among equals the higher number is the later
        // one.
        const auto add = [&](int priority) {
            const int id = static_cast<int>(handlers.size());
            handlers.push_back(std::make_unique<Recorder>(std::to_string(id), &journal));
            handlers.back()->claims = [](const Touch*) { return false; };
            dispatcher().addTargetedDelegate(handlers.back().get(), priority, false);
            placed.emplace_back(priority, id);
        };
        const auto leave = [&](const std::function<bool(int)>& leaves) {
            // Removes from the dispatcher and from the record in the same step, so the two cannot
            // drift apart.
            std::erase_if(placed, [&](const std::pair<int, int>& p) {
                if (!leaves(p.second)) return false;
                dispatcher().removeDelegate(handlers[static_cast<size_t>(p.second)].get());
                return true;
            });
        };
        // The finger is lifted again so that the next tap can begin with the same id. No handler
        // claims it, so the end adds no lines and each handler appears once.
        const auto tap = [&] {
            journal.clear();
            begin({{1, 10, 10}});
            end({{1, 10, 10}});
            std::vector<std::string> order;
            for (const std::string& line : journal) order.push_back(line.substr(0, line.find(' ')));
            return order;
        };
        const auto expected = [&] {
            std::vector<std::pair<int, int>> sorted = placed;
            std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
                // Lower priority first, then the higher number: 4 and 0 both have priority 0, and
                // 4 comes before 0.
                return a.first != b.first ? a.first < b.first : a.second > b.second;
            });
            std::vector<std::string> order;
            for (const auto& p : sorted) order.push_back(std::to_string(p.second));
            return order;
        };
        // Out of 240 handlers, 60 get priority 0, 60 get priority 1 and 120 get priority 5, mixed
        // together in registering order.
        for (int i = 0; i < kCount; ++i) add(i % 4 == 0 ? 0 : i % 4 == 1 ? 1 : 5);
        // When the first 200 leave, numbers 200 to 239 remain. With i % 4 == 0 exactly the
        // handlers of priority 0 go.
        leave(c.leavesFirst);
        EXPECT_EQ(tap(), expected());
        // This second removal follows a dispatch and comes right before new registrations, so both
        // changes are waiting when the next tap arrives. It sees just those still in the record.
        leave(c.leavesSecond);
        for (int i = 0; i < 3; ++i) add(c.newPriority);
        EXPECT_EQ(tap(), expected());
        // Empties the dispatcher; the tap after it must reach nobody.
        leave([](int) { return true; });
        EXPECT_TRUE(tap().empty());
        Director::reset();
    }
}

TEST_F(TouchDispatchTest, AfterAllAreRemovedAHandlerMayRegisterAgainAndACopyStartsUnregistered) {
    // Held by pointer so that it can be destroyed in the middle of the test.
    auto gone = std::make_unique<Recorder>("gone", &journal);
    Recorder kept("kept", &journal);
    dispatcher().addTargetedDelegate(gone.get(), 0, false);
    dispatcher().addStandardDelegate(&kept, 0);
    // Copied while the original is registered, so any registration state carried in the object
    // would show up in the copy.
    const Recorder copy = kept;
    EXPECT_TRUE(dispatcher().hasDelegate(&kept));
    EXPECT_FALSE(dispatcher().hasDelegate(&copy)) << "a copy is not registered where the original is";

    dispatcher().removeAllDelegates();
    gone.reset();  // freed after the removal of all: nothing may reach it again
    // Removing all must also clear what is known about each handler, or registering `kept` again
    // below could be taken for a repeat.
    EXPECT_FALSE(dispatcher().hasDelegate(&kept));
    dispatcher().addStandardDelegate(&kept, 0);
    EXPECT_TRUE(dispatcher().hasDelegate(&kept));
    begin({{1, 10, 10}});
    end({{1, 10, 10}});
    // One line per phase shows that `kept` is registered once, and that the freed handler is not
    // called.
    EXPECT_EQ(journal, (std::vector<std::string>{"kept began 1", "kept ended 1"}));
    dispatcher().removeDelegate(&kept);
    EXPECT_FALSE(dispatcher().hasDelegate(&kept));
}

TEST_F(TouchDispatchTest, AHandlerMovedToAnotherPriorityKeepsTheTouchItClaimed) {
    Recorder held("held", &journal), other("other", &journal);
    other.claims = [](const Touch*) { return false; };
    // Swallows, so `other` hears nothing of the finger, not even the beginning.
    dispatcher().addTargetedDelegate(&held, 0, true);
    dispatcher().addTargetedDelegate(&other, 5, false);
    begin({{1, 10, 10}});
    // Moves `held` from before `other` to after it while the finger is down. The claim has to move
    // along, or the end would be lost.
    dispatcher().setPriority(&held, 10);
    end({{1, 10, 10}});
    EXPECT_EQ(journal, (std::vector<std::string>{"held began 1", "held ended 1"}));
}

TEST_F(TouchDispatchTest, TargetedHandlersGoBeforeStandardOnesWhateverThePriority) {
    Recorder standard("standard", &journal), targeted("targeted", &journal);
    targeted.claims = [](const Touch*) { return false; };
    // By priority alone the standard handler would come first, -1000 against 1000; the kind of
    // handler decides before the number does.
    dispatcher().addStandardDelegate(&standard, -1000);
    dispatcher().addTargetedDelegate(&targeted, 1000, false);
    begin({{1, 10, 10}});
    EXPECT_EQ(journal, (std::vector<std::string>{"targeted began 1", "standard began 1"}));
}

// Runs the same touch with and without swallowing; the first handler claims it in both cases, so
// the flag is the one difference.
TEST_F(TouchDispatchTest, SwallowingKeepsAClaimedTouchFromEveryoneAfter) {
    struct Case {
        const char* name;
        bool swallows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"swallowed", true, {"first began 1", "first moved 1", "first ended 1"}},
        {"shared",
         false,
         {"first began 1", "second began 1", "standard began 1", "first moved 1", "second moved 1",
          "standard moved 1", "first ended 1", "second ended 1", "standard ended 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetDirector();
        journal.clear();
        // These live for one case, so the director is reset at the end of the pass before they are
        // destroyed.
        Recorder first("first", &journal), second("second", &journal), standard("standard", &journal);
        dispatcher().addTargetedDelegate(&first, -1, c.swallows);
        dispatcher().addTargetedDelegate(&second, 0, false);
        dispatcher().addStandardDelegate(&standard, 0);
        // In the shared case each phase goes through the three handlers in full before the next
        // one starts, the targeted ones ahead of the standard one.
        begin({{1, 10, 10}});
        move({{1, 20, 10}});
        end({{1, 20, 10}});
        EXPECT_EQ(journal, c.expected);
        Director::reset();
    }
}

// Claims go with the registration: a handler taken away while holding a finger, or put back
// after, never hears of that finger again, and the others keep theirs.
TEST_F(TouchDispatchTest, AClaimEndsWithTheRegistrationThatMadeIt) {
    // Each handler takes one finger, so losing one claim can be told apart from losing both.
    Recorder gone("gone", &journal), stays("stays", &journal);
    gone.claims = [](const Touch* t) { return t->getId() == 1; };
    stays.claims = [](const Touch* t) { return t->getId() == 2; };
    dispatcher().addTargetedDelegate(&gone, 0, false);
    dispatcher().addTargetedDelegate(&stays, 0, false);
    begin({{1, 10, 10}, {2, 20, 20}});
    // Drops the "began" lines, which are not the subject here.
    journal.clear();
    dispatcher().removeDelegate(&gone);
    // The same object at the same priority. Its `claims` would accept finger 1, but that question
    // is asked when a finger begins, so the new registration starts without it.
    dispatcher().addTargetedDelegate(&gone, 0, false);
    move({{1, 11, 10}, {2, 21, 20}});
    end({{1, 11, 10}, {2, 21, 20}});
    EXPECT_EQ(journal, (std::vector<std::string>{"stays moved 2", "stays ended 2"}));
}

TEST_F(TouchDispatchTest, AHandlerGetsMovesAndEndsOnlyOfTouchesItClaimed) {
    Recorder left("left", &journal), standard("standard", &journal);
    // Claims fingers on the left half of the design area.
    left.claims = [](const Touch* t) { return t->getLocation().x < 284; };
    dispatcher().addTargetedDelegate(&left, 0, true);
    dispatcher().addStandardDelegate(&standard, 0);
    // Both fingers come in one event and are still offered to `left` one by one. It swallows
    // finger 1, so the standard handler receives finger 2 alone.
    begin({{1, 100, 360}, {2, 1000, 360}});
    move({{1, 110, 360}, {2, 1010, 360}});
    // The fingers lift in separate events, so the journal shows each end going to the handler that
    // had the finger.
    end({{2, 1010, 360}});
    end({{1, 110, 360}});
    EXPECT_EQ(journal, (std::vector<std::string>{"left began 1", "left began 2", "standard began 2", "left moved 1",
                                                 "standard moved 2", "standard ended 2", "left ended 1"}));
}

TEST_F(TouchDispatchTest, UnknownFingersInMovesAndEndsAreIgnored) {
    Recorder standard("standard", &journal);
    dispatcher().addStandardDelegate(&standard, 0);
    // No finger has begun yet, so neither the move nor the end has a touch to belong to.
    move({{9, 10, 10}});
    end({{9, 10, 10}});
    begin({{1, 10, 10}});
    end({{1, 10, 10}});
    end({{1, 10, 10}});  // already ended
    EXPECT_EQ(journal, (std::vector<std::string>{"standard began 1", "standard ended 1"}));
}

// Notes "phase id x,y" with the design location, so the point each handler saw is visible.
class WhereRecorder : public TouchDelegate {
public:
    // Keeps a pointer to the test's journal and does not own it.
    explicit WhereRecorder(std::vector<std::string>* journal) : journal_(journal) {}
    // The comma notes the touch first and then returns true, so the handler claims each finger it
    // is offered.
    bool onTouchBegan(Touch* t) override { return note("began", t), true; }
    void onTouchMoved(Touch* t) override { note("moved", t); }
    void onTouchEnded(Touch* t) override { note("ended", t); }

private:
    void note(const char* phase, const Touch* t) {
        const Vec2 p = t->getLocation();
        // The casts cut off fractions, so 443.75 would be written as 443.
        journal_->push_back(std::string(phase) + " " + std::to_string(t->getId()) + " " +
                            std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }
    std::vector<std::string>* journal_;
};

// Sends NaN and infinite coordinates in each phase and checks that handlers see just finite
// places.
TEST_F(TouchDispatchTest, PointsThatAreNotNumbersNeverReachHandlers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    WhereRecorder where(&journal);
    dispatcher().addTargetedDelegate(&where, 0, true);

    // One bad point does not spoil the event for its neighbour: finger 2 still begins, at 640 *
    // 568 / 1280 = 284 and (720 - 360) * 320 / 720 = 160.
    begin({{1, nan, 360}, {2, 640, 360}});  // finger 1 is refused, finger 2 begins
    move({{2, inf, 10}});                  // no usable place: no move
    end({{1, 10, 10}});                    // finger 1 never began
    end({{2, nan, nan}});                  // still lifts, where it was last seen
    // The end has no usable place of its own, so it reports the last good one. Dropping it instead
    // would leave the handler holding a finger that has lifted.
    EXPECT_EQ(journal, (std::vector<std::string>{"began 2 284,160", "ended 2 284,160"}));
    // Three events carry a bad point: the beginning, the move and the last end. The end of finger
    // 1 has good coordinates and is ignored for being unknown, without this message.
    EXPECT_EQ(logLinesContaining("not a usable point"), 3u) << "one line per event";

    journal.clear();
    // A new finger must begin alone, at its own place, with no trace of fingers 1 and 2.
    begin({{3, 640, 360}});
    EXPECT_EQ(journal, std::vector<std::string>{"began 3 284,160"}) << "nothing of the refused fingers is left";
}

TEST_F(TouchDispatchTest, HandlersAddedOrRemovedDuringADispatchTakeEffectAfterIt) {
    Recorder early("early", &journal), added("added", &journal), removed("removed", &journal);
    early.claims = [](const Touch*) { return false; };
    removed.claims = [](const Touch*) { return false; };
    // Runs inside the dispatch. The check at the top makes the change happen once, since `early`
    // is called again for the second finger.
    early.onBegan = [&] {
        if (dispatcher().hasDelegate(&added)) return;
        dispatcher().addTargetedDelegate(&added, -10, false);
        dispatcher().removeDelegate(&removed);
    };
    dispatcher().addTargetedDelegate(&early, 0, false);
    dispatcher().addTargetedDelegate(&removed, 1, false);
    begin({{1, 10, 10}});
    // `removed` still hears this touch although it was taken away before its turn, and `added`
    // does not, although -10 would put it first.
    EXPECT_EQ(journal, (std::vector<std::string>{"early began 1", "removed began 1"}));
    // Once the dispatch is over, both changes are in force.
    EXPECT_TRUE(dispatcher().hasDelegate(&added));
    EXPECT_FALSE(dispatcher().hasDelegate(&removed));

    journal.clear();
    begin({{2, 10, 10}});
    // Now `added` leads with priority -10. It claims the finger but does not swallow, so `early`
    // hears of it too.
    EXPECT_EQ(journal, (std::vector<std::string>{"added began 2", "early began 2"}));
}

class TouchLayer : public Layer {
public:
    // The layer is handed to the autorelease pool, so a caller who needs it for longer must retain
    // it or add it to a parent.
    static TouchLayer* create(std::vector<std::string>* journal) {
        auto* layer = new TouchLayer();
        layer->init();
        layer->journal_ = journal;
        layer->autorelease();
        return layer;
    }
    // Notes the place of the first finger only; the list must not be empty.
    void onTouchesBegan(const std::vector<Touch*>& touches) override {
        const Vec2 p = touches.front()->getLocation();
        journal_->push_back("layer " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }

private:
    // Not owned, and null until create() has set it, so a touch must not arrive before then.
    std::vector<std::string>* journal_ = nullptr;
};

// The layer registers itself when two conditions hold, touch enabled and running in a scene. The
// test switches each of them and asks the dispatcher after every change.
TEST_F(TouchDispatchTest, ALayerTakesTouchesWhileRunningWithTouchEnabled) {
    TouchLayer* layer = TouchLayer::create(&journal);
    layer->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher().hasDelegate(layer)) << "not running yet";
    // The scene becomes the running one at once, so no frame has to be stepped before the layer is
    // registered.
    Scene* scene = runSceneWith(layer);
    EXPECT_TRUE(dispatcher().hasDelegate(layer));

    // View pixels, origin top-left; handlers see design points, origin bottom-left.
    begin({{1, 640, 180}});
    // x is 640 * 568 / 1280 = 284. y is turned over and scaled: (720 - 180) * 320 / 720 = 240.
    EXPECT_EQ(journal, std::vector<std::string>{"layer 284,240"});

    // While the layer runs, the switch works immediately in both directions.
    layer->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher().hasDelegate(layer));
    layer->setTouchEnabled(true);
    EXPECT_TRUE(dispatcher().hasDelegate(layer));

    // Keeps the layer alive through the removal, which gives up the scene's reference; the check
    // after it still needs a valid pointer. The release below balances this.
    layer->retain();
    scene->removeChild(layer);
    EXPECT_FALSE(dispatcher().hasDelegate(layer)) << "left the running scene";
    layer->release();
}

}  // namespace
}  // namespace tarnel
