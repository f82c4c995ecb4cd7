// Runs every node's actions once per frame, before per-frame updates and timers.
//
// Actions added while the manager is stepping are first stepped on the next frame.
// An action is retained while it runs and released after its stop().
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

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every running action by dt, in the order the targets first got an action.
    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions;  // retained
        bool paused = false;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;

    std::vector<Entry> entries_;  // order of first action per target
    bool updating_ = false;
    std::vector<Action*> removedWhileUpdating_;
};

}  // namespace tarnel
