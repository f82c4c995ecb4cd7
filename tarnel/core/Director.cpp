#include "tarnel/core/Director.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "tarnel/actions/ActionManager.h"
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
    touches_.clear();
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
    d.touches_.clear();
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
    nextScene_ = scene;
    nextSceneCleansUp_ = true;
}

void Director::replaceSceneWithoutCleanup(Scene* scene) {
    if (!scene) {
        log("director: replaceSceneWithoutCleanup with a null scene ignored");
        return;
    }
    nextScene_ = scene;
    nextSceneCleansUp_ = false;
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

    // A transition takes care of the scenes it holds: it leaves the outgoing one itself,
    // and the incoming one already entered while the transition ran.
    if (previous && !nextIsTransition) {
        if (previous->isRunning()) previous->onExit();
        if (cleanup) previous->cleanup();
    }
    runningScene_ = next;
    previous.reset();
    if (!previousIsTransition || !next->isRunning()) {
        if (!next->isRunning()) next->onEnter();
        next->onEnterTransitionDidFinish();
    }

    const std::string name = next->traceName();
    // Handing over from a transition to the scene it already announced is not a new scene.
    if (!(previousIsTransition && !nextIsTransition && name == previousName)) trace("scene " + name);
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

Touch* Director::touchFor(int id, bool create) {
    for (const RefPtr<Touch>& touch : touches_) {
        if (touch->getId() == id) return touch.get();
    }
    if (!create) return nullptr;
    auto* touch = new Touch();
    touch->setTouchInfo(id, Vec2(), Vec2(), true);
    touches_.emplace_back(touch);
    touch->release();  // the list holds it
    return touch;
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
        if (Touch* old = touchFor(p.id, false)) stale.push_back({p.id, old->getLocationInView().x, old->getLocationInView().y});
    }
    if (!stale.empty()) {
        log("touch: finger %d began while down; its earlier touch is cancelled", stale.front().id);
        handleTouchesCancel(stale);
    }
    std::vector<Touch*> batch;
    for (const TouchPoint& p : points) {
        Touch* touch = touchFor(p.id, true);
        if (std::find(batch.begin(), batch.end(), touch) != batch.end()) continue;
        const Vec2 view(p.x, p.y);
        touch->setTouchInfo(p.id, view, convertToGL(view), true);
        batch.push_back(touch);
    }
    touchDispatcher_->dispatch(TouchPhase::Began, batch);
}

void Director::handleTouchesMove(std::span<const TouchPoint> points) {
    anyUnusable(points, "move");
    std::vector<Touch*> batch;
    for (const TouchPoint& p : points) {
        Touch* touch = touchFor(p.id, false);
        if (!touch || !isFinitePoint(p)) continue;  // never began, already ended, or nowhere
        const Vec2 view(p.x, p.y);
        touch->setTouchInfo(p.id, view, convertToGL(view), false);
        if (std::find(batch.begin(), batch.end(), touch) == batch.end()) batch.push_back(touch);
    }
    touchDispatcher_->dispatch(TouchPhase::Moved, batch);
}

namespace {
void endTouches(std::vector<RefPtr<Touch>>& tracked, std::span<const TouchPoint> points, TouchPhase phase,
                TouchDispatcher& dispatcher, const Director& director) {
    anyUnusable(points, phase == TouchPhase::Ended ? "end" : "cancel");
    std::vector<RefPtr<Touch>> ending;  // alive until the handlers are done
    std::vector<Touch*> batch;
    for (const TouchPoint& p : points) {
        const auto it = std::find_if(tracked.begin(), tracked.end(),
                                     [&](const RefPtr<Touch>& t) { return t->getId() == p.id; });
        if (it == tracked.end()) continue;
        // The finger still lifts; where it lifted is unknown, so its last place stands.
        const Vec2 view = isFinitePoint(p) ? Vec2(p.x, p.y) : (*it)->getLocationInView();
        (*it)->setTouchInfo(p.id, view, director.convertToGL(view), false);
        batch.push_back(it->get());
        ending.push_back(*it);
        tracked.erase(it);
    }
    dispatcher.dispatch(phase, batch);
}
}  // namespace

void Director::handleTouchesEnd(std::span<const TouchPoint> points) {
    endTouches(touches_, points, TouchPhase::Ended, *touchDispatcher_, *this);
}

void Director::handleTouchesCancel(std::span<const TouchPoint> points) {
    endTouches(touches_, points, TouchPhase::Cancelled, *touchDispatcher_, *this);
}

void Director::handleBackKey() { keypadDispatcher_->dispatchBack(); }

}  // namespace tarnel
