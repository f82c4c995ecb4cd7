/*
 * Back goes to a snapshot of the registration list, while adds and removes that handlers make
 * meanwhile collect in a pending queue. hasDelegate reads that queue ahead of the list, so the
 * loop notices a removal at once; the queue is replayed in order after the loop.
 */
#include "tarnel/core/KeypadDispatcher.h"

#include <algorithm>

#include "tarnel/base/Ref.h"

namespace tarnel {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    if (dispatching_) {
        pending_.emplace_back(delegate, true);
        return;
    }
    if (std::find(delegates_.begin(), delegates_.end(), delegate) == delegates_.end()) delegates_.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    if (dispatching_) {
        pending_.emplace_back(delegate, false);
        return;
    }
    delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), delegate), delegates_.end());
}

void KeypadDispatcher::removeAllDelegates() {
    if (dispatching_) {
        for (KeypadDelegate* delegate : delegates_) pending_.emplace_back(delegate, false);
        return;
    }
    delegates_.clear();
    pending_.clear();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    // Newest change first, since the last request decides: after a remove and then an add of one
    // delegate, the answer is true and the loop still calls it.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->first == delegate) return it->second;
    }
    return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
}

void KeypadDispatcher::stopCurrentDispatch() {
    if (dispatching_) stopRequested_ = true;
}

void KeypadDispatcher::dispatchBack() {
    // A Back press raised from inside a handler is dropped.
    if (dispatching_) return;
    dispatching_ = true;
    stopRequested_ = false;
    const std::vector<KeypadDelegate*> snapshot = delegates_;
    // Layers stay alive through the dispatch even if one handler removes another from the tree.
    for (KeypadDelegate* delegate : snapshot) {
        if (auto* ref = dynamic_cast<Ref*>(delegate)) ref->retain();
    }
    for (KeypadDelegate* delegate : snapshot) {
        if (stopRequested_) break;
        // One that left during this dispatch (removed with its screen) hears nothing more.
        if (hasDelegate(delegate)) delegate->onBackPressed();
    }
    stopRequested_ = false;
    // Cleared before the replay, or addDelegate and removeDelegate would queue the changes again
    // instead of applying them.
    dispatching_ = false;
    std::vector<std::pair<KeypadDelegate*, bool>> changes;
    changes.swap(pending_);
    for (const auto& [delegate, add] : changes) add ? addDelegate(delegate) : removeDelegate(delegate);
    // Released only after the replay, as a release may free the delegate.
    for (KeypadDelegate* delegate : snapshot) {
        if (auto* ref = dynamic_cast<Ref*>(delegate)) ref->release();
    }
}

}  // namespace tarnel
