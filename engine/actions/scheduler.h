#pragma once
// Timers: a callback once after a delay, at an interval, or every frame. Timers are exact under
// long frames: an interval timer fires once for every whole interval that passed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace yume {

class Node;

// There is one, the Director's. Whether a node's timers are paused is kept on the node itself, so
// pausing and resuming (every node that enters or leaves the scene does) touches nothing here.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = ~0u;

    // Fires after `delay`, then every `interval` (0: every frame), `repeat` more times.
    void schedule(Callback fn, Node* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void scheduleOnce(Callback fn, Node* target, float delay, const std::string& key) {
        schedule(std::move(fn), target, 0, 0, delay, false, key);
    }
    // A callback every frame, before the timers; lower priority values run first.
    void scheduleUpdate(Callback fn, Node* target, int priority, bool paused);

    void unschedule(const std::string& key, Node* target);
    void unscheduleUpdate(Node* target);
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, Node* target) const;

    // A target stays paused, whatever is scheduled on it later, until it is resumed or all its
    // timers are unscheduled.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);
    // The least time until a timer fires; `frame` for timers that fire every frame. Per-frame
    // updates are not counted. A large number when no timer waits.
    float timeToNextTimer(float frame) const;

private:
    struct Timer {
        Callback fn;
        Node* target = nullptr;
        std::string key;
        float interval = 0, delay = 0, elapsed = 0;
        unsigned repeat = 0, fired = 0;
        bool inDelay = false, removed = false, fresh = false;
    };
    struct Update {
        Callback fn;
        Node* target = nullptr;
        int priority = 0;
        bool removed = false, fresh = false;
    };
    bool runTimer(Timer& timer, float dt);
    void markRemoved(bool& removed) {
        removed = true;
        _needsCompact = true;
    }
    // Drops removed timers and updates, when there are any, once no update is running.
    void compactIfNeeded() {
        if (_needsCompact && !_updating) compact();
    }
    void compact();

    std::vector<std::unique_ptr<Timer>> _timers;
    std::vector<std::unique_ptr<Update>> _updates;
    // A node is paused while its mark equals this; unscheduleAll() resumes every node at once by
    // moving on to the next one.
    std::uint64_t _pauseMark = 1;
    bool _updating = false;
    bool _needsCompact = false; // something was removed, or added during an update
};

} // namespace yume
