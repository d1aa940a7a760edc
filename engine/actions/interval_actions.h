/*
 * Declares the actions that move, scale, fade, rotate, tint, blink or warp a node over a duration,
 * and the ones that act in a single step. A static create takes the settings; startWithTarget
 * hands an interval action its node, which is where values of that node can be taken down, and
 * update receives the progress. clone feeds the settings back through create and passes on nothing
 * of a run in progress, so a copy begins as a fresh action. Fields that clone reads must therefore
 * keep what create can take again.
 */
#pragma once
// The actions that change a node over time, and the instant ones.
#include <functional>
#include <vector>

#include "engine/actions/action.h"
#include "engine/core/geometry.h"

namespace yume {

class MoveTo : public ActionInterval {
public:
    static Ptr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Only the duration and the end point go into the copy. _start belongs to one run on one node,
    // so it is left behind.
    Ptr<Action> clone() const override { return create(_duration, _end); }

protected:
    Vec2 _start, _end;
};

// Takes an offset where MoveTo takes a point, so clone passes _delta and the copy is not tied to
// the place this run began.
class MoveBy : public ActionInterval {
public:
    static Ptr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _delta); }

private:
    Vec2 _start, _delta;
};

class ScaleTo : public ActionInterval {
public:
    // One factor for both axes: create(2, 0.5f) becomes create(2, 0.5f, 0.5f).
    static Ptr<ScaleTo> create(float duration, float scale) { return create(duration, scale, scale); }
    static Ptr<ScaleTo> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Uses the overload with two factors, so a copy keeps axes that differ; the short one would
    // lose _endY.
    Ptr<Action> clone() const override { return create(_duration, _endX, _endY); }

private:
    float _startX = 1, _startY = 1, _endX = 1, _endY = 1;
};

class ScaleBy : public ActionInterval {
public:
    static Ptr<ScaleBy> create(float duration, float scale) { return create(duration, scale, scale); }
    static Ptr<ScaleBy> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _byX, _byY); }

private:
    // All start at 1, the factor that leaves a size unchanged.
    float _startX = 1, _startY = 1, _byX = 1, _byY = 1;
};

class FadeTo : public ActionInterval {
public:
    // The opacity is a byte, from 0 to 255. A larger integer wraps on the way in: 256 arrives as
    // 0.
    static Ptr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _to); }

protected:
    uint8_t _from = 255, _to = 255;
};

// Not an action but a factory: what it returns is a plain FadeTo aimed at 255, and a clone of that
// is a FadeTo as well.
struct FadeIn {
    static Ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 255); }
};
// The counterpart aimed at 0: create(0.5f) gives FadeTo::create(0.5f, 0).
struct FadeOut {
    static Ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 0); }
};

class RotateTo : public ActionInterval {
public:
    static Ptr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _to); }

private:
    // clone reads _to alone; _from and _diff stay with the run, so changing _to during a run would
    // change later copies.
    float _from = 0, _to = 0, _diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static Ptr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _by); }

private:
    float _from = 0, _by = 0;
};

class TintTo : public ActionInterval {
public:
    static Ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // create takes separate channels, so the stored colour is taken apart and put together again
    // in the copy.
    Ptr<Action> clone() const override { return create(_duration, _to.r, _to.g, _to.b); }

private:
    Color3B _from, _to;
};

// Toggles visibility `times` times over the duration; leaves the node as it found it.
class Blink : public ActionInterval {
public:
    static Ptr<Blink> create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Overridden because a run can end early, at a moment when the node is hidden.
    void stop() override;
    Ptr<Action> clone() const override { return create(_duration, _times); }

private:
    int _times = 1;
    // Belongs to the node of the current run, so clone does not pass it on.
    bool _originalVisible = true;
};

class DelayTime : public ActionInterval {
public:
    static Ptr<DelayTime> create(float duration);
    // Empty on purpose: the duration is the whole effect, and the node is left alone.
    void update(float) override {}
    Ptr<Action> clone() const override { return create(_duration); }
};

// The 3D wave effect: displaces the vertices of a grid laid over the node's content.
class Waves3D : public ActionInterval {
public:
    static Ptr<Waves3D> create(float duration, Size gridSize, int waves, float amplitude);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Ptr<Action> clone() const override { return create(_duration, _gridSize, _waves, _amplitude); }

private:
    Size _gridSize;
    int _waves = 0;
    float _amplitude = 0;
};

class CallFunc : public ActionInstant {
public:
    static Ptr<CallFunc> create(std::function<void()> fn);
    void update(float) override;
    // Copies the std::function with its captures: values captured by copy are duplicated, while
    // captured pointers and references still lead to the same objects.
    Ptr<Action> clone() const override { return create(_fn); }

private:
    std::function<void()> _fn;
};

// A callback given the node it runs on.
class CallFuncN : public ActionInstant {
public:
    // The node comes as an argument, so the callback need not capture one, and a clone can run the
    // same function on another node.
    static Ptr<CallFuncN> create(std::function<void(Node*)> fn);
    void update(float) override;
    Ptr<Action> clone() const override { return create(_fn); }

private:
    std::function<void(Node*)> _fn;
};

class RemoveSelf : public ActionInstant {
public:
    static Ptr<RemoveSelf> create();
    void update(float) override;
    Ptr<Action> clone() const override { return create(); }
};

class Show : public ActionInstant {
public:
    static Ptr<Show> create();
    void update(float) override;
    Ptr<Action> clone() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    static Ptr<Hide> create();
    void update(float) override;
    Ptr<Action> clone() const override { return create(); }
};

class Place : public ActionInstant {
public:
    static Ptr<Place> create(Vec2 position);
    void update(float) override;
    // The position is the only state, so a copy is equal to the original in full.
    Ptr<Action> clone() const override { return create(_position); }

private:
    Vec2 _position;
};

} // namespace yume
