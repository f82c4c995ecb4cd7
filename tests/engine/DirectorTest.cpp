/*
 * Drives the director by hand and compares what happened with exact expected lists. The scene
 * tests run or replace a scene, step whole frames and read the journal that ProbeLayer writes as
 * it enters, exits, takes the Back key and is freed. Trace and log lines are kept by the base
 * fixture. Because lists are compared in full, the order of their entries stands for the order of
 * work within a frame, and a journal still holding lines from the setup has to be cleared before
 * the step under test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "tarnel/core/KeypadDispatcher.h"
#include "tarnel/core/NotificationCenter.h"
#include "tarnel/core/Scheduler.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
namespace {

using test::EngineTest;

// A layer that notes its life, the Back key, and whether it was freed.
class ProbeLayer : public Layer {
public:
    // The journal is set only after init(), so init() must not lead to any of the noting methods,
    // which use the pointer unchecked. The layer is returned autoreleased: unless a parent takes
    // it, the next drain of the pool frees it.
    static ProbeLayer* create(std::string name, std::vector<std::string>* journal) {
        auto* layer = new ProbeLayer();
        layer->init();
        layer->name_ = std::move(name);
        layer->journal_ = journal;
        layer->autorelease();
        return layer;
    }
    // Writes to the journal while being destroyed, so the journal has to outlive the layer.
    ~ProbeLayer() override { journal_->push_back("freed " + name_); }
    // Noted before the base call, so whatever that call sets off is journaled after this layer's
    // own line.
    void onEnter() override {
        journal_->push_back("enter " + name_);
        Layer::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal_->push_back("entered " + name_);
        Layer::onEnterTransitionDidFinish();
    }
    void onExit() override {
        journal_->push_back("exit " + name_);
        Layer::onExit();
    }
    void onBackPressed() override { journal_->push_back("back " + name_); }

private:
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

// A second class, so that a trace by class name can be told from one that names the same class for
// each scene.
class OtherLayer : public Layer {
public:
    static OtherLayer* create() {
        auto* layer = new OtherLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

class DirectorTest : public EngineTest {
protected:
    static Scene* sceneWith(Node* content) {
        Scene* scene = Scene::create();
        scene->addChild(content);
        return scene;
    }
    std::vector<std::string> journal;
};

TEST_F(DirectorTest, ViewPixelsBecomeDesignPointsWithTheOriginAtTheBottomLeft) {
    struct Case {
        Size frame;
        Vec2 view;
        Vec2 design;
    };
    // The design area is 568 x 320 and each axis scales on its own. In a 1280 x 720 window, view
    // (320, 180) gives x = 320 / 1280 * 568 = 142 and y = 320 - 180 / 720 * 320 = 240. At 960 x
    // 640 the two scales differ: (96, 64) gives 56.8 and 288.
    const Case cases[] = {
        {{1280, 720}, {0, 0}, {0, 320}},
        {{1280, 720}, {1280, 720}, {568, 0}},
        {{1280, 720}, {640, 360}, {284, 160}},
        {{1280, 720}, {320, 180}, {142, 240}},
        {{1280, 720}, {-10, 810}, {-4.4375f, -40}},  // outside the window: still converted
        {{960, 640}, {0, 0}, {0, 320}},
        {{960, 640}, {960, 640}, {568, 0}},
        {{960, 640}, {480, 320}, {284, 160}},
        {{960, 640}, {96, 64}, {56.8f, 288}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height << " " << c.view.x << "," << c.view.y);
        director().setFrameSize(c.frame);
        const Vec2 design = director().convertToGL(c.view);
        EXPECT_TRUE(design.fuzzyEquals(c.design, 1e-3f)) << design.x << "," << design.y;
        // The way back starts from the computed point, not from the table's, so it checks that the
        // two conversions undo each other.
        EXPECT_TRUE(director().convertToUI(design).fuzzyEquals(c.view, 1e-3f));
    }
}

TEST_F(DirectorTest, AFrameSizeThatIsNoAreaIsIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN fails every ordered comparison and infinity passes a plain "greater than zero", so both
    // need cases beside zero and negative sides.
    const Size sizes[] = {{0, 720}, {1280, 0}, {-1280, 720}, {nan, 720}, {1280, nan}, {inf, 720}, {1280, inf}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        // Cleared for each size, so the count below shows one log line per refused size.
        logLines.clear();
        director().setFrameSize(size);
        EXPECT_EQ(director().getFrameSize(), test::kFramePixels);
        EXPECT_EQ(logLinesContaining("frame size"), 1u);
    }
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectAfterTheFramesUpdates) {
    director().runWithScene(sceneWith(ProbeLayer::create("old", &journal)));
    Scene* oldScene = director().getRunningScene();
    Scene* next = nullptr;
    Scene* seenInCallback = nullptr;
    director().getScheduler().scheduleOnce(
        [&](float) {
            next = sceneWith(ProbeLayer::create("new", &journal));
            director().replaceScene(next);
            seenInCallback = director().getRunningScene();
        },
        this, "replace", 0.05f);  // frame 3
    // The timer is still pending after two frames; clearing here drops the lines of the old
    // scene's entry.
    stepFrames(2);
    journal.clear();

    stepFrames(1);
    EXPECT_EQ(seenInCallback, oldScene) << "the swap waits for step (2)";
    EXPECT_EQ(director().getRunningScene(), next);
    // The old layer is freed before the new one enters, so the two scenes' contents do not
    // overlap, and the whole swap fits into one frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit old", "freed old", "enter new", "entered new"}));
}

TEST_F(DirectorTest, TheRunningSceneIsTracedByItsFirstLayersClass) {
    runSceneWith(OtherLayer::create());
    EXPECT_EQ(traceLines, std::vector<std::string>{"scene OtherLayer"});
    director().replaceScene(sceneWith(ProbeLayer::create("p", &journal)));
    EXPECT_EQ(traceLines.size(), 1u) << "nothing changes before the frame";
    stepFrames(1);
    // A scene with no layer is traced by its own class, which gives "scene Scene" below.
    director().replaceScene(Scene::create());
    stepFrames(1);
    EXPECT_EQ(traceLines, (std::vector<std::string>{"scene OtherLayer", "scene ProbeLayer", "scene Scene"}));
}

TEST_F(DirectorTest, ThePoolIsDrainedAtTheEndOfEveryFrame) {
    Scene* scene = runSceneWith(nullptr);
    director().getScheduler().scheduleOnce(
        [&](float) {
            // Only the pool holds this layer, so the drain frees it. The next one is also held by
            // the scene and lives on. "freed dropped" comes last because the drain follows the
            // timers.
            ProbeLayer::create("dropped", &journal);
            scene->addChild(ProbeLayer::create("added", &journal));
        },
        this, "make", 0);
    stepFrames(1);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter added", "entered added", "freed dropped"}));
}

TEST_F(DirectorTest, NothingAdvancesWhileTheAnimationIsStopped) {
    int calls = 0;
    director().getScheduler().schedule([&](float) { ++calls; }, this, "tick", 0, kRepeatForever, 0);
    stepFrames(2);
    director().stopAnimation();
    // Stopped frames are not made up for later: after the restart one step brings one call and one
    // counted frame, 3 and not 8.
    stepFrames(5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(director().getTotalFrames(), 2u);
    director().startAnimation();
    stepFrames(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(director().getTotalFrames(), 3u);
}

TEST_F(DirectorTest, WorkQueuedFromAnotherThreadRunsBeforeTheNextFrame) {
    std::vector<std::string> order;
    director().getScheduler().scheduleOnce([&](float) { order.push_back("timer"); }, this, "t", 0);
    std::thread host([&] { director().runOnGameThread([&] { order.push_back("host callback"); }); });
    // Joining first makes it sound to read the vector here, and shows that the work was only
    // queued, not run on the posting thread.
    host.join();
    EXPECT_TRUE(order.empty());
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"host callback", "timer"}));

    // Not lost while the animation is stopped either.
    director().stopAnimation();
    std::thread later([&] { director().runOnGameThread([&] { order.push_back("while stopped"); }); });
    later.join();
    stepFrames(1);
    EXPECT_EQ(order.back(), "while stopped");
}

TEST_F(DirectorTest, BackKeyReachesEveryLayerWithItEnabled) {
    ProbeLayer* a = ProbeLayer::create("a", &journal);
    ProbeLayer* nested = ProbeLayer::create("nested", &journal);
    ProbeLayer* off = ProbeLayer::create("off", &journal);
    ProbeLayer* late = ProbeLayer::create("late", &journal);
    // Set before the scene runs, unlike the late layer's, so both ways of coming to receive the
    // key are covered.
    a->setKeypadEnabled(true);
    nested->setKeypadEnabled(true);
    a->addChild(nested);
    Scene* scene = runSceneWith(a);
    scene->addChild(off);
    scene->addChild(late);
    late->setKeypadEnabled(true);  // while running: registers at once
    journal.clear();

    director().handleBackKey();
    EXPECT_EQ(journal, (std::vector<std::string>{"back a", "back nested", "back late"}));

    // The switch belongs to the layer alone: turning off a leaves its child nested listening.
    // Removing late from the tree ends its turn too, although its own switch stays on.
    a->setKeypadEnabled(false);
    late->removeFromParent();
    journal.clear();
    director().handleBackKey();
    EXPECT_EQ(journal, (std::vector<std::string>{"back nested"}));
}

TEST_F(DirectorTest, ResetEndsTheRunningSceneAndForgetsTheView) {
    runSceneWith(ProbeLayer::create("only", &journal));
    stepFrames(3);
    journal.clear();
    // The exit and the freeing are expected as soon as this returns, with no further frame
    // stepped.
    Director::reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"exit only", "freed only"}));
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_FALSE(director().hasView());
    EXPECT_EQ(director().getTotalFrames(), 0u);
}

TEST_F(DirectorTest, NotificationsReachTheirObserversAndAreTraced) {
    NotificationCenter& center = director().getNotificationCenter();
    std::vector<std::string> heard;
    // Only the addresses matter, as the observers' identities; the values are not read.
    int a = 0, b = 0;
    center.addObserver(&a, "saved", [&](Ref*) {
        heard.push_back("a");
        center.removeObserver(&b, "saved");  // b is not called afterwards, even in this post
    });
    center.addObserver(&b, "saved", [&](Ref*) { heard.push_back("b"); });
    center.addObserver(&b, "other", [&](Ref*) { heard.push_back("b other"); });
    center.postNotification("saved");
    center.postNotification("saved");
    // Drops the "other" observer as well, so the last post reaches nobody and is still traced.
    center.removeAllObservers(&b);
    center.postNotification("other");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(traceLines, (std::vector<std::string>{"notify saved", "notify saved", "notify other"}));
}

}  // namespace
}  // namespace tarnel
