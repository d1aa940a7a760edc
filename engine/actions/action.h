#pragma once
// Timed actions. An action runs on one target node; `update(t)` receives the progress 0..1.
// Composite actions (sequence, spawn, repeat) drive their parts through exact elapsed time, so a
// frame longer than several parts completes each of them in order, and every instant part
// (a callback) runs exactly once.
#include <cstddef>
#include <functional>

#include "engine/core/block_pool.h"
#include "engine/core/ref.h"

namespace yume {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Every action, of any kind, lives in the action memory's blocks.
    static void* operator new(std::size_t size) { return block_pool::allocate(size); }
    static void operator delete(void* block, std::size_t size) { block_pool::release(block, size); }

    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt seconds of the frame.
    virtual void step(float dt) = 0;
    // Progress 0..1 of the whole action.
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    virtual Ptr<Action> clone() const = 0;
    // Seconds from `elapsed` (this action's own time) until something discrete happens: a part
    // ends or begins, a callback runs. The simulator jumps from one such moment to the next.
    virtual float timeToNextEvent(float elapsed) const = 0;
    // The same from where this action stands now.
    virtual float timeToNextEvent() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }

protected:
    float _duration = 0;
};

// An action with a duration; its progress is elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _elapsed >= _duration; }
    float getElapsed() const { return _elapsed; }
    float timeToNextEvent(float elapsed) const override { return _duration > elapsed ? _duration - elapsed : 0; }
    float timeToNextEvent() const override { return timeToNextEvent(_elapsed); }

protected:
    void initWithDuration(float d) { _duration = d > 0 ? d : 0; }
    float _elapsed = 0;
};

// Happens at once: the whole effect takes place at its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }
    float timeToNextEvent(float) const override { return 0; }
    float timeToNextEvent() const override { return _done ? 1e9f : 0; }

protected:
    bool _done = false;
};

} // namespace yume
