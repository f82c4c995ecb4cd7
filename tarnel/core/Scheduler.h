// Timers and per-frame updates, advanced once per frame by the director.
//
// One update, in order: the action manager steps every action; per-frame updates run
// (lower priority first, equal priorities in the order scheduled); timers fire in the
// order they were scheduled. Anything scheduled during an update first runs on the next
// frame. Due times follow the fixed-step rule of tarnel/base/Timing.h.
//
//   scheduler.scheduleOnce([](float) { ... }, target, "later", 0.5f);
//   scheduler.schedule(cb, target, "tick", 1.0f, kRepeatForever, 0);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnel {

class ActionManager;
class Node;
using SchedulerCallback = std::function<void(float)>;

// What a callback is scheduled for: any address, or a node. A node keeps its own record of what
// is scheduled for it, so calls for it look nothing up; it must be passed as a node (from code
// that sees its class), never as a plain address.
class ScheduleTarget {
public:
    ScheduleTarget(std::nullptr_t) {}
    ScheduleTarget(const void* address) : address_(address) {}
    ScheduleTarget(const Node* node) : address_(node), node_(const_cast<Node*>(node)) {}

    const void* address() const { return address_; }
    Node* node() const { return node_; }

private:
    const void* address_ = nullptr;
    Node* node_ = nullptr;
};

class Scheduler {
public:
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Stepped first on every update (the director's).
    void setActionManager(ActionManager* manager) { actionManager_ = manager; }

    // Calls `callback` after `delay` (or after `interval` when delay is 0), then every
    // `interval` seconds (0 = every frame) for `repeat` more times (kRepeatForever).
    // Scheduling a key that is already scheduled for the target changes its interval only.
    void schedule(SchedulerCallback callback, ScheduleTarget target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused = false);
    // Once after `delay`; while one call with this key is pending it stays at its first due time.
    void scheduleOnce(SchedulerCallback callback, ScheduleTarget target, const std::string& key, float delay,
                      bool paused = false);
    void unschedule(const std::string& key, ScheduleTarget target);
    void unscheduleAllForTarget(ScheduleTarget target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, ScheduleTarget target) const;
    // Timers (once and repeating) and per-frame updates scheduled now, for leak checks; the count
    // for one target takes both.
    size_t getTimerCount() const;
    size_t getUpdateCount() const;
    size_t getTimerCountForTarget(ScheduleTarget target) const;

    void scheduleUpdate(SchedulerCallback callback, ScheduleTarget target, int priority, bool paused = false);
    // The same for a node's own update(dt), with no callback to make or keep.
    void scheduleNodeUpdate(Node& node, int priority, bool paused = false);
    void unscheduleUpdate(ScheduleTarget target);

    void pauseTarget(ScheduleTarget target);
    void resumeTarget(ScheduleTarget target);
    bool isTargetPaused(ScheduleTarget target) const;
    // Whether the target has timers or a per-frame update now.
    bool hasAnythingFor(ScheduleTarget target) const;

    // Scales dt for everything this scheduler runs (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    ActionManager* actionManager_ = nullptr;
    float timeScale_ = 1;
};

}  // namespace tarnel
