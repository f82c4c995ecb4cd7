#include "tarnel/core/Director.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "tarnel/actions/ActionManager.h"
#include "tarnel/actions/ScaleRotateActions.h"
#include "tarnel/base/Log.h"
#include "tarnel/base/Ref.h"
#include "tarnel/base/Trace.h"
#include "tarnel/core/KeypadDispatcher.h"
#include "tarnel/core/NotificationCenter.h"
#include "tarnel/core/Scheduler.h"
#include "tarnel/core/Touch.h"
#include "tarnel/core/TouchDispatcher.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/scene/Scene.h"

namespace tarnel {
namespace {
bool g_directorAlive = false;

// Objects freed by a drain may autorelease others; a few rounds empty the pool.
void drainPoolCompletely() {
    for (int round = 0; round < 16 && AutoreleasePool::instance().size() > 0; ++round) {
        AutoreleasePool::instance().clear();
    }
}

bool isFinitePoint(const TouchPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Handlers compare and divide locations: a NaN or infinite one never reaches them.
// Logs one line for the whole event when any point is unusable.
bool anyUnusable(std::span<const TouchPoint> points, const char* phase) {
    const auto bad = std::find_if(points.begin(), points.end(), [](const TouchPoint& p) { return !isFinitePoint(p); });
    if (bad == points.end()) return false;
    log("touch: %s of finger %d at (%g, %g) is not a usable point", phase, bad->id, static_cast<double>(bad->x),
        static_cast<double>(bad->y));
    return true;
}
}  // namespace

Director& Director::instance() {
    static Director director;
    return director;
}

bool Director::isAlive() { return g_directorAlive; }

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()),
      notificationCenter_(std::make_unique<NotificationCenter>()) {
    scheduler_->setActionManager(actionManager_.get());
    g_directorAlive = true;
}

Director::~Director() {
    // At exit: free the scenes while the scheduler and action manager still exist.
    {
        std::lock_guard lock(queueMutex_);
        queued_.clear();
    }
    fingers_.clear();
    nextScene_.reset();
    runningScene_.reset();
    drainPoolCompletely();
    g_directorAlive = false;
}

void Director::reset() {
    Director& d = instance();
    {
        std::lock_guard lock(d.queueMutex_);
        d.queued_.clear();
    }
    if (Scene* running = d.runningScene_.get()) {
        if (running->isRunning()) running->onExit();
        running->cleanup();
    }
    d.runningScene_.reset();
    d.nextScene_.reset();
    d.nextSceneCleansUp_ = true;
    d.sceneChangeUnderWay_ = false;
    d.squeeze_ = Squeeze{};
    d.fingers_.clear();
    d.scheduler_->unscheduleAll();
    d.actionManager_->removeAllActions();
    d.touchDispatcher_->removeAllDelegates();
    d.touchDispatcher_->setDispatchEvents(true);
    d.keypadDispatcher_->removeAllDelegates();
    d.notificationCenter_->removeAll();
    drainPoolCompletely();
    // Whatever the freed objects left behind.
    d.scheduler_->unscheduleAll();
    d.actionManager_->removeAllActions();
    d.scheduler_->setTimeScale(1);

    d.frameSize_ = Size();
    d.designSize_ = Size();
    d.hasView_ = false;
    d.hasDesignResolution_ = false;
    d.animating_ = true;
    d.animationInterval_ = 1.0 / 60;
    d.displayStats_ = false;
    d.clearColor_ = Color4F{0, 0, 0, 1};
    d.totalFrames_ = 0;
    d.totalTime_ = 0;
}

// --- View ------------------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
    if (!(pixels.width > 0) || !(pixels.height > 0) || !std::isfinite(pixels.width) || !std::isfinite(pixels.height)) {
        log("director: frame size %gx%g ignored", pixels.width, pixels.height);
        return;
    }
    frameSize_ = pixels;
    hasView_ = true;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0) || !(height > 0)) {
        log("director: design resolution %gx%g ignored", width, height);
        return;
    }
    (void)policy;  // exact fit is the only policy
    designSize_ = Size(width, height);
    hasDesignResolution_ = true;
}

Size Director::getWinSize() const { return hasDesignResolution_ ? designSize_ : frameSize_; }

Vec2 Director::convertToGL(Vec2 viewPoint) const {
    const Size design = getWinSize();
    const float sx = frameSize_.width > 0 ? design.width / frameSize_.width : 1;
    const float sy = frameSize_.height > 0 ? design.height / frameSize_.height : 1;
    return Vec2(viewPoint.x * sx, design.height - viewPoint.y * sy);
}

Vec2 Director::convertToUI(Vec2 designPoint) const {
    const Size design = getWinSize();
    const float sx = design.width > 0 && frameSize_.width > 0 ? frameSize_.width / design.width : 1;
    const float sy = design.height > 0 && frameSize_.height > 0 ? frameSize_.height / design.height : 1;
    return Vec2(designPoint.x * sx, (design.height - designPoint.y) * sy);
}

// --- Scenes ----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("director: runWithScene with a null scene ignored");
        return;
    }
    if (runningScene_) {
        log("director: runWithScene while a scene runs; replacing it at the next frame");
        replaceScene(scene);
        return;
    }
    // The first scene starts at once, so the next frame already updates and draws it.
    nextScene_ = scene;
    nextSceneCleansUp_ = true;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("director: replaceScene with a null scene ignored");
        return;
    }
    askForSceneChange(scene, true);
}

void Director::replaceSceneWithoutCleanup(Scene* scene) {
    if (!scene) {
        log("director: replaceSceneWithoutCleanup with a null scene ignored");
        return;
    }
    askForSceneChange(scene, false);
}

void Director::askForSceneChange(Scene* scene, bool cleanup) {
    if (nextScene_ && nextScene_.get() != scene) {
        log("director: a change to %s replaces the pending change to %s", scene->traceName().c_str(),
            nextScene_->traceName().c_str());
    }
    nextScene_ = scene;
    nextSceneCleansUp_ = cleanup;
    // The scene that asked hears nothing more: not the rest of this event, not what follows.
    sceneChangeUnderWay_ = true;
    for (Finger& finger : fingers_) finger.held = true;
    touchDispatcher_->stopCurrentDispatch();
    keypadDispatcher_->stopCurrentDispatch();
}

bool Director::acceptsInput() const {
    return !sceneChangeUnderWay_ && !(runningScene_ && runningScene_->isTransition());
}

Scene* Director::getNextScene() const { return nextScene_ ? nextScene_.get() : runningScene_.get(); }

void Director::setNextScene() {
    RefPtr<Scene> next = std::move(nextScene_);
    nextScene_.reset();
    const bool cleanup = std::exchange(nextSceneCleansUp_, true);
    if (!next) return;

    RefPtr<Scene> previous = runningScene_;
    const bool previousIsTransition = previous && previous->isTransition();
    const bool nextIsTransition = next->isTransition();
    const std::string previousName = previous ? previous->traceName() : std::string();

    const SqueezeInFlight squeeze = takeSqueezeFrom(previous.get());
    // A transition takes care of the scenes it holds: it leaves the outgoing one itself,
    // and the incoming one already entered while the transition ran.
    if (previous && !nextIsTransition) {
        if (previous->isRunning()) previous->onExit();
        if (cleanup) previous->cleanup();
    }
    runningScene_ = next;
    // Input opens again only on a scene that is not a transition (entering may ask for more).
    sceneChangeUnderWay_ = nextIsTransition;
    giveSqueezeTo(next.get(), squeeze);
    previous.reset();
    if (!previousIsTransition || !next->isRunning()) {
        if (!next->isRunning()) next->onEnter();
        next->onEnterTransitionDidFinish();
    }

    const std::string name = next->traceName();
    // Handing over from a transition to the scene it already announced is not a new scene.
    if (!(previousIsTransition && !nextIsTransition && name == previousName)) trace("scene " + name);
}

// --- View squeeze ----------------------------------------------------------------------------

void Director::squeezeView(Vec2 anchor, float scaleY, float seconds) {
    if (!std::isfinite(scaleY) || !std::isfinite(anchor.x) || !std::isfinite(anchor.y)) {
        log("director: view squeeze %g ignored", static_cast<double>(scaleY));
        return;
    }
    squeeze_ = Squeeze{true, anchor, scaleY};
    Scene* scene = runningScene_.get();
    if (!scene) return;
    scene->setAnchorPoint(anchor);
    // From where the view stands: a squeeze still under way is taken over, not restarted.
    scene->stopActionByTag(kSqueezeActionTag);
    if (!(seconds > 0)) {
        scene->setScaleY(scaleY);
        return;
    }
    Action* squeeze = ScaleTo::create(seconds, 1.0f, scaleY);
    squeeze->setTag(kSqueezeActionTag);
    scene->runAction(squeeze);
}

// Where the squeeze stands on the scene that is about to stop running, and how long its
// animation still has to go; the scene, if a transition still shows it, is drawn unsqueezed.
Director::SqueezeInFlight Director::takeSqueezeFrom(Scene* previous) {
    SqueezeInFlight state{squeeze_.scaleY, 0};
    if (!squeeze_.set || !previous) return state;
    state.scaleY = previous->getScaleY();
    if (const auto* animating = dynamic_cast<const ActionInterval*>(previous->getActionByTag(kSqueezeActionTag))) {
        state.remaining = static_cast<float>(animating->getDuration() - animating->getElapsed());
    }
    previous->stopActionByTag(kSqueezeActionTag);
    previous->setScaleY(1);
    return state;
}

// The new running scene takes the squeeze where it stood, with what is left of its animation.
void Director::giveSqueezeTo(Scene* next, SqueezeInFlight state) {
    if (!squeeze_.set) return;
    next->setAnchorPoint(squeeze_.anchor);
    next->stopActionByTag(kSqueezeActionTag);
    if (state.remaining > 0 && state.scaleY != squeeze_.scaleY) {
        next->setScaleY(state.scaleY);
        Action* rest = ScaleTo::create(state.remaining, 1.0f, squeeze_.scaleY);
        rest->setTag(kSqueezeActionTag);
        next->runAction(rest);
    } else {
        next->setScaleY(squeeze_.scaleY);
    }
}

// --- Frame loop ------------------------------------------------------------------------------

void Director::startAnimation() { animating_ = true; }
void Director::stopAnimation() { animating_ = false; }

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0)) {
        log("director: animation interval %g ignored", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::mainLoop(float dt) {
    // Host callbacks run even while stopped: a paused app must not lose them.
    drainGameThreadQueue();
    if (!animating_) return;
    if (!(dt >= 0) || !std::isfinite(dt)) {
        log("director: frame time %g treated as 0", static_cast<double>(dt));
        dt = 0;
    }
    frameInProgressStep_ = dt;
    scheduler_->update(dt);
    if (nextScene_) setNextScene();
    drawScene();
    AutoreleasePool::instance().clear();
    frameInProgressStep_ = 0;
    ++totalFrames_;
    totalTime_ += dt;
}

void Director::drawScene() {
    Renderer& renderer = currentRenderer();
    renderer.beginFrame(frameSize_, getWinSize(), clearColor_);
    if (runningScene_) runningScene_->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
}

void Director::runOnGameThread(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(queueMutex_);
    queued_.push_back(std::move(work));
}

void Director::drainGameThreadQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex_);
        work.swap(queued_);
    }
    // Work queued while draining waits for the next drain.
    for (auto& job : work) job();
}

// --- Input -----------------------------------------------------------------------------------

Director::Finger* Director::fingerFor(int id, bool create) {
    for (Finger& finger : fingers_) {
        if (finger.touch->getId() == id) return &finger;
    }
    if (!create) return nullptr;
    auto* touch = new Touch();
    touch->setTouchInfo(id, Vec2(), Vec2(), true);
    fingers_.push_back(Finger{RefPtr<Touch>(touch), !acceptsInput()});
    touch->release();  // the list holds it
    return &fingers_.back();
}

void Director::handleTouchesBegin(std::span<const TouchPoint> points) {
    // A finger that begins at no usable point does not begin.
    std::vector<TouchPoint> usable;
    if (anyUnusable(points, "begin")) {
        std::copy_if(points.begin(), points.end(), std::back_inserter(usable), isFinitePoint);
        points = usable;
    }
    // A finger that "begins" again lost its end somewhere: end the stale touch first.
    std::vector<TouchPoint> stale;
    for (const TouchPoint& p : points) {
        if (const Finger* old = fingerFor(p.id, false)) {
            const Vec2 at = old->touch->getLocationInView();
            stale.push_back({p.id, at.x, at.y});
        }
    }
    if (!stale.empty()) {
        log("touch: finger %d began while down; its earlier touch is cancelled", stale.front().id);
        handleTouchesCancel(stale);
    }
    std::vector<Touch*> batch;
    for (const TouchPoint& p : points) {
        Finger* finger = fingerFor(p.id, true);
        Touch* touch = finger->touch.get();
        if (finger->held || std::find(batch.begin(), batch.end(), touch) != batch.end()) continue;
        const Vec2 view(p.x, p.y);
        touch->setTouchInfo(p.id, view, convertToGL(view), true);
        batch.push_back(touch);
    }
    if (!batch.empty()) touchDispatcher_->dispatch(TouchPhase::Began, batch);
}

void Director::handleTouchesMove(std::span<const TouchPoint> points) {
    anyUnusable(points, "move");
    std::vector<Touch*> batch;
    for (const TouchPoint& p : points) {
        Finger* finger = fingerFor(p.id, false);
        if (!finger || !isFinitePoint(p)) continue;  // never began, already ended, or nowhere
        Touch* touch = finger->touch.get();
        const Vec2 view(p.x, p.y);
        touch->setTouchInfo(p.id, view, convertToGL(view), false);
        if (!finger->held && std::find(batch.begin(), batch.end(), touch) == batch.end()) batch.push_back(touch);
    }
    if (!batch.empty()) touchDispatcher_->dispatch(TouchPhase::Moved, batch);
}

void Director::endFingers(std::span<const TouchPoint> points, TouchPhase phase) {
    anyUnusable(points, phase == TouchPhase::Ended ? "end" : "cancel");
    std::vector<RefPtr<Touch>> ending;  // alive until the handlers are done
    std::vector<Touch*> batch;
    std::vector<Touch*> held;
    for (const TouchPoint& p : points) {
        const auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                     [&](const Finger& f) { return f.touch->getId() == p.id; });
        if (it == fingers_.end()) continue;
        Touch* touch = it->touch.get();
        // The finger still lifts; where it lifted is unknown, so its last place stands.
        const Vec2 view = isFinitePoint(p) ? Vec2(p.x, p.y) : touch->getLocationInView();
        touch->setTouchInfo(p.id, view, convertToGL(view), false);
        (it->held ? held : batch).push_back(touch);
        ending.push_back(it->touch);
        fingers_.erase(it);
    }
    // A held finger reaches no handler, but one that claimed it before the change lets it go.
    if (!held.empty()) touchDispatcher_->forgetTouches(held);
    if (!batch.empty()) touchDispatcher_->dispatch(phase, batch);
}

void Director::handleTouchesEnd(std::span<const TouchPoint> points) { endFingers(points, TouchPhase::Ended); }

void Director::handleTouchesCancel(std::span<const TouchPoint> points) { endFingers(points, TouchPhase::Cancelled); }

void Director::handleBackKey() {
    // During a scene change Back belongs to no scene: not the one leaving, not the one coming.
    if (!acceptsInput()) return;
    keypadDispatcher_->dispatchBack();
}

}  // namespace tarnel
