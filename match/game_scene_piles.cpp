// Reading the captured piles: a tap on a side's pile row shows all that side's captured cards
// laid out (PileView) until the next tap. The round goes on beneath it.
#include <cmath>

#include "engine/core/log.h"
#include "match/game_scene.h"
#include "match/table_layout.h"
#include "match/match_store.h"

using namespace yume;

namespace {
constexpr int kPileViewZ = 190; // over the table, beneath the koi-koi question and the result
}

bool GameScene::tapOnPiles(Vec2 point) {
    if (_pileView) {
        _pileView->removeFromParent();
        _pileView = nullptr;
        return true;
    }
    const bool your = std::fabs(point.y - match::yourPileY(_winH)) <= kPileBandHalfHeight;
    const bool enemy = std::fabs(point.y - match::enemyPileY(_winH)) <= kPileBandHalfHeight;
    if (!your && !enemy) return false;
    std::vector<int> ids;
    for (const int rank : {match::kRankBright, match::kRankTane, match::kRankTanzaku, match::kRankKasu})
        for (const auto& card : this->*pileMember(your, rank))
            ids.push_back(card->getCardIdNo());
    if (ids.empty()) return false;
    const std::string owner = your ? "あなたの取り札" : match::stored::opponentName() + "の取り札";
    _pileView = PileView::create(owner, ids);
    if (!_pileView) return false;
    addChild(_pileView, kPileViewZ);
    log("#### pile view: %s, %zu cards", your ? "player" : "computer", ids.size());
    return true;
}
