#pragma once
// The player's records between matches: the win streak and the weekly points, a rolling
// seven-day sum kept as one counter per weekday, so today's counter always holds the points of
// about the last seven days. All of it lives in the settings store.
#include <cstdint>

namespace results {

// A round won: the streak grows by one and the best streak follows it. Not flushed: the round's
// settlement stores it with everything else.
void countStreak();
// The same, flushed at once.
void checkMission();


// Submits today's counter (the local weekday of now) to the weekly leaderboard.
void sendPt();

// The rolling reset the title runs every time it is built, with the clock read then: one counter
// is cleared per whole 24 hours since the last reset, yesterday's weekday first and going back,
// at most all seven. The periods run from the last reset, not from midnight.
void resetPt();
// The same at a given moment (seconds since the epoch) and its local weekday (0 Sunday).
void resetPt(int64_t now, int weekday);

} // namespace results
