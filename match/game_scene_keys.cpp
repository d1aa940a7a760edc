// Keyboard play at the table: the arrows move a focus over the hand (or over the two field cards
// of an open choice), Enter or Space plays the focused card, the digits 1 to 8 play the hand's
// cards by place, and Escape opens the in-match menu rather than leaving the match. The keys make
// the same plays as a touch.
#include <algorithm>

#include "match/game_scene.h"

using namespace yume;

namespace {
// Left to right as the cards lie on the table.
CardList leftToRight(CardList cards) {
    std::ranges::stable_sort(cards, {}, [](const Ptr<Card>& c) { return c->getPositionX(); });
    return cards;
}
} // namespace

CardList GameScene::keyFocusCards() const {
    switch (state().phase) {
    case match::Phase::PlayerHand:
        return _cardYourList;
    case match::Phase::PlayerChoosesPlayed:
    case match::Phase::PlayerChoosesDrawn:
        return choiceCards();
    default:
        return {};
    }
}

void GameScene::showKeyFocus(Card* card) {
    if (_keyFocus && _keyFocus.get() != card) _keyFocus->setFocused(false);
    _keyFocus = card;
    if (card) card->setFocused(true);
}

void GameScene::moveKeyFocus(int step) {
    const CardList cards = leftToRight(keyFocusCards());
    if (cards.empty()) return;
    auto at = std::ranges::find(cards, _keyFocus);
    const int n = static_cast<int>(cards.size());
    int index = 0;
    if (at != cards.end())
        index = (static_cast<int>(at - cards.begin()) + step + n) % n;
    else if (step < 0)
        index = n - 1;
    showKeyFocus(cards[static_cast<size_t>(index)].get());
}

bool GameScene::keyPressed(Key key) {
    if (key == Key::Escape) {
        // Leaving a match asks first: Escape opens the in-match menu, whose quit leaves. The
        // phone's back key (Backspace on a keyboard) still leaves at once.
        if (getShownScoreLayer()) return true;
        if (_menuButtonLayer && !_menuButtonLayer->menuOpen()) _menuButtonLayer->showMenu();
        return true;
    }
    if (!isTouchEnabled() || getShownScoreLayer()) return false;
    const CardList cards = keyFocusCards();
    const CardList hand = leftToRight(_cardYourList);
    const int digit = digitOf(key);
    if (cards.empty()) {
        // The deal, a card in flight or the computer's turn: as a touch, a light cue on the card
        // the key would play.
        if (digit > 0 && digit <= static_cast<int>(hand.size()))
            cueNotNow(hand[static_cast<size_t>(digit - 1)].get());
        else if ((key == Key::Enter || key == Key::Space) && !hand.empty())
            cueNotNow(hand.front().get());
        return false;
    }
    switch (key) {
    case Key::Left:
    case Key::Up:
        moveKeyFocus(-1);
        return true;
    case Key::Right:
    case Key::Down:
    case Key::Tab:
        moveKeyFocus(1);
        return true;
    case Key::Enter:
    case Key::Space: {
        Ptr<Card> focused = _keyFocus;
        if (!focused || std::ranges::find(cards, focused) == cards.end()) {
            moveKeyFocus(1); // nothing focused yet: the first press shows where the focus is
            return true;
        }
        if (state().phase == match::Phase::PlayerHand)
            playKeyedHandCard(focused);
        else
            chooseFieldCard(focused);
        return true;
    }
    default:
        break;
    }
    if (digit == 0) return false;
    if (state().phase != match::Phase::PlayerHand) {
        cueNotNow(_currentCard.get()); // a choice is open: the digits play no hand card now
        return true;
    }
    if (digit > static_cast<int>(hand.size())) return true;
    playKeyedHandCard(hand[static_cast<size_t>(digit - 1)]);
    return true;
}

void GameScene::playKeyedHandCard(Ptr<Card> card) {
    playHandCard(std::move(card));
    // A choice opened by a key: the focus goes on to the first of the two field cards.
    if (state().phase == match::Phase::PlayerChoosesPlayed) moveKeyFocus(1);
}
