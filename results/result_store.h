#pragma once
// What the round result and the match scene keep in the settings store besides the round's
// settlement (results::settleRound): how a finished match ended, the share reward, and the
// values they show.
#include <string>

namespace results {

// "game_result" of the stored purses, flushed: the final result reads how the match ended.
void storeGameResult();

// The opponent's name as the title stored it.
std::string opponentName();

// Experience counts twice while a bonus play is in force.
bool experienceDoubled();

// The day stamp of the last share ("last_tweet").
int lastShareStamp();
// A share earned `reward` experience on the day `stamp`: both stored, flushed.
void storeShareReward(int reward, int stamp);

} // namespace results
