#pragma once
// A round of the standard match as a model on card ids. Each call is one step of the turn
// machine: the match scene makes them at the moments its animations reach them, the simulator's
// rules engine one after the other, and both get the same round. Every rule of play lives here
// (or in the rule files beside it): month matching, the draws, the computer's choices, the yaku
// check, koi-koi and the end of the round. What the rules need of the settings store comes in as
// values and what must be stored goes out as values; the random draws come from the generator
// given at construction (the rules' own, rulesRandom()), in the order the rules make them.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/random.h"
#include "match/round/round_state.h"

namespace match {

// How a played or drawn card is resolved: discarded onto the field, capturing its one match (or
// the better of two, for the computer), or waiting for the player to pick one of two.
enum class Resolution { Discard, Capture, Choose };

// What comes after a hand card's or a drawn card's move.
enum class FollowUp { PlayerDraw, ComputerDraw, TurnEnd };

// How a turn ends: its new yaku are announced, the other side moves, or the round is drawn.
enum class TurnEnd { Announce, NextTurn, Drawn };

// After the announcements: the player is asked, or the mover stops, or the computer plays on.
enum class Decision { AskPlayer, Stop, Koikoi };

struct Capture {
    bool newYaku = false;
    // The lucky flag changed with card 123 and is to be stored (the state holds its value).
    bool storeLucky = false;
};

struct Draw {
    int card = 0;
    bool favoured = false;
    Resolution resolution = Resolution::Discard;
};

// The yaku of a side's captured cards, with their values in mon.
struct YakuScore {
    std::vector<int> formed; // yaku indexes in index order
    std::vector<int> values; // one per formed yaku
    int total = 0;
};
YakuScore scoreYaku(const IdList& cards);
// The names of the formed yaku, in index order (makeYakuString).
std::vector<std::string> yakuNames(const IdList& cards);
// "%d文" of a value.
std::string monText(int mon);

class Round {
  public:
    explicit Round(yume::Random& random);

    RoundState& state() { return _s; }
    const RoundState& state() const { return _s; }
    yume::Random& random() { return *_random; }

    // ---- the match ----
    // A match's set-up: its opponent and level, the player's streak (a long one at the low
    // levels makes the computer play catch-up for the whole match) and the koi-koi call in force.
    void startMatch(int level, int charNo, int renshou, int koikoi);

    // ---- a round's start ----
    // Empties the lists, phase 0; the lucky flag as stored, and against the opponent with the
    // lucky counter the counter moves on: returns the counter to store, if there is one.
    std::optional<int> beginRound(int storedLucky, int luckyCounter);
    // The 48 cards in the stock, shuffled.
    void shuffleDeck();
    void setPurses(int heroHp, int playerHp);
    // The rigged deal of the full stock.
    void deal();
    // One stored lucky flag serves one round: what to store once this round has taken it.
    std::optional<int> luckyFlagAfterDeal() const;

    // ---- the player's turn ----
    void beginPlayerTurn();
    // Whether a field card has the card's month.
    bool hasMatch(int id) const;
    // The field cards of the card's month, in field order.
    IdList matchesOf(int id) const;
    // Phase 1: the hand card is played; nothing when it is not in the hand or not the time.
    std::optional<Resolution> playHandCard(int id);
    // Phase 2 or 5: the field card the played or drawn card takes; false when it cannot.
    bool takeFieldCard(int id);
    // The draws from the stock; nothing when the stock is empty (a broken table).
    std::optional<Draw> drawForPlayer();

    // ---- the computer's turn ----
    // Its hand card (phase 11); nothing for an empty hand (phase 12, the turn ends).
    std::optional<Resolution> computerPlay();
    std::optional<Draw> drawForComputer();

    // ---- both sides ----
    // The current card takes the target: both go to the mover's get list and piles.
    Capture capture();
    // Decided when a move's animation starts: what follows it.
    FollowUp followUp();
    // Lists the new yaku to announce and says how the turn ends.
    TurnEnd finishTurn();
    // The change of sides; true when the player moves next (phase 1).
    bool changeTurn();
    // After the announcements.
    Decision decide();
    // A koi-koi call by the mover; true when no call was in force before.
    bool callKoikoi();
    // The mover stops and wins; true when a koi-koi call was in force (now cleared).
    bool stop();
    // After a drawn round or a round result: the next round starts without a call in force.
    void clearAfterRestart();

    // ---- scoring and display ----
    const IdList& winnerCards() const;
    // The round's experience: the rank points of the player's captured cards, whoever won.
    int experience() const;
    // The reach texts, the player's and the opponent's.
    std::pair<std::string, std::string> reachTexts() const;

    // ---- resume ----
    // The saved lists; the move goes to the side whose turn it was (phase 10 for the player's,
    // 0 for the computer's, as the change of turn reads them).
    void restore(const RoundLists& lists);

  private:
    // The card at `index` drawn from the stock, turned up and resolved.
    Draw drawFromStock(bool favoured, size_t index, bool player);
    // The drawn card turned up and resolved; the player picks between two matches.
    Resolution resolveDrawn(int card, bool playerChooses);
    void take(IdList& list, int id);

    RoundState _s;
    yume::Random* _random;
};

} // namespace match
