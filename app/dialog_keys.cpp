#include "app/dialog_keys.h"

#include "engine/nodes/director.h"

using namespace yume;

void DialogKeys::attach(Layer& dialog, std::vector<Ptr<MenuItem>> defaults) {
    Ptr<DialogKeys> keys(new DialogKeys());
    if (!keys->init()) return;
    keys->_defaults = std::move(defaults);
    keys->setTouchPriority(dialog.getTouchPriority());
    keys->setKeypadEnabled(true);
    dialog.addChild(keys);
}

bool DialogKeys::keyPressed(Key key) {
    if (key == Key::Enter) {
        // The answer may close the dialog and this with it.
        Ptr<DialogKeys> keep(this);
        for (const Ptr<MenuItem>& item : _defaults)
            if (item && item->isEnabled() && item->isVisibleInTree()) {
                item->activate();
                break;
            }
    } else if (key == Key::Escape) {
        // As the back key would: a dialog answers it with its "no", and what lies beneath never
        // sees an Escape of its own.
        Director::shared().getKeypadDispatcher().dispatch(Key::Back);
    }
    return true;
}
