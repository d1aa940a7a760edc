/*
 * Sizes the dialog to the visible area and turns on its touch and key handling, or returns false
 * when the colour layer fails.
 */
#include "app/dialog_layer.h"

#include "engine/nodes/director.h"

using namespace yume;

bool DialogLayer::initDialog(Color4B colour, int touchPriority) {
    const Size visible = Director::shared().getVisibleSize();
    if (!LayerColor::init(colour, visible.width, visible.height)) return false;
    setTouchPriority(touchPriority);
    setSwallowsTouches(true);
    setShieldsBeneath(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}
