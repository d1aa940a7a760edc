// The new-game list: every opponent of the open seasons, latest season on top, with a back button.
#include <string>

#include "app/load_data.h"
#include "engine/nodes/menu.h"
#include "online/season_data.h"
#include "progress/shared_object.h"
#include "title/title_scene.h"

using namespace yume;

namespace {

// Builds the new-game list, hidden at first, and fills `_shinkiButtons` for the taps. Plates are
// stacked upwards from y = 10, season by season, and the finished height then sizes the content of
// a scroll view set between the bottom margin and the back button. `_season` and `_season_max`
// must be loaded first, since they bound the walk.
constexpr float kPlateGap = 10;
constexpr float kSeasonLabelGap = 20;
constexpr float kListBottom = 50;

} // namespace

void TitleScene::makeShinkiMenu() {
    const float w = _visible.width, h = _visible.height;
    _shinki_contents = Node::create();
    _shinki_contents->setVisible(false);
    addChild(_shinki_contents, kZSubMenu);

    Ptr<MenuItemSprite> back =
        MenuItemImage::create("btn_half_back.png", "btn_half_back_on.png", [this](Ref*) { buttonMenu(); });
    float backHeight = 0;
    if (back) {
        back->setAnchorPoint({0, 0.5f});
        back->setPosition(10, h - 30);
        backHeight = back->getContentSize().height;
        Ptr<Menu> menu = Menu::createWith(back);
        menu->setPosition(0, 0);
        _shinki_contents->addChild(menu, 2);
    }
    Ptr<Sprite> heading = LoadData::shared().spriteOrEmpty("lbl_shinki.jpg");
    heading->setAnchorPoint({0.5f, 0.5f});
    heading->setPosition(w / 2, h - 30);
    _shinki_contents->addChild(heading, 1);
    Ptr<Sprite> mask = LoadData::shared().spriteOrEmpty("title_bg_mask.png");
    mask->setAnchorPoint({0.5f, 0});
    mask->setPosition(w / 2, 0);
    const Size maskSize = mask->getContentSize();
    if (maskSize.width > 0 && maskSize.height > 0) mask->setScale(w / maskSize.width, h / maskSize.height);
    _shinki_contents->addChild(mask, 0);

    Ptr<Node> list = Node::create();
    _shinkiButtons.clear();
    const ValueMap& table = SharedObject::shared().getSeasonTable();
    float y = 10;
    // Season 1 goes in first and so lands at the bottom. Both limits hold: with `_season` 3 and
    // `_season_max` 2, seasons 1 and 2 are listed.
    for (int season = 1; season <= _season && season <= _season_max; ++season) {
        const ValueVector& roster =
            valueAt(valueAt(table, season_data::seasonFileName(season)).asValueMap(), "char_list")
                .asValueVector();
        for (auto entry = roster.rbegin(); entry != roster.rend(); ++entry) {
            const int charNo = valueAt(entry->asValueMap(), "char_no").asInt();
            Ptr<Sprite> plate = makeCharPlate(charNo);
            plate->setAnchorPoint({0.5f, 0});
            plate->setPosition(w / 2, y);
            plate->setTag(kShinkiCharBase + charNo);
            list->addChild(plate);
            _shinkiButtons.push_back(plate.get());
            y += plate->getContentSize().height + kPlateGap;
        }
        // Tests the current season, not the loop's, so season 1 gets its label too once a second
        // is open.
        if (_season > 1) {
            Ptr<Sprite> label =
                LoadData::shared().spriteOrEmpty("lbl_season_" + std::to_string(season) + ".png");
            label->setAnchorPoint({0.5f, 0});
            // y already includes the gap after the last plate; taking it off gives that plate's
            // top. At y = 210 the label sits at 220, and if it is 30 tall, y moves to 260.
            label->setPosition(w / 2, y - kPlateGap + kSeasonLabelGap);
            list->addChild(label);
            y = label->getPositionY() + label->getContentSize().height + kPlateGap;
        }
    }

    // With h = 568 and a back button 40 tall this is 448, so the view ends at 498, 20 below the
    // button.
    const float viewHeight = h - kListBottom - backHeight - 30;
    _scrollview_shinki = ScrollView::create({w, viewHeight}, list);
    const float height = y + 20;
    _scrollview_shinki->setContentSize({w, height});
    _scrollview_shinki->setPosition(0, kListBottom);
    _scrollview_shinki->setTouchPriority(-1002);
    _scrollview_shinki->setContentOffset({0, viewHeight - height});
    // Off while the list is hidden, so it takes no drags meant for the main menu.
    _scrollview_shinki->setTouchEnabled(false);
    _shinki_contents->addChild(_scrollview_shinki, 1);
}
