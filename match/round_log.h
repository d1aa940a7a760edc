#pragma once
// The log lines of the round's events: the match scene and the simulator's rules engine both word
// what the round did through here, so their logs read alike line for line.
#include "match/round/round.h"

namespace match {

void logEvent(const Event& event);
// The deal's lines: the handicap, the exchanges against three of a month, the hands.
void logDeal(const DealResult& deal);
// Each event in order; nothing is worded when no one reads the log.
void logEvents(const Events& events);

} // namespace match
