// The computer's turn: its hand card, then its draw, both run by the turn machine.
#include <cstddef>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/services/random.h"
#include "match/enemy_rules.h"
#include "match/game_scene.h"

using namespace yume;

namespace {
constexpr float kEnemyMoveDelay = 0.5f;
constexpr int kEnemyPlayedZ = 60;

} // namespace

void GameScene::searchEnemyCard() {
    searchFieldAkiPosition();
    if (_cardEnemyList.empty()) {
        // turnFinish never hands the move to an empty hand; end the turn rather than stall.
        log("#### searchEnemyCard: the computer's hand is empty");
        _turn_phase = 12;
        turnFinish();
        return;
    }
    const bool holdBack = match::enemyHoldsBack(_cardFieldList.size(), _char_no, Random::shared());
    const match::EnemyPlay play =
        match::chooseEnemyCard(idsOf(_cardEnemyList), idsOf(_cardFieldList), holdBack);

    Ptr<Card> card = _cardEnemyList[play.handIndex];
    _currentCard = card;
    reorderChild(card, kEnemyPlayedZ);
    card->actionMekuru();
    std::function<void()> step;
    if (play.target >= 0) {
        auto target = findCard(_cardFieldList, play.target);
        _targetCard = *target;
        _cardFieldList.erase(target);
        step = [this] { cardToField(); };
    } else {
        _cardFieldList.push_back(card);
        step = [this] { cardToAkiField(); };
    }
    runAction(Sequence::create(DelayTime::create(kEnemyMoveDelay), CallFunc::create(std::move(step))));
    _cardEnemyList.erase(_cardEnemyList.begin() + static_cast<std::ptrdiff_t>(play.handIndex));
    _turn_phase = 11;
}

void GameScene::nextCardEnemy() {
    log("##### nextCardEnemy");
    log("#####  _cardFieldList->count() %d", static_cast<int>(_cardFieldList.size()));
    _turn_phase = 12;
    if (_cardAllList.empty()) {
        log("#### nextCardEnemy: the stock is empty");
        turnFinish();
        return;
    }
    const match::EnemyDrawSetup setup{_enemy_level, _char_no, _cardFieldList.size(),
                                      _koikoi_next_card_enemy_flg, _torimo_flg > 0};
    size_t index = 0;
    if (match::enemyDrawFavoured(setup, Random::shared())) {
        log("#####  オマケ %d", _char_no);
        ++_roundTally.favouredEnemyDraws;
        index = match::favouredEnemyDrawIndex(idsOf(_cardAllList), idsOf(_cardFieldList));
    } else {
        log("##### 通常 %d", _char_no);
    }
    Ptr<Card> card = _cardAllList[index];
    _cardAllList.erase(_cardAllList.begin() + static_cast<std::ptrdiff_t>(index));
    resolveDrawnCard(card, false);
    log("#### nextCardEnemy %d", static_cast<int>(_cardFieldList.size()));
}
