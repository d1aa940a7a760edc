// The player's touch on the table: which hand card is played, and which of two field cards of its
// month a played or drawn card takes. The hit tests are the scene's; the plays are the round's.
#include <algorithm>

#include "engine/core/log.h"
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
    showKeyFocus(nullptr); // the finger takes over from the keys
    if (tapOnPiles(convertToNodeSpace(touch->getLocation()))) return;
    playerTouchAt(convertToNodeSpace(touch->getLocation()));
}

void GameScene::onTouchCancelled(Touch* touch) {
    if (touch->getID() == _touchId) _touchId = -1;
}

void GameScene::playerTouchAt(Vec2 point) {
    switch (state().phase) {
    case match::Phase::PlayerHand:
        touchHandCard(point);
        break;
    case match::Phase::PlayerChoosesPlayed:
    case match::Phase::PlayerChoosesDrawn:
        touchFieldCard(point);
        break;
    default:
        // Dealing, a card in flight or the computer's turn: the touched hand card says not now.
        cueNotNow(handCardAt(point));
        break;
    }
}

Card* GameScene::handCardAt(Vec2 point) const {
    auto hit = std::ranges::find_if(_cardYourList, [point](const Ptr<Card>& card) {
        return card->getBoundingBox().containsPoint(point);
    });
    return hit == _cardYourList.end() ? nullptr : hit->get();
}

void GameScene::touchHandCard(Vec2 point) {
    if (Card* card = handCardAt(point)) playHandCard(card);
}

void GameScene::playHandCard(Ptr<Card> card) {
    showKeyFocus(nullptr);
    stopAllBlinkYourCard();
    upMask();
    const bool played = play(match::PlayKind::HandCard, card->getCardIdNo());
    syncLists();
    if (!played) return;

    _currentCard = card;
    switch (_events.front().resolution) {
    case match::Resolution::Discard:
        cardToAkiField();
        break;
    case match::Resolution::Capture:
        _targetCard = spriteOf(state().target);
        cardToField();
        break;
    case match::Resolution::Choose:
        offerChoice(card);
        break;
    }
}

void GameScene::touchFieldCard(Vec2 point) {
    if (!_currentCard) return;
    const CardList takeable = choiceCards();
    // The card drawn on top is the one seen: walk the field from its last card.
    auto hit = std::find_if(_cardFieldList.rbegin(), _cardFieldList.rend(), [&](const Ptr<Card>& card) {
        return std::ranges::find(takeable, card) != takeable.end() && card->getBoundingBox().containsPoint(point);
    });
    if (hit == _cardFieldList.rend()) {
        // Not one of the two: the waiting card shakes to say the choice is still open.
        cueNotNow(_currentCard.get());
        return;
    }
    chooseFieldCard(*hit);
}

CardList GameScene::choiceCards() const {
    CardList cards;
    if (!_currentCard) return cards;
    const match::IdList takeable = _round.matchesOf(_currentCard->getCardIdNo());
    for (const auto& card : _cardFieldList)
        if (std::ranges::find(takeable, card->getCardIdNo()) != takeable.end()) cards.push_back(card);
    return cards;
}

void GameScene::chooseFieldCard(Ptr<Card> target) {
    showKeyFocus(nullptr);
    if (!play(match::PlayKind::FieldCard, target->getCardIdNo())) return;
    closeChoice();
    syncLists();
    _targetCard = target;
    cardToField();
}
