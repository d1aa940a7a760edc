#pragma once
// The state of a round of the standard match, on card ids: the fifteen lists in the save file's
// order (stock, hands, field, the eight captured piles, the capture being scored and the two get
// lists), the turn phase, and the match's flags and purses that the rules read. Copyable and
// comparable; nothing in it knows a node, a file or the settings store.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/services/random.h"
#include "match/round/card_table.h"
#include "match/round/deal.h"
#include "match/round/yaku.h"

namespace match {

// The lists in the save file's order; the first twelve are the table itself (stock, hands,
// field, the eight piles), every card lying in exactly one of them.
enum SavedList : size_t {
    kSavedStock,
    kSavedYourHand,
    kSavedEnemyHand,
    kSavedField,
    kSavedYour1,
    kSavedYour5,
    kSavedYour10,
    kSavedYour20,
    kSavedEnemy1,
    kSavedEnemy5,
    kSavedEnemy10,
    kSavedEnemy20,
    kSavedNowGet,
    kSavedYourGet,
    kSavedEnemyGet,
    kSavedListCount
};
inline constexpr size_t kSavedTableLists = 12;
using RoundLists = std::array<IdList, kSavedListCount>;

// Where the round stands: what the side to move may do next. The player's own choices are a hand
// card and a field card; every other step (a played or drawn card landing, a draw from the stock,
// the computer's hand card, the end of a turn, the mover's decision after a yaku) is the model's
// own, made when the presentation gets to it.
enum class Phase : unsigned char {
    Dealing,             // the lists are being filled: no play yet
    BetweenTurns,        // the deal is done, or a turn ended: the other side moves next
    PlayerHand,          // the player plays a hand card
    PlayerChoosesPlayed, // the played card matches two field cards: the player takes one
    PlayerPlayedLands,   // the played card lands: captures or is discarded
    PlayerDraws,         // the player's draw from the stock
    PlayerChoosesDrawn,  // the drawn card matches two field cards: the player takes one
    PlayerDrawnLands,    // the drawn card lands
    ComputerHand,        // the computer plays a hand card
    ComputerPlayedLands,
    ComputerDraws,
    ComputerDrawnLands,
    TurnOver,            // the mover's cards are down: new yaku are announced, or the turn passes
    Announced,           // the new yaku were shown: the mover decides
    PlayerAsked,         // the player calls koi-koi or stops
    RoundWon,            // the mover stopped: roundResult says who won
    RoundDrawn,          // the last cards are down with no yaku
};
const char* phaseName(Phase phase);

// How often the rigged draws and the koi-koi calls came up in the round being played; balance
// runs read it when the round ends. A resumed round counts from its resumption.
struct RoundTally {
    int favouredEnemyDraws = 0;
    int favouredPlayerDraws = 0;
    int koikoiPlayer = 0;
    int koikoiEnemy = 0;
    bool operator==(const RoundTally&) const = default;
};

// The computer's and the player's helps, each decided at one place of the rules. All on in the
// game; balance runs switch them off one by one to see what each is worth.
struct Helps {
    // The rigged deal, a side each: the player's brights (a fresh start, a lucky round), and the
    // computer's handicap by level (its set or brights, catch-up's extra card included).
    bool playerBrights = true;
    bool computerHandicap = true;
    // The draws from the stock that look for a match, a side each.
    bool favouredDrawsPlayer = true;
    bool favouredDrawsComputer = true;
    bool computerKoikoiBonus = true; // the computer's draw bonus after its koi-koi call
    bool luckyDraw = true;           // a lucky round earned by capturing card 123
    bool catchUp = true;             // the computer's extra handicap while it is behind
    bool operator==(const Helps&) const = default;
};

struct RoundState {
    RoundLists lists;

    Phase phase = Phase::Dealing;
    // The side whose turn it is (or was, between turns).
    bool computerMoves = false;
    // The card being played from a hand or drawn, and the field card it takes; 0 for none.
    int current = 0;
    int target = 0;

    // The match, as set up from the settings store.
    int level = 3;
    int charNo = 0;
    int renshou = 0;
    // Both purses, read again at the start of every round and on resume.
    int heroHp = 10;
    int playerHp = 20;

    int torimo = 0; // the lucky flag: the round is lucky while it is above 0
    bool catchUp = false;
    bool bigYaku = false; // 五光 or 四光 was formed in this match: the computer stops after a yaku
    int koikoi = 0;       // a koi-koi call is in force
    bool bonusPlayer = false;
    bool bonusEnemy = false;

    YakuFlags yakuNow{};             // formed by the captures of the current turn
    std::vector<int> announcements;  // yaku indexes waiting to be announced, かす first
    int roundResult = 0;             // 1 the player won the round, 2 the computer
    DealResult deal;
    RoundTally tally;
    Helps helps;
    // The rules' generator: every draw of the rules comes from here, so a copy plays on as the
    // original does.
    yume::Random random;

    IdList& stock() { return lists[kSavedStock]; }
    IdList& your() { return lists[kSavedYourHand]; }
    IdList& enemy() { return lists[kSavedEnemyHand]; }
    IdList& field() { return lists[kSavedField]; }
    IdList& nowGet() { return lists[kSavedNowGet]; }
    IdList& yourGet() { return lists[kSavedYourGet]; }
    IdList& enemyGet() { return lists[kSavedEnemyGet]; }
    const IdList& stock() const { return lists[kSavedStock]; }
    const IdList& your() const { return lists[kSavedYourHand]; }
    const IdList& enemy() const { return lists[kSavedEnemyHand]; }
    const IdList& field() const { return lists[kSavedField]; }
    const IdList& yourGet() const { return lists[kSavedYourGet]; }
    const IdList& enemyGet() const { return lists[kSavedEnemyGet]; }
    // A side's captured pile for a rank (20, 10, 5, anything else 1).
    static size_t pileList(bool your, int rank) {
        const size_t first = your ? kSavedYour1 : kSavedEnemy1;
        return first + (rank == kRankBright ? 3 : rank == kRankTane ? 2 : rank == kRankTanzaku ? 1 : 0);
    }
    IdList& pile(bool your, int rank) { return lists[pileList(your, rank)]; }
    const IdList& pile(bool your, int rank) const { return lists[pileList(your, rank)]; }

    bool computerMoving() const { return computerMoves; }

    bool operator==(const RoundState&) const = default;
};

} // namespace match
