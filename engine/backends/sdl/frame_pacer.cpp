/*
 * Measures the time between frame starts and works out the wait that keeps them an interval apart.
 */
#include "engine/backends/sdl/frame_pacer.h"

#include <algorithm>

namespace yume {

FramePacer::FramePacer(double interval, double maxStep) : _interval(1.0 / 60), _maxStep(maxStep) {
    setInterval(interval);
}

// An interval that is not positive or exceeds _maxStep is ignored and the previous one stays, at
// first the constructor's 1/60.
void FramePacer::setInterval(double interval) {
    if (interval > 0 && interval <= _maxStep) _interval = interval;
}

double FramePacer::nextStep(double now) {
    double step = _started ? std::clamp(now - _previous, 0.0, _maxStep) : _interval;
    _previous = now;
    _started = true;
    return step;
}

double FramePacer::waitBeforeNext(double now) const {
    if (!_started) return 0;
    return std::max(0.0, _previous + _interval - now);
}

} // namespace yume
