#include "tarnel/core/TouchDispatcher.h"

#include <algorithm>

#include "tarnel/base/Log.h"
#include "tarnel/base/Ref.h"

namespace tarnel {
namespace {
// Emptied bands' lists kept for reuse.
constexpr size_t kSpareLists = 16;
// Removed handlers a band may hold between dispatches before it is packed anyway.
constexpr size_t kPackSlack = 64;
// Handlers that are engine objects stay alive for the whole dispatch, even if removed from the tree.
void retainAll(const std::vector<Ref*>& refs, bool retain) {
    for (Ref* ref : refs) retain ? ref->retain() : ref->release();
}
}  // namespace

uint32_t TouchDispatcher::freshEpoch() {
    static uint32_t next = 1;
    return next++;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    request(Pending{Change::Add, true, priority,
                    Handler{delegate, dynamic_cast<Ref*>(delegate), nextOrder_++, swallowsTouches}});
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) return;
    request(Pending{Change::Add, false, priority,
                    Handler{delegate, dynamic_cast<Ref*>(delegate), nextOrder_++, false}});
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    request(Pending{Change::Remove, false, 0, Handler{delegate}});
}

void TouchDispatcher::removeAllDelegates() {
    request(Pending{Change::RemoveAll, false, 0, {}});
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    if (!delegate) return;
    request(Pending{Change::Priority, false, priority, Handler{delegate}});
}

void TouchDispatcher::request(Pending change) {
    // A dispatch walks the bands as they are: changes asked meanwhile wait for its end.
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
    return isPlaced(delegate);
}

template <typename F>
void TouchDispatcher::forEachInOrder(Bands& bands, F&& f) {
    for (auto& [priority, band] : bands) {
        for (size_t i = band.handlers.size(); i-- > 0;) {
            Handler& h = band.handlers[i];
            if (h.delegate && !f(h)) return;
        }
    }
}

void TouchDispatcher::place(bool targeted, int priority, Handler handler) {
    const auto [bandIt, bandIsNew] = bandsOf(targeted).try_emplace(priority);
    Band& band = bandIt->second;
    if (bandIsNew && !spareLists_.empty()) {
        band.handlers = std::move(spareLists_.back());
        spareLists_.pop_back();
    }
    auto& handlers = band.handlers;
    TouchDelegate* delegate = handler.delegate;
    ++placed_;
    if (handler.ref) ++placedRefs_;
    // A new registration is the latest: it goes last. Only a priority change lands inside.
    if (handlers.empty() || handlers.back().order < handler.order) {
        handlers.push_back(std::move(handler));
        setPlace(delegate, targeted, priority, handlers.size() - 1);
        return;
    }
    const auto at = std::lower_bound(handlers.begin(), handlers.end(), handler.order,
                                     [](const Handler& h, uint64_t order) { return h.order < order; });
    const auto index = static_cast<size_t>(at - handlers.begin());
    handlers.insert(at, std::move(handler));
    for (size_t i = index; i < handlers.size(); ++i) {
        if (handlers[i].delegate) setPlace(handlers[i].delegate, targeted, priority, i);
    }
}

void TouchDispatcher::unplace(TouchDelegate* delegate) {
    if (!isPlaced(delegate)) return;
    const TouchHandlerPlace where = delegate->touchPlace_;
    delegate->touchPlace_ = {};
    --placed_;
    Bands& bands = bandsOf(where.targeted);
    const auto bandIt = bands.find(where.priority);
    Band& band = bandIt->second;
    // Emptied, not erased: the band stays in registration order for the searches of place().
    Handler& gone = band.handlers[where.index];
    gone.delegate = nullptr;
    if (gone.ref) --placedRefs_;
    ++band.removed;
    if (band.removed == band.handlers.size()) {
        // All gone: nothing to read or move.
        band.handlers.clear();
        if (spareLists_.size() < kSpareLists) spareLists_.push_back(std::move(band.handlers));
        bands.erase(bandIt);
        return;
    }
    // Packing reads the band and writes every handler left; between dispatches it waits until
    // the band has also doubled, so handlers leaving in numbers are not read again and again.
    const size_t size = band.handlers.size();
    if (band.removed * 2 < size || size < 2 * band.sizeAtPack + kPackSlack) return;
    std::erase_if(band.handlers, [](const Handler& h) { return h.delegate == nullptr; });
    band.removed = 0;
    band.sizeAtPack = band.handlers.size();
    for (size_t i = 0; i < band.handlers.size(); ++i) band.handlers[i].delegate->touchPlace_.index = i;
}

void TouchDispatcher::apply(const Pending& change) {
    switch (change.change) {
        case Change::Add:
            if (isPlaced(change.handler.delegate)) {
                log("touch: a handler registered twice; the second registration is ignored");
                return;
            }
            place(change.targeted, change.priority, change.handler);
            return;
        case Change::Remove:
            if (isPlaced(change.handler.delegate)) dropClaimsOf(change.handler.delegate);
            unplace(change.handler.delegate);
            return;
        case Change::RemoveAll:
            // Handlers are not written to: one may be gone already. Their places just stop counting.
            targeted_.clear();
            standard_.clear();
            claims_.clear();
            epoch_ = freshEpoch();
            placed_ = 0;
            placedRefs_ = 0;
            return;
        case Change::Priority: {
            if (!isPlaced(change.handler.delegate)) return;
            // Moves within its kind, keeping its claims and its registration order.
            const TouchHandlerPlace where = change.handler.delegate->touchPlace_;
            Handler moved = std::move(bandsOf(where.targeted)[where.priority].handlers[where.index]);
            unplace(change.handler.delegate);
            place(where.targeted, change.priority, std::move(moved));
            return;
        }
    }
}

void TouchDispatcher::applyPendingChanges() {
    std::vector<Pending> changes;
    changes.swap(pending_);
    for (const Pending& change : changes) apply(change);
}

void TouchDispatcher::forgetTouches(const std::vector<Touch*>& touches) {
    std::erase_if(claims_, [&](const Claim& c) {
        return std::find(touches.begin(), touches.end(), c.touch) != touches.end();
    });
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

    std::vector<Ref*> refs;
    refs.reserve(placedRefs_);
    for (Bands* bands : {&targeted_, &standard_}) {
        for (auto& [priority, band] : *bands) {
            // The walk below reads the whole band: what it holds now needs no packing before it doubles.
            band.sizeAtPack = band.handlers.size();
            if (placedRefs_ == 0) continue;
            for (size_t i = band.handlers.size(); i-- > 0;) {
                const Handler& h = band.handlers[i];
                if (h.delegate && h.ref) refs.push_back(h.ref);
            }
        }
    }
    retainAll(refs, true);

    // Handlers are never added or erased during a dispatch, so references stay valid.
    std::vector<Touch*> unswallowed = touches;
    for (Touch* touch : touches) {
        forEachInOrder(targeted_, [&](Handler& h) {
            if (stopRequested_) return false;
            bool claimedNow = false;
            const Claim mine{h.delegate, touch};
            if (phase == TouchPhase::Began) {
                if (h.delegate->onTouchBegan(touch)) {
                    claims_.push_back(mine);
                    claimedNow = true;
                }
            } else if (std::find(claims_.begin(), claims_.end(), mine) != claims_.end()) {
                claimedNow = true;
                if (phase == TouchPhase::Moved) {
                    h.delegate->onTouchMoved(touch);
                } else {
                    // Look again: the handler may have been called re-entrantly.
                    const auto again = std::find(claims_.begin(), claims_.end(), mine);
                    if (again != claims_.end()) claims_.erase(again);
                    if (phase == TouchPhase::Ended) {
                        h.delegate->onTouchEnded(touch);
                    } else {
                        h.delegate->onTouchCancelled(touch);
                    }
                }
            }
            if (claimedNow && h.swallows) {
                unswallowed.erase(std::remove(unswallowed.begin(), unswallowed.end(), touch), unswallowed.end());
                return false;
            }
            return true;
        });
    }

    if (!unswallowed.empty()) {
        forEachInOrder(standard_, [&](Handler& h) {
            if (stopRequested_) return false;
            switch (phase) {
                case TouchPhase::Began: h.delegate->onTouchesBegan(unswallowed); break;
                case TouchPhase::Moved: h.delegate->onTouchesMoved(unswallowed); break;
                case TouchPhase::Ended: h.delegate->onTouchesEnded(unswallowed); break;
                case TouchPhase::Cancelled: h.delegate->onTouchesCancelled(unswallowed); break;
            }
            return true;
        });
    }

    // Handlers passed over by a stop still held these fingers; their Touches are about to go.
    if (stopRequested_ && ending) forgetTouches(touches);
    stopRequested_ = false;
    dispatching_ = false;
    applyPendingChanges();
    retainAll(refs, false);
}

}  // namespace tarnel
