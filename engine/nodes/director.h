#pragma once
// One per process: the screen, the running scene and the frame loop.
//
// One frame: finished HTTP answers, actions, timers, the queued input,
// then drawing through the installed renderer (none in the headless backend).
#include <chrono>
#include <deque>
#include <memory>
#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/actions/scheduler.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/nodes/touch.h"

namespace yume {

class Scene;
class Renderer;

enum class ResolutionPolicy { ShowAll, ExactFit };

class Director {
public:
    static Director& shared();

    // ---- screen ----
    // The drawable size of the window or device, in pixels.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    // The design area: what every layout is written against.
    Size getWinSize() const { return _designSize; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the design area lands in the frame (pixels, y down), letterboxed.
    Rect getViewportRect() const;
    float getViewScaleX() const;
    float getViewScaleY() const;
    // A point of the frame in pixels (y down, as windows report it) to a scene point.
    Vec2 convertToGL(Vec2 framePoint) const;
    void setContentScaleFactor(float f) { _contentScale = f > 0 ? f : 1; }
    float getContentScaleFactor() const { return _contentScale; }
    void setDisplayStats(bool on) { _displayStats = on; }

    // ---- scenes ----
    void runWithScene(Ptr<Scene> scene);
    // Takes effect at once; the old scene is released at the end of the frame.
    void replaceScene(Ptr<Scene> scene);
    Scene* getRunningScene() const { return _scene.get(); }

    // ---- frame loop ----
    void setAnimationInterval(double seconds) { _interval = seconds > 0 ? seconds : 1.0 / 60; }
    double getAnimationInterval() const { return _interval; }
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    void end() { _ended = true; }
    bool isEnded() const { return _ended; }
    // Runs one frame of dt seconds (nothing while the loop is stopped).
    void mainLoop(float dt);
    // Between frames: sleeps until `nextFrame`, handing over network answers as they arrive, so
    // a chain of requests is not held to one answer a frame. While the loop is stopped answers
    // wait for the next frame, as they always do.
    void waitForNextFrame(std::chrono::steady_clock::time_point nextFrame);
    double getTotalTime() const { return _totalTime; }
    // Seconds until the next timer fires or action reaches a discrete moment (at most `cap`).
    double timeToNextEvent(double cap) const;
    uint64_t getTotalFrames() const { return _frames; }
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    // Draws the running scene into a renderer (the window's, or an off-screen target's).
    void drawScene(Renderer& renderer);

    // ---- input ----
    void queueTouchBegan(int id, Vec2 scenePoint);
    void queueTouchMoved(int id, Vec2 scenePoint);
    void queueTouchEnded(int id, Vec2 scenePoint);
    void queueKey(KeypadDispatcher::Key key);
    // A turn of the mouse wheel over a scene point; `notches` as Wheel::fromNotches takes them.
    void queueWheel(Vec2 scenePoint, float notches);

    Scheduler& getScheduler() { return _scheduler; }
    ActionManager& getActionManager() { return _actions; }
    TouchDispatcher& getTouchDispatcher() { return _touches; }
    KeypadDispatcher& getKeypadDispatcher() { return _keys; }

    // Drops the scene and every action, timer, handler and queued input; restores defaults.
    void reset();

private:
    Director() = default;
    struct InputEvent {
        enum class Kind { Began, Moved, Ended, Key, Wheel } kind;
        int id = 0;
        Vec2 point;
        KeypadDispatcher::Key key = KeypadDispatcher::Key::Back;
        float notches = 0;
    };
    void dispatchInput();
    void retire(Ptr<Scene> scene);

    Size _frameSize{320, 568};
    Size _designSize{320, 568};
    ResolutionPolicy _policy = ResolutionPolicy::ShowAll;
    float _contentScale = 1;
    bool _displayStats = false;
    Ptr<Scene> _scene;
    std::vector<Ptr<Scene>> _retired;
    double _interval = 1.0 / 60;
    bool _animating = true, _ended = false;
    double _totalTime = 0;
    uint64_t _frames = 0;
    Renderer* _renderer = nullptr;
    std::deque<InputEvent> _input;
    std::vector<std::unique_ptr<Touch>> _activeTouches;
    ActionManager _actions;
    Scheduler _scheduler;
    TouchDispatcher _touches;
    KeypadDispatcher _keys;
};

} // namespace yume
