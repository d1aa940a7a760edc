// The deck and the deal of a round.
#include <algorithm>
#include <numeric>

#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "match/card_table.h"
#include "match/game_scene.h"
#include "match/table_layout.h"
#include "progress/keys.h"
#include "progress/saturating.h"

using namespace yume;
namespace keys = progress::keys;

namespace {
// Opponent 3 gives the player a lucky round every third round.
constexpr int kLuckyCounterChar = 3;
constexpr int kLuckyCounterLast = 2;
} // namespace

void GameScene::clearRoundLists() {
    for (CardList* list : tableLists())
        list->clear();
    _cardNowGetList.clear();
    _cardYourGetList.clear();
    _cardEnemyGetList.clear();
    _yakuEffectList.clear();
    _fieldPosisionList.clear();
}

void GameScene::initGame() {
    clearRoundLists();

    progress::set(keys::kMissionKoikoi, 0);
    progress::flush();

    _turn_phase = 0;
    _yaku_now_flg.fill(false);
    _roundTally = {};
    if (_statusLayer) _statusLayer->updateStatus();

    _torimo_flg = progress::get(keys::kTorimoFlg);
    if (_char_no == kLuckyCounterChar) {
        const int n = progress::get(keys::kTorimoCnt);
        if (n == 0) _torimo_flg = 1; // this round only; the stored flag is left alone
        progress::set(keys::kTorimoCnt, n == kLuckyCounterLast ? 0 : progress::saturatingAdd(n, 1));
        progress::flush();
    }
}

void GameScene::makeAllCard() {
    const Vec2 stock = match::stockPoint(_winW, _winH);
    const Card::Frames frames = Card::Frames::lookUp();
    for (int id : match::allCardIds()) {
        Ptr<Card> card = Card::gameSprite(id, frames);
        if (!card) {
            log("#### makeAllCard: card %d could not be made", id);
            continue;
        }
        card->setTag(id + kCardTagBase);
        card->setPosition(stock);
        addChild(card, kStockZ);
        _cardAllList.push_back(card);
    }
    shuffleAllCard();
}

void GameScene::shuffleAllCard() {
    // The draws shuffle the positions of the stock, and the cards then move as those say: the
    // same order a shuffle of their ids gives, without looking each card up again by its id.
    match::IdList order(_cardAllList.size());
    std::iota(order.begin(), order.end(), 0);
    match::shuffleList(order, match::kStockShuffles);
    CardList shuffled;
    shuffled.reserve(order.size());
    for (int at : order)
        shuffled.push_back(std::move(_cardAllList[static_cast<size_t>(at)]));
    _cardAllList = std::move(shuffled);
}

void GameScene::shuffleYourCard() {
    match::DealTable t = currentTable();
    match::shuffleList(t.your, match::kHandShuffles);
    applyTable(t);
}

void GameScene::distribute() {
    match::DealTable t = currentTable();
    const match::DealSetup setup{_enemy_level, _char_no,   _renshou,           _torimo_flg > 0,
                                 _hero_hp,     _player_hp, _enemy_catch_up_flg};
    _lastDeal = match::deal(t, setup);
    _enemy_catch_up_flg = _lastDeal.catchUp;
    applyTable(t);
}

void GameScene::check3Cards() {
    match::DealTable t = currentTable();
    match::check3Cards(t.field, t.stock);
    applyTable(t);
}

void GameScene::check3CardsTefuda() {
    match::DealTable t = currentTable();
    match::check3CardsTefuda(t.your, t.stock);
    applyTable(t);
}

void GameScene::removeFromCardAllList(const std::vector<int>& ids) {
    for (int id : ids) {
        if (auto it = findCard(_cardAllList, id); it != _cardAllList.end()) _cardAllList.erase(it);
    }
}

void GameScene::sortEnemyCardList(const std::vector<int>& ids) {
    for (int id : ids) {
        auto it = findCard(_cardEnemyList, id);
        if (it == _cardEnemyList.end()) continue;
        Ptr<Card> card = *it;
        _cardEnemyList.erase(it);
        _cardEnemyList.push_back(card);
    }
}

void GameScene::distributeAction() {
    AudioEngine::shared().playEffect("se_kubaru.mp3");
    generateFieldCardPoint();
    const PositionList yours = generateYourCardPoint(8);
    const PositionList enemies = generateEnemyCardPoint(8);

    // Four cards at a time: the player's, the computer's, the field's, then the next four of each.
    auto send = [this](const CardList& cards, const PositionList& targets, size_t first, int firstOrder,
                       float scale, bool faceUp, int zBase) {
        for (size_t i = first; i < first + 4 && i < cards.size() && i < targets.size(); ++i) {
            Card* card = cards[i];
            reorderChild(card, zBase - static_cast<int>(i));
            card->actionKubaru(targets[i]->getPoint(), scale, firstOrder + static_cast<int>(i - first),
                               faceUp);
        }
    };
    for (size_t first : {size_t{0}, size_t{4}}) {
        const int order = first == 0 ? 0 : 12;
        send(_cardYourList, yours, first, order, match::kHandScale, true, kYourHandZ);
        send(_cardEnemyList, enemies, first, order + 4, match::kHandScale, false, kEnemyHandZ);
        send(_cardFieldList, _fieldPosisionList, first, order + 8, match::kFieldScale, true, kFieldZ);
    }
}

void GameScene::removeAllCard() {
    for (CardList* list : tableLists())
        for (auto& card : *list)
            card->removeFromParent();
    clearRoundLists();
}
