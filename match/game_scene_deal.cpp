// The deck and the deal of a round.
#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "match/round/card_table.h"
#include "match/game_scene.h"
#include "match/round_log.h"
#include "match/table_layout.h"
#include "match/match_store.h"

using namespace yume;
using match::IdList;

// Empties the sprite lists, the yaku effects and the field slots, but takes no card off the table:
// the sprites stay children of the scene. A caller that still needs the lists to find the cards
// must do so first.
void GameScene::clearRoundLists() {
    for (CardList* list : savedLists())
        list->clear();
    _yakuEffectList.clear();
    _fieldPosisionList.clear();
}

void GameScene::initGame() {
    clearRoundLists();

    // The counter comes back only for some rounds. The test below is for its presence, not its
    // value, so a counter of 0 is still stored, and without one the stored counter stays as it
    // was.
    const std::optional<int> luckyCounter = match::stored::beginRound(_round);
    if (_statusLayer) _statusLayer->updateStatus();
    if (luckyCounter) match::stored::storeLuckyCounter(*luckyCounter);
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
        // The card id is the index here, so a card that could not be made leaves its own slot
        // alone and shifts no other.
        _sprites[static_cast<size_t>(id)] = card;
    }
    // The round shuffles ids, not sprites. Every sprite lies on the same stock point, so nothing
    // moves on the table.
    _round.shuffleDeck();
    syncLists();
}

void GameScene::distribute() {
    _round.deal();
    match::logDeal(state().deal);
    // Set-up copies the rules' generator into the round; this copies it back after the deal, so
    // later draws go on from where the round left off.
    match::rulesRandom() = state().random;
    syncLists();
}

void GameScene::distributeAction() {
    AudioEngine::shared().playEffect("se_kubaru.mp3");
    // This must come before the field's cards are sent: it fills the slots that initGame()
    // emptied, and send() stops at the end of the targets.
    generateFieldCardPoint();
    const PositionList yours = generateYourCardPoint(8);
    const PositionList enemies = generateEnemyCardPoint(8);

    // Four cards at a time: the player's, the computer's, the field's, then the next four of each.
    auto send = [this](const CardList& cards, const PositionList& targets, size_t first, int firstOrder,
                       float scale, bool faceUp, int zBase) {
        for (size_t i = first; i < first + 4 && i < cards.size() && i < targets.size(); ++i) {
            Card* card = cards[i];
            // The z falls as the index rises, so a card lies over its right neighbour: hand card 0
            // at zBase, card 3 at zBase - 3.
            reorderChild(card, zBase - static_cast<int>(i));
            card->actionKubaru(targets[i]->getPoint(), scale, firstOrder + static_cast<int>(i - first),
                               faceUp, paced(1));
        }
    };
    for (size_t first : {size_t{0}, size_t{4}}) {
        // One pass takes twelve places in the order: player 0 to 3, computer 4 to 7, field 8 to
        // 11. The second starts at 12, so the computer's card 5 goes at 12 + 4 + 1 = 17.
        const int order = first == 0 ? 0 : 12;
        send(_cardYourList, yours, first, order, match::kHandScale, true, kYourHandZ);
        send(_cardEnemyList, enemies, first, order + 4, match::kHandScale, false, kEnemyHandZ);
        send(_cardFieldList, _fieldPosisionList, first, order + 8, match::kFieldScale, true, kFieldZ);
    }
}

void GameScene::removeAllCard() {
    // The lists are the way to the cards on the table, so the sprites leave the scene before
    // clearRoundLists() empties them.
    for (CardList* list : tableLists())
        for (auto& card : *list)
            card->removeFromParent();
    for (auto& sprite : _sprites)
        sprite = nullptr;
    for (auto& sprite : _countingSprites)
        sprite = nullptr;
    for (IdList& list : roundState().lists)
        list.clear();
    clearRoundLists();
}
