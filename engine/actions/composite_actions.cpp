/*
 * Runs actions built from other actions: end to end, side by side, or over and over. Sequence,
 * Spawn and Repeat turn progress t into seconds on their own timeline, then start, update and stop
 * the parts that time has reached, and bring whatever is left to its end once t reaches 1.
 * RepeatForever has no duration, so it steps its inner action directly. A part may run a callback
 * that stops the whole composite, so update and step keep a hold on their own object and look at
 * _target again after a part has run.
 */
#include "engine/actions/composite_actions.h"

#include <algorithm>
#include <cmath>

namespace yume {

namespace {
// clone() hands back a Ptr<Action>, and that temporary keeps the copy alive until the returned Ptr
// has its own hold. The cast is unchecked, so clone() must yield an object that really is a T.
template <class T> Ptr<T> cloneOf(const Ptr<T>& action) {
    return Ptr<T>(static_cast<T*>(action->clone().get()));
}
ActionList cloneParts(const ActionList& parts) {
    ActionList copies;
    copies.reserve(parts.size());
    for (auto& a : parts) copies.push_back(cloneOf(a));
    return copies;
}
} // namespace

// ---- Sequence ----

Ptr<Sequence> Sequence::create(ActionList actions) {
    Ptr<Sequence> s(new Sequence());
    // Null parts are dropped here because the loops below use each part unchecked. An empty list
    // gives a duration of 0 and an update that does nothing.
    std::erase_if(actions, [](const Ptr<FiniteTimeAction>& a) { return !a; });
    s->_actions = std::move(actions);
    float total = 0;
    for (auto& a : s->_actions) total += a->getDuration();
    s->initWithDuration(total);
    return s;
}

// Copies the parts but not how far this sequence has run, so the clone begins at its first part.
Ptr<Action> Sequence::clone() const {
    return create(cloneParts(_actions));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStart = 0;
    _currentStarted = false;
}

// One call may pass several parts. With parts of 1 s, 0 s and 2 s, t = 0.5 gives now = 1.5: the
// first gets 1 and stops, the instant one runs at 1 s, and the third starts and gets (1.5 - 1) / 2
// = 0.25.
void Sequence::update(float t) {
    Ptr<Sequence> keepAlive(this);
    const float now = t * _duration;
    const bool finishing = t >= 1;
    while (_target && _current < _actions.size()) {
        FiniteTimeAction* part = _actions[_current];
        const float start = _currentStart;
        const float length = part->getDuration();
        if (!_currentStarted) {
            if (!finishing && now < start) break;
            part->startWithTarget(_target);
            _currentStarted = true;
        }
        // At t = 1 the remaining parts end whatever `now` says, so rounding in t * _duration
        // cannot leave a last callback unrun.
        const bool partEnds = finishing || now >= start + length;
        const float local = partEnds || length <= 0 ? 1.0f : std::clamp((now - start) / length, 0.0f, 1.0f);
        part->update(local);
        if (!_target) return; // a callback stopped this sequence
        if (!partEnds) break;
        part->stop();
        ++_current;
        _currentStart = start + length;
        _currentStarted = false;
    }
}

void Sequence::stop() {
    // Earlier parts were stopped as they ended and later ones have not begun, so only a started
    // current part needs it.
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

float Sequence::timeToNextEvent(float elapsed) const {
    // Each part begins where the one before ends. The parts before the current one all end by
    // _currentStart (summed the same way, so the same float), so from there on the search may
    // begin at the current part.
    size_t i = 0;
    float start = 0;
    if (elapsed >= _currentStart) {
        i = _current;
        start = _currentStart;
    }
    for (; i < _actions.size(); ++i) {
        const float end = start + _actions[i]->getDuration();
        // A part already passed counts only while elapsed is short of its end. From the current
        // part on, an end equal to elapsed counts too, so an instant part due right now gives 0
        // instead of being skipped.
        if (elapsed < end || (i >= _current && elapsed <= end)) {
            if (elapsed < start) return start - elapsed;
            return std::min(end - elapsed, _actions[i]->timeToNextEvent(elapsed - start));
        }
        start = end;
    }
    return 0;
}

// ---- Spawn ----

Ptr<Spawn> Spawn::create(ActionList actions) {
    Ptr<Spawn> s(new Spawn());
    std::erase_if(actions, [](const Ptr<FiniteTimeAction>& a) { return !a; });
    s->_actions = std::move(actions);
    float longest = 0;
    for (auto& a : s->_actions) longest = std::max(longest, a->getDuration());
    s->initWithDuration(longest);
    return s;
}

Ptr<Action> Spawn::clone() const {
    return create(cloneParts(_actions));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // finished() needs an index below this count, so 0 also clears every part's finished state for
    // a new run.
    _startedCount = 0;
}

void Spawn::update(float t) {
    Ptr<Spawn> keepAlive(this);
    const float now = t * _duration;
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        FiniteTimeAction* part = _actions[i];
        // Without this an ended callback would run again on each later update.
        if (finished(i)) continue;
        if (i >= _startedCount) {
            part->startWithTarget(_target);
            _startedCount = i + 1;
        }
        const float length = part->getDuration();
        const float local = t >= 1 || length <= 0 ? 1.0f : std::min(1.0f, now / length);
        part->update(local);
        // stop() has already stopped this part along with the others, so it must not be stopped
        // twice.
        if (!_target) return;
        if (local >= 1) part->stop();
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _startedCount; ++i)
        if (!finished(i)) _actions[i]->stop();
    ActionInterval::stop();
}

float Spawn::timeToNextEvent(float elapsed) const {
    float next = _duration > elapsed ? _duration - elapsed : 0;
    // Finished parts are left out because an instant part answers 0 for any elapsed time and would
    // pin the result to 0.
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!finished(i)) next = std::min(next, _actions[i]->timeToNextEvent(elapsed));
    return next;
}

// ---- Repeat ----

Ptr<Repeat> Repeat::create(Ptr<FiniteTimeAction> action, int times) {
    Ptr<Repeat> r(new Repeat());
    r->_inner = action;
    // A count below 1 still runs once. The inner action must not be null, as its duration is read
    // next.
    r->_times = std::max(1, times);
    r->initWithDuration(action->getDuration() * static_cast<float>(r->_times));
    return r;
}

Ptr<Action> Repeat::clone() const {
    return create(cloneOf(_inner), _times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _loops = 0;
    _innerStarted = false;
}

// The inner action is started afresh for each loop, so a relative move continues from where the
// last loop left the node. With a 0.5 s action run 4 times, t = 0.6 gives now = 1.2: two loops end
// and the third gets 0.2 / 0.5 = 0.4. An action without length runs all its loops in one call.
void Repeat::update(float t) {
    Ptr<Repeat> keepAlive(this);
    const float length = _inner->getDuration();
    const float now = t * _duration;
    while (_target && _loops < _times) {
        if (!_innerStarted) {
            _inner->startWithTarget(_target);
            _innerStarted = true;
        }
        const float loopStart = static_cast<float>(_loops) * length;
        const bool loopEnds = t >= 1 || length <= 0 || now >= loopStart + length;
        _inner->update(loopEnds ? 1.0f : std::clamp((now - loopStart) / length, 0.0f, 1.0f));
        if (!_target) return;
        if (!loopEnds) break;
        _inner->stop();
        _innerStarted = false;
        ++_loops;
    }
}

void Repeat::stop() {
    if (_innerStarted) _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

float Repeat::timeToNextEvent(float elapsed) const {
    const float length = _inner->getDuration();
    if (length <= 0) return 0;
    // Taking the smaller count keeps a loop whose end is due but not yet handled. With length 0.5,
    // one loop done and elapsed 1.0, floor gives 2 but _loops gives 1, so local is 0.5 and the
    // answer is 0.
    const float loopStart = std::min(static_cast<float>(_loops), std::floor(elapsed / length)) * length;
    const float local = elapsed - loopStart;
    return std::min(length - local, _inner->timeToNextEvent(local));
}

// ---- RepeatForever ----

Ptr<RepeatForever> RepeatForever::create(Ptr<ActionInterval> action) {
    Ptr<RepeatForever> r(new RepeatForever());
    r->_inner = action;
    return r;
}

Ptr<Action> RepeatForever::clone() const {
    return create(cloneOf(_inner));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    Ptr<RepeatForever> keepAlive(this);
    _inner->step(dt);
    // A long frame may finish several rounds; the time past each end carries into the next,
    // so the period holds over uneven frames.
    for (int rounds = 0; _target && _inner->isDone(); ++rounds) {
        // Read before the inner action is started again. With 1 s rounds and 2.5 s elapsed, the
        // next round is stepped by 1.5 s.
        const float over = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        // The cap on rounds bounds the work of one frame when the duration is tiny; the time still
        // left over is then dropped.
        if (_inner->getDuration() <= 0 || rounds > 10000) break; // an empty round: once a frame
        _inner->step(over);
    }
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

} // namespace yume
