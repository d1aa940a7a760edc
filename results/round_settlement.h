#pragma once
// The settlement of a won or lost round as a function on values: from what the settings store
// holds and the round's outcome to the values it must hold next and what to post. The win and
// loss counters, the mon moved out of the loser's purse, experience and level, the clear record
// and item of a won match, the next season, "saikai", "game_result", the weekly points and the
// streak. settleRound() is its one adapter to the store: it reads the values, settles them and
// writes the result in one flush.
#include <array>
#include <functional>
#include <optional>

#include "engine/core/value.h"
#include "results/experience.h"

namespace results {

struct RoundOutcome {
    bool playerWon = false;
    int points = 0;        // the round's value in mon
    int roundExp = 0;      // the round's experience before any opponent bonus
    // The current season dictionary (its "char_list" is the roster), or null for none. Read, not
    // copied: it is the shared object's whole season.
    const yume::ValueMap* season = nullptr;
};

inline constexpr int kWeekdays = 7;

// What a round's settlement reads from the store.
struct StoredMatchValues {
    int charNo = 0;
    int enemyLevel = 1;
    int heroPurse = 0, playerPurse = 0;
    int winCount = 0, loseCount = 0;
    int streak = 0, bestStreak = 0;
    int playerLevel = 1;
    int expRemain = 0; // with its default, the level table's entry for playerLevel
    int season = 1;
    std::array<int, kWeekdays> weekdayPoints{};
    // The stored clear record of an opponent ("clear_<char_no>"), asked only of a won match:
    // this match's opponent, then the season's roster while it may have been cleared.
    std::function<int(int charNo)> clearOf = [](int) { return 1; };
};

// The keys a settlement writes; what is absent stays as it was. A key written with the value it
// already held is still written, as the store then holds it even where it held only a default.
struct SettlementWrites {
    std::optional<int> winCount, loseCount, streak, bestStreak;
    std::optional<int> heroPurse, playerPurse;
    std::optional<int> playerLevel, expRemain;
    std::optional<int> opponentClear, itemGetFlg, season;
    std::optional<std::array<int, kWeekdays>> weekdayPoints;
    std::optional<int> gameResult;
    int saikai = 0;
};

struct RoundSettlement {
    bool playerWon = false;
    int charNo = 0;
    int points = 0;
    int heroBefore = 0, heroAfter = 0;
    int playerBefore = 0;
    int playerAfterRound = 0;   // the player's purse after this round's loss, before any refill
    int playerAfter = 0;        // and after the refill of a level-up
    bool purseRefilled = false; // a level-up refilled the player's purse
    ExperienceGain experience;  // its levelUp is the level-up notice to show
    bool postWeeklyPoints = false; // today's weekly points go to the leaderboard once stored
    bool rosterScanEndedEarly = false; // a roster entry without a character number was met
    SettlementWrites writes;

    bool matchOver() const;
};

// A match is over once either purse is empty: the round that emptied it settled the match, even
// if the program ended before the match left its scene. Nothing of it can be resumed, and it is
// no match to discard.
bool matchOver(int heroPurse, int playerPurse);

// "game_result" of a finished match: 1 when the opponent's purse is empty, else 2.
int gameResultFor(int heroPurse);

// The weekly points and the leaderboard leave out opponents 31 to 35.
bool countsForWeeklyPoints(int charNo);

// The settlement itself: no store, no log, no post.
RoundSettlement settle(const StoredMatchValues& stored, const RoundOutcome& outcome);

// Reads the store, settles and writes the result in one flush, then posts the weekly points.
RoundSettlement settleRound(const RoundOutcome& outcome);

} // namespace results
