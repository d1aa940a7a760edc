#pragma once
// The computer's choices as plain rules on card ids: which hand card it plays and what it takes,
// when its draw from the stock is favoured, and whether it plays on after a yaku. Every random
// draw goes through the Random passed in, in the order the rules make it.
#include <cstddef>

#include "engine/services/random.h"
#include "match/round/deal.h"

namespace match {

// The field cards of the card's month, in field order.
IdList matchesOf(int id, const IdList& field);
// Of a card's matches, the one with the higher rank, the later one on equal rank; -1 for none.
int betterMatch(const IdList& matches);

// With a small field the weaker opponents sometimes hold back and discard instead of capturing.
// Draws one number only when the field and the opponent allow holding back.
bool enemyHoldsBack(size_t fieldSize, int charNo, yume::Random& random);

struct EnemyPlay {
    size_t handIndex = 0; // the hand card played
    int target = -1;      // the field card it takes; -1 for a discard
};
// The hand card the computer plays, walking its hand in order. Null hand: index 0, a discard.
EnemyPlay chooseEnemyCard(const IdList& hand, const IdList& field, bool holdBack);

struct EnemyDrawSetup {
    int level = 3;
    int charNo = 0;
    size_t fieldSize = 0;
    bool koikoiBonus = false; // the computer's koi-koi draw bonus
    bool playerLucky = false; // the player's lucky round: never favoured
};
// Whether the computer's draw is favoured; `randomNo` gets the draw that decided it when the
// field made one count (-1 otherwise), for the log.
bool enemyDrawFavoured(const EnemyDrawSetup& setup, yume::Random& random, int* randomNo = nullptr);
// The favoured card: the one nearest the bottom of the stock whose month lies on the field, else
// the top card. The stock must not be empty.
size_t favouredEnemyDrawIndex(const IdList& stock, const IdList& field);

// After its yaku: stop with an empty hand or once a big yaku was formed in the match, otherwise
// call koi-koi three times in four.
bool enemyCallsKoikoi(bool handEmpty, bool bigYaku, yume::Random& random);

} // namespace match
