/*
 * Lays out the top of the match table and opens the in-match menu from it. The positions hang from
 * overlayTopLine(), and the portrait and name come from the stored progress when the layer is
 * built. The opened menu becomes a child of this layer, which is also how menuOpen() finds it.
 */
#include "overlays/menu_button_layer.h"

#include <algorithm>
#include <string>

#include "app/dimension_utils.h"
#include "app/load_data.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/label.h"
#include "engine/services/audio.h"
#include "overlays/menu_layer.h"
#include "overlays/status_layer.h"
#include "progress/keys.h"

using namespace yume;
namespace keys = progress::keys;

Ptr<MenuButtonLayer> MenuButtonLayer::create() { return makeInit<MenuButtonLayer>(); }

bool MenuButtonLayer::init() {
    if (!Layer::init()) return false;
    const float W = Director::shared().getWinSize().width;
    const float yTop = overlayTopLine();

    // The third image is the disabled look, here the same as the pressed one.
    auto button = MenuItemImage::create("btn_half_yaku.png", "btn_half_yaku_on.png", [this](Ref*) { showMenu(); },
                                        "btn_half_yaku_on.png");
    if (!button) return false;
    button->setTag(kYakuButtonTag);
    button->setAnchorPoint({1, 1});
    button->setPosition(W - 5, yTop - 18);
    _yakuButton = button;
    auto menu = Menu::createWith(button);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(DimensionUtils::convertPoint(0, 0));
    addChild(menu, 1);

    // The portrait is a separate picture (downloaded seasons bring their own); the atlas has a stand-in.
    const std::string file = "char_img_" + std::to_string(progress::get(keys::kCharNo)) + ".png";
    _portrait = Sprite::create(file);
    if (!_portrait) _portrait = LoadData::shared().spriteWithName("char_img_dummy.png");
    if (!_portrait) return false;
    // This is the full size, while the portrait is drawn at half scale. The layout below therefore
    // halves it by hand.
    const Size portrait = _portrait->getContentSize();
    _portrait->setAnchorPoint({0, 1});
    _portrait->setPosition(5, yTop + 9);
    _portrait->setScale(0.5f);
    addChild(_portrait, 141);

    auto plate = LoadData::shared().spriteWithName("char_img_name_bg.png");
    if (!plate) return false;
    plate->setAnchorPoint({0, 1});
    // The portrait's lower edge is at yTop + 9 minus half its height, and the extra 5 lets the
    // plate overlap it. With a height of 200 the portrait ends at yTop - 91 and the plate starts
    // at yTop - 86.
    plate->setPosition(5, yTop + 9 - portrait.height / 2 + 5);
    addChild(plate, 142);

    const std::string name =
        progress::get(keys::kCharName) + " Lv." + std::to_string(progress::get(keys::kEnemyLevel));
    _nameLabel = Label::createWithTTF(name, "", 10);
    _nameLabel->setAnchorPoint({0.5f, 0});
    // A quarter of the full width is the middle of the half-size portrait: 160 wide is drawn 80
    // wide, with its centre at 40. This works because plate and portrait share the same left edge.
    _nameLabel->setPosition(portrait.width / 4, 5);
    plate->addChild(_nameLabel, 200);
    return true;
}

void MenuButtonLayer::showMenu() {
    log("#### showMenu");
    AudioEngine::shared().playEffect("se_tap.mp3");
    if (auto menu = MenuLayer::create()) addChild(menu, kMenuZ);
}

bool MenuButtonLayer::menuOpen() const {
    // Looks for the menu itself instead of keeping a flag, since the menu removes itself when it
    // closes. It must stay a direct child of this layer to be found.
    return std::ranges::any_of(getChildren(), [](const Ptr<Node>& c) { return dynamic_cast<MenuLayer*>(c.get()); });
}

void MenuButtonLayer::setYakuButtonVisible(bool visible) { _yakuButton->setVisible(visible); }
