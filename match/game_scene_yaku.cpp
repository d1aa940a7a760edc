// Yaku: what a capture forms, the announcements, the reach texts and the round's score.
#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "match/card_table.h"
#include "match/game_scene.h"
#include "platform/social_setting.h"
#include "progress/keys.h"

using namespace yume;
namespace keys = progress::keys;

namespace {
// The five-brights leaderboard.
constexpr int kGokouBoard = 3;
// Opponents whose five brights do not count towards the leaderboard.
constexpr int kNoBoardCharFirst = 31, kNoBoardCharLast = 35;
} // namespace

match::YakuCounts GameScene::calCard(const CardList& cards) const {
    match::YakuCounts counts{};
    for (const auto& card : cards)
        match::addYakuCard(counts, card->getCardIdNo());
    return counts;
}

bool GameScene::checkAme(const CardList& cards) const {
    return std::ranges::any_of(cards, [](const Ptr<Card>& card) { return card->getCardIdNo() == match::kRainMan; });
}

bool GameScene::checkYakuNow() {
    const CardList& held = _turn_phase <= kLastPlayerPhase ? _cardYourGetList : _cardEnemyGetList;
    const bool rainNew = checkAme(_cardNowGetList);
    const bool rainAny = rainNew || checkAme(held);
    const match::YakuFlags formed = match::newYaku(calCard(held), calCard(_cardNowGetList), rainNew, rainAny);
    bool any = false;
    for (int i = 0; i < match::kYakuCount; ++i) {
        if (!formed[i]) continue;
        _yaku_now_flg[i] = true;
        any = true;
        if (i == match::kGokou || i == match::kShikou) _big_yaku_flg = true;
    }
    _cardNowGetList.clear();
    return any;
}

void GameScene::checkYaku() {
    // かす first, 五光 last.
    for (int i = match::kYakuCount - 1; i >= 0; --i) {
        if (!_yaku_now_flg[i]) continue;
        char name[32];
        std::snprintf(name, sizeof name, "yaku_%d.png", i);
        _yakuEffectList.push_back(name);
    }
}

void GameScene::dispYakuReach() {
    auto texts = match::reachTexts(calCard(_cardYourGetList), checkAme(_cardYourGetList),
                                   calCard(_cardEnemyGetList), checkAme(_cardEnemyGetList));
    _reachPlayerText = std::move(texts.first);
    _reachEnemyText = std::move(texts.second);
    if (_playerReachLabel) _playerReachLabel->setString(_reachPlayerText);
    if (_enemyReachLabel) _enemyReachLabel->setString(_reachEnemyText);
}

std::vector<std::string> GameScene::makeYakuString(const CardList& cards) const {
    std::vector<std::string> names;
    for (int i : match::formedYaku(idsOf(cards)))
        names.emplace_back(match::yakuInfo(i).name);
    return names;
}

YakuPoints GameScene::makeYakuPoint(const CardList& cards) {
    const match::IdList ids = idsOf(cards);
    const match::YakuCounts counts = match::countYakuCards(ids);
    const std::vector<int> formed = match::formedYaku(ids);
    YakuPoints points;
    for (int i : formed) {
        const int value = match::yakuValue(i, counts);
        char text[32];
        std::snprintf(text, sizeof text, "%d文", value);
        points.values.emplace_back(text);
        points.total += value;
    }
    if (_turn_phase > kLastPlayerPhase) return points; // the computer's yaku are not recorded

    for (int i : formed) {
        progress::add(keys::kYakuCounters[i], 1);
        if (i == match::kGokou && (_char_no < kNoBoardCharFirst || _char_no > kNoBoardCharLast)) {
            const int total = progress::add(keys::kCntGokouTotal, 1);
            SocialSetting::postHighScore(kGokouBoard, total);
        }
    }
    progress::add(keys::kTotalPoint, points.total);
    progress::add(keys::kTotalMonsuu, points.total);
    // Not flushed here: the round result settles the round right after and stores these tallies
    // in the same single write, so a process that dies in between has counted nothing yet.
    return points;
}

int GameScene::calExp() const {
    int exp = 0;
    for (const auto& card : _cardYourGetList)
        exp += card->rankPoint;
    return exp;
}
