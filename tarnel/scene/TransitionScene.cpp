/*
 * Keeps two scenes going for a set time, then asks the director for the incoming one.
 * initWithDuration picks the pair, onEnter starts the timer, draw visits both scenes, finish
 * requests the replacement, and onExit sends the closing callbacks and lets go of both. The
 * finished_ flag links the last two: it tells onExit whether the incoming scene is taking over or
 * has to be shut down as well.
 */
#include "tarnel/scene/TransitionScene.h"

#include <algorithm>

#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/TouchDispatcher.h"

namespace tarnel {
namespace {
// Resets what an effect may have moved, scaled or turned, so neither scene keeps traces of it.
void showUntransformed(Scene& scene, bool visible) {
    scene.setVisible(visible);
    scene.setPosition(Vec2(0, 0));
    scene.setScale(1);
    scene.setRotation(0);
}
}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
    auto* transition = new TransitionScene();
    if (!transition->initWithDuration(duration, incoming)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!Scene::init()) return false;
    Scene* running = Director::instance().getRunningScene();
    if (!incoming || incoming == running) {
        log("transition: %s", incoming ? "the incoming scene is already running" : "no incoming scene");
        return false;
    }
    // A negative duration counts as 0.
    duration_ = std::max(0.0f, duration);
    inScene_ = incoming;
    outScene_ = running;
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::instance().getTouchDispatcher().setDispatchEvents(false);
    if (outScene_) outScene_->setVisible(true);
    inScene_->setVisible(false);
    if (!inScene_->isRunning()) inScene_->onEnter();
    // If finish() was already called before entering, no timer is needed.
    if (!finished_) scheduleOnce(&TransitionScene::finishAfterDelay, duration_);
}

void TransitionScene::finishAfterDelay(float) { finish(); }

void TransitionScene::finish() {
    // The timer and a direct call can both get here, and only the first has an effect. After
    // onExit the incoming scene is null, so a late call does nothing.
    if (finished_ || !inScene_) return;
    // Set before the director is asked, so that onExit finds it true whenever the hand-over comes.
    finished_ = true;
    unschedule(&TransitionScene::finishAfterDelay);
    showUntransformed(*inScene_, true);
    if (outScene_) showUntransformed(*outScene_, false);
    Director::instance().getTouchDispatcher().setDispatchEvents(true);
    Director::instance().replaceSceneWithoutCleanup(inScene_.get());
}

void TransitionScene::hideOutShowIn() {
    if (inScene_) inScene_->setVisible(true);
    if (outScene_) outScene_->setVisible(false);
}

void TransitionScene::onExit() {
    Scene::onExit();
    unschedule(&TransitionScene::finishAfterDelay);
    // Keep both alive to the end of this call: dropping them may free them.
    RefPtr<Scene> in = std::move(inScene_);
    RefPtr<Scene> out = std::move(outScene_);
    if (out) {
        if (out->isRunning()) out->onExit();
        out->cleanup();
        // Undoes the hiding done by finish() or hideOutShowIn(), in case the scene is held
        // elsewhere and shown again.
        out->setVisible(true);
    }
    if (in) {
        // After a finished transition the incoming scene stays running and is only told that it is
        // over. Cut short, it must leave and be cleaned up, because onEnter had started it.
        if (finished_) {
            in->onEnterTransitionDidFinish();
        } else if (in->isRunning()) {
            in->onExit();
            in->cleanup();
        }
    }
    // Needed when the transition is cut short, since finish() never ran to turn touches back on.
    Director::instance().getTouchDispatcher().setDispatchEvents(true);
}

void TransitionScene::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // The scene visited last covers the other; a null outgoing scene is skipped.
    Scene* below = isInSceneOnTop() ? outScene_.get() : inScene_.get();
    Scene* above = isInSceneOnTop() ? inScene_.get() : outScene_.get();
    if (below) below->visit(renderer, nodeToWorld);
    if (above) above->visit(renderer, nodeToWorld);
}

std::string TransitionScene::traceName() const { return nodeClassName(*this); }

}  // namespace tarnel
