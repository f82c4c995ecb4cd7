// A scene that stands between two scenes for a while, then hands over to the incoming one.
//
// The rules:
//  - create(duration, incoming) retains `incoming` and the outgoing scene (the director's
//    running scene at creation, possibly null) until the hand-over.
//  - onEnter (the director made the transition the running scene): touches stop being
//    dispatched, the outgoing scene is shown, the incoming scene gets onEnter (unless it is
//    already running) but stays hidden, and finish() is scheduled after `duration` seconds.
//  - While it runs it draws both scenes: the outgoing first and the incoming on top when
//    isInSceneOnTop(), the other way round otherwise. hideOutShowIn() swaps which one shows.
//  - finish() (once): the incoming scene is shown (untransformed), the outgoing hidden, touch
//    dispatch is restored, and Director::replaceSceneWithoutCleanup(incoming) asks for the
//    hand-over at step (2) of the frame.
//  - At the hand-over the transition leaves: the outgoing scene gets onExit (if still
//    running) and is cleaned up; the incoming scene, already running, does not enter again;
//    it gets onEnterTransitionDidFinish; both references are dropped.
//  - A transition that leaves before finishing (replaced, director reset) exits and cleans up
//    both scenes and restores touch dispatch.
//  - traceName() is the class name of the transition ("TransitionScene", or the subclass).
// Subclasses draw their effect by overriding draw() (and onEnter, calling this one first).
//
//   Director::instance().replaceScene(TransitionScene::create(0.5f, GameScene::scene()));
#pragma once

#include <string>

#include "tarnel/base/RefPtr.h"
#include "tarnel/scene/Scene.h"

namespace tarnel {

class TransitionScene : public Scene {
public:
    // Null (and one log line) without an incoming scene or when it is the running one.
    static TransitionScene* create(float duration, Scene* incoming);
    bool initWithDuration(float duration, Scene* incoming);

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string traceName() const override;
    // The director leaves entering and leaving of the two scenes to the transition.
    bool isTransition() const override { return true; }

    // Ends the transition and asks the director to hand over to the incoming scene.
    void finish();
    void hideOutShowIn();
    bool isFinished() const { return finished_; }

    float getDuration() const { return duration_; }
    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    // Which scene draws last; the base class puts the incoming one on top.
    virtual bool isInSceneOnTop() const { return true; }

protected:
    TransitionScene() = default;

private:
    void finishAfterDelay(float dt);

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0;
    bool finished_ = false;
};

}  // namespace tarnel
