/*
 * Keeps observers as shared entries, so a post can walk its own snapshot while callbacks change
 * the list. Removal both erases the entry and sets its removed flag, which is how a post under way
 * learns of it. Posting is synchronous: the callbacks run before postNotification returns.
 */
#include "tarnel/core/NotificationCenter.h"

#include <algorithm>

#include "tarnel/base/Log.h"
#include "tarnel/base/Trace.h"

namespace tarnel {

void NotificationCenter::addObserver(const void* target, const std::string& name, NotificationCallback callback) {
    if (!callback) {
        log("notification: observer of \"%s\" without a callback ignored", name.c_str());
        return;
    }
    // The callback registered first stays; the new one is dropped.
    if (hasObserver(target, name)) return;
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(callback), false}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target || o->name != name) return false;
        // A post under way may still hold this entry in its snapshot, where erasing it from the
        // list has no effect.
        o->removed = true;
        return true;
    });
}

void NotificationCenter::removeAllObservers(const void* target) {
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->removed = true;
        return true;
    });
}

void NotificationCenter::removeAll() {
    for (const auto& o : observers_) o->removed = true;
    observers_.clear();
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const std::shared_ptr<Observer>& o) { return o->target == target && o->name == name; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    trace("notify " + name);
    // A snapshot: observers may add or remove observers while being called.
    std::vector<std::shared_ptr<Observer>> listeners;
    for (const auto& o : observers_) {
        if (o->name == name) listeners.push_back(o);
    }
    for (const auto& o : listeners) {
        // Checked just before each call: if the first of two listeners removes the second, the
        // second is skipped.
        if (!o->removed) o->callback(object);
    }
}

}  // namespace tarnel
