#pragma once
// The sliding paper doors that dress every change of scene: the leaving scene closes them, the
// arriving scene opens them again, in the same design.
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"

class FusumaLayer : public yume::Layer {
public:
    static constexpr int kDefaultDesign = 99;

    static yume::Ptr<FusumaLayer> create(bool open);
    bool initWithFlg(bool open);
    bool init(bool open);

    void fusumaOpen();
    void fusumaClose();
    bool isOpen() const { return _isOpen; }
    yume::Sprite* leftDoor() const { return _leftDoor.get(); }
    yume::Sprite* rightDoor() const { return _rightDoor.get(); }

private:
    void moveDoors(yume::Vec2 left, yume::Vec2 right);
    yume::Size _visible;
    yume::Ptr<yume::Sprite> _leftDoor, _rightDoor;
    bool _isOpen = false;
};
