// Runs every node's actions once per frame, before per-frame updates and timers.
//
// Actions added while the manager is stepping are first stepped on the next frame.
// An action is retained while it runs and released after its stop(); a target is retained
// while it has actions, so a callback that removes or releases a node is always safe.
// A node points to its own entry, so nothing is looked up by node: there is one manager, the
// director's.
//
//   director.getActionManager().addAction(MoveTo::create(1, {10, 10}), node, false);
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace tarnel {

class Action;
class Node;

// What one node runs; the node points to it while it exists.
struct ActionTargetEntry {
    struct Slot {
        Action* action = nullptr;  // retained; null once removed
        bool fresh = false;        // added during this update: first stepped next frame
    };
    Node* target = nullptr;  // retained while it has an entry, so stepping never outlives it
    std::vector<Slot> actions;
    bool paused = false;
    bool dirty = false;  // has emptied slots, listed in dirty_
    bool fresh = false;  // has fresh slots, listed in fresh_
    size_t order = 0;    // position in order_
};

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
    // Removes the actions of `target` for which `which` is true.
    void removeActionsFromTargetIf(Node* target, const std::function<bool(const Action&)>& which);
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
    using Entry = ActionTargetEntry;
    static Entry* find(const Node* target);
    // Empties `slot`, stops its action and drops the manager's reference.
    void removeSlot(Entry& entry, Entry::Slot& slot);
    void markDirty(Entry& entry);
    // Stops and drops actions already taken out of their slots (all are detached first,
    // as a stop() may add actions again).
    void stopDetached(const std::vector<Action*>& removed);
    // Drops emptied slots of the entries that have them, and entries left without actions
    // (deferred while updating). Costs what was removed, not what is running.
    void compact();

    std::vector<Entry*> order_;  // owned; stepping order: by first action; null where an entry was dropped
    size_t droppedInOrder_ = 0;
    std::vector<Entry*> dirty_;
    std::vector<Entry*> fresh_;
    bool updating_ = false;
};

}  // namespace tarnel
