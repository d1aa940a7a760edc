#pragma once
// A round of the standard match as a model on card ids: a state that answers the plays legal now
// and applies one at a time, telling what happened as events. The match scene applies them at the
// moments its animations reach them, the simulator's rules engine one after the other, and both
// get the same round. Every rule of play lives here (or in the rule files beside it): month
// matching, the draws, the computer's choices, the yaku check, koi-koi and the end of the round.
// What the rules need of the settings store comes in as values and what must be stored goes out
// as values; the random draws come from the state's own generator, in the order the rules make
// them. The model logs nothing: round_log.h words its events.
#include <array>
#include <cstddef>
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

// How a turn ends: its new yaku are announced, the other side moves, or the round is drawn.
enum class TurnEnd { Announce, NextTurn, Drawn };

// A play of the side to move, or one of the model's own steps.
enum class PlayKind : unsigned char {
    HandCard,     // the player's hand card (card)
    FieldCard,    // the field card the player's played or drawn card takes (card)
    Land,         // the played or drawn card lands: its capture is made
    Draw,         // the mover's draw from the stock
    ComputerCard, // the computer chooses and plays its hand card
    EndTurn,      // the turn's cards are down: its new yaku, or the next turn, or a drawn round
    Decide,       // after the announcements: the player is asked, or the mover stops or plays on
    Koikoi,       // the player plays on
    Stop,         // the player stops and takes the round
    NextTurn,     // the other side moves
};
struct Play {
    PlayKind kind = PlayKind::NextTurn;
    int card = 0;
    bool operator==(const Play&) const = default;
};
const char* playName(PlayKind kind);

// What a play did, in order.
struct Event {
    enum class Kind : unsigned char {
        Played,      // card left the mover's hand (resolution; target when it captures)
        Took,        // the player chose target for current
        Drew,        // card turned up from the stock (favoured, resolution, fieldBefore/After)
        StockEmpty,  // a draw found the stock empty (a broken table): the turn ends
        HandEmpty,   // the computer's hand was empty: the turn ends
        Landed,      // current landed: captured target when it is not 0 (newYaku, storeLucky)
        TurnEnded,   // end; fieldBefore is the field's size
        Asked,       // the player is asked to call koi-koi or stop
        KoikoiCalled, // first when no call was in force before
        Stopped,     // the mover won the round; first when a call in force was cleared
        TurnChanged, // computer says who moves now
    };
    Kind kind = Kind::Played;
    int card = 0;
    int target = 0;
    Resolution resolution = Resolution::Discard;
    TurnEnd end = TurnEnd::NextTurn;
    bool computer = false; // the side the event is about
    bool favoured = false;
    bool newYaku = false;
    bool storeLucky = false; // the lucky flag changed with card 123 and is to be stored
    bool first = false;
    int charNo = 0;
    int fieldBefore = 0, fieldAfter = 0;
    bool bonus = false;  // the computer's koi-koi draw bonus was in force
    int randomNo = -1;   // the draw that decided whether the computer's draw was favoured
};
using Events = std::vector<Event>;

// The legal plays of the moment: at most a full hand.
struct Plays {
    std::array<Play, 8> plays{};
    size_t count = 0;
    const Play* begin() const { return plays.data(); }
    const Play* end() const { return plays.data() + count; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Play& operator[](size_t i) const { return plays[i]; }
    void push(Play play) {
        if (count < plays.size()) plays[count++] = play;
    }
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
    Round() = default;
    explicit Round(const RoundState& state) : _s(state) {}

    RoundState& state() { return _s; }
    const RoundState& state() const { return _s; }
    yume::Random& random() { return _s.random; }

    // ---- the match ----
    // A match's set-up: its opponent and level, the player's streak (a long one at the low
    // levels makes the computer play catch-up for the whole match) and the koi-koi call in force.
    void startMatch(int level, int charNo, int renshou, int koikoi);

    // ---- a round's start ----
    // Empties the lists; the lucky flag as stored, and against the opponent with the lucky
    // counter the counter moves on: returns the counter to store, if there is one.
    std::optional<int> beginRound(int storedLucky, int luckyCounter);
    // The 48 cards in the stock, shuffled.
    void shuffleDeck();
    void setPurses(int heroHp, int playerHp);
    // The rigged deal of the full stock; the player moves first.
    void deal();
    // One stored lucky flag serves one round: what to store once this round has taken it.
    std::optional<int> luckyFlagAfterDeal() const;

    // ---- plays ----
    // The plays the side to move may make now.
    Plays legalPlays() const;
    bool isLegal(const Play& play) const;
    // Makes the play and puts what happened in `events`; an illegal play is refused: false, the
    // state and `events` left as they were.
    bool apply(const Play& play, Events& events);

    // Whether a field card has the card's month.
    bool hasMatch(int id) const;
    // The field cards of the card's month, in field order.
    IdList matchesOf(int id) const;

    // After a drawn round or a round result: the next round starts without a call in force.
    void clearAfterRestart();

    // ---- scoring and display ----
    const IdList& winnerCards() const;
    // The round's experience: the rank points of the player's captured cards, whoever won.
    int experience() const;
    // The reach texts, the player's and the opponent's.
    std::pair<std::string, std::string> reachTexts() const;

    // ---- resume ----
    // The saved lists; the move goes to the side whose turn it was (equal hands: the player's).
    void restore(const RoundLists& lists);

  private:
    void playHandCard(int id, Events& events);
    void takeFieldCard(int id, Events& events);
    void land(Events& events);
    void draw(Events& events);
    void computerPlay(Events& events);
    void finishTurn(Events& events);
    void decide(Events& events);
    void callKoikoi(Events& events);
    void stop(Events& events);
    void changeTurn(Events& events);
    // The card at `index` drawn from the stock, turned up and resolved.
    void drawFromStock(bool favoured, size_t index, Event& drew);
    void take(IdList& list, int id);

    RoundState _s;
};

} // namespace match
