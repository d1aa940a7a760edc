/*
 * Changes a node's properties, either gradually or in one go. A gradual change reads its starting
 * value from the node in startWithTarget rather than in create, so inside a sequence it picks up
 * what earlier actions left. Each update works out the new value from that start and the progress
 * t alone, so uneven frames add up no error. Blink and Waves3D also undo their effect in stop. The
 * actions from CallFunc on ignore t and do their whole work at every update, so they rely on the
 * caller to update them just once.
 */
#include "engine/actions/interval_actions.h"

#include <cmath>
#include <numbers>

#include "engine/nodes/grid.h"
#include "engine/nodes/node.h"

namespace yume {

namespace {
// Gives a at t = 0 and b at t = 1, up to float rounding; t is not clamped.
float lerp(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

Ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    Ptr<MoveTo> a(new MoveTo());
    a->initWithDuration(duration);
    a->_end = position;
    return a;
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}
void MoveTo::update(float t) {
    if (_target) _target->setPosition(_start + (_end - _start) * t);
}

Ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    Ptr<MoveBy> a(new MoveBy());
    a->initWithDuration(duration);
    a->_delta = delta;
    return a;
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}
// Sets an absolute position, not a step from the last one. Two moves running on the same node
// therefore do not add up: the one updated last wins.
void MoveBy::update(float t) {
    if (_target) _target->setPosition(_start + _delta * t);
}

Ptr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    Ptr<ScaleTo> a(new ScaleTo());
    a->initWithDuration(duration);
    a->_endX = sx;
    a->_endY = sy;
    return a;
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScaleX(lerp(_startX, _endX, t));
    _target->setScaleY(lerp(_startY, _endY, t));
}

Ptr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
    Ptr<ScaleBy> a(new ScaleBy());
    a->initWithDuration(duration);
    a->_byX = sx;
    a->_byY = sy;
    return a;
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}
// The factors multiply the starting scale: from 2 with a factor of 1.5, the scale is 2.5 halfway
// and 3 at the end. A starting scale of 0 stays 0.
void ScaleBy::update(float t) {
    if (!_target) return;
    _target->setScaleX(lerp(_startX, _startX * _byX, t));
    _target->setScaleY(lerp(_startY, _startY * _byY, t));
}

Ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    Ptr<FadeTo> a(new FadeTo());
    a->initWithDuration(duration);
    a->_to = opacity;
    return a;
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}
void FadeTo::update(float t) {
    // Rounds to the nearest step where a plain cast would cut off: 0 to 255 at t = 0.5 is 127.5
    // and gives 128. Progress must stay within 0..1, or the result may not fit in eight bits.
    if (_target) _target->setOpacity(static_cast<uint8_t>(std::lround(lerp(_from, _to, t))));
}

Ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    Ptr<RotateTo> a(new RotateTo());
    a->initWithDuration(duration);
    a->_to = degrees;
    return a;
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Turn the short way round.
    _from = std::fmod(target->getRotation(), 360.0f);
    _diff = _to - _from;
    // From 350 to 10 the difference is -340, which becomes 20, so the node turns forward and ends
    // at 370, a full turn above the angle asked for. A difference of exactly 180 either way is
    // left as it is.
    if (_diff > 180) _diff -= 360;
    if (_diff < -180) _diff += 360;
}
void RotateTo::update(float t) {
    if (_target) _target->setRotation(_from + _diff * t);
}

Ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    Ptr<RotateBy> a(new RotateBy());
    a->initWithDuration(duration);
    a->_by = degrees;
    return a;
}
// The angle is not wrapped here, so a turn of 720 really goes round twice.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getRotation();
}
void RotateBy::update(float t) {
    if (_target) _target->setRotation(_from + _by * t);
}

Ptr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    Ptr<TintTo> a(new TintTo());
    a->initWithDuration(duration);
    a->_to = {r, g, b};
    return a;
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}
void TintTo::update(float t) {
    if (!_target) return;
    // Each channel is blended and rounded by itself: 200 to 100 at t = 0.25 gives 175.
    auto c = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(lerp(a, b, t))); };
    _target->setColor({c(_from.r, _to.r), c(_from.g, _to.g), c(_from.b, _to.b)});
}

Ptr<Blink> Blink::create(float duration, int times) {
    Ptr<Blink> a(new Blink());
    a->initWithDuration(duration);
    // At least one blink, since update divides by this count.
    a->_times = times > 0 ? times : 1;
    return a;
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}
void Blink::update(float t) {
    if (!_target) return;
    // The end needs its own case: t = 1 falls on a slice boundary, where the code below could
    // leave the node hidden.
    if (t >= 1) {
        _target->setVisible(_originalVisible);
        return;
    }
    // Each of the `times` slices is hidden for its first half and shown for its second.
    float slice = 1.0f / static_cast<float>(_times);
    // With 2 blinks a slice is 0.5: t = 0.1 is hidden, t = 0.3 is past 0.25 and shown, and t = 0.6
    // gives m = 0.1 and is hidden again.
    float m = std::fmod(t, slice);
    _target->setVisible(m > slice / 2);
}
// Stopping in a hidden half must not leave the node invisible. The node is restored first, while
// _target is still set.
void Blink::stop() {
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

// Has only a duration, which pushes back whatever follows it in a sequence.
Ptr<DelayTime> DelayTime::create(float duration) {
    Ptr<DelayTime> a(new DelayTime());
    a->initWithDuration(duration);
    return a;
}

Ptr<Waves3D> Waves3D::create(float duration, Size gridSize, int waves, float amplitude) {
    Ptr<Waves3D> a(new Waves3D());
    a->initWithDuration(duration);
    a->_gridSize = gridSize;
    a->_waves = waves;
    a->_amplitude = amplitude;
    return a;
}
void Waves3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Replaces any grid the node already had; stop() removes this one and does not bring the
    // earlier one back.
    target->setGrid(Grid3D::create(static_cast<int>(_gridSize.width), static_cast<int>(_gridSize.height),
                                   target->getContentSize()));
}
void Waves3D::update(float t) {
    if (!_target || !_target->getGrid()) return;
    auto* grid = _target->getGrid();
    constexpr float pi = std::numbers::pi_v<float>;
    // Both loops include the last index, because n cells in a row have n + 1 vertices.
    for (int i = 0; i <= grid->columns(); ++i) {
        for (int j = 0; j <= grid->rows(); ++j) {
            Vec2 v = grid->originalVertex(i, j);
            // The first term makes _waves full cycles over the action: with 2 waves, t = 0.25 is
            // half a cycle. The second shifts the phase by position, so vertices with equal x + y
            // rise and fall together. Depth comes from the original vertex, so earlier frames
            // leave no trace.
            grid->setDepth(i, j, std::sin(pi * t * static_cast<float>(_waves) * 2 + (v.y + v.x) * 0.01f) * _amplitude);
        }
    }
}
void Waves3D::stop() {
    // The last update usually leaves the vertices displaced; dropping the grid is what ends the
    // effect.
    if (_target) _target->setGrid(nullptr);
    ActionInterval::stop();
}

Ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    Ptr<CallFunc> a(new CallFunc());
    a->_fn = std::move(fn);
    return a;
}
// Does not look at _target, unlike the actions below. The function may stop the composite that is
// running it, so nothing here is used after the call.
void CallFunc::update(float) {
    if (_fn) _fn();
}

Ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    Ptr<CallFuncN> a(new CallFuncN());
    a->_fn = std::move(fn);
    return a;
}
void CallFuncN::update(float) {
    if (_fn && _target) _fn(_target);
}

Ptr<RemoveSelf> RemoveSelf::create() { return Ptr<RemoveSelf>(new RemoveSelf()); }
void RemoveSelf::update(float) {
    // Removal may stop this action and the composite around it, which is why composites check
    // _target after each part. The manager holds the node while stepping its actions, so it
    // outlives this call.
    if (_target) _target->removeFromParentAndCleanup(true);
}

Ptr<Show> Show::create() { return Ptr<Show>(new Show()); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Ptr<Hide> Hide::create() { return Ptr<Hide>(new Hide()); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

Ptr<Place> Place::create(Vec2 position) {
    Ptr<Place> a(new Place());
    a->_position = position;
    return a;
}
// A relative move that follows in a sequence starts from this position.
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

} // namespace yume
