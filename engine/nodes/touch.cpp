/*
 * Routes touches, wheel turns and keys to registered delegates. Touch handlers sit in a list
 * sorted by priority; a began touch records its id in the handlers that claim it, and deliver
 * later sends moves and ends by those ids. Dispatch loops walk a copy of the list, so callbacks
 * may add or remove delegates; the shared dead flag tells a running loop which entries have gone.
 * Keypad delegates stay in registration order and are sorted only when a key is offered.
 */
#include "engine/nodes/touch.h"

#include <algorithm>

#include "engine/nodes/node.h"

namespace yume {

const Node* TouchDispatcher::topShield() const {
    const Node* top = nullptr;
    for (auto& h : _handlers) {
        if (h->dead || !h->delegate->shieldsBeneath()) continue;
        const Node* node = h->delegate->touchNode();
        if (!node || !node->isVisibleInTree()) continue;
        // Keeps the higher of two shields in drawing order; handler priority plays no part.
        if (!top || top->liesBeneath(*node)) top = node;
    }
    return top;
}

bool TouchDispatcher::isShielded(const Handler& handler, const Node* shield) {
    if (!shield) return false;
    const Node* node = handler.delegate->touchNode();
    return node && node->liesBeneath(*shield);
}

void TouchDispatcher::insert(std::shared_ptr<Handler> handler) {
    // Stops at the first equal or higher number, so a new 5 put into 1, 5, 8 lands before the old
    // 5.
    auto pos = std::find_if(_handlers.begin(), _handlers.end(),
                            [&](auto& h) { return h->priority >= handler->priority; });
    _handlers.insert(pos, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    // A second registration is ignored and keeps the first one's priority and swallowing.
    if (!delegate || hasDelegate(delegate)) return;
    insert(std::make_shared<Handler>(Handler{delegate, priority, swallows, false, {}}));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
        if ((*it)->delegate == delegate) {
            (*it)->dead = true; // a dispatch in progress skips it from now on
            _handlers.erase(it);
            return;
        }
    }
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
        if ((*it)->delegate == delegate) {
            // This copy keeps the handler, with its claimed touches, alive through the erase; it
            // then goes ahead of its equals.
            auto handler = *it;
            _handlers.erase(it);
            handler->priority = priority;
            insert(handler);
            return;
        }
    }
}

bool TouchDispatcher::hasDelegate(TouchDelegate* delegate) const {
    return std::any_of(_handlers.begin(), _handlers.end(), [&](auto& h) { return h->delegate == delegate; });
}

void TouchDispatcher::removeAllDelegates() {
    // Marked before the list is emptied, since a running dispatch still holds these handlers in
    // its copy.
    for (auto& h : _handlers) h->dead = true;
    _handlers.clear();
}

void TouchDispatcher::touchBegan(Touch& touch) {
    auto handlers = _handlers;
    // Found once per event: a shield that appears during a callback counts from the next event on.
    const Node* shield = topShield();
    for (auto& h : handlers) {
        if (h->dead || isShielded(*h, shield)) continue;
        Ptr<Ref> keepAlive(h->delegate->touchOwner());
        if (h->delegate->onTouchBegan(&touch)) {
            // The callback may have removed its own delegate; such a handler records no claim, yet
            // still swallows the touch below.
            if (!h->dead) h->claimed.insert(touch.getID());
            if (h->swallows) break;
        }
    }
}

void TouchDispatcher::deliver(Touch& touch, Phase phase) {
    auto handlers = _handlers;
    const Node* shield = topShield();
    for (auto& h : handlers) {
        if (h->dead || !h->claimed.count(touch.getID())) continue;
        Ptr<Ref> keepAlive(h->delegate->touchOwner());
        if (isShielded(*h, shield)) {
            // An overlay came over it since the touch began: the press is called off.
            h->claimed.erase(touch.getID());
            h->delegate->onTouchCancelled(&touch);
            continue;
        }
        // The claim goes before the callback runs, so a nested delivery of the same touch can't
        // reach this handler again.
        if (phase != Phase::Moved) h->claimed.erase(touch.getID());
        switch (phase) {
        case Phase::Moved: h->delegate->onTouchMoved(&touch); break;
        case Phase::Ended: h->delegate->onTouchEnded(&touch); break;
        case Phase::Cancelled: h->delegate->onTouchCancelled(&touch); break;
        }
        if (h->swallows) break;
    }
}

void TouchDispatcher::touchMoved(Touch& touch) { deliver(touch, Phase::Moved); }
void TouchDispatcher::touchEnded(Touch& touch) { deliver(touch, Phase::Ended); }
void TouchDispatcher::touchCancelled(Touch& touch) { deliver(touch, Phase::Cancelled); }

// Wheel turns leave no claim behind: each one is offered afresh from the front of the list.
bool TouchDispatcher::wheel(const Wheel& wheel) {
    auto handlers = _handlers;
    const Node* shield = topShield();
    for (auto& h : handlers) {
        if (h->dead || isShielded(*h, shield)) continue;
        Ptr<Ref> keepAlive(h->delegate->touchOwner());
        if (h->delegate->onWheel(wheel)) return true;
    }
    return false;
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    for (auto& e : _delegates)
        if (e->delegate == delegate) return;
    _delegates.push_back(std::make_shared<Entry>(Entry{delegate, false}));
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (auto it = _delegates.begin(); it != _delegates.end(); ++it) {
        if ((*it)->delegate == delegate) {
            (*it)->dead = true;
            _delegates.erase(it);
            return;
        }
    }
}

void KeypadDispatcher::removeAllDelegates() {
    for (auto& e : _delegates) e->dead = true;
    _delegates.clear();
}

// Out-of-range digits are clamped: 0 gives Digit1 and 12 gives Digit8.
Key digitKey(int digit) { return static_cast<Key>(static_cast<int>(Key::Digit1) + std::clamp(digit, 1, 8) - 1); }

int digitOf(Key key) {
    // Relies on Digit1 to Digit8 being consecutive in the enum: Digit3 has offset 2 and yields 3.
    const int offset = static_cast<int>(key) - static_cast<int>(Key::Digit1);
    return offset >= 0 && offset < 8 ? offset + 1 : 0;
}

bool KeypadDispatcher::offer(Key key) {
    // Latest registration first among equal priorities: the stable sort of the reversed list.
    std::vector<std::shared_ptr<Entry>> order(_delegates.rbegin(), _delegates.rend());
    // Registered as A (0), B (-1), C (0), the reversed list C, B, A sorts to B, C, A. Priorities
    // are asked for on each key, so a changed one needs no new registration.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a->delegate->keyPriority() < b->delegate->keyPriority();
    });
    for (auto& e : order) {
        if (e->dead) continue;
        Ptr<Ref> keepAlive(e->delegate->keypadOwner());
        if (e->delegate->keyPressed(key)) return true;
    }
    return false;
}

void KeypadDispatcher::dispatch(Key key) {
    if (key != Key::Back && key != Key::Menu) {
        // Other keys end here, taken or not; only an untaken Escape goes on.
        if (offer(key) || key != Key::Escape) return;
        key = Key::Back;
    }
    // Copied after the offer, so it reflects delegates that the offer's callbacks added or
    // removed.
    auto delegates = _delegates;
    auto holder = std::find_if(delegates.rbegin(), delegates.rend(), [](const auto& e) { return e->delegate->holdsKeys(); });
    // Without a holder the list stays whole, and Back or Menu reaches the delegates in
    // registration order with none able to stop it.
    if (holder != delegates.rend()) delegates = {*holder};
    for (auto& e : delegates) {
        if (e->dead) continue;
        Ptr<Ref> keepAlive(e->delegate->keypadOwner());
        if (key == Key::Back)
            e->delegate->keyBackClicked();
        else
            e->delegate->keyMenuClicked();
    }
}

} // namespace yume
