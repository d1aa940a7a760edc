#pragma once
// Targeted single touches, the back and menu keys, and the keys of keyboard play.
//
// A touch goes to the handlers in priority order, lower numbers first; among equal priorities the
// one registered last comes first. A handler claims a touch by returning true from began; it then
// receives the touch's moves and its end, at the end point, in scene coordinates. A swallowing
// handler that claims a touch keeps it from every handler after it.
//
// A turn of the mouse wheel goes to the same handlers in the same order; the first that takes it
// (a list under the pointer) keeps it from the rest.
//
// An overlay that shields what lies beneath it (a dialog, a menu over the table) goes before
// priorities: while the topmost shown shield takes touches, a handler drawn beneath it gets no
// touch and no turn of the wheel, whatever its priority, and a touch it claimed before the shield
// came is cancelled. Its own children and whatever is drawn above it are served as usual.
#include <memory>
#include <set>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace yume {

class Node;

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

// A turn of the mouse wheel at a scene point, as the drag it stands for: `dy` is how far a finger
// would have moved upwards (scene points; negative: downwards).
struct Wheel {
    // Scene points the content moves per notch of the wheel: about one row of buttons.
    static constexpr float kNotchPoints = 48;
    // `notches` as the desktop reports them: positive when the wheel turns away from the user,
    // which brings the top of a list into view, as drawing a finger downwards does.
    static Wheel fromNotches(Vec2 location, float notches) { return {location, -notches * kNotchPoints}; }
    Vec2 location;
    float dy = 0;
};

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch*) { return false; }
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch* t) { onTouchEnded(t); }
    // True when the handler took the turn of the wheel.
    virtual bool onWheel(const Wheel&) { return false; }
    // The object kept alive while one of its handlers runs.
    virtual Ref* touchOwner() = 0;
    // Where the handler is drawn, for shielding; a handler without a node is never shielded.
    virtual const Node* touchNode() const { return nullptr; }
    // True when nothing drawn beneath touchNode() may be touched while this handler takes touches.
    virtual bool shieldsBeneath() const { return false; }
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
    // True when a handler took it.
    bool wheel(const Wheel& wheel);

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
    // The topmost shown shield among the handlers, or null.
    const Node* topShield() const;
    static bool isShielded(const Handler& handler, const Node* shield);
    void insert(std::shared_ptr<Handler> handler);
    std::vector<std::shared_ptr<Handler>> _handlers;
};

// The keys the game knows. Back and Menu are the phone's keys and reach every handler. The
// others are the keys of keyboard play (every backend that has a keyboard feeds them: the
// desktop's and the browser's): each goes to the handlers in priority order, lower numbers first,
// among equal priorities the one registered last first, and the first that takes it keeps it from
// the rest, as a swallowing touch handler does. Escape that no handler takes is the back key.
enum class Key { Back, Menu, Escape, Enter, Space, Tab, Left, Right, Up, Down, Digit1, Digit2, Digit3, Digit4,
                 Digit5, Digit6, Digit7, Digit8 };
// Digit1 .. Digit8 for 1 .. 8.
Key digitKey(int digit);
// 1 .. 8 for a digit key, 0 for any other.
int digitOf(Key key);

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    // A key of keyboard play; true when the handler took it.
    virtual bool keyPressed(Key) { return false; }
    // Where the handler stands among the others for the keys of keyboard play; a layer uses its
    // touch priority, so what blocks touches beneath it blocks keys alike.
    virtual int keyPriority() const { return 0; }
    virtual Ref* keypadOwner() = 0;
    // A delegate that holds the keys (a dialog) takes them alone while it is registered: the
    // last registered of them gets each key, and no other delegate does.
    virtual bool holdsKeys() const { return false; }
};

class KeypadDispatcher {
public:
    using Key = yume::Key;
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    void dispatch(Key key);

private:
    struct Entry {
        KeypadDelegate* delegate;
        bool dead = false;
    };
    // True when a handler took the key.
    bool offer(Key key);
    std::vector<std::shared_ptr<Entry>> _delegates;
};

} // namespace yume
