#include "tarnel/actions/ActionManager.h"

#include <utility>

#include "tarnel/actions/Action.h"
#include "tarnel/base/Log.h"
#include "tarnel/scene/Node.h"

namespace tarnel {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("actions: addAction needs an action and a target, ignored");
        return;
    }
    if (action->getTarget()) {
        log("actions: an action can run on one target at a time, ignored");
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        target->retain();
        index_[target] = entries_.size();
        entries_.push_back(Entry{target, {}, paused});
        entry = &entries_.back();
    }
    action->retain();
    entry->actions.push_back(Slot{action, updating_});
    const auto position = static_cast<size_t>(entry - entries_.data());
    if (updating_ && (freshEntries_.empty() || freshEntries_.back() != position)) freshEntries_.push_back(position);
    // May run code of the action (a first animation frame); nothing above is touched afterwards.
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Slot& slot) {
    Action* action = std::exchange(slot.action, nullptr);
    if (!action) return;
    needsCompaction_ = true;
    // The slot may move while stop() runs (it can add or remove actions): it is not used again.
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = find(action->getOriginalTarget());
    if (!entry) return;
    for (Slot& slot : entry->actions) {
        if (slot.action == action) {
            removeSlot(slot);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (Slot& slot : entry->actions) {
        if (slot.action && slot.action->getTag() == tag) {
            removeSlot(slot);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::stopDetached(const std::vector<Action*>& removed) {
    needsCompaction_ = true;
    for (Action* action : removed) {
        action->stop();
        action->release();
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // Detach every action before stopping any: a stop() may add actions to this target again.
    std::vector<Action*> removed;
    for (Slot& slot : entry->actions) {
        if (slot.action) removed.push_back(std::exchange(slot.action, nullptr));
    }
    stopDetached(removed);
}

void ActionManager::removeAllActions() {
    std::vector<Action*> removed;
    for (Entry& entry : entries_) {
        for (Slot& slot : entry.actions) {
            if (slot.action) removed.push_back(std::exchange(slot.action, nullptr));
        }
    }
    stopDetached(removed);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const Slot& slot : entry->actions) {
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    size_t count = 0;
    for (const Slot& slot : entry->actions) {
        if (slot.action && !slot.action->isDone()) ++count;
    }
    return count;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const Entry& entry : entries_) {
        for (const Slot& slot : entry.actions) {
            if (slot.action && !slot.action->isDone()) ++count;
        }
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    if (updating_) {
        log("actions: update called while updating, ignored");
        return;
    }
    updating_ = true;
    // Targets and actions that arrive during this loop are appended and marked fresh; indices
    // stay valid because nothing is erased until the loop is over.
    const size_t entryCount = entries_.size();
    for (size_t i = 0; i < entryCount; ++i) {
        const size_t actionCount = entries_[i].actions.size();
        for (size_t j = 0; j < actionCount; ++j) {
            if (entries_[i].paused) break;
            const Slot slot = entries_[i].actions[j];
            if (!slot.action || slot.fresh) continue;
            Action* action = slot.action;
            action->retain();
            action->step(dt);
            Slot& after = entries_[i].actions[j];
            if (after.action == action && action->isDone()) removeSlot(after);
            action->release();
        }
    }
    updating_ = false;
    for (size_t i : freshEntries_) {
        for (Slot& slot : entries_[i].actions) slot.fresh = false;
    }
    freshEntries_.clear();
    compact();
}

void ActionManager::compact() {
    if (!needsCompaction_ || updating_) return;
    needsCompaction_ = false;
    std::vector<Node*> released;
    std::vector<Entry> kept;
    kept.reserve(entries_.size());
    for (Entry& entry : entries_) {
        std::erase_if(entry.actions, [](const Slot& slot) { return slot.action == nullptr; });
        if (entry.actions.empty()) {
            released.push_back(entry.target);
        } else {
            kept.push_back(std::move(entry));
        }
    }
    entries_ = std::move(kept);
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].target] = i;
    // Last: releasing a target may free it, and its destructor calls back in here.
    for (Node* target : released) target->release();
}

}  // namespace tarnel
