#include "tarnel/core/Scheduler.h"

#include <algorithm>
#include <unordered_set>

#include "tarnel/actions/ActionManager.h"
#include "tarnel/base/Log.h"
#include "tarnel/base/Timing.h"
#include "tarnel/scene/Node.h"

namespace tarnel {
namespace {
constexpr uint64_t kForever = UINT64_MAX;
// Catching up after a long frame stops here, so a tiny interval cannot stall a frame.
constexpr int kMaxCallsPerFrame = 100;
}  // namespace

struct Scheduler::Impl {
    struct Timer {
        const void* target = nullptr;
        std::string key;
        SchedulerCallback callback;
        double interval = 0;
        uint64_t callsLeft = 1;
        bool once = false;
        double elapsed = 0;    // seconds this timer has run (unpaused)
        double due = 0;        // elapsed at which the next call is due
        double lastCall = 0;   // elapsed at the previous call
        bool removed = false;
    };
    struct Update {
        const void* target = nullptr;
        SchedulerCallback callback;
        int priority = 0;
        uint64_t order = 0;
        bool removed = false;
    };

    // Entries are only flagged during an update and swept after it, so references stay valid.
    std::vector<Timer> timers;          // in scheduling order
    std::vector<Update> updates;        // by priority, then scheduling order
    std::vector<Timer> addedTimers;     // scheduled during an update: they start next frame
    std::vector<Update> addedUpdates;
    std::unordered_set<const void*> paused;
    uint64_t nextOrder = 0;
    bool updating = false;

    Timer* findTimer(const void* target, const std::string& key) {
        for (auto* list : {&timers, &addedTimers}) {
            for (Timer& t : *list) {
                if (!t.removed && t.target == target && t.key == key) return &t;
            }
        }
        return nullptr;
    }
    bool hasUpdate(const void* target) const {
        for (const auto* list : {&updates, &addedUpdates}) {
            for (const Update& u : *list) {
                if (!u.removed && u.target == target) return true;
            }
        }
        return false;
    }
    void addTimer(Timer timer) { (updating ? addedTimers : timers).push_back(std::move(timer)); }
    void insertUpdate(Update update) {
        const auto at = std::upper_bound(updates.begin(), updates.end(), update, [](const Update& a, const Update& b) {
            if (a.priority != b.priority) return a.priority < b.priority;
            return a.order < b.order;
        });
        updates.insert(at, std::move(update));
    }
    void sweep() {
        if (updating) return;
        std::erase_if(timers, [](const Timer& t) { return t.removed; });
        std::erase_if(updates, [](const Update& u) { return u.removed; });
        std::erase_if(addedTimers, [](const Timer& t) { return t.removed; });
        std::erase_if(addedUpdates, [](const Update& u) { return u.removed; });
        for (Timer& t : addedTimers) timers.push_back(std::move(t));
        addedTimers.clear();
        for (Update& u : addedUpdates) insertUpdate(std::move(u));
        addedUpdates.clear();
    }
    bool isPaused(const void* target) const { return paused.count(target) != 0; }

    void stepTimer(Timer& t, double dt) {
        t.elapsed += dt;
        for (int calls = 0; calls < kMaxCallsPerFrame && !t.removed && timeReached(t.elapsed, t.due, dt); ++calls) {
            const auto sinceLast = static_cast<float>(t.elapsed - t.lastCall);
            t.lastCall = t.elapsed;
            if (t.callsLeft != kForever && --t.callsLeft == 0) t.removed = true;
            // Every frame: the next call is due next frame, whatever the frame length.
            t.due = t.interval > 0 ? t.due + t.interval : t.elapsed;
            const bool everyFrame = t.interval <= 0;
            // Flagged before the call, so the callback can schedule the same key afresh.
            t.callback(sinceLast);
            if (everyFrame) break;
        }
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::schedule(SchedulerCallback callback, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!callback || !target) {
        log("scheduler: schedule \"%s\" without a callback or target ignored", key.c_str());
        return;
    }
    interval = std::max(interval, 0.0f);
    delay = std::max(delay, 0.0f);
    if (paused) impl_->paused.insert(target);
    if (Impl::Timer* existing = impl_->findTimer(target, key)) {
        existing->interval = interval;
        return;
    }
    Impl::Timer timer;
    timer.target = target;
    timer.key = key;
    timer.callback = std::move(callback);
    timer.interval = interval;
    timer.callsLeft = repeat == kRepeatForever ? kForever : uint64_t{repeat} + 1;
    timer.due = delay > 0 ? delay : interval;
    impl_->addTimer(std::move(timer));
}

void Scheduler::scheduleOnce(SchedulerCallback callback, const void* target, const std::string& key, float delay,
                             bool paused) {
    if (!callback || !target) {
        log("scheduler: scheduleOnce \"%s\" without a callback or target ignored", key.c_str());
        return;
    }
    if (paused) impl_->paused.insert(target);
    // Already pending: the first request's due time stands.
    if (impl_->findTimer(target, key)) return;
    Impl::Timer timer;
    timer.target = target;
    timer.key = key;
    timer.callback = std::move(callback);
    timer.once = true;
    timer.callsLeft = 1;
    timer.due = std::max(delay, 0.0f);
    impl_->addTimer(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Impl::Timer* timer = impl_->findTimer(target, key)) timer->removed = true;
    impl_->sweep();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto* list : {&impl_->timers, &impl_->addedTimers}) {
        for (Impl::Timer& t : *list) {
            if (t.target == target) t.removed = true;
        }
    }
    for (auto* list : {&impl_->updates, &impl_->addedUpdates}) {
        for (Impl::Update& u : *list) {
            if (u.target == target) u.removed = true;
        }
    }
    // A freed target's address may come back as a new object: forget its pause too.
    impl_->paused.erase(target);
    impl_->sweep();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&impl_->timers, &impl_->addedTimers}) {
        for (Impl::Timer& t : *list) t.removed = true;
    }
    for (auto* list : {&impl_->updates, &impl_->addedUpdates}) {
        for (Impl::Update& u : *list) u.removed = true;
    }
    impl_->paused.clear();
    impl_->sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return impl_->findTimer(target, key) != nullptr;
}

size_t Scheduler::getTimerCount() const {
    size_t count = 0;
    for (const auto* list : {&impl_->timers, &impl_->addedTimers})
        count += static_cast<size_t>(std::count_if(list->begin(), list->end(), [](const auto& t) { return !t.removed; }));
    return count;
}

size_t Scheduler::getTimerCountForTarget(const void* target) const {
    size_t count = 0;
    for (const auto* list : {&impl_->timers, &impl_->addedTimers})
        count += static_cast<size_t>(
            std::count_if(list->begin(), list->end(), [target](const auto& t) { return !t.removed && t.target == target; }));
    for (const auto* list : {&impl_->updates, &impl_->addedUpdates})
        count += static_cast<size_t>(
            std::count_if(list->begin(), list->end(), [target](const auto& u) { return !u.removed && u.target == target; }));
    return count;
}

size_t Scheduler::getUpdateCount() const {
    size_t count = 0;
    for (const auto* list : {&impl_->updates, &impl_->addedUpdates})
        count += static_cast<size_t>(std::count_if(list->begin(), list->end(), [](const auto& u) { return !u.removed; }));
    return count;
}

void Scheduler::scheduleUpdate(SchedulerCallback callback, const void* target, int priority, bool paused) {
    if (!callback || !target) {
        log("scheduler: scheduleUpdate without a callback or target ignored");
        return;
    }
    if (paused) impl_->paused.insert(target);
    if (impl_->hasUpdate(target)) return;
    Impl::Update update{target, std::move(callback), priority, impl_->nextOrder++, false};
    if (impl_->updating) {
        impl_->addedUpdates.push_back(std::move(update));
    } else {
        impl_->insertUpdate(std::move(update));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto* list : {&impl_->updates, &impl_->addedUpdates}) {
        for (Impl::Update& u : *list) {
            if (u.target == target) u.removed = true;
        }
    }
    impl_->sweep();
}

void Scheduler::pauseTarget(const void* target) {
    if (target) impl_->paused.insert(target);
}

void Scheduler::resumeTarget(const void* target) { impl_->paused.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return impl_->isPaused(target); }

void Scheduler::update(float dt) {
    if (impl_->updating) return;
    const float scaled = dt * timeScale_;
    impl_->updating = true;
    if (actionManager_) actionManager_->update(scaled);
    // Indices, not iterators: nothing is inserted into these lists while updating.
    for (size_t i = 0; i < impl_->updates.size(); ++i) {
        Impl::Update& u = impl_->updates[i];
        if (u.removed || impl_->isPaused(u.target)) continue;
        u.callback(scaled);
    }
    for (size_t i = 0; i < impl_->timers.size(); ++i) {
        Impl::Timer& t = impl_->timers[i];
        if (t.removed || impl_->isPaused(t.target)) continue;
        impl_->stepTimer(t, scaled);
    }
    impl_->updating = false;
    impl_->sweep();
}

}  // namespace tarnel
