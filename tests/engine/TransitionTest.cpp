// Transition scenes: they hold both scenes while running and hand over to the incoming one.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "TestSupport.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/core/TouchDispatcher.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/Layer.h"
#include "tarnel/scene/Sprite.h"
#include "tarnel/scene/TransitionScene.h"

using namespace tarnel;
using tarnel::test::EngineTest;

namespace {

// Counts its life in the running scene and the touches it gets; keeps a timer going.
class CountingLayer : public Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        // Without this, a tap counted as zero would prove nothing, since the layer would not be
        // listening at all.
        setTouchEnabled(true);
        return true;
    }
    void onEnter() override {
        Layer::onEnter();
        ++entered;
        // The callback does nothing; only its key matters. The tests ask isScheduled("tick") to
        // tell whether a layer's timers outlived its scene.
        schedule([](float) {}, "tick", 0.1f);
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        ++finishedEntering;
    }
    void onExit() override {
        Layer::onExit();
        ++exited;
    }
    // Adds one for each call, not for each finger in the list.
    void onTouchesBegan(const std::vector<Touch*>&) override { ++touches; }
    int entered = 0, finishedEntering = 0, exited = 0, touches = 0;
};

// Initialises and autoreleases a new layer, so the caller gets a pointer it does not own. The
// template keeps the concrete type for the create methods.
template <typename T>
T* make(T* layer) {
    layer->init();
    layer->autorelease();
    return layer;
}

// Two empty subclasses rather than one shared class: the scene trace lines carry the layer's class
// name, which is how the tests tell the scenes apart.
class OutgoingLayer : public CountingLayer {
public:
    static OutgoingLayer* create() { return make(new OutgoingLayer()); }
};
class IncomingLayer : public CountingLayer {
public:
    static IncomingLayer* create() { return make(new IncomingLayer()); }
};

using tarnel::test::QuadRecorder;

Texture2D* solidTexture() { return tarnel::test::whiteTexture(4, 4); }

class TransitionTest : public EngineTest {
protected:
    // Leaves the outgoing scene running, while the incoming one is only built and has not been
    // entered. The vector adds one reference to each scene, and the reference counts in the tests
    // include it.
    void SetUp() override {
        EngineTest::SetUp();
        outLayer = OutgoingLayer::create();
        outScene = runSceneWith(outLayer);
        stepFrames(1);
        inLayer = IncomingLayer::create();
        inScene = Scene::create();
        inScene->addChild(inLayer);
        keep = {outScene, inScene};
    }

    // Begins and ends the same finger, id 3, at one spot with no frame between, so no touch stays
    // down for later checks.
    void tap() {
        const std::array<TouchPoint, 1> points{TouchPoint{3, 100, 100}};
        director().handleTouchesBegin(points);
        director().handleTouchesEnd(points);
    }

    OutgoingLayer* outLayer = nullptr;
    IncomingLayer* inLayer = nullptr;
    Scene* outScene = nullptr;
    Scene* inScene = nullptr;
    std::vector<RefPtr<Scene>> keep;  // so the counters can be read after the scenes are let go
};

TEST_F(TransitionTest, HoldsBothScenesThenHandsOverToTheIncomingOne) {
    TransitionScene* transition = TransitionScene::create(0.5f, inScene);
    ASSERT_NE(transition, nullptr);
    director().replaceScene(transition);
    stepFrames(1);

    // Checked a frame after the call, by when the transition is itself the running scene.
    ASSERT_EQ(director().getRunningScene(), transition);
    EXPECT_TRUE(hasTrace("scene TransitionScene"));
    EXPECT_EQ(transition->getOutScene(), outScene);
    EXPECT_EQ(transition->getInScene(), inScene);
    EXPECT_TRUE(outScene->isRunning());
    EXPECT_EQ(outScene->getReferenceCount(), 2u);  // the transition's and ours
    EXPECT_EQ(inLayer->entered, 1);
    tap();
    // The sum covers both layers, so a touch that reached either one would fail it.
    EXPECT_EQ(inLayer->touches + outLayer->touches, 0);  // no touches while it runs

    // At 60 frames a second, 0.5 s is 30 frames. 1 + 20 = 21 is still short of that, and the 11
    // more below make 32, just past it.
    stepFrames(20);
    EXPECT_EQ(director().getRunningScene(), transition);
    stepFrames(11);
    EXPECT_EQ(director().getRunningScene(), inScene);
    // The incoming scene is traced once, at the hand-over, although its layer was entered when the
    // transition began.
    EXPECT_EQ(tracesStartingWith("scene "),
              (std::vector<std::string>{"scene OutgoingLayer", "scene TransitionScene", "scene IncomingLayer"}));
    // Still one: the hand-over must not enter the incoming scene a second time, only tell it that
    // the transition has finished.
    EXPECT_EQ(inLayer->entered, 1);
    EXPECT_EQ(inLayer->finishedEntering, 1);
    EXPECT_EQ(outLayer->exited, 1);
    EXPECT_FALSE(outScene->isRunning());
    EXPECT_EQ(outScene->getReferenceCount(), 1u);  // let go
    EXPECT_FALSE(outLayer->isScheduled("tick"));  // cleaned up
    EXPECT_TRUE(inLayer->isScheduled("tick"));
    EXPECT_TRUE(inScene->isVisible());

    tap();
    EXPECT_EQ(inLayer->touches, 1);
}

TEST_F(TransitionTest, ReplacedBeforeItFinishesBothScenesLeave) {
    // One second is 60 frames, so five frames leave the transition well short of its end when the
    // next scene replaces it.
    director().replaceScene(TransitionScene::create(1.0f, inScene));
    stepFrames(5);
    Scene* next = Scene::create();
    director().replaceScene(next);
    stepFrames(1);

    EXPECT_EQ(director().getRunningScene(), next);
    // The incoming layer exits too, though it never became the running scene, because the
    // transition had already entered it.
    EXPECT_EQ(inLayer->exited, 1);
    EXPECT_EQ(outLayer->exited, 1);
    EXPECT_FALSE(inLayer->isScheduled("tick"));
    // Touches are held back during a transition. Leaving early has to turn them on again, or the
    // next scene would get none.
    EXPECT_TRUE(director().getTouchDispatcher().isDispatchEvents());
}

// Draws both scenes; which one is on top is the subclass's choice.
class OutOnTop : public TransitionScene {
public:
    static OutOnTop* create(Scene* incoming) {
        auto* t = new OutOnTop();
        t->initWithDuration(1, incoming);
        t->autorelease();
        return t;
    }
    // Reverses the drawing order: the incoming scene is drawn first and the outgoing one covers
    // it.
    bool isInSceneOnTop() const override { return false; }
};

TEST_F(TransitionTest, DrawsBothScenesInTheOrderTheSubclassAsks) {
    Texture2D* outPicture = solidTexture();
    Texture2D* inPicture = solidTexture();
    outLayer->addChild(Sprite::createWithTexture(outPicture));
    inLayer->addChild(Sprite::createWithTexture(inPicture));

    TransitionScene* base = TransitionScene::create(1, inScene);
    OutOnTop* flipped = OutOnTop::create(inScene);
    // Neither transition is run here, only visited directly, so the incoming scene is made visible
    // by hand to be sure it takes part in the drawing.
    inScene->setVisible(true);
    QuadRecorder baseOrder, flippedOrder;
    base->visit(baseOrder, AffineTransform::identity());
    flipped->visit(flippedOrder, AffineTransform::identity());
    // The list is in drawing order, so the last texture lies on top. By default that is the
    // incoming scene's.
    EXPECT_EQ(baseOrder.textures(), (std::vector<Texture2D*>{outPicture, inPicture}));
    EXPECT_EQ(flippedOrder.textures(), (std::vector<Texture2D*>{inPicture, outPicture}));

    base->hideOutShowIn();
    QuadRecorder shown;
    base->visit(shown, AffineTransform::identity());
    EXPECT_EQ(shown.textures(), std::vector<Texture2D*>{inPicture});
}

TEST_F(TransitionTest, RefusesAMissingOrAlreadyRunningIncomingScene) {
    EXPECT_EQ(TransitionScene::create(0.3f, nullptr), nullptr);
    // The outgoing scene has been running since SetUp, so it cannot also be the incoming one.
    EXPECT_EQ(TransitionScene::create(0.3f, outScene), nullptr);
    // One line for each refusal, two in all.
    EXPECT_EQ(logLines.size(), 2u);
}

}  // namespace
