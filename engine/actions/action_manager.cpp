#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/nodes/node.h"

namespace yume {

ActionManager::Entry* ActionManager::find(Node* target) const {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : it->second;
}

void ActionManager::addAction(Ptr<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        auto owned = std::make_unique<Entry>();
        owned->target = target;
        owned->paused = paused;
        entry = owned.get();
        _entries.push_back(std::move(owned));
        _index[target] = entry;
    }
    entry->actions.push_back({action, false, _updating});
    if (_updating) _needsCompact = true;
    action->startWithTarget(target);
}

void ActionManager::removeElement(Entry& entry, size_t index) {
    Element& el = entry.actions[index];
    if (el.removed) return;
    el.removed = true;
    _needsCompact = true;
    Ptr<Action> action = el.action; // `el` may move if stop() starts new actions
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    Entry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i)
        if (entry->actions[i].action.get() == action) removeElement(*entry, i);
    if (!_updating) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (!entry->actions[i].removed && entry->actions[i].action->getTag() == tag) {
            removeElement(*entry, i);
            break;
        }
    }
    if (!_updating) compact();
}

void ActionManager::removeAllFrom(Entry& entry) {
    for (size_t i = 0; i < entry.actions.size(); ++i) removeElement(entry, i);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    removeAllFrom(*entry);
    if (!_updating) compact();
}

void ActionManager::removeAllActions() {
    for (size_t e = 0; e < _entries.size(); ++e) removeAllFrom(*_entries[e]);
    if (!_updating) compact();
}

void ActionManager::forgetTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    removeAllFrom(*entry);
    // Out of the index at once: a node made later at the same address is a different target.
    _index.erase(target);
    entry->target = nullptr;
    _needsCompact = true;
    if (!_updating) compact();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (auto& el : entry->actions)
        if (!el.removed && el.action->getTag() == tag) return el.action.get();
    return nullptr;
}

int ActionManager::runningCount(const Entry& entry) {
    return static_cast<int>(std::count_if(entry.actions.begin(), entry.actions.end(),
                                          [](const Element& el) { return !el.removed; }));
}

int ActionManager::getNumberOfRunningActionsInTarget(Node* target) const {
    Entry* entry = find(target);
    return entry ? runningCount(*entry) : 0;
}

int ActionManager::getTotalRunningActions() const {
    int n = 0;
    for (auto& entry : _entries) n += runningCount(*entry);
    return n;
}

int ActionManager::getTargetCount() const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [](const std::unique_ptr<Entry>& entry) {
        return entry->target && runningCount(*entry) > 0;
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
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    _updating = true;
    for (size_t e = 0; e < _entries.size(); ++e) {
        Entry* entry = _entries[e].get();
        if (entry->paused || !entry->target) continue;
        // An action may drop the last other hold on its own node (remove-self).
        Ptr<Node> keepAlive(entry->target);
        for (size_t i = 0; i < entry->actions.size(); ++i) {
            if (entry->actions[i].removed || entry->actions[i].fresh || entry->paused) continue;
            Ptr<Action> action = entry->actions[i].action;
            action->step(dt);
            if (entry->actions[i].removed) continue;
            if (action->isDone()) removeElement(*entry, i);
        }
    }
    _updating = false;
    if (_needsCompact) compact();
}

void ActionManager::compact() {
    _needsCompact = false;
    // Dropping an action may destroy a node (a callback holding it), whose destructor calls back
    // here; the lists are put in order first and the actions released last.
    std::vector<Ptr<Action>> released;
    for (auto& entry : _entries) {
        for (auto& el : entry->actions)
            if (el.removed) released.push_back(std::move(el.action));
        std::erase_if(entry->actions, [](const Element& el) { return el.removed; });
        for (auto& el : entry->actions) el.fresh = false;
    }
    std::erase_if(_entries, [this](const std::unique_ptr<Entry>& entry) {
        if (!entry->actions.empty()) return false;
        if (entry->target) _index.erase(entry->target);
        return true;
    });
    released.clear();
}

} // namespace yume
