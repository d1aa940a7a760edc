#pragma once
// What the title's sub-screens (collections, settings, help) need from the title layer that
// holds them, so each screen lives in its own files and the title only routes taps to it.
#include "engine/nodes/node.h"

class TitleScreenHost {
public:
    // The back button of every sub-menu: back to the main menu.
    virtual void buttonMenu() = 0;
    // The title layer's own touch handling; off while a detail panel is open.
    virtual void setTitleTouchEnabled(bool enabled) = 0;
    // The layer detail panels are added to (tags 515, 518, 521 at z 100), so the back key can
    // find and remove them.
    virtual yume::Node* panelParent() = 0;
    // The season state read at this title visit.
    virtual int currentSeason() const = 0; // `_season`
    virtual int highestSeason() const = 0; // `_season_max`

protected:
    ~TitleScreenHost() = default;
};
