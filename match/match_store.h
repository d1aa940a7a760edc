#pragma once
// The match's adapter to the settings store: each step of a match's life that the store must
// keep, written and flushed in the order the match takes them, so a process that dies between two
// steps resumes from the last one. The match scene, its koi-koi question and the simulator's
// rules engine keep the match only through here; the round's settlement has its own adapter
// (results::settleRound).
#include <optional>
#include <string>

namespace match {

class Round;

namespace stored {

// The match the title chose, and how far it went: "saikai" 0 a new match, 1 the saved round
// goes on, anything else a new round of this match.
struct MatchOpening {
    int level = 0;
    int charNo = 0;
    int streak = 0;
    int saikai = 0;
    int koikoi = 0; // the koi-koi call in force in the saved round
    bool newMatch() const { return saikai < 1; }
};
MatchOpening readMatch();

// The opponent's name as the title stored it with the match.
std::string opponentName();

// Opens the stored match on `round`. A new match has no koi-koi call in force: that is stored and
// flushed at once; its purses follow with storeNewMatchPurses().
MatchOpening openMatch(Round& round);

// The purses of a new match for its level, flushed.
void storeNewMatchPurses(int enemyLevel);

// The stored purses, handed to the round.
void loadPurses(Round& round);

// A round begins: the player's koi-koi calls of the round are cleared (flushed), and the round
// starts from the stored lucky flag and counter. What it returns is the lucky counter to store
// with storeLuckyCounter().
std::optional<int> beginRound(Round& round);
void storeLuckyCounter(int counter);

// The round is dealt and saved: "saikai" 1, flushed; then the lucky flag the deal spent, if any.
void markRoundInPlay();
void storeLuckyFlagAfterDeal(const Round& round);
// A capture changed the lucky flag.
void storeLuckyFlag(int flag);

// The player called koi-koi: the round's count of calls (flushed).
void countPlayerKoikoi();
// A koi-koi call is in force, or no longer (flushed).
void storeKoikoiCall(bool inForce);

} // namespace stored
} // namespace match
