/*
 * Drives the game frame by frame and owns what a frame works on: the running scene, actions,
 * timers and pending input. Window events are only queued; dispatchInput later hands them to the
 * touch and key dispatchers, keeping a Touch in _activeTouches from its Began to its Ended. A
 * replaced scene exits at once but stays referenced in _retired until mainLoop has run its last
 * step. The screen mapping is worked out at each call from the frame size, design size and policy,
 * so a resize needs no other update.
 */
#include "engine/nodes/director.h"

#include <algorithm>
#include <thread>

#include "engine/nodes/renderer.h"
#include "engine/nodes/scene.h"
#include "engine/services/http_client.h"

namespace yume {

Director& Director::shared() {
    static Director* instance = new Director(); // never destroyed: nodes may outlive static teardown
    return *instance;
}

void Director::setFrameSize(Size pixels) {
    if (pixels.width > 0 && pixels.height > 0) _frameSize = pixels;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Sizes stay positive because the view scales divide by the design size and convertToGL
    // divides by the scales. The policy is taken even when the size is refused.
    if (width > 0 && height > 0) _designSize = {width, height};
    _policy = policy;
}

float Director::getViewScaleX() const {
    float sx = _frameSize.width / _designSize.width, sy = _frameSize.height / _designSize.height;
    return _policy == ResolutionPolicy::ShowAll ? std::min(sx, sy) : sx;
}

float Director::getViewScaleY() const {
    float sx = _frameSize.width / _designSize.width, sy = _frameSize.height / _designSize.height;
    return _policy == ResolutionPolicy::ShowAll ? std::min(sx, sy) : sy;
}

// Show-all keeps the whole design area on screen, so all of it is visible.
Size Director::getVisibleSize() const { return _designSize; }
Vec2 Director::getVisibleOrigin() const { return {0, 0}; }

Rect Director::getViewportRect() const {
    // A design of 320x568 in a frame of 800x1136 has ratios 2.5 and 2. Show-all uses 2 for both
    // axes, giving 640x1136 with bars of 80 pixels left and right; exact-fit keeps both ratios and
    // fills the frame.
    float w = _designSize.width * getViewScaleX(), h = _designSize.height * getViewScaleY();
    return {(_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h};
}

Vec2 Director::convertToGL(Vec2 framePoint) const {
    Rect vp = getViewportRect();
    // With those numbers frame point (400, 568) becomes (160, 284), and (0, 0), on the left bar,
    // becomes (-40, 568): points on the bars are not clamped.
    return {(framePoint.x - vp.origin.x) / getViewScaleX(),
            _designSize.height - (framePoint.y - vp.origin.y) / getViewScaleY()};
}

void Director::runWithScene(Ptr<Scene> scene) {
    if (_scene) {
        replaceScene(scene);
        return;
    }
    _scene = scene;
    if (_scene) {
        _scene->onEnter();
        _scene->onEnterTransitionDidFinish();
    }
}

void Director::replaceScene(Ptr<Scene> scene) {
    Ptr<Scene> old = _scene;
    _scene = scene;
    // Replacing a scene with itself neither exits it nor, while it is running, enters it again.
    // Otherwise the old scene has exited before the new one enters, and its exit code already sees
    // the new scene as the running one.
    if (old && old != scene) retire(old);
    if (_scene && !_scene->isRunning()) {
        _scene->onEnter();
        _scene->onEnterTransitionDidFinish();
    }
}

void Director::retire(Ptr<Scene> scene) {
    scene->onExit();
    scene->cleanup();
    // Code of the old scene may still be on the stack (a button's callback switched scenes).
    _retired.push_back(scene);
}

void Director::mainLoop(float dt) {
    // Input queued while stopped is dropped, so it does not all arrive at once when the loop
    // starts again.
    if (!_animating || _ended) {
        _input.clear();
        return;
    }
    HttpClient::shared().dispatchFinished();
    _actions.update(dt);
    _scheduler.update(dt);
    // Input comes after actions and timers, so handlers see this frame's positions, and before
    // drawing, so their effects show in the same frame.
    dispatchInput();
    if (_renderer) drawScene(*_renderer);
    _totalTime += dt;
    ++_frames;
    // Last, when no callback from this frame is still on the stack; this may destroy the old
    // scenes.
    _retired.clear();
}

void Director::waitForNextFrame(std::chrono::steady_clock::time_point nextFrame) {
    if (_animating && !_ended)
        HttpClient::shared().dispatchUntil(nextFrame);
    else
        std::this_thread::sleep_until(nextFrame);
}

double Director::timeToNextEvent(double cap) const {
    double next = std::min<double>(_actions.timeToNextEvent(), _scheduler.timeToNextTimer(static_cast<float>(_interval)));
    // An overdue event gives 0, and one 2 seconds away with a cap of 0.5 gives 0.5.
    return std::max(0.0, std::min(next, cap));
}

void Director::drawScene(Renderer& renderer) {
    if (!_scene) return;
    // Holds the scene through the whole visit, even if something replaces it meanwhile.
    Ptr<Scene> scene = _scene;
    scene->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
}

void Director::queueTouchBegan(int id, Vec2 p) { _input.push_back({InputEvent::Kind::Began, id, p, {}}); }
void Director::queueTouchMoved(int id, Vec2 p) { _input.push_back({InputEvent::Kind::Moved, id, p, {}}); }
void Director::queueTouchEnded(int id, Vec2 p) { _input.push_back({InputEvent::Kind::Ended, id, p, {}}); }
void Director::queueKey(KeypadDispatcher::Key key) { _input.push_back({InputEvent::Kind::Key, 0, {}, key}); }
void Director::queueWheel(Vec2 p, float notches) {
    _input.push_back({InputEvent::Kind::Wheel, 0, p, {}, notches});
}

void Director::dispatchInput() {
    while (!_input.empty()) {
        // Copied and removed before dispatch, since a handler may queue more input or call
        // reset(). Events queued by a handler are handled in this same loop.
        InputEvent e = _input.front();
        _input.pop_front();
        auto active = std::find_if(_activeTouches.begin(), _activeTouches.end(),
                                   [&](auto& t) { return t->getID() == e.id; });
        switch (e.kind) {
        case InputEvent::Kind::Began: {
            if (active != _activeTouches.end()) break; // one touch per finger
            _activeTouches.push_back(std::make_unique<Touch>(e.id, e.point));
            Touch* touch = _activeTouches.back().get();
            _touches.touchBegan(*touch);
            break;
        }
        case InputEvent::Kind::Moved:
            if (active == _activeTouches.end()) break;
            (*active)->moveTo(e.point);
            _touches.touchMoved(**active);
            break;
        case InputEvent::Kind::Ended: {
            if (active == _activeTouches.end()) break;
            // Taken out of the list before the handlers run: they may call reset(), which clears
            // the list, and the touch must live until touchEnded returns.
            std::unique_ptr<Touch> touch = std::move(*active);
            _activeTouches.erase(active);
            touch->moveTo(e.point);
            _touches.touchEnded(*touch);
            break;
        }
        case InputEvent::Kind::Key: _keys.dispatch(e.key); break;
        case InputEvent::Kind::Wheel: _touches.wheel(Wheel::fromNotches(e.point, e.notches)); break;
        }
    }
}

void Director::reset() {
    Ptr<Scene> old = _scene;
    _scene = nullptr;
    // The scene goes first, so whatever its exit code adds to the managers is swept away below.
    if (old) retire(old);
    // This reference would otherwise keep the scene alive past the clearing of _retired.
    old = nullptr;
    _retired.clear();
    _actions.removeAllActions();
    _scheduler.unscheduleAll();
    _touches.removeAllDelegates();
    _keys.removeAllDelegates();
    _input.clear();
    _activeTouches.clear();
    _renderer = nullptr;
    // These values repeat the member initialisers in the class; change a default in both places.
    _animating = true;
    _ended = false;
    _totalTime = 0;
    _frames = 0;
    _interval = 1.0 / 60;
    _contentScale = 1;
    _designSize = {320, 568};
    _frameSize = {320, 568};
    _policy = ResolutionPolicy::ShowAll;
}

} // namespace yume
