// Global widget handles that follow their screens: published, handed back, withdrawn.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "ScreenHandles.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/scene/Layer.h"

namespace {

// A new layer without a parent. Only the frame's pool holds it, so a test adds it to a screen
// before stepping if it must survive.
tarnel::Layer* widget() { return tarnel::Layer::create(); }

tarnel::Layer* handle = nullptr;

class ScreenHandles : public GameTest {
protected:
    // The handle is a global that outlives the fixture, so it is cleared here to keep one test's
    // widget pointer from reaching the next.
    void TearDown() override {
        handle = nullptr;
        GameTest::TearDown();
    }
};

TEST_F(ScreenHandles, AHandleGoesBackToTheLatestScreenStillThere) {
    tarnel::RefPtr<tarnel::Layer> first = tarnel::Layer::create();
    tarnel::RefPtr<tarnel::Layer> second = tarnel::Layer::create();
    tarnel::Layer* firstWidget = publishHandle<tarnel::Layer>(first.get(), handle, widget());
    first->addChild(firstWidget);
    EXPECT_EQ(handle, firstWidget);
    tarnel::Layer* secondWidget = publishHandle<tarnel::Layer>(second.get(), handle, widget());
    second->addChild(secondWidget);
    EXPECT_EQ(handle, secondWidget);
    // Publishing again from another screen does not replace the first entry; both are kept for the
    // same handle, which is what allows the step back below.
    EXPECT_EQ(screen_handles::publishers(&handle), 2);

    // Clearing the RefPtr is not enough to free the screen, since the pool still holds its
    // reference from create() until the frame ends.
    second = nullptr;
    stepFrames(1);  // the pool lets go: freed, its widget with it
    EXPECT_EQ(handle, firstWidget);
    first = nullptr;
    stepFrames(1);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(screen_handles::publishers(&handle), 0);
}

TEST_F(ScreenHandles, AScreenThatLeavesTakesItsHandlesAndGetsThemBackWhenItEnters) {
    tarnel::Layer* screen = tarnel::Layer::create();
    tarnel::Layer* own = publishHandle<tarnel::Layer>(screen, handle, widget());
    screen->addChild(own);
    tarnel::Scene* scene = runSceneWith(screen);
    EXPECT_EQ(handle, own);

    // Keeps the scene alive after it is replaced, so the handle is cleared by the screen's exit
    // and not by its destruction, and the same scene can enter again.
    tarnel::RefPtr<tarnel::Scene> kept = scene;
    director().replaceScene(tarnel::Scene::create());
    stepFrames(1);
    EXPECT_EQ(handle, nullptr) << "left with its scene";
    EXPECT_TRUE(screen->getParent() == scene);
    // Enters and exits the scene by hand, without making it the director's running scene again.
    scene->onEnter();
    EXPECT_EQ(handle, own) << "published again as it enters";
    scene->onExit();
    EXPECT_EQ(handle, nullptr);
}

TEST_F(ScreenHandles, AWithdrawnWidgetIsNeverHandedBack) {
    tarnel::RefPtr<tarnel::Layer> older = tarnel::Layer::create();
    tarnel::RefPtr<tarnel::Layer> newer = tarnel::Layer::create();
    tarnel::Layer* kept = publishHandle<tarnel::Layer>(older.get(), handle, widget());
    older->addChild(kept);
    tarnel::Layer* popup = publishHandle<tarnel::Layer>(older.get(), handle, widget());  // replaces `kept`
    older->addChild(popup);
    older->removeChild(popup, true);
    withdrawHandle(older.get(), handle);
    // The handle does not fall back to `kept`, although that widget is still a child of the older
    // screen: a screen's second publish for a handle supersedes its first.
    EXPECT_EQ(handle, nullptr);
    // A newer screen publishes and goes away, which forces a search for an earlier publisher while
    // the older screen is still alive.
    publishHandle<tarnel::Layer>(newer.get(), handle, widget());
    newer = nullptr;
    stepFrames(1);
    EXPECT_EQ(handle, nullptr) << "neither the removed popup nor the replaced widget comes back";
}

}  // namespace
