#pragma once
// The sliding paper doors that dress every change of scene: the leaving scene closes them, the
// arriving scene opens them again, in the same design. While a scene is being left the doors
// take every touch first, so nothing under them answers: a second tap cannot start the change
// again or reach what the scene is leaving behind.
#include <limits>

#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"

class FusumaLayer : public yume::Layer {
public:
    static constexpr int kDefaultDesign = 99;
    // Before every other handler: dialogs, lists, menus.
    static constexpr int kTouchPriority = std::numeric_limits<int>::min();

    static yume::Ptr<FusumaLayer> create(bool open);
    bool initWithFlg(bool open);
    bool init(bool open);

    // Opening lets touches through again; closing holds them.
    void fusumaOpen();
    void fusumaClose();
    // From now on the doors take every touch, ahead of anything else: the scene is being left
    // (a scene starts this before the wait that precedes the closing).
    void holdTouches();
    bool isOpen() const { return _isOpen; }
    bool onTouchBegan(yume::Touch*) override { return true; }
    yume::Sprite* leftDoor() const { return _leftDoor.get(); }
    yume::Sprite* rightDoor() const { return _rightDoor.get(); }

private:
    void moveDoors(yume::Vec2 left, yume::Vec2 right);
    yume::Size _visible;
    yume::Ptr<yume::Sprite> _leftDoor, _rightDoor;
    bool _isOpen = false;
};
