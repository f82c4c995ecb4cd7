// Runs every node's actions once per frame, before per-frame updates and timers.
//
// Actions added while the manager is stepping are first stepped on the next frame.
// An action is retained while it runs and released after its stop(); a target is retained
// while it has actions, so a callback that removes or releases a node is always safe.
//
//   director.getActionManager().addAction(MoveTo::create(1, {10, 10}), node, false);
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace tarnel {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts `action` on `target` now; `paused` keeps it from stepping until resumeTarget.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    // Actions of `target` that are not yet done.
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // Actions of every target that are not yet done, for leak checks.
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every running action by dt, in the order the targets first got an action.
    void update(float dt);

private:
    struct Slot {
        Action* action = nullptr;  // retained; null once removed while updating
        bool fresh = false;        // added during this update: first stepped next frame
    };
    struct Entry {
        Node* target = nullptr;  // retained while it has an entry, so stepping never outlives it
        std::vector<Slot> actions;
        bool paused = false;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    // Takes `action` out of its slot, stops it and drops the manager's reference.
    void removeSlot(Slot& slot);
    // Stops and drops actions already taken out of their slots (all are detached first,
    // as a stop() may add actions again).
    void stopDetached(const std::vector<Action*>& removed);
    // Drops removed slots and entries left without actions (deferred while updating).
    void compact();

    std::vector<Entry> entries_;  // order of first action per target
    std::unordered_map<const Node*, size_t> index_;  // target -> position in entries_
    bool updating_ = false;
    bool needsCompaction_ = false;
    std::vector<size_t> freshEntries_;  // entries that got actions during this update
};

}  // namespace tarnel
