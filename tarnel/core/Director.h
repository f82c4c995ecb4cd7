// Runs the game: the frame loop, the running scene, the design resolution and input.
//
// One frame (mainLoop): (1) the scheduler advances by dt (actions, then updates, then
// timers); (2) a scene change asked for during the frame or the input before it takes
// effect; (3) the running scene is drawn; (4) the autorelease pool is drained.
// Input and queued host callbacks are handled between frames, on the game thread.
//
// Input across a scene change: once the running scene has asked for a scene change, neither it
// nor its layers get the Back key or touches again (the dispatch under way ends after the
// handler that asked); while a transition runs, Back goes nowhere and touches are held (a
// finger that came down meanwhile, or before the change was asked for, reaches no handler,
// even after the change); the incoming scene gets input from the frame it is the running
// scene. So one Back press starts at most one scene change, whatever the screens do. Pending
// once-timers of a screen's own flow are the screen's to cancel as it leaves.
//
// View squeeze: a vertical scale about a pivot that the platform asks for (room for a banner).
// It belongs to the window, not to a scene: every new running scene, a transition included,
// takes it where it stands (still animating if it was), and a scene held inside a transition
// is drawn unsqueezed within it.
//
//   auto& director = Director::instance();
//   director.setFrameSize({1280, 720});
//   director.setDesignResolutionSize(568, 320, ResolutionPolicy::ExactFit);
//   director.runWithScene(MyScene::scene());
//   director.mainLoop(1.0f / 60);   // the platform calls this once per frame
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "tarnel/base/Color.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/base/RefPtr.h"

namespace tarnel {

class ActionManager;
class KeypadDispatcher;
class NotificationCenter;
class Scene;
class Scheduler;
class Touch;
class TouchDispatcher;
enum class TouchPhase : uint8_t;

enum class ResolutionPolicy : uint8_t {
    ExactFit,  // the whole view shows the design area, stretched independently in x and y
};

// One finger as the platform reports it: surface pixels, origin top-left.
struct TouchPoint {
    int id = 0;
    float x = 0;
    float y = 0;
};

class Director {
public:
    static Director& instance();
    // Ends the running scene and empties every engine singleton the director owns (tests).
    static void reset();
    // False once the director is gone at program exit (nodes freed then must not reach it).
    static bool isAlive();

    // --- View -------------------------------------------------------------------------------
    // The surface size in pixels; a view exists once a frame size was set.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    bool hasView() const { return hasView_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size, or the frame size before a design resolution is set.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // Surface pixels (origin top-left) to design points (origin bottom-left), and back.
    Vec2 convertToGL(Vec2 viewPoint) const;
    Vec2 convertToUI(Vec2 designPoint) const;

    // --- Scenes -----------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Takes effect at step (2) of the current or next frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    // The scene that will run after the pending change, or the running one.
    Scene* getNextScene() const;
    // Called by a transition scene when it is done, to hand over to its incoming scene.
    void replaceSceneWithoutCleanup(Scene* scene);
    // False from the moment a scene change is asked for until a scene that is not a transition
    // runs: Back and touches then reach no handler.
    bool acceptsInput() const;

    // --- View squeeze -----------------------------------------------------------------------
    // Scales the view vertically to `scaleY` about `anchor` (of the running scene), animated
    // over `seconds` from where the view stands now; 0 seconds sets it at once.
    void squeezeView(Vec2 anchor, float scaleY, float seconds);
    // The vertical scale the view is squeezed to (1 until squeezed).
    float getViewSqueeze() const { return squeeze_.scaleY; }
    static constexpr int kSqueezeActionTag = 0x5C0EE2E;

    // --- Frame loop -------------------------------------------------------------------------
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    void setClearColor(Color4F color) { clearColor_ = color; }
    // One frame; while the animation is stopped it only runs the queued game-thread work
    // (host callbacks must not be lost while the app is in the background).
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return totalFrames_; }
    // Simulated seconds of the frames finished so far.
    double getTotalTime() const { return totalTime_; }
    // When something happening now is stamped: inside frame N, N steps in (its own step counts).
    double getEventTime() const { return totalTime_ + frameInProgressStep_; }

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return *touchDispatcher_; }
    KeypadDispatcher& getKeypadDispatcher() { return *keypadDispatcher_; }
    NotificationCenter& getNotificationCenter() { return *notificationCenter_; }

    // --- Input (between frames, on the game thread) -----------------------------------------
    void handleTouchesBegin(std::span<const TouchPoint> points);
    void handleTouchesMove(std::span<const TouchPoint> points);
    void handleTouchesEnd(std::span<const TouchPoint> points);
    void handleTouchesCancel(std::span<const TouchPoint> points);
    void handleBackKey();

    // Queues work from any thread; it runs on the game thread before the next frame.
    void runOnGameThread(std::function<void()> work);
    // Runs what was queued (mainLoop does this first; platforms may call it between frames).
    void drainGameThreadQueue();

    ~Director();

private:
    Director();
    struct Finger {
        RefPtr<Touch> touch;
        bool held = false;  // began before a scene change or while one was under way
    };
    struct Squeeze {
        bool set = false;
        Vec2 anchor{0.5f, 0.5f};
        float scaleY = 1;
    };

    void setNextScene();
    void askForSceneChange(Scene* scene, bool cleanup);
    struct SqueezeInFlight {
        float scaleY = 1;
        float remaining = 0;  // seconds of its animation still to go
    };
    SqueezeInFlight takeSqueezeFrom(Scene* previous);
    void giveSqueezeTo(Scene* next, SqueezeInFlight state);
    void drawScene();
    Finger* fingerFor(int id, bool create);
    void endFingers(std::span<const TouchPoint> points, TouchPhase phase);

    Size frameSize_;
    Size designSize_;
    bool hasView_ = false;
    bool hasDesignResolution_ = false;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    bool nextSceneCleansUp_ = true;
    bool sceneChangeUnderWay_ = false;
    Squeeze squeeze_;
    bool animating_ = true;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    Color4F clearColor_{0, 0, 0, 1};
    uint64_t totalFrames_ = 0;
    double totalTime_ = 0;
    double frameInProgressStep_ = 0;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    std::unique_ptr<NotificationCenter> notificationCenter_;

    std::vector<Finger> fingers_;  // fingers currently down
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queued_;
};

}  // namespace tarnel
