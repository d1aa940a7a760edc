#pragma once
// The settings screen: music, effects and vibration toggles, the game speed, the review button and
// the way to the statistics. Its buttons
// are engine menu items, so the title's tap dispatcher never sees it. The node itself is the
// title's `_setting_contents` container.
#include "engine/nodes/node.h"
#include "title/title_screen_host.h"

class SettingMenu : public yume::Node {
public:
    // `makeSettingMenu`: built hidden.
    static yume::Ptr<SettingMenu> create(TitleScreenHost& host);
    bool init(TitleScreenHost& host);

    static constexpr int kBgmTag = 10;
    static constexpr int kSeTag = 11;
    static constexpr int kVibeTag = 12;
    // The game speed: each tap moves on to the next of normal, fast and fastest, and stores it.
    static constexpr int kSpeedTag = 13;
    static constexpr int kReviewTag = 6;
    // The statistics, below the review button.
    static constexpr int kStatsTag = 7;
    // The menu holding the six buttons, each found by its tag.
    yume::Node* getButtons() const { return _buttons.get(); }

private:
    yume::Ptr<yume::Node> _buttons;
};
