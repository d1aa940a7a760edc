#pragma once
// The player's statistics as the store holds them, read in one go for the statistics screen. Only
// reads: every value is written by the match and its results.
#include <array>
#include <vector>

#include "progress/keys.h"

namespace progress {

struct Statistics {
    int wins = 0, losses = 0;
    int streak = 0, bestStreak = 0;
    int totalMon = 0;
    int fiveBrightsTotal = 0;
    // The current (or last) match: how often the player scored each yaku, in yaku order, and the
    // mon of its rounds.
    std::array<int, keys::kYakuCounters.size()> yakuThisMatch{};
    int pointsThisMatch = 0;

    bool hasRounds() const { return wins > 0 || losses > 0; }
    // Rounds won in a hundred rounds played, rounded down; 0 before the first round.
    int winPercent() const;
};
Statistics readStatistics();

// How many of an opponent's nine levels the player has beaten.
int levelsBeaten(int charNo);

} // namespace progress
