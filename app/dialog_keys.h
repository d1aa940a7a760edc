#pragma once
// The keyboard on a dialog: Enter answers the dialog's default button, Escape is its back key,
// and no other key of keyboard play reaches what lies beneath it. Added as a child of the dialog,
// it takes keys at the dialog's priority before the dialog's own handlers.
#include <vector>

#include "engine/nodes/menu.h"
#include "engine/nodes/scene.h"

class DialogKeys : public yume::Layer {
public:
    // Adds the keys to `dialog`. Enter presses the first of `defaults` that is shown and enabled,
    // as a tap would; none while the dialog shows none of them.
    static void attach(yume::Layer& dialog, std::vector<yume::Ptr<yume::MenuItem>> defaults);
    bool keyPressed(yume::Key key) override;

private:
    std::vector<yume::Ptr<yume::MenuItem>> _defaults;
};
