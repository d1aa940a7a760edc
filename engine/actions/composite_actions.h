#pragma once
// Sequence, spawn and repetition. Each drives its parts through exact elapsed time and stops at
// once when a part's callback stops it (for example by removing its node).
#include <utility>
#include <vector>

#include "engine/actions/action.h"

namespace yume {

using ActionList = std::vector<Ptr<FiniteTimeAction>, block_pool::Allocator<Ptr<FiniteTimeAction>>>;

namespace detail {
// The parts, moved into one list.
template <class... A> ActionList listOf(Ptr<A>&&... actions) {
    ActionList list;
    list.reserve(sizeof...(A));
    (list.emplace_back(std::move(actions)), ...);
    return list;
}
} // namespace detail

class Sequence : public ActionInterval {
public:
    static Ptr<Sequence> create(ActionList actions);
    template <class... A> static Ptr<Sequence> create(Ptr<A>... actions) {
        return create(detail::listOf(std::move(actions)...));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Ptr<Action> clone() const override;
    float timeToNextEvent(float elapsed) const override;
    using ActionInterval::timeToNextEvent;

private:
    ActionList _actions;
    size_t _current = 0;
    float _currentStart = 0; // where the current part begins: the parts before it, end to end
    bool _currentStarted = false;
};

class Spawn : public ActionInterval {
public:
    static Ptr<Spawn> create(ActionList actions);
    template <class... A> static Ptr<Spawn> create(Ptr<A>... actions) {
        return create(detail::listOf(std::move(actions)...));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Ptr<Action> clone() const override;
    float timeToNextEvent(float elapsed) const override;
    using ActionInterval::timeToNextEvent;

private:
    // A started part that has no target any more was stopped on reaching its end (a spawn stopped
    // part-way stops its other parts too, but is not run again until it starts over).
    bool finished(size_t i) const { return i < _startedCount && !_actions[i]->getTarget(); }

    ActionList _actions;
    size_t _startedCount = 0; // every update starts the parts in order, so the started ones lead
};

class Repeat : public ActionInterval {
public:
    static Ptr<Repeat> create(Ptr<FiniteTimeAction> action, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Ptr<Action> clone() const override;
    float timeToNextEvent(float elapsed) const override;
    using ActionInterval::timeToNextEvent;

private:
    Ptr<FiniteTimeAction> _inner;
    int _times = 1;
    int _loops = 0;
    bool _innerStarted = false;
};

class RepeatForever : public Action {
public:
    static Ptr<RepeatForever> create(Ptr<ActionInterval> action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float) override {}
    void stop() override;
    bool isDone() const override { return false; }
    Ptr<Action> clone() const override;
    float timeToNextEvent(float) const override { return _inner->timeToNextEvent(); }
    float timeToNextEvent() const override { return _inner->timeToNextEvent(); }

private:
    Ptr<ActionInterval> _inner;
};

} // namespace yume
