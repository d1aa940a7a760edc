#pragma once
// The experience a share of the round result may earn: a tier by the local hour, the experience
// still missing and the player level. In odd hours the bigger tiers are offered once per hour.
#include <string>

#include "engine/services/clock.h"

namespace results {

inline constexpr int kMaxShareTier = 5;

// "last_tweet" form of a moment: day of the year × 100 + hour.
int shareStamp(const yume::LocalTime& time);

// 0 (no reward) to 5, for the remaining experience and the level after the round.
int shareRewardTier(const yume::LocalTime& time, int remain, int level, int lastTweet);

// Experience a tier gives: 100, 500, 1000, 2000, 5000; 0 for tier 0 or out of range.
int shareReward(int tier);

// The balloon frame on the share button, "fukidashi_twitter_<reward>.png"; empty for tier 0.
std::string shareBalloonFrame(int tier);

// The text posted with the screenshot.
std::string shareText(const std::string& opponentName, const std::string& storeLink);

} // namespace results
