#pragma once
// Targeted single touches and the back and menu keys.
//
// A touch goes to the handlers in priority order, lower numbers first; among equal priorities the
// one registered last comes first. A handler claims a touch by returning true from began; it then
// receives the touch's moves and its end, at the end point, in scene coordinates. A swallowing
// handler that claims a touch keeps it from every handler after it.
#include <memory>
#include <set>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace yume {

class Touch {
public:
    Touch(int id, Vec2 location) : _id(id), _location(location), _start(location), _previous(location) {}
    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getDelta() const { return _location - _previous; }
    void moveTo(Vec2 p) {
        _previous = _location;
        _location = p;
    }

private:
    int _id;
    Vec2 _location, _start, _previous;
};

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch*) { return false; }
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch* t) { onTouchEnded(t); }
    // The object kept alive while one of its handlers runs.
    virtual Ref* touchOwner() = 0;
};

class TouchDispatcher {
public:
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows);
    void removeDelegate(TouchDelegate* delegate);
    void setPriority(int priority, TouchDelegate* delegate);
    bool hasDelegate(TouchDelegate* delegate) const;
    void removeAllDelegates();

    void touchBegan(Touch& touch);
    void touchMoved(Touch& touch);
    void touchEnded(Touch& touch);
    void touchCancelled(Touch& touch);

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        bool dead = false;
        std::set<int> claimed;
    };
    enum class Phase { Moved, Ended, Cancelled };
    void deliver(Touch& touch, Phase phase);
    void insert(std::shared_ptr<Handler> handler);
    std::vector<std::shared_ptr<Handler>> _handlers;
};

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    virtual Ref* keypadOwner() = 0;
};

class KeypadDispatcher {
public:
    enum class Key { Back, Menu };
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    void dispatch(Key key);

private:
    struct Entry {
        KeypadDelegate* delegate;
        bool dead = false;
    };
    std::vector<std::shared_ptr<Entry>> _delegates;
};

} // namespace yume
