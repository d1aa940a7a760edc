#pragma once
// The backend without a window: virtual time advanced frame by frame, touches and keys injected
// at scene points. Tests and the simulator drive the game through it.
#include "engine/core/geometry.h"
#include "engine/nodes/director.h"

namespace yume {

class Headless {
public:
    struct Options {
        Size frameSize{640, 1136}; // device pixels
        Size designSize{320, 568};
        float contentScale = 2;
        double frameInterval = 1.0 / 60;
    };
    Headless();
    explicit Headless(const Options& options);
    // Leaves the director empty for whoever comes next.
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    // Runs frames of the director's frame interval until `seconds` have passed; a remainder
    // shorter than one interval becomes a last, shorter frame.
    void advance(double seconds);
    // One frame of exactly dt seconds.
    void frame(double dt);
    double now() const { return Director::shared().getTotalTime(); }

    // Queued for the next frame, as a real device delivers input between frames.
    void touchBegan(Vec2 scenePoint, int id = 0);
    void touchMoved(Vec2 scenePoint, int id = 0);
    void touchEnded(Vec2 scenePoint, int id = 0);
    // Began and ended at one point, then one frame.
    void tap(Vec2 scenePoint);
    // A drag from `from` to `to` in `steps` moves, one frame each.
    void drag(Vec2 from, Vec2 to, int steps = 4);
    // Turns the mouse wheel over a scene point, then one frame; `notches` positive away from the
    // user (towards the top of a list), as the desktop reports them.
    void wheel(Vec2 scenePoint, float notches);
    void pressBack();
    void pressMenu();
    // A key as a keyboard delivers it, then one frame.
    void pressKey(Key key);
};

} // namespace yume
