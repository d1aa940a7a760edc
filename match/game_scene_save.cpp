// Saving the round at every change of turn, and resuming it when the match scene is built again.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "match/game_scene.h"
#include "match/save_file.h"
#include "match/table_layout.h"
#include "match/match_store.h"

using namespace yume;
using match::LoadedRound;

std::array<CardList*, 15> GameScene::savedLists() {
    static_assert(match::kSavedListCount == 15);
    return {&_cardAllList,      &_cardYourList,     &_cardEnemyList,     &_cardFieldList,
            &_cardYour_1_List,  &_cardYour_5_List,  &_cardYour_10_List,  &_cardYour_20_List,
            &_cardEnemy_1_List, &_cardEnemy_5_List, &_cardEnemy_10_List, &_cardEnemy_20_List,
            &_cardNowGetList,   &_cardYourGetList,  &_cardEnemyGetList};
}

void GameScene::saveCardList() {
    log("カード配列を保存します");
    // The id lists keep their room from one save to the next, as a save is made at every change
    // of turn.
    static thread_local match::SavedRound round;
    for (size_t i = 0; i < round.lists.size(); ++i)
        round.lists[i].assign(state().lists[i].begin(), state().lists[i].end());
    const std::string path = match::saveFilePath();
    if (match::writeSaveFile(path, round))
        log("save Success:%s", path.c_str());
    else
        log("save Failed:%s", path.c_str());
    log("カード配列を保存しました");
}

Ptr<Card> GameScene::restoreCard(int id, bool faceUp, int zOrder) {
    Ptr<Card> card = spriteOf(id);
    if (!card) return nullptr;
    reorderChild(card, zOrder);
    if (faceUp) card->actionMekuru();
    return card;
}

void GameScene::continueGame() {
    const LoadedRound loaded = match::readSaveFile(match::saveFilePath());
    if (loaded.status != LoadedRound::Status::Ok) {
        // A torn or tampered table is never played: a fresh round replaces it. startGame makes the
        // round's start itself, so the opponent's lucky-round count moves on once, not twice.
        if (loaded.status == LoadedRound::Status::Unplayable)
            log("#### continueGame: the saved round cannot be resumed (%s); dealing a new one",
                loaded.problem.c_str());
        startGame();
        return;
    }
    log("#### continueGame: resuming the saved round");
    AudioEngine::shared().playEffect("se_taiko.mp3");
    initGame();
    _zOrderCounter = kZOrderCounterStart;
    generateFieldCardPoint();

    // Where each list's cards lie and how; the get lists only count, with cards off the table. A
    // hand is stacked as the deal stacks it, each card over its right neighbour (z − index), so
    // the card a touch finds first from the left is the card drawn on top.
    struct Placement {
        bool faceUp;
        int zOrder;
        bool stacked = false;
    };
    auto placementOf = [](size_t list) -> Placement {
        switch (list) {
        case match::kSavedStock:
            return {false, 100};
        case match::kSavedYourHand:
            return {true, kYourHandZ, true};
        case match::kSavedEnemyHand:
            return {false, kEnemyHandZ, true};
        case match::kSavedField:
            return {true, kFieldZ};
        default:
            return {true, kPileZ};
        }
    };
    _round.restore(loaded.round.lists);
    for (size_t i = 0; i < match::kSavedTableLists; ++i) {
        const Placement place = placementOf(i);
        const match::IdList& ids = state().lists[i];
        for (size_t at = 0; at < ids.size(); ++at)
            restoreCard(ids[at], place.faceUp, place.zOrder - (place.stacked ? static_cast<int>(at) : 0));
    }
    for (size_t i = match::kSavedTableLists; i < match::kSavedListCount; ++i)
        for (int id : state().lists[i])
            _countingSprites[static_cast<size_t>(id)] = Card::gameSprite(id);
    syncLists();
    // The hands start where they are laid out: the re-layout then leaves them in place, and the
    // player's playable cards rise from there.
    const auto yours = match::yourHandPoints(static_cast<int>(_cardYourList.size()), _winW);
    for (size_t i = 0; i < _cardYourList.size() && i < yours.size(); ++i)
        _cardYourList[i]->setPosition(yours[i]);
    const auto theirs = match::enemyHandPoints(static_cast<int>(_cardEnemyList.size()), _winH);
    for (size_t i = 0; i < _cardEnemyList.size() && i < theirs.size(); ++i)
        _cardEnemyList[i]->setPosition(theirs[i]);
    // The field comes back on slots 0, 1, 2 ... in list order, whatever slots it held before.
    for (size_t i = 0; i < _cardFieldList.size(); ++i) {
        const size_t slot = std::min(i, _fieldPosisionList.size() - 1);
        _cardFieldList[i]->setScale(match::kFieldScale);
        _cardFieldList[i]->setPosition(_fieldPosisionList[slot]->getPoint());
    }
    searchFieldAkiPosition();

    if (_cardEnemyList.empty()) {
        restart();
        return;
    }
    match::stored::markRoundInPlay();

    dispHp();
    dispYakuReach();
    turnChange();
}
