#pragma once
// Settling a won or lost round into the settings store: the win and loss counters, the mon moved
// out of the loser's purse, experience and level, the clear record of a won match, "saikai", the
// weekly points and the streak. All of it goes to the disk in one flush before it returns, so the
// presentation that follows can be interrupted without losing any of it, and a process that dies
// at any moment leaves the round either wholly settled or not settled at all.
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

struct RoundSettlement {
    bool playerWon = false;
    int charNo = 0;
    int points = 0;
    int heroBefore = 0, heroAfter = 0;
    int playerBefore = 0;
    int playerAfterRound = 0;   // the player's purse after this round's loss, before any refill
    int playerAfter = 0;        // and after the refill of a level-up
    bool purseRefilled = false; // a level-up refilled the player's purse
    ExperienceGain experience;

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

RoundSettlement settleRound(const RoundOutcome& outcome);

} // namespace results
