#include "match/game_scene.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "match/card_table.h"
#include "match/table_layout.h"
#include "progress/keys.h"

using namespace yume;
namespace keys = progress::keys;

Ptr<Scene> GameScene::scene() {
    Ptr<Scene> scene = Scene::create();
    Ptr<GameScene> layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

Ptr<GameScene> GameScene::create() {
    Ptr<GameScene> layer = makeInit<GameScene>();
    if (!layer || !layer->setUpMatch()) return nullptr;
    return layer;
}

bool GameScene::init() {
    if (!Layer::init()) return false;
    const Size visible = Director::shared().getVisibleSize();
    _winW = visible.width;
    _winH = visible.height;
    _yField = match::fieldCentreY(_winH);

    // The match as chosen on the title.
    _enemy_level = progress::get(keys::kEnemyLevel);
    _zOrderCounter = kZOrderCounterStart;
    _renshou = progress::get(keys::kMissionRenshou);
    _char_no = progress::get(keys::kCharNo);
    // A long streak at the low levels makes the computer play catch-up for the whole match.
    _enemy_catch_up_flg = _enemy_level <= 3 && _renshou > 15;
    _turn_phase = 0;
    _big_yaku_flg = false;
    return true;
}

void GameScene::dispHp() {
    _hero_hp = progress::get(keys::kHeroHp);
    _player_hp = progress::get(keys::kPlayerHp);
    char text[64];
    if (_playerHpLabel) {
        std::snprintf(text, sizeof text, "残り %d文", _player_hp);
        _playerHpLabel->setString(text);
    }
    if (_enemyHpLabel) {
        std::snprintf(text, sizeof text, "残り %d文", _hero_hp);
        _enemyHpLabel->setString(text);
    }
}

CardList GameScene::*GameScene::pileMember(bool your, int rank) {
    switch (rank) {
    case match::kRankBright:
        return your ? &GameScene::_cardYour_20_List : &GameScene::_cardEnemy_20_List;
    case match::kRankTane:
        return your ? &GameScene::_cardYour_10_List : &GameScene::_cardEnemy_10_List;
    case match::kRankTanzaku:
        return your ? &GameScene::_cardYour_5_List : &GameScene::_cardEnemy_5_List;
    default:
        return your ? &GameScene::_cardYour_1_List : &GameScene::_cardEnemy_1_List;
    }
}

match::IdList GameScene::idsOf(const CardList& cards) {
    match::IdList ids;
    idsOf(cards, ids);
    return ids;
}

void GameScene::idsOf(const CardList& cards, match::IdList& ids) {
    ids.clear();
    ids.reserve(cards.size());
    for (const auto& card : cards)
        ids.push_back(card->getCardIdNo());
}

match::DealTable GameScene::currentTable() const {
    return {idsOf(_cardAllList), idsOf(_cardYourList), idsOf(_cardEnemyList), idsOf(_cardFieldList)};
}

void GameScene::applyTable(const match::DealTable& table) {
    // The cards in list order; each is taken at most once, the first of its id first, so that no
    // card is ever dropped or doubled, even for a repeated id.
    const std::array<CardList*, 4> lists{&_cardAllList, &_cardYourList, &_cardEnemyList, &_cardFieldList};
    CardList pool;
    size_t total = 0;
    for (const CardList* list : lists)
        total += list->size();
    pool.reserve(total);
    for (CardList* list : lists)
        for (auto& card : *list)
            pool.push_back(std::move(card));
    auto rebuild = [&pool](CardList& list, const match::IdList& ids) {
        list.clear();
        for (int id : ids) {
            auto it = std::ranges::find_if(pool, [id](const Ptr<Card>& c) { return c && c->getCardIdNo() == id; });
            if (it != pool.end()) list.push_back(std::move(*it));
        }
    };
    rebuild(_cardAllList, table.stock);
    rebuild(_cardYourList, table.your);
    rebuild(_cardEnemyList, table.enemy);
    rebuild(_cardFieldList, table.field);
}
