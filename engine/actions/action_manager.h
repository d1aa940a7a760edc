#pragma once
// Runs every node's actions, once a frame. Actions added while it runs start with the next frame;
// actions removed while it runs are stopped at once and never stepped again.
// Targets are held weakly: running actions never keep a node alive. A node that is destroyed
// calls forgetTarget(), and its actions stop and go with it.
//
// There is one, the Director's. Each node with running actions points at its own entry here, so
// finding a node's actions needs no lookup; entries are kept in the order they were made, which is
// the order their actions run in, and an emptied entry is kept aside for the next node.
#include <memory>
#include <vector>

#include "engine/actions/action.h"

namespace yume {

class ActionManager {
public:
    // The running actions of one node.
    struct Entry;

    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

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
    friend class Director;
    ActionManager();

    Entry* entryFor(Node* target);
    void removeElement(Entry& entry, size_t index);
    void removeAllFrom(Entry& entry);
    // Drops what was removed, and entries left empty, when something was.
    void compactIfNeeded() {
        if (_needsCompact && !_updating) compact();
    }
    void compact();

    std::vector<std::unique_ptr<Entry>> _entries; // in the order they were made
    std::vector<std::unique_ptr<Entry>> _spare;   // emptied entries, their lists' room kept
    std::vector<Ptr<Action>> _releaseRoom;        // room for what one compaction lets go of
    bool _updating = false;
    bool _needsCompact = false; // something was removed, or added during an update
};

} // namespace yume
