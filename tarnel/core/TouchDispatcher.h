// Delivers touches to handlers of two kinds.
//
// One-by-one (targeted) handlers claim a touch by returning true from onTouchBegan, then
// get its moves and end; a swallowing handler keeps a claimed touch from everyone after it.
// All-at-once (standard) handlers get the touches that no swallowing handler took.
// On every event targeted handlers go first, then standard ones; within a kind the lower
// priority value first, and among equal priorities the one registered last first.
// Handlers added or removed during a dispatch take effect after it. A stop asked for during a
// dispatch (the director does when a scene change is asked for) ends it after the handler
// that is running: no handler after it sees the event.
//
//   dispatcher.addTargetedDelegate(menu, -128, true);
//   dispatcher.addStandardDelegate(layer, 0);
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace tarnel {

class Ref;

class Touch;

// Where a dispatcher keeps a handler: held by the handler itself, so finding it costs no lookup.
// Small: every touch handler carries one.
struct TouchHandlerPlace {
    uint32_t epoch = 0;  // the dispatcher's epoch when it was placed; 0: nowhere
    int32_t priority = 0;
    uint32_t index : 31 = 0;
    uint32_t targeted : 1 = 0;
};

class TouchDelegate {
public:
    TouchDelegate() = default;
    // A copy is not registered where the original is.
    TouchDelegate(const TouchDelegate&) {}
    TouchDelegate& operator=(const TouchDelegate&) { return *this; }
    virtual ~TouchDelegate() = default;
    // One-by-one
    virtual bool onTouchBegan(Touch* touch) { return false; }
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}
    // All-at-once
    virtual void onTouchesBegan(const std::vector<Touch*>& touches) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) {}

private:
    friend class TouchDispatcher;
    TouchHandlerPlace touchPlace_;
};

enum class TouchPhase : uint8_t { Began, Moved, Ended, Cancelled };

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const TouchDelegate* delegate) const;
    void setPriority(TouchDelegate* delegate, int priority);

    // When off, events are dropped (the director turns it off during scene transitions).
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // Touches already carry design locations.
    void dispatch(TouchPhase phase, const std::vector<Touch*>& touches);
    // Ends the dispatch under way after the handler now running (nothing when none runs).
    void stopCurrentDispatch();
    // Drops every claim on these touches (they end without reaching their handlers).
    void forgetTouches(const std::vector<Touch*>& touches);

private:
    // What a dispatch walks, so as small as it goes; the priority is the band's.
    struct Handler {
        TouchDelegate* delegate = nullptr;
        Ref* ref = nullptr;   // the delegate as an engine object, if it is one: kept alive while dispatching
        uint64_t order : 63 = 0;  // registration order; later first among equal priorities
        uint64_t swallows : 1 = 0;
    };
    enum class Change : uint8_t { Add, Remove, RemoveAll, Priority };
    struct Pending {
        Change change = Change::Add;
        bool targeted = false;
        int priority = 0;
        Handler handler;
    };
    // The handlers of one kind and one priority in the order they registered (removed ones
    // have no delegate until the band is packed); dispatch walks a band from its end.
    struct Band {
        std::vector<Handler> handlers;
        size_t removed = 0;
        size_t sizeAtPack = 0;  // its size when last packed or walked by a dispatch
    };
    using Bands = std::map<int, Band>;  // by priority, lowest first
    // Applies the change now, or after the dispatch under way.
    void request(Pending change);
    void apply(const Pending& change);
    void applyPendingChanges();
    Bands& bandsOf(bool targeted) { return targeted ? targeted_ : standard_; }
    // Puts a handler into its band at the place its registration order gives it.
    void place(bool targeted, int priority, Handler handler);
    // Takes a handler out; its band is packed once half of it is gone.
    void unplace(TouchDelegate* delegate);
    bool isPlaced(const TouchDelegate* delegate) const { return delegate->touchPlace_.epoch == epoch_; }
    void setPlace(TouchDelegate* delegate, bool targeted, int priority, size_t index) {
        delegate->touchPlace_ = TouchHandlerPlace{epoch_, priority, static_cast<uint32_t>(index), targeted};
    }
    // Unique among all dispatchers, so a place from another one, or from before a removal of
    // all, never counts.
    static uint32_t freshEpoch();
    // Calls f(handler) in dispatch order until it returns false.
    template <typename F>
    static void forEachInOrder(Bands& bands, F&& f);

    // Registering, removing and finding a handler cost the same however many there are: no
    // sort and no search through all of them.
    Bands targeted_;
    Bands standard_;
    uint32_t epoch_ = freshEpoch();
    size_t placed_ = 0;
    size_t placedRefs_ = 0;  // placed handlers that are engine objects
    // Lists of emptied bands, kept for the next band: handlers that come and go in numbers then
    // do not grow a list afresh each time.
    std::vector<std::vector<Handler>> spareLists_;
    std::vector<Pending> pending_;
    // The touches each targeted handler claimed on Began. Few fingers are down at a time, so one
    // short list for all keeps the handler records small.
    struct Claim {
        const TouchDelegate* delegate;
        const Touch* touch;
        bool operator==(const Claim&) const = default;
    };
    std::vector<Claim> claims_;
    void dropClaimsOf(const TouchDelegate* delegate) {
        std::erase_if(claims_, [delegate](const Claim& c) { return c.delegate == delegate; });
    }
    bool dispatching_ = false;
    bool stopRequested_ = false;
    bool dispatchEvents_ = true;
    uint64_t nextOrder_ = 0;
};

}  // namespace tarnel
