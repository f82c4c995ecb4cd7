#include "tarnel/core/TouchDispatcher.h"

#include <algorithm>

#include "tarnel/base/Log.h"
#include "tarnel/base/Ref.h"

namespace tarnel {
namespace {
// Handlers that are engine objects stay alive for the whole dispatch, even if removed from the tree.
void retainDelegates(const std::vector<TouchDelegate*>& delegates, bool retain) {
    for (TouchDelegate* delegate : delegates) {
        if (auto* ref = dynamic_cast<Ref*>(delegate)) retain ? ref->retain() : ref->release();
    }
}

template <typename Handlers>
auto findHandler(Handlers& handlers, const TouchDelegate* delegate) {
    return std::find_if(handlers.begin(), handlers.end(), [&](const auto& h) { return h.delegate == delegate; });
}
}  // namespace

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    Pending change{Change::Add, true, Handler{delegate, priority, swallowsTouches, nextOrder_++, {}}};
    if (dispatching_) {
        pending_.push_back(std::move(change));
    } else {
        apply(change);
    }
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) return;
    Pending change{Change::Add, false, Handler{delegate, priority, false, nextOrder_++, {}}};
    if (dispatching_) {
        pending_.push_back(std::move(change));
    } else {
        apply(change);
    }
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    Pending change{Change::Remove, false, Handler{delegate, 0, false, 0, {}}};
    if (dispatching_) {
        pending_.push_back(std::move(change));
    } else {
        apply(change);
    }
}

void TouchDispatcher::removeAllDelegates() {
    if (dispatching_) {
        pending_.push_back(Pending{Change::RemoveAll, false, {}});
    } else {
        apply(Pending{Change::RemoveAll, false, {}});
    }
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    if (!delegate) return;
    Pending change{Change::Priority, false, Handler{delegate, priority, false, 0, {}}};
    if (dispatching_) {
        pending_.push_back(std::move(change));
    } else {
        apply(change);
    }
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    // The answer as it will be once pending changes apply.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->change == Change::RemoveAll) return false;
        if (it->handler.delegate != delegate) continue;
        if (it->change == Change::Add) return true;
        if (it->change == Change::Remove) return false;
    }
    return findHandler(targeted_, delegate) != targeted_.end() || findHandler(standard_, delegate) != standard_.end();
}

void TouchDispatcher::apply(const Pending& change) {
    switch (change.change) {
        case Change::Add: {
            if (findHandler(targeted_, change.handler.delegate) != targeted_.end() ||
                findHandler(standard_, change.handler.delegate) != standard_.end()) {
                log("touch: a handler registered twice; the second registration is ignored");
                return;
            }
            (change.targeted ? targeted_ : standard_).push_back(change.handler);
            sortHandlers();
            return;
        }
        case Change::Remove:
            for (auto* handlers : {&targeted_, &standard_}) {
                const auto it = findHandler(*handlers, change.handler.delegate);
                if (it != handlers->end()) handlers->erase(it);
            }
            return;
        case Change::RemoveAll:
            targeted_.clear();
            standard_.clear();
            return;
        case Change::Priority:
            for (auto* handlers : {&targeted_, &standard_}) {
                const auto it = findHandler(*handlers, change.handler.delegate);
                if (it != handlers->end()) it->priority = change.handler.priority;
            }
            sortHandlers();
            return;
    }
}

void TouchDispatcher::sortHandlers() {
    const auto before = [](const Handler& a, const Handler& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order > b.order;  // registered last goes first
    };
    std::stable_sort(targeted_.begin(), targeted_.end(), before);
    std::stable_sort(standard_.begin(), standard_.end(), before);
}

void TouchDispatcher::applyPendingChanges() {
    std::vector<Pending> changes;
    changes.swap(pending_);
    for (const Pending& change : changes) apply(change);
}

void TouchDispatcher::forgetTouches(const std::vector<Touch*>& touches) {
    for (Handler& h : targeted_) {
        for (const Touch* touch : touches) std::erase(h.claimed, touch);
    }
}

void TouchDispatcher::stopCurrentDispatch() {
    if (dispatching_) stopRequested_ = true;
}

void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<Touch*>& touches) {
    if (touches.empty() || dispatching_) return;
    const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (!dispatchEvents_) {
        // A finger lifted while events are off must not stay claimed: its Touch is about to go.
        if (ending) forgetTouches(touches);
        return;
    }
    dispatching_ = true;
    stopRequested_ = false;

    std::vector<TouchDelegate*> delegates;
    for (const auto* handlers : {&targeted_, &standard_}) {
        for (const Handler& h : *handlers) delegates.push_back(h.delegate);
    }
    retainDelegates(delegates, true);

    // Handlers are never erased during a dispatch, so indices stay valid.
    std::vector<Touch*> unswallowed = touches;
    for (Touch* touch : touches) {
        for (Handler& h : targeted_) {
            if (stopRequested_) break;
            bool claimedNow = false;
            const auto claim = std::find(h.claimed.begin(), h.claimed.end(), touch);
            if (phase == TouchPhase::Began) {
                if (h.delegate->onTouchBegan(touch)) {
                    h.claimed.push_back(touch);
                    claimedNow = true;
                }
            } else if (claim != h.claimed.end()) {
                claimedNow = true;
                if (phase == TouchPhase::Moved) {
                    h.delegate->onTouchMoved(touch);
                } else {
                    // Look again: the handler may have been called re-entrantly.
                    const auto again = std::find(h.claimed.begin(), h.claimed.end(), touch);
                    if (again != h.claimed.end()) h.claimed.erase(again);
                    if (phase == TouchPhase::Ended) {
                        h.delegate->onTouchEnded(touch);
                    } else {
                        h.delegate->onTouchCancelled(touch);
                    }
                }
            }
            if (claimedNow && h.swallows) {
                unswallowed.erase(std::remove(unswallowed.begin(), unswallowed.end(), touch), unswallowed.end());
                break;
            }
        }
    }

    if (!unswallowed.empty()) {
        for (Handler& h : standard_) {
            if (stopRequested_) break;
            switch (phase) {
                case TouchPhase::Began: h.delegate->onTouchesBegan(unswallowed); break;
                case TouchPhase::Moved: h.delegate->onTouchesMoved(unswallowed); break;
                case TouchPhase::Ended: h.delegate->onTouchesEnded(unswallowed); break;
                case TouchPhase::Cancelled: h.delegate->onTouchesCancelled(unswallowed); break;
            }
        }
    }

    // Handlers passed over by a stop still held these fingers; their Touches are about to go.
    if (stopRequested_ && ending) forgetTouches(touches);
    stopRequested_ = false;
    dispatching_ = false;
    applyPendingChanges();
    retainDelegates(delegates, false);
}

}  // namespace tarnel
