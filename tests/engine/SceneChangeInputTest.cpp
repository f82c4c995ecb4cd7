// Input across a scene change, and the view squeeze that every running scene takes.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/scene/Layer.h"
#include "tarnel/scene/TransitionScene.h"

namespace tarnel {
namespace {

using test::EngineTest;

// Notes the Back key and every touch phase it hears; may act on Back or on a touch.
class Listener : public Layer {
public:
    // The listener registers for keys and touches before it has a parent. It only borrows the
    // journal, which has to outlive it, and it is autoreleased, so a caller that does not put it
    // into a scene straight away must hold it.
    static Listener* create(std::string name, std::vector<std::string>* journal) {
        auto* layer = new Listener();
        layer->init();
        layer->name_ = std::move(name);
        layer->journal_ = journal;
        layer->setKeypadEnabled(true);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    void onBackPressed() override {
        // The entry is written before the hook runs, so it stands even when the hook changes the
        // scene or removes a layer. An empty hook makes the listener a mere observer.
        journal_->push_back("back " + name_);
        if (onBack) onBack();
    }
    void onTouchesBegan(const std::vector<Touch*>&) override {
        journal_->push_back("began " + name_);
        if (onTouch) onTouch();
    }
    void onTouchesMoved(const std::vector<Touch*>&) override { journal_->push_back("moved " + name_); }
    void onTouchesEnded(const std::vector<Touch*>&) override { journal_->push_back("ended " + name_); }

    std::function<void()> onBack;
    std::function<void()> onTouch;

private:
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

class SceneChangeInput : public EngineTest {
protected:
    // The scene is autoreleased. Tests that keep it waiting over a frame hold it in a RefPtr,
    // which also keeps its address good for comparing with the running scene.
    Scene* sceneOf(Listener* layer) {
        Scene* scene = Scene::create();
        scene->addChild(layer);
        return scene;
    }
    // Each helper sends a single finger. A touch begins at x = 100 and moves and ends at x = 120;
    // the finger number ties the phases together.
    static void down(int finger = 1) {
        const std::array<TouchPoint, 1> p{TouchPoint{finger, 100, 100}};
        director().handleTouchesBegin(p);
    }
    static void moveTo(int finger = 1) {
        const std::array<TouchPoint, 1> p{TouchPoint{finger, 120, 100}};
        director().handleTouchesMove(p);
    }
    static void up(int finger = 1) {
        const std::array<TouchPoint, 1> p{TouchPoint{finger, 120, 100}};
        director().handleTouchesEnd(p);
    }

    // All listeners of a test write here, so the order between them shows as well as what each one
    // heard.
    std::vector<std::string> journal;
};

TEST_F(SceneChangeInput, TheSceneThatAskedForAChangeHearsNothingMore) {
    Listener* first = Listener::create("first", &journal);
    Listener* second = Listener::create("second", &journal);
    Scene* old = runSceneWith(first);
    // The second layer would be next to hear Back, so its missing entry shows that the dispatch
    // stopped at the first.
    old->addChild(second);
    Listener* next = Listener::create("next", &journal);
    RefPtr<Scene> nextScene = sceneOf(next);
    first->onBack = [&] { director().replaceScene(nextScene.get()); };

    director().handleBackKey();
    EXPECT_EQ(journal, std::vector<std::string>{"back first"}) << "the rest of the dispatch is cut off";
    // Input is refused from the moment the change is asked for, not from the moment the new scene
    // runs.
    EXPECT_FALSE(director().acceptsInput());
    director().handleBackKey();
    down();
    up();
    EXPECT_EQ(journal, std::vector<std::string>{"back first"});

    stepFrames(1);
    ASSERT_EQ(director().getRunningScene(), nextScene.get());
    EXPECT_TRUE(director().acceptsInput());
    director().handleBackKey();
    EXPECT_EQ(journal.back(), "back next");
}

TEST_F(SceneChangeInput, ATouchThatAsksForAChangeIsTheLastOneHeard) {
    Listener* first = Listener::create("first", &journal);
    Listener* second = Listener::create("second", &journal);
    Scene* old = runSceneWith(first);
    old->addChild(second);  // registered later: hears touches first
    RefPtr<Scene> nextScene = sceneOf(Listener::create("next", &journal));
    second->onTouch = [&] { director().replaceScene(nextScene.get()); };

    // The request is made in the began phase, so even the same finger's move and end are dropped,
    // and the first layer hears nothing of it.
    down();
    moveTo();
    up();
    EXPECT_EQ(journal, std::vector<std::string>{"began second"});
    // The finger lifts only after the new scene runs: the new scene never hears of it.
    down(2);
    // Finger 2 came down while input was refused. Its later phases stay unheard in the new scene
    // because no beginning was delivered for it, whereas finger 3 starts afresh and is heard in
    // full.
    stepFrames(1);
    moveTo(2);
    up(2);
    EXPECT_EQ(journal, std::vector<std::string>{"began second"});
    down(3);
    up(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"began second", "began next", "ended next"}));
}

// Back on every frame of a transition, whatever its length, reaches neither scene; the incoming
// scene hears it from the frame it runs.
TEST_F(SceneChangeInput, DuringATransitionBackGoesNowhereAndTouchesAreHeld) {
    for (const float seconds : {0.5f, 1.0f}) {
        SCOPED_TRACE(seconds);
        journal.clear();
        resetDirector();
        Listener* outgoing = Listener::create("out", &journal);
        runSceneWith(outgoing);
        Listener* incoming = Listener::create("in", &journal);
        RefPtr<Scene> inScene = sceneOf(incoming);
        int changes = 0;
        outgoing->onBack = [&] {
            ++changes;
            director().replaceScene(TransitionScene::create(seconds, inScene.get()));
        };
        // The incoming scene would start another change too, so a Back that reached either scene
        // during the transition would show in the change count.
        incoming->onBack = outgoing->onBack;

        director().handleBackKey();
        down(7);
        int frames = 0;
        // The limit of 200 frames ends the loop even if the incoming scene should not come to run;
        // the assertion after it then reports that.
        while (director().getRunningScene() != inScene.get() && frames < 200) {
            stepFrames(1);
            ++frames;
            // Leaving here keeps this loop from sending input to the incoming scene once it runs,
            // where it would rightly be heard.
            if (director().getRunningScene() == inScene.get()) break;
            director().handleBackKey();
            down(frames % 2 == 0 ? 8 : 9);
            moveTo(7);
        }
        ASSERT_EQ(director().getRunningScene(), inScene.get());
        // The change takes one frame more than the transition's length: 0.5 s gives 30 + 1 = 31
        // frames and 1 s gives 61.
        EXPECT_EQ(frames, static_cast<int>(seconds * 60) + 1);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(journal, std::vector<std::string>{"back out"});
        // Fingers that came down before or during the change end without a word.
        for (int finger : {7, 8, 9}) up(finger);
        EXPECT_EQ(journal, std::vector<std::string>{"back out"});

        // The hook is cleared first, or this Back would start the next transition instead of only
        // being noted.
        incoming->onBack = nullptr;
        director().handleBackKey();
        EXPECT_EQ(journal.back(), "back in");
    }
}

TEST_F(SceneChangeInput, ALayerRemovedDuringTheBackKeyDoesNotHearIt) {
    Listener* first = Listener::create("first", &journal);
    Listener* popup = Listener::create("popup", &journal);
    Scene* scene = runSceneWith(first);
    scene->addChild(popup);
    // The popup is removed while the key is being handed round, and it stands later in that round,
    // so the dispatch has to notice the removal before it gets there.
    first->onBack = [&] { popup->removeFromParent(); };
    director().handleBackKey();
    EXPECT_EQ(journal, std::vector<std::string>{"back first"});
}

// --- View squeeze ----------------------------------------------------------------------------

class ViewSqueeze : public EngineTest {
protected:
    static Scene* plainScene() { return Scene::create(); }
};

TEST_F(ViewSqueeze, EveryNewRunningSceneTakesIt) {
    Scene* first = runSceneWith(nullptr);
    // The animation lasts 0.5 s, which is the 30 frames stepped next, so the scale has reached its
    // end value when it is read.
    director().squeezeView(Vec2(0.5f, 1), 0.51f, 0.5f);
    stepFrames(30);
    EXPECT_FLOAT_EQ(first->getScaleY(), 0.51f);

    RefPtr<Scene> second = plainScene();
    director().replaceScene(second.get());
    stepFrames(1);
    // The squeeze is over by now, so a new scene has to take the finished value with its first
    // frame rather than animate towards it.
    EXPECT_FLOAT_EQ(second->getScaleY(), 0.51f);
    EXPECT_EQ(second->getAnchorPoint(), Vec2(0.5f, 1));

    // A transition is squeezed as a whole; the scenes it holds are drawn unsqueezed inside it.
    RefPtr<Scene> third = plainScene();
    RefPtr<TransitionScene> transition = TransitionScene::create(0.5f, third.get());
    director().replaceScene(transition.get());
    stepFrames(1);
    EXPECT_FLOAT_EQ(transition->getScaleY(), 0.51f);
    // The second scene was itself squeezed while it ran. It must return to 1 inside the
    // transition, or it would be drawn at 0.51 * 0.51, about 0.26 of its height.
    EXPECT_FLOAT_EQ(second->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(third->getScaleY(), 1.0f);
    // With the frame already stepped this makes 31, the 30 of the transition and one more, after
    // which the third scene runs and takes the squeeze over from the transition.
    stepFrames(30);
    ASSERT_EQ(director().getRunningScene(), third.get());
    EXPECT_FLOAT_EQ(third->getScaleY(), 0.51f);
    EXPECT_EQ(third->getAnchorPoint(), Vec2(0.5f, 1));
}

TEST_F(ViewSqueeze, AnimatesFromWhereTheViewStandsAndGoesOnAcrossAChange) {
    Scene* first = runSceneWith(nullptr);
    director().squeezeView(Vec2(0.5f, 1), 0.5f, 0.5f);
    stepFrames(30);
    // Back to full height: from 0.5, not from 1.
    director().squeezeView(Vec2(0.5f, 1), 1.0f, 0.5f);
    stepFrames(15);
    // Half of the 30 frames from 0.5 to 1 gives 0.75; an animation that started from 1 would stand
    // at 1 here.
    EXPECT_NEAR(first->getScaleY(), 0.75f, 1e-4);

    // A change half-way: the new scene picks the squeeze up where it stands and ends on time.
    RefPtr<Scene> second = plainScene();
    director().replaceScene(second.get());
    stepFrames(1);
    // One frame adds 0.5 / 30, about 0.017, so roughly 0.767 is expected. The tolerance is a
    // little wider than one such step.
    EXPECT_NEAR(second->getScaleY(), 0.75f + 0.5f / 30, 0.02f);
    stepFrames(14);
    // The frames add up to 15 + 1 + 14 = 30, the whole 0.5 s, so the change neither restarted nor
    // stretched the animation. No action may be left on the new scene either.
    EXPECT_FLOAT_EQ(second->getScaleY(), 1.0f);
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
}

TEST_F(ViewSqueeze, ScenesKeepTheirOwnScaleUntilTheViewIsSqueezed) {
    runSceneWith(nullptr);
    RefPtr<Scene> scaled = plainScene();
    scaled->setScaleY(0.8f);
    director().replaceScene(scaled.get());
    stepFrames(1);
    // With the view at 1 the scene's own scale must not be overwritten; a squeeze of 1 applied
    // blindly would turn 0.8 into 1.
    EXPECT_FLOAT_EQ(scaled->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(director().getViewSqueeze(), 1.0f);
}

}  // namespace
}  // namespace tarnel
