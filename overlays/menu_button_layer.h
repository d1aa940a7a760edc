#pragma once
// The top of the table: the yaku button that opens the in-match menu, and the opponent's
// portrait with its name plate.
#include <functional>

#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"

class MenuButtonLayer : public yume::Layer {
public:
    static constexpr int kYakuButtonTag = 40000;
    static constexpr int kMenuZ = 100000;

    static yume::Ptr<MenuButtonLayer> create();
    bool init() override;

    // Opens the in-match menu over this overlay (the yaku button's action).
    void showMenu();
    void setYakuButtonVisible(bool visible);
    // Whether the in-match menu is open over the table.
    bool menuOpen() const;
    yume::MenuItem* getYakuButton() const { return _yakuButton.get(); }
    yume::Sprite* getPortrait() const { return _portrait.get(); }
    yume::Label* getNameLabel() const { return _nameLabel.get(); }

private:
    yume::Ptr<yume::MenuItem> _yakuButton;
    yume::Ptr<yume::Sprite> _portrait;
    yume::Ptr<yume::Label> _nameLabel;
};
