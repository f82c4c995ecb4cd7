/*
 * Pins down how nodes behave: transforms and bounding boxes, drawing order, entering and leaving
 * the running scene, ownership of children, and what happens when callbacks change the tree in the
 * middle of a walk over it. Many tests use small Node subclasses that write to a journal of
 * strings and compare it whole, which checks order and count together. The journals are locals of
 * a test, so a node must not write to one after the test or loop round that owns it has ended.
 * EngineTest supplies the running scene, the frame stepping and the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "tarnel/actions/MoveActions.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/base/SlotPool.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/scene/Layer.h"
#include "tarnel/scene/Node.h"
#include "tarnel/scene/Sprite.h"

namespace tarnel {
namespace {

using test::EngineTest;

// Records its life and drawing into a shared journal.
class Probe : public Node {
public:
    // The journal is borrowed and has to outlive the probe's last entry. It may be null only for a
    // probe that is never entered, exited or drawn, since those methods do not check it.
    static Probe* create(std::string name, std::vector<std::string>* journal) {
        auto* probe = new Probe();
        probe->name_ = std::move(name);
        probe->journal_ = journal;
        probe->autorelease();
        return probe;
    }
    void onEnter() override {
        // Noted before the base call, which passes the event on to the children; otherwise their
        // entries would come before the parent's.
        journal_->push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override {
        journal_->push_back("exit " + name_);
        Node::onExit();
    }
    // A visit calls this at the node's own place among its children, so the bare name in the
    // journal marks that place.
    void draw(Renderer&, const AffineTransform&) override { journal_->push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

using tarnel::test::QuadRecorder;

void expectRectNear(const Rect& actual, const Rect& expected) {
    // Leaves room for float rounding in rotations and scales.
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kTolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kTolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

class NodeTest : public EngineTest {};

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentInParentSpace) {
    struct Case {
        const char* name;
        Vec2 anchor;
        Vec2 position;
        float scaleX, scaleY, rotation;
        // The position then places the bottom-left corner, while scale and rotation still pivot on
        // the anchor. Doubling 100 x 50 about its centre (50, 25) with the corner at (0, 0) moves
        // the corner to (-50, -25).
        bool ignoreAnchor;
        Rect expected;
    };
    // The content is 100 x 50. A clockwise quarter turn about a corner at (10, 10) points the
    // width downwards, from y 10 to -90, and the height to the right, from x 10 to 60. A negative
    // scale still has to give a box of positive size.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {200, 100}, 1, 1, 0, false, {150, 75, 100, 50}},
        {"scaled about the centre", {0.5f, 0.5f}, {200, 100}, 2, 2, 0, false, {100, 50, 200, 100}},
        {"scaled unevenly", {0.5f, 0.5f}, {200, 100}, 0.5f, 2, 0, false, {175, 50, 50, 100}},
        {"flipped", {0.5f, 0.5f}, {200, 100}, -1, 1, 0, false, {150, 75, 100, 50}},
        {"scaled to nothing", {0.5f, 0.5f}, {200, 100}, 0, 0, 0, false, {200, 100, 0, 0}},
        {"quarter turn about the centre", {0.5f, 0.5f}, {200, 100}, 1, 1, 90, false, {175, 50, 50, 100}},
        {"quarter turn clockwise about the corner", {0, 0}, {10, 10}, 1, 1, 90, false, {10, -90, 50, 100}},
        {"anchor top-right", {1, 1}, {100, 100}, 1, 1, 0, false, {0, 50, 100, 50}},
        {"placed by the corner, scaled about the centre", {0.5f, 0.5f}, {0, 0}, 2, 2, 0, true, {-50, -25, 200, 100}},
        {"placed by the corner, turned about the centre", {0.5f, 0.5f}, {0, 0}, 1, 1, 90, true, {25, -25, 50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize({100, 50});
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        expectRectNear(node->boundingBox(), c.expected);
    }
}

TEST_F(NodeTest, BoundingBoxOfAnEighthTurnIsTheSquareAroundTheDiamond) {
    Node* node = Node::create();
    node->setContentSize({100, 100});
    node->setRotation(45);
    // A new node's anchor is its centre, and its position is (0, 0). The corners of the turned
    // square lie half a diagonal away, about 70.7, in each axis direction.
    const float half = 50 * std::sqrt(2.0f);
    expectRectNear(node->boundingBox(), {-half, -half, 2 * half, 2 * half});
}

TEST_F(NodeTest, EveryChangeOfWhatTheTransformDependsOnShowsAtOnce) {
    // Each change lands on a node whose transform was just read; it must match a node built fresh.
    struct Case {
        const char* name;
        std::function<void(Node*)> change;
    };
    const Case cases[] = {
        {"position", [](Node* n) { n->setPosition({7, -3}); }},
        {"position x", [](Node* n) { n->setPositionX(40); }},
        {"anchor", [](Node* n) { n->setAnchorPoint({0, 1}); }},
        {"content size", [](Node* n) { n->setContentSize({30, 90}); }},
        {"scale", [](Node* n) { n->setScale(3); }},
        {"scale x", [](Node* n) { n->setScaleX(-1); }},
        {"scale y", [](Node* n) { n->setScaleY(0.25f); }},
        {"rotation", [](Node* n) { n->setRotation(-30); }},
        {"placed by the corner", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
    };
    // Size, scale and rotation are all away from their defaults, so that each change really alters
    // the matrix; moving the anchor of an empty node, for one, would do nothing.
    const auto start = [](Node* n) {
        n->setContentSize({100, 50});
        n->setPosition({20, 10});
        n->setScale(1.5f, 0.5f);
        n->setRotation(45);
    };
    const auto expectSameTransform = [](const AffineTransform& a, const AffineTransform& b) {
        // Within a few units in the last place, since both nodes go through the same arithmetic.
        EXPECT_FLOAT_EQ(a.a, b.a);
        EXPECT_FLOAT_EQ(a.b, b.b);
        EXPECT_FLOAT_EQ(a.c, b.c);
        EXPECT_FLOAT_EQ(a.d, b.d);
        EXPECT_FLOAT_EQ(a.tx, b.tx);
        EXPECT_FLOAT_EQ(a.ty, b.ty);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* used = Node::create();
        start(used);
        // This read is what gives the test its point: a node that keeps its matrix has now stored
        // one, and a setter that failed to mark it stale would make the later read return the old
        // values.
        const AffineTransform before = used->nodeToParentTransform();
        c.change(used);
        Node* fresh = Node::create();
        start(fresh);
        c.change(fresh);
        EXPECT_NE(used->nodeToParentTransform(), before) << "the change must matter for this case to mean anything";
        expectSameTransform(used->nodeToParentTransform(), fresh->nodeToParentTransform());
        expectRectNear(used->boundingBox(), fresh->boundingBox());
    }
}

TEST_F(NodeTest, RightAnglesTurnExactlyAndOtherAnglesMatchTheCircle) {
    struct Case {
        float degrees;
        float cosine, sine;  // of the clockwise angle
    };
    // Whole quarter turns have to be exact, because a cosine taken of a rounded pi / 2 comes out
    // near zero but not zero. The list goes past a full circle: 450 is 90 + 360, and -540 lands on
    // the same place as 180.
    const Case exact[] = {{90, 0, 1}, {180, -1, 0}, {270, 0, -1}, {-90, 0, -1}, {360, 1, 0}, {450, 0, 1}, {-540, -1, 0}};
    for (const Case& c : exact) {
        SCOPED_TRACE(c.degrees);
        const AffineTransform t = AffineTransform::rotationClockwise(c.degrees);
        EXPECT_EQ(t.a, c.cosine);
        EXPECT_EQ(t.d, c.cosine);
        EXPECT_EQ(t.c, c.sine);
        // For a sine of 0 this expects -0.0, which compares equal to 0.
        EXPECT_EQ(t.b, -c.sine);
    }
    // Includes angles just below and above 45 and some many turns away, where a reduction to one
    // quarter turn could pick the wrong side.
    for (float degrees : {1.0f, 30.0f, 44.9f, 45.1f, 100.0f, -135.0f, 200.5f, 359.0f, 1234.5f, -7000.25f}) {
        SCOPED_TRACE(degrees);
        const double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
        const AffineTransform t = AffineTransform::rotationClockwise(degrees);
        EXPECT_NEAR(t.a, std::cos(radians), 1e-6);
        EXPECT_NEAR(t.c, std::sin(radians), 1e-6);
        EXPECT_NEAR(t.b, -std::sin(radians), 1e-6);
    }
    // Not a number is treated as no rotation, which keeps it from spreading into the matrix.
    EXPECT_EQ(AffineTransform::rotationClockwise(std::numeric_limits<float>::quiet_NaN()), AffineTransform::identity());
}

TEST_F(NodeTest, DrawingFollowsAMovedParentAndANewParent) {
    Node* first = Node::create();
    first->setContentSize({100, 100});
    first->setPosition({200, 100});
    Node* second = Node::create();
    second->setContentSize({100, 100});
    second->setPosition({400, 100});
    second->setRotation(90);
    Sprite* child = Sprite::createWithTexture(test::whiteTexture(10, 10));
    // Measured from the parent's bottom-left corner. The first parent is 100 wide and centred at
    // (200, 100), so its corner is (150, 50) and the child's centre lands at (210, 100).
    child->setPosition({60, 50});
    first->addChild(child);
    Node* root = Node::create();
    root->addChild(first);
    root->addChild(second);

    QuadRecorder recorder;
    // Draws the whole tree anew and returns the middle of the single quad. Averaging two opposite
    // corners gives the centre under rotation as well.
    const auto drawnCentre = [&] {
        recorder.beginFrame({}, {}, {});
        root->visit(recorder, AffineTransform::identity());
        const std::vector<Quad> quads = recorder.allQuads();
        EXPECT_EQ(quads.size(), 1u);
        // The expectation above does not stop the test, so an empty list has to be kept from being
        // indexed.
        if (quads.empty()) return Vec2();
        return Vec2((quads[0].bl.x + quads[0].tr.x) / 2, (quads[0].bl.y + quads[0].tr.y) / 2);
    };
    EXPECT_TRUE(drawnCentre().fuzzyEquals({210, 100}, 1e-3f));
    // (5, 5) is the middle of the 10 x 10 sprite in its own space, so the conversion has to agree
    // with where it was drawn.
    EXPECT_TRUE(child->convertToWorldSpace({5, 5}).fuzzyEquals({210, 100}, 1e-3f));

    first->setPosition({250, 120});  // only the parent moves
    // The parent went by (50, 20) and the child must follow, although nothing was set on the child
    // itself.
    EXPECT_TRUE(drawnCentre().fuzzyEquals({260, 120}, 1e-3f));
    EXPECT_TRUE(child->convertToWorldSpace({5, 5}).fuzzyEquals({260, 120}, 1e-3f));

    // Keeps the child alive through the moment without a parent; given back once the new parent
    // holds it.
    child->retain();
    child->removeFromParent();
    second->addChild(child);  // turned a quarter clockwise about its centre (400, 100)
    child->release();
    // The child sits 10 to the right of the parent's centre, and a clockwise quarter turn makes
    // that 10 below it.
    EXPECT_TRUE(drawnCentre().fuzzyEquals({400, 90}, 1e-3f));
    EXPECT_TRUE(child->convertToWorldSpace({5, 5}).fuzzyEquals({400, 90}, 1e-3f));
}

TEST_F(NodeTest, ChildPositionsAreInTheParentsSpaceFromItsBottomLeft) {
    struct Case {
        const char* name;
        float parentScale, parentRotation;
        Vec2 childPosition;
        Vec2 expectedWorld;
    };
    // The parent is 200 x 100, centred at (300, 200).
    const Case cases[] = {
        {"centre of the parent", 1, 0, {100, 50}, {300, 200}},
        {"bottom-left corner", 1, 0, {0, 0}, {200, 150}},
        {"top-right corner of a doubled parent", 2, 0, {200, 100}, {500, 300}},
        {"top-right corner of a parent turned clockwise", 1, 90, {200, 100}, {350, 100}},
        {"doubled and turned", 2, 90, {200, 100}, {400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setContentSize({200, 100});
        parent->setPosition({300, 200});
        parent->setScale(c.parentScale);
        parent->setRotation(c.parentRotation);
        Node* child = Node::create();
        child->setPosition(c.childPosition);
        parent->addChild(child);

        // In the last case the corner is (100, 50) from the parent's centre, doubled to (200,
        // 100), and turned clockwise to (100, -200). Added to (300, 200), that gives (400, 0).
        EXPECT_TRUE(child->convertToWorldSpace({0, 0}).fuzzyEquals(c.expectedWorld, 1e-3f));
        // The way back must undo the way there, scale and rotation included.
        EXPECT_TRUE(parent->convertToNodeSpace(c.expectedWorld).fuzzyEquals(c.childPosition, 1e-3f));
        // Relative to the anchor: the parent's centre is the origin.
        EXPECT_TRUE(parent->convertToNodeSpaceAR(c.expectedWorld)
                        .fuzzyEquals(c.childPosition - Vec2(100, 50), 1e-3f));
        EXPECT_TRUE(parent->convertToWorldSpaceAR(c.childPosition - Vec2(100, 50))
                        .fuzzyEquals(c.expectedWorld, 1e-3f));
    }
}

TEST_F(NodeTest, LayersAndScenesStandWithTheirCornerAtTheirPosition) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), test::kDesignSize);
    layer->setPosition({10, 20});
    // With an ordinary node the position would place the centre; a layer's box starts right at its
    // position.
    EXPECT_EQ(layer->boundingBox(), Rect(10, 20, 568, 320));
    // The anchor stays the pivot of scale.
    layer->setScale(0.5f);
    // Halving about the centre pulls the corner in by half of (284, 160), which is (142, 80).
    expectRectNear(layer->boundingBox(), {10 + 142, 20 + 80, 284, 160});
}

TEST_F(NodeTest, ChildrenDrawInZOrderNegativeBeforeTheParentEqualZInOrderAdded) {
    std::vector<std::string> journal;
    Probe* parent = Probe::create("parent", &journal);
    parent->addChild(Probe::create("a(1)", &journal), 1);
    parent->addChild(Probe::create("b(-1)", &journal), -1);
    parent->addChild(Probe::create("c(0)", &journal), 0);
    parent->addChild(Probe::create("d(-1)", &journal), -1);
    parent->addChild(Probe::create("e(0)", &journal), 0);
    Probe* hidden = Probe::create("hidden(2)", &journal);
    // Hiding a node takes its whole subtree out of the drawing, so neither of these two names may
    // appear in the journal.
    hidden->addChild(Probe::create("under hidden", &journal), -5);
    hidden->setVisible(false);
    parent->addChild(hidden, 2);

    NullRenderer renderer;
    parent->visit(renderer, AffineTransform::identity());
    // Children below zero come first, then the parent itself, then those from zero up. Equal
    // values keep the order in which they were added.
    EXPECT_EQ(journal, (std::vector<std::string>{"b(-1)", "d(-1)", "parent", "c(0)", "e(0)", "a(1)"}));

    // Reordering to an equal z puts the child after its new equals.
    journal.clear();
    // The visit has left the list sorted for drawing, so its front is b(-1) and not a(1), which
    // was added first.
    parent->reorderChild(parent->getChildren().front(), 0);  // b
    parent->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(journal, (std::vector<std::string>{"d(-1)", "parent", "c(0)", "e(0)", "b(-1)", "a(1)"}));
}

TEST_F(NodeTest, ManyChildrenDrawOnceEachInZOrderWhereverTheyLie) {
    struct Case {
        const char* name;
        size_t count;
        size_t bytesBetween;  // other memory made between one child and the next
    };
    const Case cases[] = {
        {"a few", 5, 0},
        {"many made in a row", 40, 0},
        {"many with memory between", 40, 4096},
        {"hundreds", 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        std::vector<std::unique_ptr<char[]>> between;
        Probe* parent = Probe::create("parent", &journal);
        std::vector<std::pair<int, size_t>> expected;  // z, arrival
        for (size_t i = 0; i < c.count; ++i) {
            // Runs through -2, 0, 2, -1, 1 and repeats, so each stretch of five children covers
            // all five values out of order.
            const int z = static_cast<int>(i * 7 % 5) - 2;
            parent->addChild(Probe::create(std::to_string(i), &journal), z);
            expected.emplace_back(z, i);
            // Held until the round ends, so that the children do not lie side by side in memory.
            if (c.bytesBetween) between.push_back(std::make_unique<char[]>(c.bytesBetween));
        }
        // The sort has to be stable, because equal z values are drawn in order of arrival.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> order;
        for (const auto& [z, i] : expected) {
            // The parent draws itself once, just ahead of the first child whose z is not negative.
            if (z >= 0 && std::find(order.begin(), order.end(), "parent") == order.end()) order.push_back("parent");
            order.push_back(std::to_string(i));
        }

        NullRenderer renderer;
        parent->visit(renderer, AffineTransform::identity());
        EXPECT_EQ(journal, order);
    }
}

TEST_F(NodeTest, EnterAndExitGoParentFirstAndChildrenInTheOrderAdded) {
    std::vector<std::string> journal;
    Probe* root = Probe::create("root", &journal);
    Probe* a = Probe::create("a", &journal);
    a->addChild(Probe::create("a1", &journal));
    root->addChild(a, 5);
    root->addChild(Probe::create("b", &journal), -1);
    EXPECT_TRUE(journal.empty()) << "nothing enters outside the running scene";

    runSceneWith(root);
    // The z values 5 and -1 would reverse a and b when drawing; entering goes by order of arrival
    // instead.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter root", "enter a", "enter a1", "enter b"}));
    EXPECT_TRUE(a->isRunning());

    journal.clear();
    a->addChild(Probe::create("late", &journal));
    // Joining a running parent enters the newcomer at once and does not enter its siblings again.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter late"}));

    journal.clear();
    // The parent's hold ends with the removal, and root is still needed for the release below.
    root->retain();
    root->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"exit root", "exit a", "exit a1", "exit late", "exit b"}));
    EXPECT_FALSE(a->isRunning());
    root->release();
}

TEST_F(NodeTest, ChildrenEnterInTheOrderAddedWhateverTheirZAndReorders) {
    struct Case {
        const char* name;
        int reorders;  // of the first child, each one as if it were added again
    };
    // Few reorders leave the order numbers dense; many leave them far apart.
    for (const Case c : {Case{"dense", 1}, Case{"sparse", 500}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        Probe* root = Probe::create("root", &journal);
        Probe* first = Probe::create("first", &journal);
        root->addChild(first, 0);
        root->addChild(Probe::create("high", &journal), 3);
        root->addChild(Probe::create("low", &journal), -2);
        root->addChild(Probe::create("mid", &journal), 1);
        // Each reorder counts as a new arrival, so first ends up last however often it happens.
        // The z alternates between 2 and 0, so it ends at 2 after one reorder and at 0 after 500.
        for (int i = 0; i < c.reorders; ++i) root->reorderChild(first, i % 2 == 0 ? 2 : 0);
        runSceneWith(root);
        EXPECT_EQ(journal, (std::vector<std::string>{"enter root", "enter high", "enter low", "enter mid", "enter first"}));
        // Takes the scene down while this round's journal still exists, since its probes point to
        // it.
        Director::reset();
    }
}

TEST_F(NodeTest, ActionsAndTimersWaitWhileTheNodeIsNotRunning) {
    Node* node = Node::create();
    // The node stands outside any tree while frames pass, so the test has to hold it itself.
    node->retain();
    int ticks = 0;
    // 60 units in one second at 60 frames a second is one unit a frame, which makes the positions
    // below equal to the number of frames spent running.
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    node->schedule([&](float) { ++ticks; }, "tick", 0);
    stepFrames(10);
    // Both were started already, but they wait for the node to enter a running scene.
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(ticks, 0);

    Scene* scene = runSceneWith(node);
    stepFrames(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_EQ(ticks, 10);

    scene->removeChild(node, false);  // leaves without cleanup: paused, not stopped
    stepFrames(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene->addChild(node);
    stepFrames(5);
    // Picks up where it stopped, 10 + 5; the frames spent outside the scene are not made up for.
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    EXPECT_EQ(ticks, 15);

    scene->removeChild(node);  // with cleanup: stopped
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    node->release();
}

TEST_F(NodeTest, AChildWhoseExitTakesItselfAwayIsFreedOnceItsRemovalIsDone) {
    // Only the parent holds the child; its exit removes it again, so the inner removal lets it go
    // while the outer one still has the cleanup to run.
    class Leaver : public Node {
    public:
        std::vector<std::string>* journal = nullptr;
        void onExit() override {
            journal->push_back("exit");
            Node::onExit();
            // Runs inside the outer removal. It finds the parent still set, so a second removal of
            // the same child begins here.
            removeFromParent();
        }
        void cleanup() override {
            journal->push_back("cleanup");
            Node::cleanup();
        }
        ~Leaver() override { journal->push_back("free"); }
    };
    for (const bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
        std::vector<std::string> journal;
        Node* parent = Node::create();
        auto* child = new Leaver();
        child->journal = &journal;
        parent->addChild(child);
        child->release();  // the parent's hold only
        runSceneWith(parent);
        parent->removeChild(child, cleanup);
        // Last in the journal: no callback reaches the child after its destructor has run.
        EXPECT_EQ(journal.back(), "free");
        // Two removals are under way, yet the parent's single hold may be given back only once.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "free"), 1);
        EXPECT_TRUE(parent->getChildren().empty());
    }
}

TEST_F(NodeTest, RemovingAllChildrenWhileTheirExitsChangeTheTree) {
    // A child whose exit takes a later sibling away, and one whose exit adds a new child.
    class Meddler : public Node {
    public:
        std::function<void()> onLeave;
        void onExit() override {
            // The base call comes first, so the callback changes the tree after this node has
            // stopped running.
            Node::onExit();
            if (onLeave) onLeave();
        }
    };
    std::vector<std::string> journal;
    Node* parent = Node::create();
    Meddler* first = new Meddler();
    first->autorelease();
    Probe* taken = Probe::create("taken", &journal);
    Meddler* adder = new Meddler();
    adder->autorelease();
    Probe* last = Probe::create("last", &journal);
    Probe* late = Probe::create("late", &journal);
    parent->addChild(first);
    parent->addChild(taken);
    parent->addChild(adder);
    parent->addChild(last);
    int ticks = 0;
    last->schedule([&](float) { ++ticks; }, "tick", 0);
    last->runAction(MoveBy::create(1, Vec2(60, 0)));
    runSceneWith(parent);
    // Set only once the tree stands, so nothing but the removal below can set them off.
    first->onLeave = [&] { parent->removeChild(taken); };
    adder->onLeave = [&] { parent->addChild(late); };
    journal.clear();

    parent->removeAllChildren();
    // The child taken by its sibling exits once, not again when the walk reaches its place. The
    // newcomer enters because the parent is still running, and the walk leaves it alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit taken", "enter late", "exit last"}));
    EXPECT_EQ(parent->getChildren(), std::vector<Node*>{late}) << "what the exits added stays";
    for (Node* gone : std::initializer_list<Node*>{first, taken, adder, last}) {
        EXPECT_EQ(gone->getParent(), nullptr);
        EXPECT_FALSE(gone->isRunning());
        EXPECT_EQ(gone->getReferenceCount(), 1u) << "only the autorelease pool holds it";
    }
    // Removal of all cleans up too: actions and timers are gone, not merely paused.
    EXPECT_EQ(last->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(last->isScheduled("tick"));
    stepFrames(2);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(late->isRunning());
    parent->removeAllChildren();  // the probes write to this test's journal
}

TEST_F(NodeTest, RemovingAllChildrenFreesThoseNobodyKeepsOnceEveryChildIsOut) {
    // Each freed child notes, as it goes, whether its parent still lists anyone and whether the
    // kept siblings are still attached.
    class Witness : public Node {
    public:
        std::function<void(Witness*)> onFree;
        ~Witness() override {
            if (onFree) onFree(this);
        }
    };
    struct Case {
        const char* name;
        std::vector<bool> kept;  // per child, in the order added: held by someone besides the parent
        bool running;
    };
    const Case cases[] = {{"none kept, running", {false, false, false}, true},
                          {"some kept, running", {true, false, true, false}, true},
                          {"all kept, not running", {true, true}, false},
                          {"freed and kept between, not running", {false, true, false}, false}};
    Scene* scene = runSceneWith(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> parent(Node::create());
        std::vector<RefPtr<Node>> keepers;
        std::vector<Witness*> children;
        std::vector<std::string> journal;
        for (size_t i = 0; i < c.kept.size(); ++i) {
            auto* child = new Witness();  // ours until the parent holds it
            // For three children the z values are 3, 2, 1, so the one added last is drawn first.
            parent->addChild(child, static_cast<int>(c.kept.size() - i));  // drawn in the reverse order
            // The keeper takes its own hold before the creation reference is released. Afterwards
            // a kept child has two holders, and any other has only its parent.
            if (c.kept[i]) keepers.emplace_back(child);
            child->release();
            children.push_back(child);
        }
        for (Witness* child : children) {
            child->onFree = [&, parent = parent.get()](Witness* gone) {
                bool keptOut = true;
                // Stays true only if each kept sibling has already lost its parent at the moment
                // this child is freed.
                for (const RefPtr<Node>& kept : keepers) keptOut = keptOut && kept->getParent() == nullptr;
                // The freed child is only compared by address to find the place in which it was
                // added.
                const size_t index = static_cast<size_t>(std::find(children.begin(), children.end(), gone) - children.begin());
                journal.push_back("free " + std::to_string(index) + (parent->getChildrenCount() == 0 ? " alone" : " listed") +
                                  (keptOut ? " kept out" : " kept in"));
            };
        }
        if (c.running) scene->addChild(parent.get());
        ASSERT_EQ(parent->isRunning(), c.running);
        ASSERT_EQ(parent->getChildren().front(), children.back());  // sorted for drawing, as after a frame
        parent->removeAllChildren();

        std::vector<std::string> expected;
        // Counts down because drawing order is the reverse of adding order here. With children 0
        // and 2 kept, the journal has to read 3, then 1. Testing before decrementing lets the
        // unsigned index reach 0 without wrapping.
        for (size_t i = c.kept.size(); i-- > 0;) {
            if (!c.kept[i]) expected.push_back("free " + std::to_string(i) + " alone kept out");
        }
        EXPECT_EQ(journal, expected) << "freed in drawing order, after every child left";
        EXPECT_EQ(parent->getChildrenCount(), 0u);
        for (const RefPtr<Node>& kept : keepers) {
            EXPECT_EQ(kept->getParent(), nullptr);
            EXPECT_FALSE(kept->isRunning());
            EXPECT_EQ(kept->getReferenceCount(), 1u) << "only its keeper holds it";
        }
        scene->removeAllChildren();
        // The kept children die with the keepers, after the journal and the list of children
        // declared later are already gone, so their callbacks must be taken away first.
        for (const RefPtr<Node>& kept : keepers) static_cast<Witness*>(kept.get())->onFree = nullptr;
    }
}

TEST_F(NodeTest, ChildrenTheExitsOfARemovalOfAllTakeAwayAreFreedOnlyOnceEveryChildLeft) {
    // Only the parent holds its three children; the middle one's exit meddles.
    class Actor : public Node {
    public:
        std::string name;
        std::vector<std::string>* journal = nullptr;
        std::function<void()> onLeave;
        void onExit() override {
            Node::onExit();
            // Noted after the base call and before the meddling, so an exit caused by the callback
            // appears after this one.
            journal->push_back("exit " + name);
            if (onLeave) onLeave();
        }
        ~Actor() override { journal->push_back("free " + name); }
    };
    struct Case {
        const char* name;
        std::function<void(Node* parent, std::vector<Actor*>& actors)> meddle;
    };
    const Case cases[] = {
        {"takes an earlier sibling away", [](Node* parent, std::vector<Actor*>& a) { parent->removeChild(a[0]); }},
        {"takes itself away", [](Node* parent, std::vector<Actor*>& a) { parent->removeChild(a[1]); }},
        {"takes a later sibling away", [](Node* parent, std::vector<Actor*>& a) { parent->removeChild(a[2]); }},
        {"removes all again", [](Node* parent, std::vector<Actor*>&) { parent->removeAllChildren(); }},
    };
    Scene* scene = runSceneWith(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        RefPtr<Node> parent(Node::create());
        std::vector<Actor*> actors;
        for (const char* name : {"a", "b", "c"}) {
            auto* actor = new Actor();
            actor->name = name;
            actor->journal = &journal;
            parent->addChild(actor);
            // Leaves the parent as the only holder, so its removal is what frees the actor.
            actor->release();
            actors.push_back(actor);
        }
        scene->addChild(parent.get());
        bool meddled = false;
        actors[1]->onLeave = [&] {
            // The flag is set before the meddling starts, so an exit reached again from inside it
            // cannot meddle a second time.
            if (!std::exchange(meddled, true)) c.meddle(parent.get(), actors);
        };
        parent->removeAllChildren();
        EXPECT_EQ(parent->getChildrenCount(), 0u);
        // Every exit (each child once) comes before any child is freed, and all are freed.
        ASSERT_EQ(journal.size(), 6u) << testing::PrintToString(journal);
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(journal[i].rfind("exit ", 0), 0u) << journal[i];
        std::vector<std::string> frees(journal.begin() + 3, journal.end());
        // The order of the frees among themselves is left open; only their place after the exits
        // is fixed.
        std::sort(frees.begin(), frees.end());
        EXPECT_EQ(frees, (std::vector<std::string>{"free a", "free b", "free c"}));
        scene->removeAllChildren();
    }
}

TEST_F(NodeTest, CallbacksThatChangeTheTreeWhileTheChildrenEnterExitOrCleanUp) {
    // Three children only the parent holds; the middle one meddles once in the callback tested.
    enum class Phase { Enter, Exit, Cleanup };
    class Actor : public Node {
    public:
        std::string name;
        std::vector<std::string>* journal = nullptr;
        // Called after the base method in each callback, with the phase that has just run, so the
        // tree changes once the node's own step is done.
        std::function<void(Phase)> meddle;
        void onEnter() override {
            journal->push_back("enter " + name);
            Node::onEnter();
            if (meddle) meddle(Phase::Enter);
        }
        void onExit() override {
            journal->push_back("exit " + name);
            Node::onExit();
            if (meddle) meddle(Phase::Exit);
        }
        void cleanup() override {
            journal->push_back("cleanup " + name);
            Node::cleanup();
            if (meddle) meddle(Phase::Cleanup);
        }
        ~Actor() override { journal->push_back("free " + name); }
    };
    using Journal = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(Node* parent, std::vector<Actor*>& actors, Actor* added)> meddle;
        // In the cleanup walk the parent is not running, so removals journal no exit. A sibling
        // that was already cleaned up is cleaned again by its removal, hence "cleanup a" twice.
        Journal enter, exit, cleanup;  // what each walk journals
    };
    // Take the first entry, on entering: a and b enter, b removes a, which exits and is cleaned up
    // at once, then c enters, and only after the walk is a freed. A later sibling removed before
    // its turn never enters, so it has no exit either. A child added while entering enters before
    // the walk goes on to c; one added during the exit or cleanup walk is not visited by it.
    const Case cases[] = {
        {"takes an earlier sibling away", [](Node* parent, auto& a, Actor*) { parent->removeChild(a[0]); },
         {"enter a", "enter b", "exit a", "cleanup a", "enter c", "free a"},
         {"exit a", "exit b", "cleanup a", "exit c", "free a"},
         {"cleanup a", "cleanup b", "cleanup a", "cleanup c", "free a"}},
        {"takes itself away", [](Node* parent, auto& a, Actor*) { parent->removeChild(a[1]); },
         {"enter a", "enter b", "exit b", "cleanup b", "enter c", "free b"},
         {"exit a", "exit b", "cleanup b", "exit c", "free b"},
         {"cleanup a", "cleanup b", "cleanup b", "cleanup c", "free b"}},
        {"takes a later sibling away", [](Node* parent, auto& a, Actor*) { parent->removeChild(a[2]); },
         {"enter a", "enter b", "cleanup c", "free c"},
         {"exit a", "exit b", "exit c", "cleanup c", "free c"},
         {"cleanup a", "cleanup b", "cleanup c", "free c"}},
        {"removes all", [](Node* parent, auto&, Actor*) { parent->removeAllChildren(); },
         {"enter a", "enter b", "exit a", "cleanup a", "exit b", "cleanup b", "cleanup c", "free a", "free b", "free c"},
         {"exit a", "exit b", "cleanup a", "cleanup b", "exit c", "cleanup c", "free a", "free b", "free c"},
         {"cleanup a", "cleanup b", "cleanup a", "cleanup b", "cleanup c", "free a", "free b", "free c"}},
        {"adds a child", [](Node* parent, auto&, Actor* added) { parent->addChild(added); },
         {"enter a", "enter b", "enter d", "enter c"},
         {"exit a", "exit b", "exit c"},
         {"cleanup a", "cleanup b", "cleanup c"}},
    };
    Scene* scene = runSceneWith(nullptr);
    for (const Case& c : cases) {
        for (const Phase phase : {Phase::Enter, Phase::Exit, Phase::Cleanup}) {
            SCOPED_TRACE(std::string(c.name) + (phase == Phase::Enter ? ", enter" : phase == Phase::Exit ? ", exit" : ", cleanup"));
            Journal journal;
            RefPtr<Node> parent(Node::create());
            std::vector<Actor*> actors;
            // Returns the actor with its creation reference still held; the caller has to release
            // it once something else holds the actor.
            const auto make = [&](const char* name) {
                auto* actor = new Actor();
                actor->name = name;
                actor->journal = &journal;
                return actor;
            };
            for (const char* name : {"a", "b", "c"}) {
                Actor* actor = make(name);
                parent->addChild(actor);
                actor->release();
                actors.push_back(actor);
            }
            RefPtr<Actor> added(make("d"));
            // Leaves the RefPtr as the holder, so d survives the cases that never add it.
            added->release();
            bool meddled = false;
            actors[1]->meddle = [&](Phase now) {
                // The phase is checked first, so that entering the scene does not use up the
                // single chance before the callback under test has come.
                if (now == phase && !std::exchange(meddled, true)) c.meddle(parent.get(), actors, added.get());
            };
            // The exit walk needs a running parent, and entering it ahead of the clear keeps those
            // entries out of the journal. For the enter walk the parent joins only after the
            // clear.
            if (phase == Phase::Exit) scene->addChild(parent.get());
            journal.clear();
            if (phase == Phase::Enter) scene->addChild(parent.get());
            // Removed without cleanup, so the journal shows the exits and only those cleanups that
            // the meddling causes.
            if (phase == Phase::Exit) scene->removeChild(parent.get(), false);
            if (phase == Phase::Cleanup) parent->cleanup();
            const Journal& expected = phase == Phase::Enter ? c.enter : phase == Phase::Exit ? c.exit : c.cleanup;
            EXPECT_EQ(journal, expected);
            const auto frees = [](const Journal& j) {
                return std::count_if(j.begin(), j.end(), [](const std::string& e) { return e.rfind("free ", 0) == 0; });
            };
            const auto freedByTheWalk = frees(journal);
            journal.clear();  // the meddler acted once and stays quiet from here (some actors are gone)
            // Takes everything apart while the journal still exists, giving up the scene's hold,
            // the parent's, and lastly the local ones on parent and d.
            scene->removeAllChildren();
            parent->removeAllChildren();
            parent = nullptr;
            added = nullptr;
            // Four actors were made, a, b, c and d, and each frees itself either during the walk
            // or in the teardown.
            EXPECT_EQ(frees(journal) + freedByTheWalk, 4) << "every child is freed in the end";
        }
    }
}

TEST_F(NodeTest, ChildrenAreRetainedUntilRemoved) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 0, 7);
    // One hold by the autorelease pool and one by the parent.
    EXPECT_EQ(child->getReferenceCount(), 2u);
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(child->getParent(), parent);

    // Refused with a log line, so the child is neither listed twice nor held twice.
    parent->addChild(child);  // already has a parent
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_TRUE(hasLogContaining("already has a parent"));

    parent->removeChildByTag(7);
    // The parent's hold is gone and the pool's is left, which is why the child can still be asked
    // for its parent.
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
}

TEST_F(NodeTest, NodesOfEveryKindLieInTheOrderMadeAndGiveTheirMemoryBackWhenFreed) {
    if (!SlotPool::kEnabled) GTEST_SKIP() << "the sanitiser sees every node's own allocation";
    // Other nodes may already be alive, so the counts below are relative to this one.
    const size_t before = nodeSlotPool().slotsInUse();
    std::vector<std::vector<Node*>> kinds(4);
    for (int i = 0; i < 300; ++i) {
        kinds[0].push_back(Node::create());
        kinds[1].push_back(Sprite::create());
        kinds[2].push_back(Layer::create());
        // These probes are never entered or drawn, so they can do without a journal.
        kinds[3].push_back(Probe::create("p", nullptr));
    }
    // 300 rounds of four kinds.
    EXPECT_EQ(nodeSlotPool().slotsInUse(), before + 1200);
    // Each lies past the one made before it, unless it opened a block of its own.
    const auto blockOf = [](const Node* node) {
        // Clears the low bits of the address to get the start of its block, which needs a block
        // size that is a power of two and blocks aligned to it. With 0x1000 bytes, for instance,
        // 0x5230 gives 0x5000.
        return reinterpret_cast<uintptr_t>(node) & ~uintptr_t{nodeSlotPool().blockBytes() - 1};
    };
    for (const std::vector<Node*>& nodes : kinds) {
        for (size_t i = 1; i < nodes.size(); ++i) {
            // Each kind is compared only with itself, because the four were made in turn and may
            // differ in size.
            if (blockOf(nodes[i]) == blockOf(nodes[i - 1])) {
                EXPECT_GT(nodes[i], nodes[i - 1]) << i;
            }
        }
    }
    // Freed through the base class: each goes back into the slot of its own size.
    AutoreleasePool::instance().clear();
    // Nothing but the pool held these nodes, so clearing it frees them all, whatever their class.
    EXPECT_EQ(nodeSlotPool().slotsInUse(), before);
}

TEST_F(NodeTest, LayerColorDrawsOneWindowQuadWithPremultipliedColour) {
    QuadRecorder renderer;
    setCurrentRenderer(&renderer);
    runSceneWith(LayerColor::create(Color4B{255, 128, 0, 128}));
    stepFrames(1);
    // The recorder is a local, so the engine must let go of it before the test ends.
    setCurrentRenderer(nullptr);

    ASSERT_EQ(renderer.allQuads().size(), 1u);
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_EQ(renderer.batches[0].shader, ShaderKind::ColorOnly);
    const Quad& quad = renderer.batches[0].quads[0];
    // The colour is multiplied by alpha before it reaches the quad: 255 * 128 / 255 is 128, and
    // 128 * 128 / 255 rounds to 64.
    EXPECT_EQ(quad.bl.color, (Color4B{128, 64, 0, 128}));
    EXPECT_EQ(Vec2(quad.bl.x, quad.bl.y), Vec2(0, 0));
    // From corner to corner of the 568 x 320 window, though no size was given.
    EXPECT_EQ(Vec2(quad.tr.x, quad.tr.y), Vec2(568, 320));
}

namespace nested {
class TitleLayer : public Layer {
public:
    static TitleLayer* create() {
        auto* layer = new TitleLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
};
}  // namespace nested

TEST_F(NodeTest, ClassNamesLoseTheirNamespaces) {
    EXPECT_EQ(nodeClassName(*Node::create()), "Node");
    // The class sits inside tarnel, an unnamed namespace and nested; all three have to go from the
    // name.
    EXPECT_EQ(nodeClassName(*nested::TitleLayer::create()), "TitleLayer");
}

}  // namespace
}  // namespace tarnel
