/*
 * Provides nodes the size of the window: a scene, a layer that can listen for touches and keys,
 * and a layer filled with one colour. The layer's setters store what is wanted and call a
 * dispatcher only while the layer is running. onEnter() and onExit() register and unregister by
 * the stored flags, so a layer can be set up before it is shown.
 */
#include "engine/nodes/scene.h"

#include "engine/nodes/director.h"
#include "engine/nodes/quad.h"
#include "engine/nodes/renderer.h"

namespace yume {

namespace {
void fillScreen(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(Director::shared().getWinSize());
}
} // namespace

Ptr<Scene> Scene::create() { return makeInit<Scene>(); }

bool Scene::init() {
    fillScreen(*this);
    return true;
}

Ptr<Layer> Layer::create() { return makeInit<Layer>(); }

bool Layer::init() {
    fillScreen(*this);
    return true;
}

Layer::~Layer() {
    // Both removals are asked for whatever the flags say, which also covers a layer destroyed
    // without onExit().
    auto& d = Director::shared();
    d.getTouchDispatcher().removeDelegate(this);
    d.getKeypadDispatcher().removeDelegate(this);
}

void Layer::registerTouches() {
    Director::shared().getTouchDispatcher().addTargetedDelegate(this, _touchPriority, _swallowsTouches);
}

void Layer::unregisterTouches() { Director::shared().getTouchDispatcher().removeDelegate(this); }

void Layer::setTouchEnabled(bool on) {
    if (_touchEnabled == on) return;
    _touchEnabled = on;
    // The stored flag is enough for now: onEnter() reads it and registers then.
    if (!_running) return;
    if (on)
        registerTouches();
    else
        unregisterTouches();
}

void Layer::setTouchPriority(int priority) {
    if (_touchPriority == priority) return;
    _touchPriority = priority;
    if (_touchEnabled && _running) Director::shared().getTouchDispatcher().setPriority(priority, this);
}

void Layer::setSwallowsTouches(bool swallows) {
    if (_swallowsTouches == swallows) return;
    _swallowsTouches = swallows;
    if (_touchEnabled && _running) {
        // The dispatcher is told about swallowing only when the layer registers, so a change means
        // registering anew, after the field has been set.
        unregisterTouches();
        registerTouches();
    }
}

void Layer::setKeypadEnabled(bool on) {
    if (_keypadEnabled == on) return;
    _keypadEnabled = on;
    if (!_running) return;
    auto& keys = Director::shared().getKeypadDispatcher();
    if (on)
        keys.addDelegate(this);
    else
        keys.removeDelegate(this);
}

void Layer::onEnter() {
    if (_touchEnabled) registerTouches();
    if (_keypadEnabled) Director::shared().getKeypadDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // The flags stay set, so the layer registers again the next time it enters.
    if (_touchEnabled) unregisterTouches();
    if (_keypadEnabled) Director::shared().getKeypadDispatcher().removeDelegate(this);
    Node::onExit();
}

Ptr<LayerColor> LayerColor::create(Color4B color) {
    Size s = Director::shared().getWinSize();
    return create(color, s.width, s.height);
}

Ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    return makeInit<LayerColor>(color, width, height);
}

bool LayerColor::init(Color4B color, float width, float height) {
    Layer::init();
    // This must follow Layer::init(), which sets the content size to the window's.
    setContentSize({width, height});
    _color = {color.r, color.g, color.b};
    // The colour is split: {255, 0, 0, 128} becomes red in _color and 128 in _opacity.
    _opacity = color.a;
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToScene, uint8_t opacity, Color3B color) {
    // With no texture the empty uv rectangle does not matter. Colour and opacity come from the
    // arguments, not from _color and _opacity.
    drawQuad(renderer, nodeToScene, Rect(0, 0, _contentSize.width, _contentSize.height), Rect(0, 0, 0, 0),
               false, Color4B{color.r, color.g, color.b, opacity}, nullptr, BlendMode::Alpha);
}

} // namespace yume
