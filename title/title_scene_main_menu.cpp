// The main menu: a tall list built from the bottom up — the bottom buttons, the term of the day,
// the record, the current season's opponents, new game and resume, the logo.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "app/load_data.h"
#include "engine/core/log.h"
#include "engine/nodes/label.h"
#include "engine/services/random.h"
#include "progress/keys.h"
#include "progress/new_match.h"
#include "progress/saturating.h"
#include "progress/shared_object.h"
#include "title/sub_screen_parts.h"
#include "title/title_scene.h"

using namespace yume;
using sub_screen::addRecordRow;
using sub_screen::numbered;
using sub_screen::whiteLabel;
namespace keys = progress::keys;

namespace {

constexpr float kGap = 15;
// Plates stand closer together than the other rows, which use kGap.
constexpr float kPlateGap = 10;
constexpr float kMainViewWidth = 640;
constexpr float kMainViewTop = 50;
constexpr int kMainScrollPriority = -1002;

// One line of the record, its value already formatted as text.
struct RecordRow {
    const char* label;
    std::string value;
};

// The purse a new match starts with: the player's level + 19, held to the int range whatever
// level the store holds.
int startingPurse(int playerLevel) {
    const int purse = new_match::playerPurseFor(playerLevel);
    // The largest int is taken as the sign that the sum was held back; the menu still shows that
    // number.
    if (purse == std::numeric_limits<int>::max())
        log("#### main menu: player_level %d leaves the purse's range; shown as %d", playerLevel, purse);
    return purse;
}

// The record, bottom row first.
std::vector<RecordRow> recordRows() {
    // Read once, so that the level row and the purse row agree.
    const int playerLevel = progress::get(keys::kPlayerLevel);
    return {
        {"五光成立回数", numbered("%d 回", progress::get(keys::kCntGokouTotal))},
        {"最高連勝回数", numbered("%d 回", progress::get(keys::kMaxRenshou))},
        {"連勝回数", numbered("%d 回", progress::get(keys::kMissionRenshou))},
        {"勝敗数", numbered("%d 勝 %d 敗", progress::get(keys::kWinCount), progress::get(keys::kLoseCount))},
        {"総獲得文数", numbered("%d 文", progress::get(keys::kTotalMonsuu))},
        // The purse a new match starts with.
        {"所持文数", numbered("%d 文", startingPurse(playerLevel))},
        {"次のレベルまで", numbered("%d pt", progress::getExpRemainPt())},
        {"レベル", numbered("%d", playerLevel)},
    };
}

} // namespace

// Stacks the menu upwards with `y` as the bottom of the next row: `place` puts a sprite at `y`
// without moving it, and `row` then raises `y` by the sprite's height and a gap. Needs _visible,
// _season and _saikai set beforehand, as startTitle does. The finished content goes into
// _main_contents, opened at its top.
void TitleScene::makeMainMenu() {
    const float w = _visible.width;
    Ptr<Node> content = Node::create();
    // The hit list holds plain pointers to sprites the content owns, so entries of an earlier menu
    // must not remain.
    _mainButtons.clear();
    float y = 10;

    // Adds a sprite with its bottom at y, centred at x; a button joins the hit list.
    auto place = [&](Ptr<Sprite> sprite, float x, int btnNo) -> Sprite* {
        sprite->setAnchorPoint({0.5f, 0});
        sprite->setPosition(x, y);
        content->addChild(sprite);
        if (btnNo != kNoButton) {
            // The button number doubles as the sprite's tag, which tells the buttons in the hit
            // list apart.
            sprite->setTag(btnNo);
            _mainButtons.push_back(sprite.get());
        }
        return sprite.get();
    };
    auto frame = [](const char* name) { return LoadData::shared().spriteOrEmpty(name); };
    // Called once per row, after all its sprites are placed. From y = 10, a button 40 high moves
    // `y` to 65.
    auto row = [&](Sprite* tallest, float gap = kGap) { y += tallest->getContentSize().height + gap; };

    Sprite* setting = place(frame("btn_half_setting.png"), w / 4, kButtonSetting);
    place(frame("btn_half_help.png"), 3 * w / 4, kButtonHelp);
    row(setting);
    row(place(frame("btn_full_ranking.png"), w / 2, kButtonRanking));
    row(place(frame("btn_full_zukan.png"), w / 2, kButtonZukan));
    row(place(frame("lbl_line.png"), w / 2, kNoButton));

    const auto& words = SharedObject::shared().getWordList();
    const auto& descriptions = SharedObject::shared().getWordDescList();
    // The shorter list sets the limit, so one index fits both the word and its description.
    const uint32_t terms = static_cast<uint32_t>(std::min(words.size(), descriptions.size()));
    const size_t i = Random::shared().below(terms);
    if (terms > 0) {
        // The description comes first because the list grows upwards; the word thus ends up above
        // it. Only the description wraps, at 300 points.
        for (auto [text, size, width] : {std::tuple{descriptions[i].asString(), 12.0f, 300.0f},
                                         std::tuple{words[i].asString(), 18.0f, 0.0f}}) {
            Ptr<Label> label = whiteLabel(text, size, {width, 0}, TextHAlignment::Center);
            label->setAnchorPoint({0.5f, 0});
            label->setPosition(w / 2, y);
            content->addChild(label);
            y += label->getContentSize().height + kGap;
        }
    }
    row(place(frame("lbl_line.png"), w / 2, kNoButton));

    for (const RecordRow& r : recordRows()) {
        // A row that cannot be drawn returns 0 and leaves just the gap.
        y += addRecordRow(*content, y, r.label, r.value) + kGap;
    }
    row(place(frame("lbl_senreki.jpg"), w / 2, kNoButton));
    row(place(frame("btn_full_mottoasobu.png"), w / 2, kButtonGamefeat));
    row(place(frame("btn_full_katana.png"), w / 2, kButtonKatana));

    const ValueVector& roster =
        valueAt(SharedObject::shared().getCurrentSeasonDic(), "char_list").asValueVector();
    // Walked backwards, so the roster's first character ends up as the top plate.
    for (auto entry = roster.rbegin(); entry != roster.rend(); ++entry) {
        const int charNo = valueAt(entry->asValueMap(), "char_no").asInt();
        // Character 12 gets button number 7012, from which the character can be told again.
        row(place(makeCharPlate(charNo), w / 2, kMainCharBase + charNo), kPlateGap);
    }
    // The last plate left a gap of 10; this adds 5 to make it the usual 15. Without plates the row
    // below has left the full gap already.
    if (!roster.empty()) y += kGap - kPlateGap;

    if (_season > 1) {
        Sprite* band = place(frame("lbl_noma_bg.jpg"), w / 2, kNoButton);
        Ptr<Sprite> season = LoadData::shared().spriteOrEmpty(numbered("lbl_season_%d.png", _season));
        season->setAnchorPoint({0.5f, 0.5f});
        // The picture is a child of the band, so its centre is given in the band's own
        // coordinates.
        season->setPosition(band->getContentSize().width / 2, band->getContentSize().height / 2);
        band->addChild(season);
        row(band, kGap - 5);
    }

    Sprite* shinki = place(frame("btn_half_shinki.png"), w / 4, kButtonShinki);
    // The greyed-out picture takes kNoButton and stays out of the hit list, so a tap on it finds
    // no button. Both halves share one row, measured by the new-game button.
    if (_saikai >= 1)
        place(frame("btn_half_saikai.png"), 3 * w / 4, kButtonSaikai);
    else
        place(frame("btn_half_saikai_off.png"), 3 * w / 4, kNoButton);
    row(shinki);

    Sprite* logo = place(frame("title_logo.png"), w / 2, kNoButton);
    Ptr<Sprite> mask = frame("title_bg_mask_logo.png");
    mask->setAnchorPoint({0.5f, 1});
    // `y` has not moved past the logo, so the mask hangs down from 10 points below the logo's
    // bottom edge, drawn above the other content by its z-order.
    mask->setPosition(w / 2, y - 10);
    // Stretched sideways only; the check avoids dividing by the zero width of an empty sprite.
    if (mask->getContentSize().width > 0) mask->setScaleX(w / mask->getContentSize().width);
    content->addChild(mask, 1);
    // The logo is the last row, so its height is added here, with 45 points of room above it.
    const float height = y + logo->getContentSize().height + 45;

    // The view is wider than the screen; the content is as wide, so nothing scrolls sideways.
    _main_contents = ScrollView::create({kMainViewWidth, _visible.height - kMainViewTop}, content);
    _main_contents->setContentSize({std::max(kMainViewWidth, w), height});
    _main_contents->setPosition(0, kMainViewTop);
    _main_contents->setTouchPriority(kMainScrollPriority);
    // Opens the list at the logo: a height of 1400 in a view of 430 gives an offset of -970.
    _main_contents->setContentOffset({0, _main_contents->getViewSize().height - height});
    addChild(_main_contents, kZMainMenu);
}
