/*
 * Runs per-frame callbacks and timers for nodes, driven by one update call a frame. Removal only
 * marks an entry, and compact erases the marked ones once no pass is running, so a callback may
 * unschedule anything, itself included. Entries added during a pass are marked fresh and sit it
 * out until compact clears the mark. Pausing writes the scheduler's current mark into the node,
 * and each pass compares the two.
 */
#include "engine/actions/scheduler.h"

#include <algorithm>

#include "engine/nodes/node.h"

namespace yume {

void Scheduler::schedule(Callback fn, Node* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    // Scheduling a key again replaces the old timer, as a node's timers are named by key.
    unschedule(key, target);
    auto t = std::make_unique<Timer>();
    t->fn = std::move(fn);
    t->target = target;
    t->key = key;
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat;
    // Without a delay the timer skips the delay phase, and its first call comes after one
    // interval, or in the next pass when the interval is 0.
    t->inDelay = delay > 0;
    t->fresh = _updating;
    // Adding during a pass asks for a compact as well, since that is what clears fresh; without it
    // the new timer would never run.
    _needsCompact |= _updating;
    _timers.push_back(std::move(t));
    if (paused) pauseTarget(target);
}

void Scheduler::scheduleUpdate(Callback fn, Node* target, int priority, bool paused) {
    unscheduleUpdate(target);
    auto u = std::make_unique<Update>();
    u->fn = std::move(fn);
    u->target = target;
    u->priority = priority;
    u->fresh = _updating;
    _needsCompact |= _updating;
    // Stable: equal priorities keep the order they were scheduled in.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const std::unique_ptr<Update>& e) { return p < e->priority; });
    _updates.insert(pos, std::move(u));
    if (paused) pauseTarget(target);
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    for (auto& t : _timers)
        if (t->target == target && t->key == key) markRemoved(t->removed);
    compactIfNeeded();
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : _updates)
        if (u->target == target) markRemoved(u->removed);
    compactIfNeeded();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& t : _timers)
        if (t->target == target) markRemoved(t->removed);
    for (auto& u : _updates)
        if (u->target == target) markRemoved(u->removed);
    resumeTarget(target);
    compactIfNeeded();
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers) markRemoved(t->removed);
    for (auto& u : _updates) markRemoved(u->removed);
    // Marks stored in nodes so far no longer match, so no node has to be visited.
    ++_pauseMark;
    compactIfNeeded();
}

bool Scheduler::isScheduled(const std::string& key, Node* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](auto& t) { return !t->removed && t->target == target && t->key == key; });
}

void Scheduler::pauseTarget(Node* target) {
    if (target) target->_schedulerPauseMark = _pauseMark;
}

void Scheduler::resumeTarget(Node* target) {
    // 0 never equals _pauseMark, which starts at 1 and only goes up.
    if (target) target->_schedulerPauseMark = 0;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    // A null target is never paused, so timers without a node keep running.
    return target && target->_schedulerPauseMark == _pauseMark;
}

// Returns true when the timer is finished.
bool Scheduler::runTimer(Timer& t, float dt) {
    t.elapsed += dt;
    if (t.inDelay) {
        if (t.elapsed < t.delay) return false;
        // The time beyond the delay is kept and counts towards the first interval. With a delay of
        // 1, an interval of 0.5 and a step of 1.7, the delay call leaves 0.7, enough for one
        // interval call, with 0.2 left over.
        t.elapsed -= t.delay;
        t.inDelay = false;
        t.fn(t.delay);
        if (t.removed) return true;
        // fired is compared before it is raised, so a repeat of 2 allows three calls: at 0, 1 and
        // 2.
        if (t.fired++ >= t.repeat) return true;
    }
    if (t.interval <= 0) {
        t.fn(dt);
        t.elapsed = 0;
        return !t.removed && t.repeat != kRepeatForever && t.fired++ >= t.repeat;
    }
    // With an interval of 0.5, 0.2 already elapsed and a step of 1.1, this fires twice and keeps
    // 0.3 for the next frame. removed is tested each round because the callback may unschedule its
    // own timer.
    while (!t.removed && t.elapsed >= t.interval) {
        t.elapsed -= t.interval;
        t.fn(t.interval);
        if (t.repeat != kRepeatForever && t.fired++ >= t.repeat) return true;
    }
    return false;
}

void Scheduler::update(float dt) {
    _updating = true;
    for (size_t i = 0; i < _updates.size(); ++i) {
        Update& u = *_updates[i];
        if (u.removed || u.fresh || isTargetPaused(u.target)) continue;
        Ptr<Node> keepAlive(u.target);
        u.fn(dt); // an update that unschedules itself is only marked, so `u` stays whole
    }
    // Goes by index because a callback may append timers and move the vector's storage. The Timer
    // objects stay in place behind their unique_ptr, so the reference holds.
    for (size_t i = 0; i < _timers.size(); ++i) {
        Timer& t = *_timers[i];
        if (t.removed || t.fresh || isTargetPaused(t.target)) continue;
        Ptr<Node> keepAlive(t.target);
        if (runTimer(t, dt)) markRemoved(t.removed);
    }
    _updating = false;
    compactIfNeeded();
}

float Scheduler::timeToNextTimer(float frame) const {
    // Stays at this value when each timer is removed or paused, or when there are none.
    float next = 1e9f;
    for (auto& t : _timers) {
        if (t->removed || isTargetPaused(t->target)) continue;
        if (t->inDelay)
            next = std::min(next, std::max(0.0f, t->delay - t->elapsed));
        else if (t->interval <= 0)
            next = std::min(next, frame);
        else
            next = std::min(next, std::max(0.0f, t->interval - t->elapsed));
    }
    return next;
}

// Must not run during a pass, as it destroys callbacks that may be executing and shifts the
// indexes update walks by.
void Scheduler::compact() {
    _needsCompact = false;
    std::erase_if(_timers, [](auto& t) { return t->removed; });
    std::erase_if(_updates, [](auto& u) { return u->removed; });
    for (auto& t : _timers) t->fresh = false;
    for (auto& u : _updates) u->fresh = false;
}

} // namespace yume
