/*
 * Turns time steps into progress for update: intervals pass a fraction of their duration, instants
 * pass 1 at once. Starting an action again resets its elapsed time or done flag.
 */
#include "engine/actions/action.h"

#include <algorithm>

namespace yume {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() { _target = nullptr; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // A late step is capped: 0.6 s of 0.5 s gives 1. A zero duration skips the division.
    update(_duration > 0 ? std::min(1.0f, _elapsed / _duration) : 1.0f);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1);
}

} // namespace yume
