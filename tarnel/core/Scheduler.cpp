#include "tarnel/core/Scheduler.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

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
    struct Timer;
    struct Update;
    // What one target has: its timers, its per-frame update, and whether it is paused.
    struct TargetRecord {
        Timer* timers = nullptr;  // newest first
        Update* update = nullptr;
        bool paused = false;
    };
    struct Timer {
        const void* target = nullptr;
        TargetRecord* record = nullptr;  // valid while not removed
        std::string key;
        SchedulerCallback callback;
        double interval = 0;
        uint64_t callsLeft = 1;
        bool once = false;
        double elapsed = 0;    // seconds this timer has run (unpaused)
        double due = 0;        // elapsed at which the next call is due
        double lastCall = 0;   // elapsed at the previous call
        bool removed = false;
        Timer* previousOfTarget = nullptr;
        Timer* nextOfTarget = nullptr;
    };
    struct Update {
        const void* target = nullptr;
        TargetRecord* record = nullptr;  // valid while not removed
        SchedulerCallback callback;
        int priority = 0;
        uint64_t order = 0;
        bool removed = false;
    };
    // A live timer by target and key; the key's text lives in the timer itself.
    struct TimerName {
        const void* target;
        std::string_view key;
        bool operator==(const TimerName&) const = default;
    };
    struct TimerNameHash {
        size_t operator()(const TimerName& name) const {
            const size_t h = std::hash<std::string_view>{}(name.key);
            return h ^ (std::hash<const void*>{}(name.target) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
        }
    };

    // Removed entries are only flagged; the lists are swept once the removed ones are many (and
    // never during an update), so removal costs the same however much is scheduled, and what an
    // update is walking stays where it is.
    std::vector<std::unique_ptr<Timer>> timers;     // in scheduling order
    std::vector<std::unique_ptr<Update>> updates;   // by priority, then scheduling order
    std::vector<std::unique_ptr<Update>> addedUpdates;  // scheduled during an update: merged after it
    std::unordered_map<TimerName, Timer*, TimerNameHash> byName;
    std::unordered_map<const void*, TargetRecord> byTarget;  // records never move while they exist
    // Callbacks of entries removed during an update: one of them may be running, so they go after it.
    std::vector<Timer*> retiredTimers;
    std::vector<Update*> retiredUpdates;
    size_t removedTimers = 0;
    size_t removedUpdates = 0;
    size_t liveUpdates = 0;
    uint64_t nextOrder = 0;
    bool updating = false;

    TargetRecord* findRecord(const void* target) {
        const auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : &it->second;
    }
    const TargetRecord* findRecord(const void* target) const {
        const auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : &it->second;
    }
    void forgetIfEmpty(const void* target) {
        const auto it = byTarget.find(target);
        if (it != byTarget.end() && !it->second.timers && !it->second.update && !it->second.paused) byTarget.erase(it);
    }
    Timer* findTimer(const void* target, const std::string& key) const {
        const auto it = byName.find(TimerName{target, key});
        return it == byName.end() ? nullptr : it->second;
    }
    Update* findUpdate(const void* target) const {
        const TargetRecord* record = findRecord(target);
        return record ? record->update : nullptr;
    }
    void addTimer(std::unique_ptr<Timer> timer) {
        Timer* t = timer.get();
        byName.emplace(TimerName{t->target, t->key}, t);
        TargetRecord& record = byTarget[t->target];
        t->record = &record;
        t->nextOfTarget = record.timers;
        if (record.timers) record.timers->previousOfTarget = t;
        record.timers = t;
        // Appended even during an update: it walks only the timers it started with.
        timers.push_back(std::move(timer));
    }
    void retire(Timer& t) {
        if (t.removed) return;
        t.removed = true;
        ++removedTimers;
        byName.erase(TimerName{t.target, t.key});
        if (t.previousOfTarget) t.previousOfTarget->nextOfTarget = t.nextOfTarget;
        if (t.nextOfTarget) t.nextOfTarget->previousOfTarget = t.previousOfTarget;
        if (t.record->timers == &t) t.record->timers = t.nextOfTarget;
        t.previousOfTarget = t.nextOfTarget = nullptr;
        t.record = nullptr;
        forgetIfEmpty(t.target);
        if (updating) {
            retiredTimers.push_back(&t);
            return;
        }
        // What the callback holds goes now, last: freeing it may call back in here.
        const SchedulerCallback dropped = std::move(t.callback);
        t.callback = nullptr;
    }
    void retire(Update& u) {
        if (u.removed) return;
        u.removed = true;
        ++removedUpdates;
        --liveUpdates;
        if (u.record->update == &u) u.record->update = nullptr;
        u.record = nullptr;
        forgetIfEmpty(u.target);
        if (updating) {
            retiredUpdates.push_back(&u);
            return;
        }
        const SchedulerCallback dropped = std::move(u.callback);
        u.callback = nullptr;
    }
    void retireAllOf(const void* target) {
        TargetRecord* record = findRecord(target);
        if (!record) return;
        record->paused = false;
        // Retiring the last entry erases the record: take what it holds first.
        Update* update = record->update;
        Timer* t = record->timers;
        while (t) {
            Timer* next = t->nextOfTarget;
            retire(*t);
            t = next;
        }
        if (update) retire(*update);
    }
    void insertUpdate(std::unique_ptr<Update> update) {
        const auto before = [](const std::unique_ptr<Update>& a, const std::unique_ptr<Update>& b) {
            if (a->priority != b->priority) return a->priority < b->priority;
            return a->order < b->order;
        };
        // Most go last (equal priorities, in scheduling order): no search then.
        if (updates.empty() || !before(update, updates.back())) {
            updates.push_back(std::move(update));
            return;
        }
        updates.insert(std::upper_bound(updates.begin(), updates.end(), update, before), std::move(update));
    }
    // After an update: let go of what the retired entries held, merge the updates it added, and
    // drop removed entries once they are at least half of a list.
    void sweep() {
        if (updating) return;
        // Freed last, once the lists are in order: a callback's captures may call back in here.
        std::vector<SchedulerCallback> dropped;
        for (Timer* t : std::exchange(retiredTimers, {})) dropped.push_back(std::move(t->callback));
        for (Update* u : std::exchange(retiredUpdates, {})) dropped.push_back(std::move(u->callback));
        for (auto& u : addedUpdates) {
            if (u->removed) {
                --removedUpdates;
            } else {
                insertUpdate(std::move(u));
            }
        }
        addedUpdates.clear();
        if (removedTimers > 0 && removedTimers * 2 >= timers.size()) {
            std::erase_if(timers, [](const auto& t) { return t->removed; });
            removedTimers = 0;
        }
        if (removedUpdates > 0 && removedUpdates * 2 >= updates.size()) {
            std::erase_if(updates, [](const auto& u) { return u->removed; });
            removedUpdates = 0;
        }
    }

    void stepTimer(Timer& t, double dt) {
        t.elapsed += dt;
        for (int calls = 0; calls < kMaxCallsPerFrame && !t.removed && timeReached(t.elapsed, t.due, dt); ++calls) {
            const auto sinceLast = static_cast<float>(t.elapsed - t.lastCall);
            t.lastCall = t.elapsed;
            // Retired before the call, so the callback can schedule the same key afresh.
            if (t.callsLeft != kForever && --t.callsLeft == 0) retire(t);
            // Every frame: the next call is due next frame, whatever the frame length.
            t.due = t.interval > 0 ? t.due + t.interval : t.elapsed;
            const bool everyFrame = t.interval <= 0;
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
    if (paused) impl_->byTarget[target].paused = true;
    if (Impl::Timer* existing = impl_->findTimer(target, key)) {
        existing->interval = interval;
        return;
    }
    auto timer = std::make_unique<Impl::Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->callsLeft = repeat == kRepeatForever ? kForever : uint64_t{repeat} + 1;
    timer->due = delay > 0 ? delay : interval;
    impl_->addTimer(std::move(timer));
}

void Scheduler::scheduleOnce(SchedulerCallback callback, const void* target, const std::string& key, float delay,
                             bool paused) {
    if (!callback || !target) {
        log("scheduler: scheduleOnce \"%s\" without a callback or target ignored", key.c_str());
        return;
    }
    if (paused) impl_->byTarget[target].paused = true;
    // Already pending: the first request's due time stands.
    if (impl_->findTimer(target, key)) return;
    auto timer = std::make_unique<Impl::Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->once = true;
    timer->callsLeft = 1;
    timer->due = std::max(delay, 0.0f);
    impl_->addTimer(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Impl::Timer* timer = impl_->findTimer(target, key)) impl_->retire(*timer);
    impl_->sweep();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    // A freed target's address may come back as a new object: its pause goes too.
    impl_->retireAllOf(target);
    impl_->forgetIfEmpty(target);
    impl_->sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& t : impl_->timers) impl_->retire(*t);
    for (auto* list : {&impl_->updates, &impl_->addedUpdates}) {
        for (auto& u : *list) impl_->retire(*u);
    }
    // Every record is empty now but for pauses, which go too.
    impl_->byTarget.clear();
    impl_->sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return impl_->findTimer(target, key) != nullptr;
}

size_t Scheduler::getTimerCount() const { return impl_->byName.size(); }

size_t Scheduler::getTimerCountForTarget(const void* target) const {
    const Impl::TargetRecord* record = impl_->findRecord(target);
    if (!record) return 0;
    size_t count = record->update ? 1 : 0;
    for (const Impl::Timer* t = record->timers; t; t = t->nextOfTarget) ++count;
    return count;
}

size_t Scheduler::getUpdateCount() const { return impl_->liveUpdates; }

void Scheduler::scheduleUpdate(SchedulerCallback callback, const void* target, int priority, bool paused) {
    if (!callback || !target) {
        log("scheduler: scheduleUpdate without a callback or target ignored");
        return;
    }
    if (paused) impl_->byTarget[target].paused = true;
    if (impl_->findUpdate(target)) return;
    Impl::TargetRecord& record = impl_->byTarget[target];
    auto update = std::make_unique<Impl::Update>(
        Impl::Update{target, &record, std::move(callback), priority, impl_->nextOrder++, false});
    record.update = update.get();
    ++impl_->liveUpdates;
    if (impl_->updating) {
        impl_->addedUpdates.push_back(std::move(update));
    } else {
        impl_->insertUpdate(std::move(update));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    if (Impl::Update* update = impl_->findUpdate(target)) impl_->retire(*update);
    impl_->sweep();
}

void Scheduler::pauseTarget(const void* target) {
    if (target) impl_->byTarget[target].paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    if (Impl::TargetRecord* record = impl_->findRecord(target)) {
        record->paused = false;
        impl_->forgetIfEmpty(target);
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    const Impl::TargetRecord* record = impl_->findRecord(target);
    return record && record->paused;
}

bool Scheduler::hasAnythingFor(const void* target) const {
    const Impl::TargetRecord* record = impl_->findRecord(target);
    return record && (record->timers || record->update);
}

void Scheduler::update(float dt) {
    if (impl_->updating) return;
    const float scaled = dt * timeScale_;
    impl_->updating = true;
    if (actionManager_) actionManager_->update(scaled);
    // Indices, not iterators: timers scheduled now are appended (and wait for the next frame),
    // updates scheduled now wait in their own list.
    for (size_t i = 0; i < impl_->updates.size(); ++i) {
        Impl::Update& u = *impl_->updates[i];
        if (u.removed || u.record->paused) continue;
        u.callback(scaled);
    }
    const size_t timerCount = impl_->timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Impl::Timer& t = *impl_->timers[i];
        if (t.removed || t.record->paused) continue;
        impl_->stepTimer(t, scaled);
    }
    impl_->updating = false;
    impl_->sweep();
}

}  // namespace tarnel
