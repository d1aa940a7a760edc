/*
 * Builds the match layer and keeps its card sprites in step with the round's model. create() first
 * has init() read the screen size, pace and chosen match, then runs setUpMatch(), which can rely
 * on them. From then on the model leads: syncLists() turns its id lists into sprite lists, drawing
 * on the _sprites cache that spriteOf() fills on demand.
 */
#include "match/game_scene.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "match/game_pace.h"
#include "match/round/card_table.h"
#include "match/table_layout.h"
#include "match/match_store.h"

using namespace yume;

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

namespace {
// Built on first use and kept until the program ends, so helps set once apply to each later match;
// a running match keeps the copy init() took.
match::Helps& helpsOfNewMatches() {
    static match::Helps helps;
    return helps;
}
} // namespace

void GameScene::setHelps(const match::Helps& helps) {
    helpsOfNewMatches() = helps;
}

bool GameScene::init() {
    if (!Layer::init()) return false;
    const Size visible = Director::shared().getVisibleSize();
    _winW = visible.width;
    _winH = visible.height;
    _yField = match::fieldCentreY(_winH);
    _pace = match::storedPace();

    // The match as chosen on the title.
    _zOrderCounter = kZOrderCounterStart;
    roundState().helps = helpsOfNewMatches();
    roundState().random = match::rulesRandom();
    const match::stored::MatchOpening chosen = match::stored::readMatch();
    _round.startMatch(chosen.level, chosen.charNo, chosen.streak, 0);
    return true;
}

// Reloads the purses into the round before printing, so the labels show the stored amounts; a
// label that is null is skipped.
void GameScene::dispHp() {
    match::stored::loadPurses(_round);
    char text[64];
    if (_playerHpLabel) {
        std::snprintf(text, sizeof text, "残り %d文", state().playerHp);
        _playerHpLabel->setString(text);
    }
    if (_enemyHpLabel) {
        std::snprintf(text, sizeof text, "残り %d文", state().heroHp);
        _enemyHpLabel->setString(text);
    }
}

// Gives a pointer to member, so one static choice serves const and non-const scenes: rank 10 with
// `your` false, applied through this->*, yields _cardEnemy_10_List.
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
    ids.reserve(cards.size());
    for (const auto& card : cards)
        ids.push_back(card->getCardIdNo());
    return ids;
}

Card* GameScene::spriteOf(int id) {
    if (!match::isCardId(id)) return nullptr;
    // A reference into the cache, so the assignment below stores the sprite; after a failure the
    // slot stays null and the next call tries again.
    Ptr<Card>& sprite = _sprites[static_cast<size_t>(id)];
    if (!sprite) {
        sprite = Card::gameSprite(id);
        if (!sprite) {
            log("#### card %d could not be made", id);
            return nullptr;
        }
        sprite->setTag(id + kCardTagBase);
        sprite->setPosition(match::stockPoint(_winW, _winH));
        addChild(sprite, kStockZ);
    }
    return sprite.get();
}

void GameScene::syncLists() {
    const match::RoundLists& lists = state().lists;
    // Paired with the model's lists by index, so savedLists() must keep their order.
    const auto mirrors = savedLists();
    for (size_t i = 0; i < lists.size(); ++i) {
        const bool counting = i >= match::kSavedTableLists;
        // The card a list shows for an id, when it has one already.
        auto madeCard = [&](int id) -> Card* {
            if (!match::isCardId(id)) return nullptr;
            const auto slot = static_cast<size_t>(id);
            Card* card = counting ? _countingSprites[slot].get() : nullptr;
            return card ? card : _sprites[slot].get();
        };
        CardList& mirror = *mirrors[i];
        // Most steps change one or two lists of the fifteen; the others already show their ids.
        const bool same = std::ranges::equal(lists[i], mirror, [&](int id, const Ptr<Card>& shown) {
            Card* card = madeCard(id);
            // An id without a sprite counts as a difference, so the list is rebuilt and spriteOf()
            // can make it.
            return card && card == shown.get();
        });
        if (same) continue;
        mirror.clear();
        for (int id : lists[i]) {
            Card* card = madeCard(id);
            if (!card) card = spriteOf(id);
            // An id whose sprite cannot be made is left out; the mirror is then shorter than the
            // model's list, so the next sync rebuilds it.
            if (card) mirror.emplace_back(card);
        }
    }
}
