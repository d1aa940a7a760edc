#include "title/setting_menu.h"

#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/menu.h"
#include "engine/services/audio.h"
#include "progress/play_options.h"
#include "progress/shared_object.h"
#include "title/stats_panel.h"
#include "title/sub_screen_parts.h"

using namespace yume;
using namespace sub_screen;

namespace {

// A two-state switch showing "<stem>_on.png" while on and "<stem>_off.png" while off (pressed
// images with another "_on"), first in the stored state; each tap shows the other state, then
// `flip` stores it.
Ptr<MenuItem> makeSwitch(const std::string& stem, bool on, void (SharedObject::*flip)()) {
    auto onItem = MenuItemImage::create(stem + "_on.png", stem + "_on_on.png", nullptr);
    auto offItem = MenuItemImage::create(stem + "_off.png", stem + "_off_on.png", nullptr);
    if (!onItem || !offItem) {
        log("#### no frames for %s", stem.c_str());
        return nullptr;
    }
    Ptr<MenuItemToggle> toggle = MenuItemToggle::create(
        {onItem, offItem}, [flip](Ref*) { (SharedObject::shared().*flip)(); });
    toggle->setSelectedIndex(on ? 0 : 1);
    return toggle;
}

// The game speed's row: one image per speed, first the stored one; a tap shows the next speed
// (after fastest, normal again) and stores it.
Ptr<MenuItem> makeSpeedCycle() {
    std::vector<Ptr<MenuItem>> states;
    for (const char* stem : {"normal", "fast", "fastest"}) {
        const std::string name = std::string("btn_full_setting_speed_") + stem;
        Ptr<MenuItem> item = MenuItemImage::create(name + ".png", name + "_on.png", nullptr);
        if (!item) {
            log("#### no frames for %s", name.c_str());
            return nullptr;
        }
        states.push_back(item);
    }
    Ptr<MenuItemToggle> cycle = MenuItemToggle::create(std::move(states), [](Ref* sender) {
        AudioEngine::shared().playEffect("se_tap.mp3");
        auto* self = static_cast<MenuItemToggle*>(sender);
        progress::storeGameSpeed(static_cast<progress::GameSpeed>(self->getSelectedIndex()));
    });
    cycle->setSelectedIndex(static_cast<unsigned>(progress::readGameSpeed()));
    return cycle;
}

} // namespace

Ptr<SettingMenu> SettingMenu::create(TitleScreenHost& host) { return makeInit<SettingMenu>(host); }

bool SettingMenu::init(TitleScreenHost& host) {
    const Size visible = Director::shared().getVisibleSize();
    const float backHeight = buildFrame(*this, host, "lbl_setting.jpg", Mask::Behind);

    SharedObject& shared = SharedObject::shared();
    struct Row {
        Ptr<MenuItem> item;
        int tag;
    };
    const Row rows[] = {
        {makeSwitch("btn_full_setting_bgm", shared.getEnableBgm(), &SharedObject::toggleBgm), kBgmTag},
        {makeSwitch("btn_full_setting_se", shared.getEnableSe(), &SharedObject::toggleSe), kSeTag},
        {makeSwitch("btn_full_setting_vibe", shared.getEnableVibe(), &SharedObject::toggleVibe), kVibeTag},
        {makeSpeedCycle(), kSpeedTag},
        {MenuItemImage::create("btn_full_setting_review.png", "btn_full_setting_review_on.png",
                               [](Ref* sender) { SharedObject::shared().buttonReview(sender); }),
         kReviewTag},
        {MenuItemImage::create("btn_full_setting_stats.png", "btn_full_setting_stats_on.png",
                               [&host](Ref*) { stats_panel::show(host); }),
         kStatsTag},
    };
    Ptr<Menu> menu = Menu::create();
    menu->setPosition(0, 0);
    // One below the other, each lower than the one above by that one's height + 20.
    float y = visible.height - 60 - backHeight - 30, above = 0;
    for (const Row& row : rows) {
        if (!row.item) continue;
        y -= above;
        row.item->setTag(row.tag);
        row.item->setPosition(visible.width / 2, y);
        menu->addChild(row.item);
        above = row.item->getContentSize().height + 20;
    }
    addChild(menu, 1);
    _buttons = menu;
    return true;
}
