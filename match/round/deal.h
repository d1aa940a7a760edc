#pragma once
// The rigged deal on card ids. Every random draw goes through the Random passed in (the match's
// own generator), in the order the rules make them, so tests can script the deal.
#include <cstddef>
#include <vector>

#include "engine/services/random.h"

namespace match {

using IdList = std::vector<int>;

struct DealTable {
    IdList stock; // first element: the top card
    IdList your;
    IdList enemy; // in the order the computer plays from
    IdList field;
};

struct DealSetup {
    int level = 3;   // _enemy_level
    int charNo = 0;  // _char_no
    int renshou = 0; // the player's win streak
    bool lucky = false;
    int heroHp = 10;
    int playerHp = 20;
    // The catch-up flag as set-up left it; level 7 and up decide it afresh.
    bool catchUp = false;
    // The helps, for balance runs: without `brights` the player is handed none, without
    // `handicap` the computer is handed no set or brights, without `catchUpHelp` the computer
    // never plays catch-up.
    bool brights = true;
    bool handicap = true;
    bool catchUpHelp = true;
};

// How the computer's hand was put in order.
enum class HandOrder { Dealt, YakuMembersFirst, SetFirst };

// What the check for three of a month did, in order, for the log.
struct DealNote {
    enum class Kind : unsigned char { FieldExchange, HandExchange, Stuck, Reshuffled } kind;
    int value = 0; // the month exchanged, or the passes made before the reshuffle
    bool operator==(const DealNote&) const = default;
};
using DealNotes = std::vector<DealNote>;

struct DealResult {
    int brights = 0; // B: brights handed to the player
    int penalty = 0; // P: the computer's handicap count
    int setKind = 0; // K: 0 brights, 1 boar-deer-butterflies, 2 poem ribbons, 3 blue ribbons
    bool catchUp = false;
    HandOrder order = HandOrder::Dealt;
    // For the log: the opponent, the handicap as the level gave it, the hands' sizes at the end,
    // how often the stock ran out (a broken table) and the checks' exchanges.
    int charNo = 0;
    int levelPenalty = 0;
    int yourCards = 0, enemyCards = 0;
    int stockRanOut = 0;
    DealNotes notes;
    bool operator==(const DealResult&) const = default;
};

// The cards of set kind K that go first in the computer's hand.
const IdList& setKindCards(int kind);

// `times` draws: take the card at a random position out and append it at the end.
void shuffleList(IdList& cards, int times, yume::Random& random);
inline constexpr int kStockShuffles = 500;
// What the deal hands out: 8 cards to each hand and 8 to the field; the rest is the stock.
inline constexpr size_t kHandSize = 8;
inline constexpr size_t kFieldSize = 8;
inline constexpr int kHandShuffles = 100;

// No month three times on the field: exchanges with the stock, then a reshuffle of the stock.
void check3Cards(IdList& field, IdList& stock, yume::Random& random, DealNotes& notes);
// The same on the player's hand; brights never leave it.
void check3CardsTefuda(IdList& hand, IdList& stock, yume::Random& random, DealNotes& notes);

// Removes from `list` the first card of each id in `ids`.
void removeFirstOfEach(IdList& list, const IdList& ids);
// Moves each of `ids`, in order, to the end of `hand`.
void moveToEnd(IdList& hand, const IdList& ids);

// The whole deal from a full stock: 8 to each hand, 8 to the field, 24 left in the stock.
DealResult deal(DealTable& table, const DealSetup& setup, yume::Random& random);

} // namespace match
