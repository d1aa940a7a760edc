#pragma once
// The settings screen: music, effects and vibration toggles and the review button. Its buttons
// are engine menu items, so the title's tap dispatcher never sees it. The node itself is the
// title's `_setting_contents` container.
#include "engine/nodes/node.h"
#include "title/title_screen_host.h"

class SettingMenu : public yume::Node {
public:
    // `makeSettingMenu`: built hidden.
    static yume::Ptr<SettingMenu> create(TitleScreenHost& host);
};
