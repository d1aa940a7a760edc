#pragma once
// The player's lifetime yaku records: a round the player won adds to each formed yaku's counter,
// to the five-brights total (posted to its leaderboard) and to the points totals. Not flushed:
// the round result's settlement that follows stores them in the same single write, so a process
// that dies in between has counted nothing yet.
#include "match/round/round.h"

namespace match {

void recordPlayerYaku(const YakuScore& score, int charNo);

} // namespace match
