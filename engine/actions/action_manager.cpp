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

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    Ptr<Node> keepAlive(entry->target);
    for (size_t i = 0; i < entry->actions.size(); ++i) removeElement(*entry, i);
    if (!_updating) compact();
}

void ActionManager::removeAllActions() {
    for (size_t e = 0; e < _entries.size(); ++e) {
        Entry* entry = _entries[e].get();
        for (size_t i = 0; i < entry->actions.size(); ++i) removeElement(*entry, i);
    }
    if (!_updating) compact();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (auto& el : entry->actions)
        if (!el.removed && el.action->getTag() == tag) return el.action.get();
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(Node* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<int>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                          [](const Element& el) { return !el.removed; }));
}

int ActionManager::getTotalRunningActions() const {
    int n = 0;
    for (auto& entry : _entries) n += getNumberOfRunningActionsInTarget(entry->target.get());
    return n;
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
        if (entry->paused) continue;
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
    // Releasing the last action of a target may release the target, whose destructor may call
    // back here; collect first, release after.
    std::vector<std::unique_ptr<Entry>> dead;
    for (auto& entry : _entries) {
        std::erase_if(entry->actions, [](const Element& el) { return el.removed; });
        for (auto& el : entry->actions) el.fresh = false;
    }
    for (auto it = _entries.begin(); it != _entries.end();) {
        if ((*it)->actions.empty()) {
            _index.erase((*it)->target.get());
            dead.push_back(std::move(*it));
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    dead.clear();
}

} // namespace yume
