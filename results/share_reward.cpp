/*
 * Works out the reward for sharing from the hour, the missing experience and the level, without
 * keeping any state. shareRewardTier() picks a tier, which shareReward() and shareBalloonFrame()
 * turn into an amount and a picture name.
 */
#include "results/share_reward.h"

#include <array>

namespace results {
namespace {

constexpr std::array<int, kMaxShareTier + 1> kRewards = {0, 100, 500, 1000, 2000, 5000};

// The tiers every hour offers: 2 up to level 9 above 500 missing, 1 up to level 4 above 100.
int plainTier(int remain, int level) {
    // A level too high gives no reward at all, not the next lower tier: 800 missing at level 12
    // returns 0.
    if (remain > 500) return level <= 9 ? 2 : 0;
    if (remain > 100) return level <= 4 ? 1 : 0;
    return 0;
}

} // namespace

int shareStamp(const yume::LocalTime& time) {
    // Hours stay below 100, so stamps within a year are distinct: day 45 at 13 hours gives 4513.
    return time.yearDay * 100 + time.hour;
}

int shareRewardTier(const yume::LocalTime& time, int remain, int level, int lastTweet) {
    if (time.hour % 2 == 0) return plainTier(remain, level);
    if (remain <= 100 || shareStamp(time) == lastTweet) return 0;
    if (remain > 5000) return 5;
    if (remain > 2000) return 4;
    if (remain > 1000) return 3;
    return plainTier(remain, level);
}

int shareReward(int tier) {
    return tier >= 0 && tier <= kMaxShareTier ? kRewards[tier] : 0;
}

std::string shareBalloonFrame(int tier) {
    const int reward = shareReward(tier);
    return reward > 0 ? "fukidashi_twitter_" + std::to_string(reward) + ".png" : std::string();
}

std::string shareText(const std::string& opponentName, const std::string& storeLink) {
    return " " + opponentName + "と対決中 #" + opponentName + " #ゆめがたり 無料花札アプリ【iOS/Android】 " +
           storeLink + " ";
}

} // namespace results
