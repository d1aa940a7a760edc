#pragma once
// Scenes and layers: full-screen nodes whose origin is their position. Layers take touches (as
// targeted handlers at their priority) and keys when enabled, the keys of keyboard play at the
// same priority.
#include "engine/nodes/node.h"
#include "engine/nodes/touch.h"

namespace yume {

class Scene : public Node {
public:
    static Ptr<Scene> create();
    bool init() override;
};

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Ptr<Layer> create();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return _touchPriority; }
    void setSwallowsTouches(bool swallows);
    // An overlay over what lies beneath it: while it is shown and takes touches, nothing drawn
    // beneath it is touched, whatever its priority (see TouchDispatcher).
    void setShieldsBeneath(bool on) { _shieldsBeneath = on; }
    bool shieldsBeneath() const override { return _shieldsBeneath; }
    void setKeypadEnabled(bool on);

    void onEnter() override;
    void onExit() override;
    Ref* touchOwner() override { return this; }
    const Node* touchNode() const override { return this; }
    Ref* keypadOwner() override { return this; }
    int keyPriority() const override { return _touchPriority; }

protected:
    void registerTouches();
    void unregisterTouches();
    bool _touchEnabled = false;
    int _touchPriority = 0;
    bool _swallowsTouches = true;
    bool _shieldsBeneath = false;
    bool _keypadEnabled = false;
};

// A layer filled with one colour; its opacity is the colour's alpha.
class LayerColor : public Layer {
public:
    static Ptr<LayerColor> create(Color4B color);
    static Ptr<LayerColor> create(Color4B color, float width, float height);
    bool init(Color4B color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& nodeToScene, uint8_t opacity, Color3B color) override;
};

} // namespace yume
