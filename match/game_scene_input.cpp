// The player's touch on the table: which hand card is played, and which of two field cards of its
// month a played or drawn card takes.
#include "engine/core/log.h"
#include "match/card_table.h"
#include "match/game_scene.h"

using namespace yume;

bool GameScene::onTouchBegan(Touch* touch) {
    // One finger at a time: the latest one. Its end is the one acted on; an earlier finger's end is
    // ignored, and a touch whose end never came (the table went off under it) cannot block the next.
    _touchId = touch->getID();
    return true;
}

void GameScene::onTouchEnded(Touch* touch) {
    if (touch->getID() != _touchId) return;
    _touchId = -1;
    playerTouchAt(convertToNodeSpace(touch->getLocation()));
}

void GameScene::onTouchCancelled(Touch* touch) {
    if (touch->getID() == _touchId) _touchId = -1;
}

void GameScene::playerTouchAt(Vec2 point) {
    switch (_turn_phase) {
    case 1:
        touchHandCard(point);
        break;
    case 2:
    case 5:
        touchFieldCard(point);
        break;
    default:
        break; // dealing, animating or the computer's turn
    }
}

void GameScene::touchHandCard(Vec2 point) {
    auto hit = std::ranges::find_if(_cardYourList, [point](const Ptr<Card>& card) {
        return card->getBoundingBox().containsPoint(point);
    });
    if (hit == _cardYourList.end()) return;
    Ptr<Card> card = *hit;

    _turn_phase = 3;
    stopAllBlinkYourCard();
    _cardYourList.erase(hit);
    upMask();
    log("######### temp_card %d", card->getCardIdNo());

    _currentCard = card;
    const CardList matches = searchAvailableCard(match::cardMonth(card->getCardIdNo()));
    if (matches.empty()) {
        _cardFieldList.push_back(card);
        cardToAkiField();
    } else if (matches.size() == 1) {
        _targetCard = matches.front();
        takeOut(_cardFieldList, _targetCard.get());
        cardToField();
    } else {
        for (const auto& m : matches)
            m->startBlink();
        _turn_phase = 2;
    }
}

void GameScene::touchFieldCard(Vec2 point) {
    if (!_currentCard) return;
    const int month = match::cardMonth(_currentCard->getCardIdNo());
    // The card drawn on top is the one seen: walk the field from its last card.
    auto hit = std::find_if(_cardFieldList.rbegin(), _cardFieldList.rend(), [&](const Ptr<Card>& card) {
        return match::cardMonth(card->getCardIdNo()) == month && card->getBoundingBox().containsPoint(point);
    });
    if (hit == _cardFieldList.rend()) return;
    Ptr<Card> target = *hit;

    _turn_phase = _turn_phase == 2 ? 3 : 4;
    stopAllBlinkFieldCard();
    log("######### temp_card %d", target->getCardIdNo());
    _targetCard = target;
    takeOut(_cardFieldList, target.get());
    cardToField();
}
