/*
 * Turns the stored statistics into a scrolling list inside a DetailPanel. lines gathers the text
 * from top to bottom as plain data, and show then lays it out upwards from the bottom, so the
 * total height comes out of the same pass and no position has to be corrected afterwards. Opening
 * and hiding go by the one tag kTag, which also keeps a second copy from opening.
 */
#include "title/stats_panel.h"

#include <vector>

#include "app/load_data.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "match/round/yaku.h"
#include "progress/statistics.h"
#include "title/detail_panel.h"
#include "title/sub_screen_parts.h"

using namespace yume;
using sub_screen::numbered;
using sub_screen::whiteLabel;

namespace stats_panel {

namespace {

// One line of the list, top to bottom: a section title (no value) or a row.
struct Line {
    std::string name, value;
    bool section = false;
};

// Reads the statistics afresh on each call, so a panel shows the state at the time it was opened.
// The order matters because rows are tagged by their place: the first section takes 0 to 5 and the
// yaku start at 6. Opponents come last, so a longer roster shifts no earlier tag.
std::vector<Line> lines(const TitleScreenHost& host) {
    const progress::Statistics s = progress::readStatistics();
    std::vector<Line> out;
    auto section = [&](const char* title) { out.push_back({title, "", true}); };
    auto row = [&](std::string name, std::string value) { out.push_back({std::move(name), std::move(value)}); };

    section("戦績");
    row("勝敗数", numbered("%d 勝 %d 敗", s.wins, s.losses));
    row("勝率", s.hasRounds() ? numbered("%d %%", s.winPercent()) : "-");
    row("連勝回数", numbered("%d 回", s.streak));
    row("最高連勝回数", numbered("%d 回", s.bestStreak));
    row("総獲得文数", numbered("%d 文", s.totalMon));
    row("五光成立回数", numbered("%d 回", s.fiveBrightsTotal));

    section("今回の対局で出来た役");
    // The same index picks the name and the count, so both tables must keep one order.
    for (int i = 0; i < match::kYakuCount; ++i)
        row(match::yakuInfo(i).name, numbered("%d 回", s.yakuThisMatch[static_cast<size_t>(i)]));
    row("今回の獲得文数", numbered("%d 文", s.pointsThisMatch));

    section("対戦相手ごとの勝ち抜いたレベル");
    sub_screen::forEachOpenSeason(host, [&](int, const ValueVector& roster) {
        for (const Value& entry : roster) {
            const std::string name = valueAt(entry.asValueMap(), "char_name").asString();
            row(name.empty() ? "?" : name, numbered("%d / 9", progress::levelsBeaten(sub_screen::charNoOf(entry))));
        }
    });
    return out;
}

} // namespace

void show(TitleScreenHost& host) {
    Ptr<DetailPanel> panel = DetailPanel::createFor(host, kTag, [&host] { hide(host); });
    if (!panel) return;
    AudioEngine::shared().playEffect("se_tap.mp3");
    const Size visible = Director::shared().getVisibleSize();

    // Darker than the other panels: rows of small text over the settings' buttons would not read.
    if (Ptr<LayerColor> backing = LayerColor::create({0, 0, 0, kBackingOpacity}, visible.width, visible.height))
        panel->addChild(backing, 0);
    Ptr<Sprite> heading = LoadData::shared().spriteOrEmpty(kHeading);
    heading->setAnchorPoint({0.5f, 0.5f});
    heading->setPosition(visible.width / 2, panel->topBarY());
    panel->addChild(heading, 2);

    // Built from the bottom up, the last line first, so the first ends on top.
    const std::vector<Line> list = lines(host);
    Ptr<Node> content = Node::create();
    // y is where the next item starts, top where the last one ended without the gap after it.
    float y = kListMargin, top = y;
    int sections = 0;
    for (const Line& l : list) sections += l.section ? 1 : 0;
    // Both counters start one past the last index and are lowered before use, so tags still count
    // from the top: with three sections the last gets kSectionTagBase + 2 and the first
    // kSectionTagBase + 0.
    int rowNo = static_cast<int>(list.size()) - sections, sectionNo = sections;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->section) {
            const int tag = kSectionTagBase + --sectionNo;
            Ptr<Label> title = whiteLabel(it->name, kSectionFontSize, {}, TextHAlignment::Center);
            if (!title) continue;
            // The gold rule of the main menu's record between a section's title and its rows.
            Ptr<Sprite> rule = LoadData::shared().spriteOrEmpty("lbl_line.png");
            rule->setAnchorPoint({0.5f, 0});
            rule->setPosition(visible.width / 2, y);
            content->addChild(rule);
            y += rule->getContentSize().height + kRowGap;
            title->setAnchorPoint({0.5f, 0});
            title->setPosition(visible.width / 2, y);
            content->addChild(title, 1, tag);
            top = y + title->getContentSize().height;
            y = top + kSectionGap;
            continue;
        }
        --rowNo;
        top = y + sub_screen::addRecordRow(*content, y, it->name, it->value, kNameTagBase + rowNo,
                                           kValueTagBase + rowNo);
        y = top + kRowGap;
    }
    // On a screen 480 high with a button 40 high, the view is 340 high, spans 50 to 390 and stops
    // 20 short of the button's lower edge at 410.
    panel->setContent(content, top + kListMargin, visible.height - 60 - panel->closeButtonHeight() - 40);
    panel->open(host);
    log("#### statistics shown, %d lines", static_cast<int>(list.size()));
}

void hide(TitleScreenHost& host) { DetailPanel::close(host, kTag); }

} // namespace stats_panel
