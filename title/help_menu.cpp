/*
 * Lays out the help index and shows a guide's pages in a detail panel. init places one tagged
 * sprite per guide and records it in the hit list; a tap comes back to showHelp as that tag, which
 * is turned into a guide number. showHelp stacks the page images into one node and hands it to the
 * panel, whose close button leads to hideHelp.
 */
#include "title/help_menu.h"
#include "app/load_data.h"

#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "title/detail_panel.h"
#include "title/sub_screen_parts.h"

using namespace yume;
using namespace sub_screen;

namespace {

struct Guide {
    const char* button;
    int pages;
};
constexpr Guide kGuides[] = {
    {"btn_full_help_asobikata.png", 11}, // how to play
    {"btn_full_help_sousa.png", 5},      // controls
    {"btn_full_help_koikoi.png", 9},     // the yaku
};
constexpr int kGuideCount = static_cast<int>(std::size(kGuides));

} // namespace

int HelpMenu::pageCount(int guide) { return guide >= 1 && guide <= kGuideCount ? kGuides[guide - 1].pages : 0; }

Ptr<HelpMenu> HelpMenu::create(TitleScreenHost& host) { return makeInit<HelpMenu>(host); }

bool HelpMenu::init(TitleScreenHost& host) {
    _host = &host;
    const Size visible = Director::shared().getVisibleSize();
    const float backHeight = buildFrame(*this, host, "lbl_help.jpg", Mask::None);

    // Plain sprites: the title's dispatcher routes a tap on one to showHelp.
    float y = visible.height - 60 - backHeight - 30;
    for (int i = 0; i < kGuideCount; ++i) {
        Ptr<Sprite> button = LoadData::shared().spriteOrEmpty(kGuides[i].button);
        const float height = button->getContentSize().height;
        // Each later button drops by its own height plus 10, so buttons 40 high have centres 50
        // apart. The first one stays at the starting height.
        if (i > 0) y -= height + 10;
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(visible.width / 2, y);
        button->setTag(kButtonBase + i);
        addChild(button, 1);
        _hitList.push_back(button.get());
    }
    return true;
}

const std::vector<Node*>& HelpMenu::hitList() const { return _hitList; }

void HelpMenu::showHelp(int btnNo) {
    // Button 5000 gives guide 1 and 5002 gives guide 3. For a number outside the table pageCount
    // returns 0, and the panel opens without pages.
    const int guide = btnNo - (kButtonBase - 1);
    AudioEngine::shared().playEffect("se_tap.mp3");
    log("#### showHelp btn_no %d", btnNo);
    log("#### help btn_no %d", btnNo);

    Ptr<HelpMenu> self(this);
    // The close callback holds this reference, so the menu lives at least as long as the panel
    // that calls back into it.
    Ptr<DetailPanel> panel = DetailPanel::createFor(*_host, kDetailTag, [self] { self->hideHelp(); });
    if (!panel) return;
    const Size visible = Director::shared().getVisibleSize();

    // The last page at the bottom, page 1 on top, 10 points apart.
    Ptr<Node> content = Node::create();
    float y = 0;
    // Pages are placed from y = 0 upwards, hence the countdown. A page whose image is missing is
    // skipped before y moves, so it leaves no gap.
    for (int page = pageCount(guide); page >= 1; --page) {
        const std::string file = "help_" + std::to_string(guide) + "_" + std::to_string(page) + ".jpg";
        Ptr<Sprite> sprite = Sprite::create(file);
        if (!sprite) {
            log("#### no help page %s", file.c_str());
            continue;
        }
        sprite->setAnchorPoint({0.5f, 0});
        sprite->setPosition(visible.width / 2, y);
        sprite->setTag(page);
        content->addChild(sprite);
        y += sprite->getContentSize().height + 10;
    }
    // Takes off the gap added after the topmost page: two pages of 400 bring y to 820 and the
    // stack to 810. With no pages it stays 0.
    const float stackHeight = y > 0 ? y - 10 : 0;
    panel->setContent(content, stackHeight + 20, visible.height - 60 - panel->closeButtonHeight() - 40);
    panel->open(*_host);
}

void HelpMenu::hideHelp() {
    DetailPanel::close(*_host, kDetailTag);
}
