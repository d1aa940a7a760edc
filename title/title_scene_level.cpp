// The level panel: the opponent's picture uncovered one cell per level beaten, and the levels
// that can be chosen — every one beaten and the next.
#include <string>

#include "app/load_data.h"
#include "engine/core/log.h"
#include "engine/nodes/menu.h"
#include "engine/services/audio.h"
#include "progress/keys.h"
#include "title/level_layout.h"
#include "title/sub_screen_parts.h"
#include "title/title_scene.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

// Builds the level panel for the character in `_char_no` and takes it down again. showLevel() lays
// a grid of cells over the picture, derives each cell's look from the stored clear value, and puts
// only the levels that may be chosen into `_levelButtons`, the hit list for taps on the panel.
// While the panel is up, the list behind it has its touches off; hideLevel() turns them back on.
constexpr uint8_t kPanelOpacity = 200;
constexpr float kPictureScale = 0.8f;
constexpr int kCellFrameZ = 12;
constexpr int kCellButtonZ = 13;
constexpr uint8_t kBeatenOpacity = 100;

} // namespace

void TitleScene::showLevel() {
    _levelButtons.clear();
    AudioEngine::shared().playEffect("se_tap.mp3");
    log("#### showLevel _char_no %d", _char_no);
    const float w = _visible.width, h = _visible.height;

    Ptr<LayerColor> panel = LayerColor::create({0, 0, 0, kPanelOpacity});
    Ptr<MenuItemSprite> close =
        MenuItemImage::create("btn_half_peke.png", "btn_half_peke_on.png", [this](Ref*) { hideLevel(); });
    // Holds when the close button cannot be made. Otherwise, with h = 568 and a button 40 tall,
    // the button is centred at 518 and the picture's top moves to 488, 10 below it.
    float pictureTop = h - 30;
    if (close) {
        const float closeHeight = close->getContentSize().height;
        close->setAnchorPoint({1, 0.5f});
        close->setPosition(w - 10, h - 30 - closeHeight / 2);
        pictureTop = close->getPositionY() - closeHeight / 2 - 10;
        Ptr<Menu> menu = Menu::createWith(close);
        menu->setPosition(0, 0);
        panel->addChild(menu, 20);
    }

    const std::string clearKey = keys::kClear.nameFor(_char_no);
    // A stored 0 counts as 1, so the first level can be chosen. With 4, levels 1 to 3 are beaten
    // and dimmed, 4 is open at full opacity, and 5 and up show the locked picture.
    const int clear = std::max(1, progress::get(keys::kClear, _char_no));
    log("clear_level_str %s %d", clearKey.c_str(), clear);

    Ptr<Sprite> picture =
        LoadData::shared().imageOr(sub_screen::numbered("char_frame_%d.jpg", _char_no), "char_frame_dummy.jpg");
    Ptr<Sprite> lines = LoadData::shared().spriteOrEmpty("frame_mask_line.png");
    for (Sprite* layer : {picture.get(), lines.get()}) {
        layer->setScale(kPictureScale);
        layer->setAnchorPoint({0.5f, 1});
        layer->setPosition(w / 2, pictureTop);
    }
    panel->addChild(picture, 10);
    panel->addChild(lines, 11);

    // The content height leaves out the scale of 0.8, so 0.4 of it is half the drawn height, the
    // picture's middle, and 0.8 of it is the bottom edge, where the name hangs.
    const float pictureHeight = picture->getContentSize().height;
    const Vec2 centre{w / 2, pictureTop - 0.4f * pictureHeight};
    for (int k = 0; k < level_layout::kCells; ++k) {
        const int level = level_layout::levelAt(_char_no, k);
        Ptr<Sprite> cell =
            LoadData::shared().spriteOrEmpty(level < clear ? "frame_toumei.png" : "frame_mask.png");
        cell->setScale(kPictureScale);
        const Size cellSize = cell->getContentSize();
        // Cells fill rows of three from the top left: k = 5 gives column 1, row 0, the right end
        // of the middle row. The level shown there comes from levelAt(), not from k.
        const float column = static_cast<float>(k % 3 - 1), row = static_cast<float>(1 - k / 3);
        const Vec2 at{centre.x + column * kPictureScale * cellSize.width,
                      centre.y + row * kPictureScale * cellSize.height};
        cell->setAnchorPoint({0.5f, 0.5f});
        cell->setPosition(at);
        panel->addChild(cell, kCellFrameZ);

        const bool open = level <= clear;
        Ptr<Sprite> button =
            LoadData::shared().spriteOrEmpty(open ? sub_screen::numbered("btn_level_%d.png", level) : "unlock.png");
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(at);
        if (level < clear) button->setOpacity(kBeatenOpacity);
        panel->addChild(button, kCellButtonZ, kLevelBase + level);
        if (open) _levelButtons.push_back(button.get());
    }

    Ptr<Sprite> name =
        LoadData::shared().characterPicture("str", _char_no);
    name->setAnchorPoint({0.5f, 1});
    name->setPosition(w / 2, pictureTop - 0.8f * pictureHeight);
    panel->addChild(name, 14);

    addChild(panel, kZPanel, kTagLevelPanel);
    if (mainMenuVisible()) _main_contents->setTouchEnabled(false);
    if (shinkiVisible()) _scrollview_shinki->setTouchEnabled(false);
}

void TitleScene::hideLevel() {
    // Emptied before the panel goes, since the list holds bare pointers to buttons the panel owns.
    _levelButtons.clear();
    AudioEngine::shared().playEffect("se_tsutsumi.mp3");
    setTitleTouchEnabled(true);
    if (mainMenuVisible()) _main_contents->setTouchEnabled(true);
    if (shinkiVisible() && _scrollview_shinki) _scrollview_shinki->setTouchEnabled(true);
    removeChildByTag(kTagLevelPanel);
}
