#include "tarnel/core/Scheduler.h"

#include <algorithm>
#include <memory>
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
// Flagged entries a list may gather between frames before it is swept anyway.
constexpr size_t kSweepSlack = 64;
}  // namespace

struct SchedulerTimer;
struct SchedulerUpdate;

// What one target has: its timers, its per-frame update, and whether it is paused.
struct ScheduleTargetRecord {
    const void* target = nullptr;
    Node* node = nullptr;                  // when the target is a node, which points back here
    SchedulerTimer* timers = nullptr;      // newest first
    SchedulerUpdate* update = nullptr;
    bool paused = false;
    uint32_t pauseMark = 0;  // the scheduler's pause generation while its entries wait for a copy of its pause
};

// What a frame's walk reads comes first, and the target's pause is copied here: a frame over many
// timers reads the start of each, not the target's record too. Looking up by key reads what
// follows: the link to the target's next timer and the key.
struct SchedulerTimer {
    double elapsed = 0;    // seconds this timer has run (unpaused)
    double due = 0;        // elapsed at which the next call is due
    bool removed = false;
    bool paused = false;   // the target's, kept in step with it
    SchedulerTimer* nextOfTarget = nullptr;
    std::string key;
    SchedulerTimer* previousOfTarget = nullptr;
    ScheduleTargetRecord* record = nullptr;  // valid while not removed
    double lastCall = 0;   // elapsed at the previous call
    double interval = 0;
    uint64_t callsLeft = 1;
    SchedulerCallback callback;
};

// Half a cache line each: most are a node's own update, which needs no callback object.
struct alignas(32) SchedulerUpdate {
    ScheduleTargetRecord* record = nullptr;  // valid while not removed
    void* callee = nullptr;  // the Node whose update() runs, or the SchedulerCallback this owns
    uint64_t order = 0;
    int priority = 0;
    bool removed = false;
    bool paused = false;   // the target's, kept in step with it
    bool callsNode = false;
};

namespace {
// Objects kept by value in blocks that never move, reused once let go: a timer costs no
// allocation of its own, and the timers of a frame lie together in memory.
template <typename T>
class Pool {
public:
    // A fresh T: all its fields as declared.
    T* take() {
        if (!free_.empty()) {
            T* item = free_.back();
            free_.pop_back();
            *item = T{};
            return item;
        }
        if (blocks_.empty() || usedInLastBlock_ == kBlockSize) {
            blocks_.push_back(std::make_unique<T[]>(kBlockSize));
            usedInLastBlock_ = 0;
        }
        return &blocks_.back()[usedInLastBlock_++];
    }
    // `item` must hold nothing that still has to run or be freed in order. It is cleared when
    // taken again, not now: a sweep that lets go of many does not walk through all of them again.
    void give(T* item) { free_.push_back(item); }
    // Every item handed out at some time, taken now or not.
    template <typename F>
    void forEach(F&& f) {
        for (size_t b = 0; b < blocks_.size(); ++b) {
            const size_t used = b + 1 == blocks_.size() ? usedInLastBlock_ : kBlockSize;
            for (size_t i = 0; i < used; ++i) f(blocks_[b][i]);
        }
    }

private:
    static constexpr size_t kBlockSize = 256;
    std::vector<std::unique_ptr<T[]>> blocks_;
    size_t usedInLastBlock_ = 0;
    std::vector<T*> free_;
};
}  // namespace

struct Scheduler::Impl {
    using Timer = SchedulerTimer;
    using Update = SchedulerUpdate;
    using TargetRecord = ScheduleTargetRecord;

    // Removed entries are only flagged; the lists are swept once the removed ones are many (and
    // never during an update), so removal costs the same however much is scheduled, and what an
    // update is walking stays where it is. Between frames a list is swept only once it has also
    // doubled since its last sweep: a teardown of many targets then never reads the entries it
    // already let go of again (the next frame's sweep, or the last removal, frees them).
    std::vector<Timer*> timers;          // in scheduling order
    std::vector<Update*> updates;        // by priority, then scheduling order
    std::vector<Update*> addedUpdates;   // scheduled during an update: merged after it
    Pool<Timer> timerPool;
    Pool<Update> updatePool;
    Pool<TargetRecord> nodeRecords;      // records of node targets, reached through the node
    std::unordered_map<const void*, TargetRecord> byAddress;  // records of other targets; never move
    // Callbacks of entries removed during an update: one of them may be running, so they go after it.
    std::vector<Timer*> retiredTimers;
    std::vector<Update*> retiredUpdates;
    size_t removedTimers = 0;
    size_t removedUpdates = 0;
    size_t timersAtSweep = 0;   // list sizes after their last sweep or frame
    size_t updatesAtSweep = 0;
    size_t liveTimers = 0;
    size_t liveUpdates = 0;
    std::vector<TargetRecord*> pauseChanged;  // node records whose pause their entries have not copied
    uint32_t pauseGeneration = 1;
    uint64_t nextOrder = 0;
    bool updating = false;

    ~Impl() {
        updatePool.forEach([](Update& u) { takeCallback(u); });
    }

    static TargetRecord*& nodeRecordOf(Node& node) { return node.scheduleRecord_; }
    // What an update owns, taken out of it (nothing for a node's own update).
    static std::unique_ptr<SchedulerCallback> takeCallback(Update& u) {
        void* callee = std::exchange(u.callee, nullptr);
        if (u.callsNode) return nullptr;
        return std::unique_ptr<SchedulerCallback>(static_cast<SchedulerCallback*>(callee));
    }
    static void call(Update& u, float dt) {
        if (u.callsNode) {
            static_cast<Node*>(u.callee)->update(dt);
        } else {
            (*static_cast<SchedulerCallback*>(u.callee))(dt);
        }
    }
    void addUpdate(TargetRecord& record, void* callee, bool callsNode, int priority) {
        Update* update = updatePool.take();
        *update = Update{&record, callee, nextOrder++, priority, false, record.paused, callsNode};
        record.update = update;
        ++liveUpdates;
        if (updating) {
            addedUpdates.push_back(update);
        } else {
            insertUpdate(update);
        }
    }

    TargetRecord* findRecord(ScheduleTarget target) const {
        if (Node* node = target.node()) return nodeRecordOf(*node);
        const auto it = byAddress.find(target.address());
        return it == byAddress.end() ? nullptr : const_cast<TargetRecord*>(&it->second);
    }
    TargetRecord& recordFor(ScheduleTarget target) {
        if (Node* node = target.node()) {
            TargetRecord*& slot = nodeRecordOf(*node);
            if (!slot) {
                slot = nodeRecords.take();
                slot->target = node;
                slot->node = node;
            }
            return *slot;
        }
        TargetRecord& record = byAddress[target.address()];
        record.target = target.address();
        return record;
    }
    // Entries carry a copy of their target's pause for the frame walk. Between frames a node's is
    // copied only before the next walk: a node that leaves pauses and then lets everything go
    // at once, and its entries need not be written for the pause in between.
    void setPaused(TargetRecord& record, bool paused) {
        record.paused = paused;
        if (updating || !record.node) {
            copyPause(record);  // address records may be erased before the next frame
            return;
        }
        if (record.pauseMark == pauseGeneration) return;
        record.pauseMark = pauseGeneration;
        pauseChanged.push_back(&record);
    }
    static void copyPause(TargetRecord& record) {
        for (Timer* t = record.timers; t; t = t->nextOfTarget) t->paused = record.paused;
        if (record.update) record.update->paused = record.paused;
    }
    // Records let go of since stay in the list; they are pooled, so reading them is safe, and a
    // record taken again copies its own pause, which is right too.
    void copyChangedPauses() {
        for (TargetRecord* record : pauseChanged) {
            if (record->pauseMark == pauseGeneration) copyPause(*record);
        }
        forgetPauseChanges();
    }
    void forgetPauseChanges() {
        pauseChanged.clear();
        if (++pauseGeneration == 0) pauseGeneration = 1;  // 0 is a fresh record's mark
    }
    void forgetIfEmpty(TargetRecord* record) {
        if (!record || record->timers || record->update || record->paused) return;
        if (Node* node = record->node) {
            nodeRecordOf(*node) = nullptr;
            *record = TargetRecord{};  // a free record has no target (see unscheduleAll)
            nodeRecords.give(record);
        } else {
            byAddress.erase(record->target);
        }
    }
    static Timer* findTimer(const TargetRecord* record, const std::string& key) {
        // A target has a few timers at most: its own short list beats any table of them all.
        for (Timer* t = record ? record->timers : nullptr; t; t = t->nextOfTarget) {
            if (t->key == key) return t;
        }
        return nullptr;
    }
    Timer* addTimer(TargetRecord& record) {
        Timer* t = timerPool.take();
        t->record = &record;
        t->paused = record.paused;
        t->nextOfTarget = record.timers;
        if (record.timers) record.timers->previousOfTarget = t;
        record.timers = t;
        ++liveTimers;
        // Appended even during an update: it walks only the timers it started with.
        timers.push_back(t);
        return t;
    }
    void retire(Timer& t) {
        if (t.removed) return;
        t.removed = true;
        ++removedTimers;
        --liveTimers;
        if (t.previousOfTarget) t.previousOfTarget->nextOfTarget = t.nextOfTarget;
        if (t.nextOfTarget) t.nextOfTarget->previousOfTarget = t.previousOfTarget;
        TargetRecord* record = std::exchange(t.record, nullptr);
        if (record->timers == &t) record->timers = t.nextOfTarget;
        t.previousOfTarget = t.nextOfTarget = nullptr;
        forgetIfEmpty(record);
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
        TargetRecord* record = std::exchange(u.record, nullptr);
        if (record->update == &u) record->update = nullptr;
        forgetIfEmpty(record);
        if (updating) {
            retiredUpdates.push_back(&u);
            return;
        }
        const std::unique_ptr<SchedulerCallback> dropped = takeCallback(u);
    }
    void retireAllOf(TargetRecord* record) {
        if (!record) return;
        record->paused = false;
        // Retiring the last entry lets the record go: take what it holds first.
        Update* update = record->update;
        Timer* t = record->timers;
        const bool empty = !update && !t;
        while (t) {
            Timer* next = t->nextOfTarget;
            retire(*t);
            t = next;
        }
        if (update) retire(*update);
        if (empty) forgetIfEmpty(record);
    }
    void insertUpdate(Update* update) {
        const auto before = [](const Update* a, const Update* b) {
            if (a->priority != b->priority) return a->priority < b->priority;
            return a->order < b->order;
        };
        // Most go last (equal priorities, in scheduling order): no search then.
        if (updates.empty() || !before(update, updates.back())) {
            updates.push_back(update);
            return;
        }
        updates.insert(std::upper_bound(updates.begin(), updates.end(), update, before), update);
    }
    // After an update: let go of what the retired entries held, merge the updates it added, and
    // drop removed entries once they are at least half of a list.
    // Whether a list with `removed` of `size` entries flagged is worth sweeping now.
    static bool sweepDue(size_t removed, size_t size, size_t atSweep, size_t live, bool afterFrame) {
        if (removed == 0) return false;
        if (live == 0) return true;  // everything goes: nothing needs reading
        return removed * 2 >= size && (afterFrame || size >= 2 * atSweep + kSweepSlack);
    }
    // Hands every entry of a list that holds no live one back to its pool, without reading any;
    // the first in the list is handed out first again, so the next ones lie in the same order.
    template <typename T>
    static void giveAll(std::vector<T*>& list, Pool<T>& pool) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) pool.give(*it);
        list.clear();
    }
    void sweep(bool afterFrame = false) {
        if (updating) return;
        const bool timersDue = sweepDue(removedTimers, timers.size(), timersAtSweep, liveTimers, afterFrame);
        if (retiredTimers.empty() && retiredUpdates.empty() && addedUpdates.empty() && !timersDue &&
            !sweepDue(removedUpdates, updates.size(), updatesAtSweep, liveUpdates, afterFrame)) {
            return;
        }
        // Freed last, once the lists are in order: a callback's captures may call back in here.
        std::vector<SchedulerCallback> dropped;
        std::vector<std::unique_ptr<SchedulerCallback>> droppedUpdates;
        for (Timer* t : std::exchange(retiredTimers, {})) dropped.push_back(std::move(t->callback));
        for (Update* u : std::exchange(retiredUpdates, {})) {
            if (auto callback = takeCallback(*u)) droppedUpdates.push_back(std::move(callback));
        }
        for (Update* u : addedUpdates) {
            if (u->removed) {
                --removedUpdates;
                updatePool.give(u);
            } else {
                insertUpdate(u);
            }
        }
        addedUpdates.clear();
        if (liveTimers == 0 && liveUpdates == 0) forgetPauseChanges();  // no entry left to copy into
        sweepList(timers, timerPool, removedTimers, timersAtSweep, liveTimers, timersDue);
        // Due or not once the added updates are in.
        sweepList(updates, updatePool, removedUpdates, updatesAtSweep, liveUpdates,
                  sweepDue(removedUpdates, updates.size(), updatesAtSweep, liveUpdates, afterFrame));
    }
    // Drops a list's removed entries when `due`, or hands the whole list back when nothing in it lives.
    template <typename T>
    static void sweepList(std::vector<T*>& list, Pool<T>& pool, size_t& removed, size_t& atSweep, size_t live,
                          bool due) {
        if (live == 0) {
            giveAll(list, pool);
            removed = 0;
            atSweep = 0;
        } else if (due) {
            std::erase_if(list, [&pool](T* entry) {
                if (!entry->removed) return false;
                pool.give(entry);
                return true;
            });
            removed = 0;
            atSweep = list.size();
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
// Nodes are not written to here: at exit some are freed already (the director is gone, so they
// never call in again), and what the callbacks hold goes with the pools.
Scheduler::~Scheduler() = default;

void Scheduler::schedule(SchedulerCallback callback, ScheduleTarget target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!callback || !target.address()) {
        log("scheduler: schedule \"%s\" without a callback or target ignored", key.c_str());
        return;
    }
    interval = std::max(interval, 0.0f);
    delay = std::max(delay, 0.0f);
    Impl::TargetRecord& record = impl_->recordFor(target);
    if (paused) impl_->setPaused(record, true);
    if (Impl::Timer* existing = Impl::findTimer(&record, key)) {
        existing->interval = interval;
        return;
    }
    Impl::Timer* timer = impl_->addTimer(record);
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->callsLeft = repeat == kRepeatForever ? kForever : uint64_t{repeat} + 1;
    timer->due = delay > 0 ? delay : interval;
}

void Scheduler::scheduleOnce(SchedulerCallback callback, ScheduleTarget target, const std::string& key, float delay,
                             bool paused) {
    if (!callback || !target.address()) {
        log("scheduler: scheduleOnce \"%s\" without a callback or target ignored", key.c_str());
        return;
    }
    Impl::TargetRecord& record = impl_->recordFor(target);
    if (paused) impl_->setPaused(record, true);
    // Already pending: the first request's due time stands.
    if (Impl::findTimer(&record, key)) return;
    Impl::Timer* timer = impl_->addTimer(record);
    timer->key = key;
    timer->callback = std::move(callback);
    timer->callsLeft = 1;
    timer->due = std::max(delay, 0.0f);
}

void Scheduler::unschedule(const std::string& key, ScheduleTarget target) {
    if (Impl::Timer* timer = Impl::findTimer(impl_->findRecord(target), key)) impl_->retire(*timer);
    impl_->sweep();
}

void Scheduler::unscheduleAllForTarget(ScheduleTarget target) {
    // A freed target's address may come back as a new object: its pause goes too.
    impl_->retireAllOf(impl_->findRecord(target));
    impl_->sweep();
}

void Scheduler::unscheduleAll() {
    for (Impl::Timer* t : impl_->timers) impl_->retire(*t);
    for (auto* list : {&impl_->updates, &impl_->addedUpdates}) {
        for (Impl::Update* u : *list) impl_->retire(*u);
    }
    // Every record left is empty but for pauses, which go too.
    impl_->byAddress.clear();
    impl_->nodeRecords.forEach([this](Impl::TargetRecord& record) {
        if (!record.target) return;  // free
        record.paused = false;
        impl_->forgetIfEmpty(&record);
    });
    impl_->sweep();
}

bool Scheduler::isScheduled(const std::string& key, ScheduleTarget target) const {
    return Impl::findTimer(impl_->findRecord(target), key) != nullptr;
}

size_t Scheduler::getTimerCount() const { return impl_->liveTimers; }

size_t Scheduler::getTimerCountForTarget(ScheduleTarget target) const {
    const Impl::TargetRecord* record = impl_->findRecord(target);
    if (!record) return 0;
    size_t count = record->update ? 1 : 0;
    for (const Impl::Timer* t = record->timers; t; t = t->nextOfTarget) ++count;
    return count;
}

size_t Scheduler::getUpdateCount() const { return impl_->liveUpdates; }

void Scheduler::scheduleUpdate(SchedulerCallback callback, ScheduleTarget target, int priority, bool paused) {
    if (!callback || !target.address()) {
        log("scheduler: scheduleUpdate without a callback or target ignored");
        return;
    }
    Impl::TargetRecord& record = impl_->recordFor(target);
    if (paused) impl_->setPaused(record, true);
    if (record.update) return;
    impl_->addUpdate(record, new SchedulerCallback(std::move(callback)), false, priority);
}

void Scheduler::scheduleNodeUpdate(Node& node, int priority, bool paused) {
    Impl::TargetRecord& record = impl_->recordFor(&node);
    if (paused) impl_->setPaused(record, true);
    if (record.update) return;
    impl_->addUpdate(record, &node, true, priority);
}

void Scheduler::unscheduleUpdate(ScheduleTarget target) {
    const Impl::TargetRecord* record = impl_->findRecord(target);
    if (record && record->update) impl_->retire(*record->update);
    impl_->sweep();
}

void Scheduler::pauseTarget(ScheduleTarget target) {
    if (target.address()) impl_->setPaused(impl_->recordFor(target), true);
}

void Scheduler::resumeTarget(ScheduleTarget target) {
    if (Impl::TargetRecord* record = impl_->findRecord(target)) {
        impl_->setPaused(*record, false);
        impl_->forgetIfEmpty(record);
    }
}

bool Scheduler::isTargetPaused(ScheduleTarget target) const {
    const Impl::TargetRecord* record = impl_->findRecord(target);
    return record && record->paused;
}

bool Scheduler::hasAnythingFor(ScheduleTarget target) const {
    const Impl::TargetRecord* record = impl_->findRecord(target);
    return record && (record->timers || record->update);
}

void Scheduler::update(float dt) {
    if (impl_->updating) return;
    const float scaled = dt * timeScale_;
    impl_->copyChangedPauses();
    impl_->updating = true;
    if (actionManager_) actionManager_->update(scaled);
    // Indices, not iterators: timers scheduled now are appended (and wait for the next frame),
    // updates scheduled now wait in their own list.
    for (size_t i = 0; i < impl_->updates.size(); ++i) {
        Impl::Update& u = *impl_->updates[i];
        if (u.removed || u.paused) continue;
        Impl::call(u, scaled);
    }
    const size_t timerCount = impl_->timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Impl::Timer& t = *impl_->timers[i];
        if (t.removed || t.paused) continue;
        impl_->stepTimer(t, scaled);
    }
    impl_->updating = false;
    impl_->sweep(true);
    // What a frame walked it may hold until it doubles.
    impl_->timersAtSweep = impl_->timers.size();
    impl_->updatesAtSweep = impl_->updates.size();
}

}  // namespace tarnel
