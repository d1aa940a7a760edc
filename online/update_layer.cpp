/*
 * Builds the prompt for an outdated application: a dimmed dialog with a message and one button
 * whose press goes to the shared object's buttonReview. The button is also handed to DialogKeys.
 */
#include "online/update_layer.h"

#include "app/dialog_keys.h"
#include "app/dimension_utils.h"
#include "engine/core/log.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "progress/shared_object.h"

using namespace yume;

namespace {
constexpr int kButtonZ = 2;
constexpr int kMessageZ = 200;
constexpr float kMessageFontSize = 14;
} // namespace

Ptr<UpdateLayer> UpdateLayer::create() { return makeInit<UpdateLayer>(); }

bool UpdateLayer::init() {
    // Nothing behind the prompt takes a touch.
    if (!initDialog({0, 0, 0, 200}, kMenuPriority)) return false;

    if (auto message = Label::createWithTTF(kMessage, "", kMessageFontSize)) {
        // Anchored at its top centre, the text hangs down from its point, so a longer message
        // grows towards the button.
        message->setAnchorPoint({0.5f, 1});
        message->setPosition(DimensionUtils::convertPointBaseRatioWithoutFooter(0.5f, 0.6f));
        addChild(message, kMessageZ);
    }
    // The callback captures nothing of the layer, so it does not depend on the prompt still being
    // there.
    auto button = MenuItemImage::create("btn_full_update.png", "btn_full_update_on.png",
                                        [](Ref* sender) { SharedObject::shared().buttonReview(sender); });
    if (!button) {
        log("#### UpdateLayer: no button image");
        return true;
    }
    button->setPosition(DimensionUtils::convertPointBaseRatio(0.5f, 0.5f));
    auto menu = Menu::createWith(button);
    menu->setPosition(0, 0);
    menu->setTouchPriority(kMenuPriority);
    addChild(menu, kButtonZ);
    DialogKeys::attach(*this, {button});
    return true;
}
