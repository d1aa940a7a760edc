/*
 * Drives the shared Director without a window, one mainLoop() call per frame. The touch, wheel and
 * key methods only queue input, and the next frame() is what lets the game see it. tap(), drag(),
 * wheel() and the press methods run their own frames, while the bare touch methods leave that to
 * the caller.
 */
#include "engine/backends/headless/headless.h"

namespace yume {

Headless::Headless() : Headless(Options{}) {}

Headless::Headless(const Options& o) {
    auto& d = Director::shared();
    // The director is shared by the whole process, so what an earlier user left is cleared before
    // the options are applied.
    d.reset();
    d.setFrameSize(o.frameSize);
    d.setDesignResolutionSize(o.designSize.width, o.designSize.height, ResolutionPolicy::ShowAll);
    d.setContentScaleFactor(o.contentScale);
    d.setAnimationInterval(o.frameInterval);
}

Headless::~Headless() { Director::shared().reset(); }

void Headless::frame(double dt) { Director::shared().mainLoop(static_cast<float>(dt)); }

// With a step of 1/60, 0.04 seconds is 2.4 steps: two whole frames, then one of about 0.0067. Zero
// or negative seconds run no frame.
void Headless::advance(double seconds) {
    const double step = Director::shared().getAnimationInterval();
    // Count whole frames up front so rounding never adds or drops one.
    const auto frames = static_cast<long long>(seconds / step + 1e-9);
    for (long long i = 0; i < frames; ++i) frame(step);
    const double rest = seconds - static_cast<double>(frames) * step;
    if (rest > 1e-9) frame(rest);
}

void Headless::touchBegan(Vec2 p, int id) { Director::shared().queueTouchBegan(id, p); }
void Headless::touchMoved(Vec2 p, int id) { Director::shared().queueTouchMoved(id, p); }
void Headless::touchEnded(Vec2 p, int id) { Director::shared().queueTouchEnded(id, p); }

void Headless::tap(Vec2 p) {
    touchBegan(p);
    touchEnded(p);
    frame(Director::shared().getAnimationInterval());
}

void Headless::drag(Vec2 from, Vec2 to, int steps) {
    const double dt = Director::shared().getAnimationInterval();
    touchBegan(from);
    frame(dt);
    // At least one move, which also keeps the division below from being by zero. From x 0 to 100
    // in 4 steps, the moves land on 25, 50, 75 and 100, and six frames run in all.
    steps = steps > 0 ? steps : 1;
    for (int i = 1; i <= steps; ++i) {
        touchMoved(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        frame(dt);
    }
    touchEnded(to);
    frame(dt);
}

void Headless::wheel(Vec2 p, float notches) {
    Director::shared().queueWheel(p, notches);
    frame(Director::shared().getAnimationInterval());
}

void Headless::pressBack() {
    Director::shared().queueKey(KeypadDispatcher::Key::Back);
    frame(Director::shared().getAnimationInterval());
}

void Headless::pressKey(Key key) {
    Director::shared().queueKey(key);
    frame(Director::shared().getAnimationInterval());
}

void Headless::pressMenu() {
    Director::shared().queueKey(KeypadDispatcher::Key::Menu);
    frame(Director::shared().getAnimationInterval());
}

} // namespace yume
