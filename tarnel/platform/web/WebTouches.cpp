/*
 * Hands out finger ids from the map ids_: down adds an entry or returns the one already there, up
 * and takeAll free ids for reuse.
 */
#include "tarnel/platform/web/WebTouches.h"

#include <set>

namespace tarnel {

int WebTouches::down(long identifier) {
    if (auto known = find(identifier)) return *known;
    std::set<int> taken;
    for (const auto& [browserId, id] : ids_) taken.insert(id);
    // With ids 1 and 3 taken, the new touch gets 2.
    int id = 1;
    while (taken.contains(id)) ++id;
    ids_.emplace(identifier, id);
    return id;
}

std::optional<int> WebTouches::find(long identifier) const {
    const auto found = ids_.find(identifier);
    return found == ids_.end() ? std::nullopt : std::optional<int>(found->second);
}

std::optional<int> WebTouches::up(long identifier) {
    const auto id = find(identifier);
    ids_.erase(identifier);
    return id;
}

std::map<long, int> WebTouches::takeAll() {
    std::map<long, int> all = std::move(ids_);
    // A moved-from map may still hold entries.
    ids_.clear();
    if (mouseDown) all.emplace(-1, kMouseFinger);
    mouseDown = false;
    return all;
}

}  // namespace tarnel
