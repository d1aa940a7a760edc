/*
 * Checks the choice of a share reward: hour, remaining amount, level and the stamp of the last
 * share decide a tier, and the tier then picks the balloon picture and the reward. The functions
 * get their input as arguments, so no store or scene is set up. Tier 0 stands for no reward.
 */
#include <gtest/gtest.h>

#include "results/share_reward.h"

using results::shareRewardTier;

// The limits are exclusive: at an even hour 501 gives tier 2 but 500 tier 1, and 100 gives
// nothing.
TEST(ShareReward, TierByHourRemainderAndLevel) {
    struct Case {
        int hour, remain, level, lastTweet, want;
    };
    // Day 2 of the year: the odd hour 13 stamps as 213.
    const Case cases[] = {
        {13, 6000, 30, 0, 5},   {13, 5000, 30, 0, 4},   {13, 2500, 30, 0, 4}, {13, 1500, 30, 0, 3},
        {13, 800, 9, 0, 2},     {13, 800, 10, 0, 0},    {13, 300, 4, 0, 1},   {13, 300, 5, 0, 0},
        {13, 100, 1, 0, 0},     {13, 6000, 30, 213, 0}, // already shared this hour today
        {13, 6000, 30, 113, 5},                         // the same hour of another day
        {12, 6000, 9, 212, 2},  {12, 6000, 10, 0, 0},   {12, 501, 1, 0, 2},   {12, 500, 4, 0, 1},
        {12, 101, 4, 0, 1},     {12, 100, 1, 0, 0},     {0, 300, 5, 0, 0},
    };
    for (const Case& c : cases) {
        yume::LocalTime t;
        t.yearDay = 2;
        t.hour = c.hour;
        EXPECT_EQ(shareRewardTier(t, c.remain, c.level, c.lastTweet), c.want)
            << c.hour << "h R " << c.remain << " L " << c.level << " last " << c.lastTweet;
    }
}

TEST(ShareReward, EveryThresholdLiesAboveItsReward) {
    yume::LocalTime odd;
    odd.hour = 1;
    for (int remain = 0; remain <= 6000; ++remain)
        for (int level : {1, 5, 10}) {
            // -1 matches no stamp, so the repeat check does not turn a tier into 0 here.
            const int tier = shareRewardTier(odd, remain, level, -1);
            if (tier > 0) {
                EXPECT_GT(remain, results::shareReward(tier)) << remain;
            }
        }
}

TEST(ShareReward, BalloonFramesAndRewards) {
    EXPECT_EQ(results::shareBalloonFrame(0), "");
    EXPECT_EQ(results::shareBalloonFrame(1), "fukidashi_twitter_100.png");
    EXPECT_EQ(results::shareBalloonFrame(5), "fukidashi_twitter_5000.png");
    EXPECT_EQ(results::shareReward(6), 0);
    EXPECT_EQ(results::shareReward(-1), 0);
}
