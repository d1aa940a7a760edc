#pragma once
// Runs every node's actions, once a frame. Actions added while it runs start with the next frame;
// actions removed while it runs are stopped at once and never stepped again.
// Targets are held weakly: running actions never keep a node alive. A node that is destroyed
// calls forgetTarget(), and its actions stop and go with it.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/action.h"

namespace yume {

class ActionManager {
public:
    void addAction(Ptr<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // The node is being destroyed: its actions stop at once and the node is never touched again.
    void forgetTarget(Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    int getNumberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    int getTotalRunningActions() const;
    // Nodes that have at least one running action.
    int getTargetCount() const;
    // The least time until any running action reaches its next discrete moment; a large number
    // when nothing runs.
    float timeToNextEvent() const;

    void update(float dt);

private:
    struct Element {
        Ptr<Action> action;
        bool removed = false;
        bool fresh = false; // added during the current update
    };
    struct Entry {
        Node* target = nullptr; // null once the node is gone; the entry goes at the next compact
        std::vector<Element> actions;
        bool paused = false;
    };
    Entry* find(Node* target) const;
    void removeElement(Entry& entry, size_t index);
    void removeAllFrom(Entry& entry);
    static int runningCount(const Entry& entry);
    void compact();

    std::vector<std::unique_ptr<Entry>> _entries;
    std::unordered_map<Node*, Entry*> _index;
    bool _updating = false;
    bool _needsCompact = false; // something was removed or added during an update
};

} // namespace yume
