/*
 * Keeps one entry per target and steps its actions once per update(). Removal has two stages: the
 * slot is emptied and its entry listed in dirty_, then compact() erases empty slots and entries
 * once no step is in progress, so indices stay valid while update() walks. Additions made during a
 * step are listed in fresh_ and become ordinary when the loop ends. The manager's reference to an
 * action is taken in addAction and dropped right after the action's stop(). Since stop(), step()
 * and startWithTarget() can call back in here, state is brought up to date before each of them.
 */
#include "tarnel/actions/ActionManager.h"

#include <utility>

#include "tarnel/actions/Action.h"
#include "tarnel/base/Log.h"
#include "tarnel/scene/Node.h"

namespace tarnel {

ActionManager::~ActionManager() { removeAllActions(); }

// Null for a null target as well as for a target without actions, so callers need just one check.
ActionManager::Entry* ActionManager::find(const Node* target) { return target ? target->actionEntry_ : nullptr; }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("actions: addAction needs an action and a target, ignored");
        return;
    }
    // An action that has a target is taken to be running already; a second slot for it is refused.
    if (action->getTarget()) {
        log("actions: an action can run on one target at a time, ignored");
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        // Taken once per entry, however many actions follow; compact() gives it back when the
        // entry goes.
        target->retain();
        entry = new Entry();
        entry->target = target;
        // Read only when the entry is created: adding to a target that already has one leaves its
        // paused state as it is.
        entry->paused = paused;
        // Must be set before the push_back, while size() is still the index the entry is about to
        // get. compact() uses it to clear that position without a search.
        entry->order = order_.size();
        order_.push_back(entry);
        target->actionEntry_ = entry;
    }
    action->retain();
    entry->actions.push_back(Entry::Slot{action, updating_});
    if (updating_ && !entry->fresh) {
        entry->fresh = true;
        fresh_.push_back(entry);
    }
    // May run code of the action (a first animation frame); nothing above is touched afterwards.
    action->startWithTarget(target);
}

// The flag keeps an entry from being listed twice. compact() deletes entries it takes from dirty_,
// so a duplicate would be used after its deletion.
void ActionManager::markDirty(Entry& entry) {
    if (entry.dirty) return;
    entry.dirty = true;
    dirty_.push_back(&entry);
}

void ActionManager::removeSlot(Entry& entry, Entry::Slot& slot) {
    // Emptied before stop() runs, so a nested removal of the same action finds no slot and cannot
    // stop or release it a second time.
    Action* action = std::exchange(slot.action, nullptr);
    if (!action) return;
    markDirty(entry);
    // The slot and even the entry may go while stop() runs (it can add or remove actions): neither
    // is used again.
    action->stop();
    action->release();
}

// Searches the target's own slots only: an action running inside a Sequence has no slot here, so
// asking to remove it changes nothing.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = find(action->getOriginalTarget());
    if (!entry) return;
    for (Entry::Slot& slot : entry->actions) {
        if (slot.action == action) {
            removeSlot(*entry, slot);
            // Leaving the loop is required, not just quicker: stop() may have led to a nested
            // compact() that deleted this entry.
            break;
        }
    }
    if (!updating_) compact();
}

// Removes the first match in the order of adding; further actions with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (Entry::Slot& slot : entry->actions) {
        if (slot.action && slot.action->getTag() == tag) {
            removeSlot(*entry, slot);
            break;
        }
    }
    if (!updating_) compact();
}

// Takes over the references that came out of the slots and drops each after its stop(). Callers
// mark their entries dirty first, because a nested compact() may delete an entry as soon as the
// first stop() has run.
void ActionManager::stopDetached(const std::vector<Action*>& removed) {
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
    for (Entry::Slot& slot : entry->actions) {
        if (slot.action) removed.push_back(std::exchange(slot.action, nullptr));
    }
    markDirty(*entry);
    stopDetached(removed);
}

void ActionManager::removeActionsFromTargetIf(Node* target, const std::function<bool(const Action&)>& which) {
    Entry* entry = find(target);
    if (!entry) return;
    std::vector<Action*> removed;
    for (Entry::Slot& slot : entry->actions) {
        // `which` runs in the middle of this walk, so it must not add actions to the target:
        // growth of the vector would invalidate the loop.
        if (slot.action && which(*slot.action)) removed.push_back(std::exchange(slot.action, nullptr));
    }
    if (removed.empty()) return;
    markDirty(*entry);
    stopDetached(removed);
}

void ActionManager::removeAllActions() {
    std::vector<Action*> removed;
    for (Entry* entry : order_) {
        if (!entry) continue;
        for (Entry::Slot& slot : entry->actions) {
            if (slot.action) removed.push_back(std::exchange(slot.action, nullptr));
        }
        markDirty(*entry);
    }
    stopDetached(removed);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const Entry::Slot& slot : entry->actions) {
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    size_t count = 0;
    for (const Entry::Slot& slot : entry->actions) {
        if (slot.action && !slot.action->isDone()) ++count;
    }
    return count;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const Entry* entry : order_) {
        if (!entry) continue;
        for (const Entry::Slot& slot : entry->actions) {
            if (slot.action && !slot.action->isDone()) ++count;
        }
    }
    return count;
}

// Does nothing for a target without actions, and the request is not remembered for actions added
// later.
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
    // Targets and actions that arrive during this loop are appended and marked fresh; entries
    // and indices stay valid because nothing is erased until the loop is over.
    const size_t entryCount = order_.size();
    for (size_t i = 0; i < entryCount; ++i) {
        Entry* entry = order_[i];
        if (!entry) continue;
        const size_t actionCount = entry->actions.size();
        for (size_t j = 0; j < actionCount; ++j) {
            // Tested before each action, so an action that pauses its own target also holds back
            // the target's remaining actions in this frame.
            if (entry->paused) break;
            // A copy, because step() may add actions to this target and make the vector
            // reallocate. The slot is looked up again by index afterwards for the same reason.
            const Entry::Slot slot = entry->actions[j];
            if (!slot.action || slot.fresh) continue;
            Action* action = slot.action;
            // Keeps the action alive through its own removal inside step(), so isDone() can still
            // be asked below.
            action->retain();
            action->step(dt);
            Entry::Slot& after = entry->actions[j];
            // If step() removed the action, the slot is already null and stop() has been called,
            // so it must not be called again.
            if (after.action == action && action->isDone()) removeSlot(*entry, after);
            action->release();
        }
    }
    updating_ = false;
    // Has to come before compact(), which may delete entries that are also listed in fresh_.
    for (Entry* entry : std::exchange(fresh_, {})) {
        entry->fresh = false;
        for (Entry::Slot& slot : entry->actions) slot.fresh = false;
    }
    compact();
}

void ActionManager::compact() {
    if (updating_ || dirty_.empty()) return;
    std::vector<Node*> released;
    for (Entry* entry : std::exchange(dirty_, {})) {
        entry->dirty = false;
        std::erase_if(entry->actions, [](const Entry::Slot& slot) { return slot.action == nullptr; });
        // An entry that was emptied but has since gained a new action stays, with its place in the
        // order.
        if (!entry->actions.empty()) continue;
        order_[entry->order] = nullptr;
        ++droppedInOrder_;
        released.push_back(entry->target);
        entry->target->actionEntry_ = nullptr;
        delete entry;
    }
    // The stepping order keeps its holes until they are half of it.
    if (droppedInOrder_ > 0 && droppedInOrder_ * 2 >= order_.size()) {
        std::erase(order_, nullptr);
        for (size_t i = 0; i < order_.size(); ++i) order_[i]->order = i;
        droppedInOrder_ = 0;
    }
    // Last: releasing a target may free it, and its destructor calls back in here.
    for (Node* target : released) target->release();
}

}  // namespace tarnel
