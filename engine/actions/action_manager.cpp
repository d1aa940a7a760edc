#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/nodes/node.h"

namespace yume {

struct ActionManager::Entry {
    struct Element {
        Ptr<Action> action;
        bool removed = false;
        bool fresh = false; // added during the current update
    };
    Node* target = nullptr; // null once the node is gone; the entry goes at the next compact
    std::vector<Element> actions;
    bool paused = false;
    bool dirty = false; // holds removed or fresh elements, for the next compact to tidy

    int runningCount() const {
        return static_cast<int>(
            std::count_if(actions.begin(), actions.end(), [](const Element& el) { return !el.removed; }));
    }
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

void ActionManager::addAction(Ptr<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = target->_actionEntry;
    if (!entry) {
        if (_spare.empty()) _spare.push_back(std::make_unique<Entry>());
        _entries.push_back(std::move(_spare.back()));
        _spare.pop_back();
        entry = _entries.back().get();
        entry->target = target;
        entry->paused = paused;
        target->_actionEntry = entry;
    }
    Action* started = action.get();
    entry->actions.push_back({std::move(action), false, _updating});
    if (_updating) {
        entry->dirty = true;
        _needsCompact = true;
    }
    started->startWithTarget(target);
}

void ActionManager::removeElement(Entry& entry, size_t index) {
    auto& el = entry.actions[index];
    if (el.removed) return;
    el.removed = true;
    entry.dirty = true;
    _needsCompact = true;
    Ptr<Action> action = el.action; // `el` may move if stop() starts new actions
    action->stop();
}

// The action may outlive the node it ran on, so its original target is only compared, never
// followed.
ActionManager::Entry* ActionManager::entryFor(Node* target) {
    for (auto& entry : _entries)
        if (entry->target == target) return entry.get();
    return nullptr;
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->getOriginalTarget()) return;
    Entry* entry = entryFor(action->getOriginalTarget());
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i)
        if (entry->actions[i].action.get() == action) removeElement(*entry, i);
    compactIfNeeded();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = target ? target->_actionEntry : nullptr;
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (!entry->actions[i].removed && entry->actions[i].action->getTag() == tag) {
            removeElement(*entry, i);
            break;
        }
    }
    compactIfNeeded();
}

void ActionManager::removeAllFrom(Entry& entry) {
    for (size_t i = 0; i < entry.actions.size(); ++i) removeElement(entry, i);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = target ? target->_actionEntry : nullptr;
    if (!entry) return;
    removeAllFrom(*entry);
    compactIfNeeded();
}

void ActionManager::removeAllActions() {
    for (size_t e = 0; e < _entries.size(); ++e) removeAllFrom(*_entries[e]);
    compactIfNeeded();
}

void ActionManager::forgetTarget(Node* target) {
    Entry* entry = target ? target->_actionEntry : nullptr;
    if (!entry) return;
    removeAllFrom(*entry);
    // Cut loose at once: the node is never reached through this entry again.
    target->_actionEntry = nullptr;
    entry->target = nullptr;
    entry->dirty = true;
    _needsCompact = true;
    compactIfNeeded();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    const Entry* entry = target ? target->_actionEntry : nullptr;
    if (!entry) return nullptr;
    for (auto& el : entry->actions)
        if (!el.removed && el.action->getTag() == tag) return el.action.get();
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(Node* target) const {
    const Entry* entry = target ? target->_actionEntry : nullptr;
    return entry ? entry->runningCount() : 0;
}

int ActionManager::getTotalRunningActions() const {
    int n = 0;
    for (auto& entry : _entries) n += entry->runningCount();
    return n;
}

int ActionManager::getTargetCount() const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [](const std::unique_ptr<Entry>& entry) {
        return entry->target && entry->runningCount() > 0;
    }));
}

float ActionManager::timeToNextEvent() const {
    float next = 1e9f;
    for (auto& entry : _entries) {
        if (entry->paused) continue;
        for (auto& el : entry->actions)
            if (!el.removed) next = std::min(next, el.action->timeToNextEvent());
    }
    return next;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = target ? target->_actionEntry : nullptr) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = target ? target->_actionEntry : nullptr) entry->paused = false;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Nothing is erased until the compact after this loop; entries and actions added meanwhile
    // come last and are all fresh, so the loops stop short of them.
    const size_t entryCount = _entries.size();
    for (size_t e = 0; e < entryCount; ++e) {
        Entry* entry = _entries[e].get(); // entries stay put until the compact after this loop
        if (entry->paused || !entry->target) continue;
        // An action may drop the last other hold on its own node (remove-self).
        Ptr<Node> keepAlive(entry->target);
        const size_t count = entry->actions.size();
        for (size_t i = 0; i < count && !entry->paused; ++i) {
            const Entry::Element& el = entry->actions[i];
            if (el.removed || el.fresh) continue;
            // The list holds the action until the compact after this loop, even if it moves.
            Action* action = el.action.get();
            action->step(dt);
            if (entry->actions[i].removed) continue;
            if (action->isDone()) removeElement(*entry, i);
        }
    }
    _updating = false;
    compactIfNeeded();
}

void ActionManager::compact() {
    _needsCompact = false;
    // Dropping an action may destroy a node (a callback holding it), whose destructor calls back
    // here; the lists are put in order first and the actions released last.
    std::vector<Ptr<Action>> released;
    released.swap(_releaseRoom);
    const size_t count = _entries.size();
    size_t kept = 0;
    for (size_t e = 0; e < count; ++e) {
        std::unique_ptr<Entry>& entry = _entries[e];
        // Only a dirty entry has anything to tidy, and only one can have been left empty.
        if (entry->dirty) {
            entry->dirty = false;
            std::vector<Entry::Element>& actions = entry->actions;
            size_t live = 0;
            for (Entry::Element& el : actions) {
                if (el.removed) {
                    released.push_back(std::move(el.action));
                    continue;
                }
                el.fresh = false;
                if (&actions[live] != &el) actions[live] = std::move(el);
                ++live;
            }
            actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(live), actions.end());
            if (live == 0) {
                if (entry->target) entry->target->_actionEntry = nullptr;
                entry->target = nullptr;
                _spare.push_back(std::move(entry));
                continue;
            }
        }
        if (kept != e) _entries[kept] = std::move(entry);
        ++kept;
    }
    _entries.resize(kept);
    released.clear();
    if (_releaseRoom.capacity() == 0) _releaseRoom.swap(released);
}

} // namespace yume
