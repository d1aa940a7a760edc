#pragma once
// Frame times for the window's loop: the time since the previous frame, capped so that a stall
// (a breakpoint, a dragged window, a slow disk) does not become one giant step of the game.
namespace yume {

class FramePacer {
public:
    static constexpr double kMaxStep = 0.1;

    explicit FramePacer(double interval, double maxStep = kMaxStep);
    void setInterval(double interval);
    // The step for a frame starting at `now` (seconds, any monotonic origin). The first frame,
    // and the first after restart(), take one interval.
    double nextStep(double now);
    // How long to wait at `now` so that frames start one interval apart; 0 when running late.
    double waitBeforeNext(double now) const;
    // After the loop was stopped: the time away is not game time.
    void restart() { _started = false; }

private:
    double _interval, _maxStep;
    double _previous = 0;
    bool _started = false;
};

} // namespace yume
