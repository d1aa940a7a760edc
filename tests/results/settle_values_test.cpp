// The round's settlement as a function on values: no store, no overlay, no director.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "results/round_settlement.h"

namespace {

using results::RoundOutcome;
using results::RoundSettlement;
using results::StoredMatchValues;

// The numbers are chosen so that small changes show. The streak equals the best streak, so one win
// raises both to 3. An experience remainder of 500 is used up exactly by a round worth 500, and
// the seven weekday counters all differ, so a mixed-up day would be noticed.
StoredMatchValues midMatch() {
    StoredMatchValues v;
    v.charNo = 12;
    v.enemyLevel = 4;
    v.heroPurse = 10;
    v.playerPurse = 14;
    v.winCount = 3;
    v.loseCount = 5;
    v.streak = 2;
    v.bestStreak = 2;
    v.playerLevel = 3;
    v.expRemain = 500;
    v.season = 1;
    v.weekdayPoints = {1, 2, 3, 4, 5, 6, 7};
    return v;
}

using V = yume::Value;

TEST(SettleValues, ATableOfRounds) {
    struct Case {
        const char* name;
        StoredMatchValues stored;
        RoundOutcome outcome;
        // An empty optional means that the settlement must not write that value. The exceptions
        // are remain and item: when they are empty, the loop below leaves them unchecked.
        std::optional<int> hero, player, win, lose, streak, best, level, remain, item, gameResult;
        bool weekly;
        bool levelUpNotice;
    };
    StoredMatchValues bestAhead = midMatch();
    bestAhead.bestStreak = 9;
    // Two above the minimum is less than the 5 points taken, so a plain subtraction would
    // overflow. The purse has to stop at INT_MIN, which still counts as empty and ends the match.
    StoredMatchValues overflowing = midMatch();
    overflowing.heroPurse = INT_MIN + 2;
    overflowing.playerPurse = INT_MIN + 2;
    overflowing.winCount = INT_MAX;
    overflowing.loseCount = INT_MAX;
    // A remainder of 0 means that even a round without experience triggers the level-up. The level
    // is already at the maximum, so both the next level and the refill of level + 19 have to stop
    // at INT_MAX.
    StoredMatchValues topLevel = midMatch();
    topLevel.playerLevel = INT_MAX;
    topLevel.expRemain = 0;
    StoredMatchValues excluded = midMatch();
    excluded.charNo = 33;
    StoredMatchValues lastMon = midMatch();
    lastMon.playerPurse = 3;
    // Each outcome lists won, points and experience. In the first level-up row 500 - 500 = 0
    // raises level 3 to 4, replaces the purse of 14 - 6 = 8 with 4 + 19 = 23 and starts a new
    // remainder of 700. In the next row 900 overshoots by 400, which is taken from the new
    // remainder: 700 - 400 = 300. There the purse is 3 - 5 = -2, so it gets no refill and the
    // match is lost.
    const std::vector<Case> cases = {
        {"a won round", midMatch(), {true, 7, 40}, 3, {}, 4, {}, 3, 3, {}, 460, {}, {}, true, false},
        {"a lost round breaks the streak", midMatch(), {false, 6, 40}, {}, 8, {}, 6, 0, {}, {}, 460, {}, {}, false, false},
        {"the best streak stays ahead", bestAhead, {true, 1, 0}, 9, {}, 4, {}, 3, {}, {}, 500, {}, {}, true, false},
        {"a won match stores its result and item", midMatch(), {true, 12, 0}, -2, {}, 4, {}, 3, 3, {}, 500, 124, 1, true, false},
        {"a lost match stores its result", lastMon, {false, 3, 0}, {}, 0, {}, 6, 0, {}, {}, 500, {}, 2, false, false},
        {"a level-up refills a purse holding mon: level + 19", midMatch(), {false, 6, 500}, {}, 23, {}, 6, 0, {}, 4, 700, {}, {}, false, true},
        {"a level-up leaves an empty purse empty", lastMon, {false, 5, 900}, {}, -2, {}, 6, 0, {}, 4, 300, {}, 2, false, true},
        {"opponents 31 to 35 earn no weekly points", excluded, {true, 7, 0}, 3, {}, 4, {}, 3, 3, {}, 500, {}, {}, false, false},
        {"counters and purses stop at the int range", overflowing, {true, 5, 0}, INT_MIN, {}, INT_MAX, {}, 3, 3, {}, 500, 124, 1, true, false},
        {"the refill of the top level saturates", topLevel, {false, 1, 0}, {}, INT_MAX, {}, 6, 0, {}, INT_MAX, {}, {}, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoundSettlement s = results::settle(c.stored, c.outcome);
        const results::SettlementWrites& w = s.writes;
        EXPECT_EQ(w.heroPurse, c.hero);
        EXPECT_EQ(w.playerPurse, c.player);
        EXPECT_EQ(w.winCount, c.win);
        EXPECT_EQ(w.loseCount, c.lose);
        EXPECT_EQ(w.streak, c.streak);
        EXPECT_EQ(w.bestStreak, c.best);
        EXPECT_EQ(w.playerLevel, c.level);
        // Only the top level row leaves the remainder open; all others state it.
        if (c.remain) {
            EXPECT_EQ(w.expRemain, c.remain);
        }
        if (c.item) {
            EXPECT_EQ(w.itemGetFlg, c.item);
        }
        EXPECT_EQ(w.gameResult, c.gameResult);
        // A match is over exactly when a result is written: 1 for a won match, 2 for a lost one,
        // and nothing while the loser's purse still holds mon.
        EXPECT_EQ(s.matchOver(), c.gameResult.has_value());
        EXPECT_EQ(w.saikai, 2) << "the round's save is spent";
        EXPECT_EQ(s.postWeeklyPoints, c.weekly);
        // The counters are written in the same rounds whose points are posted, so a lost round or
        // an excluded opponent leaves them untouched.
        EXPECT_EQ(w.weekdayPoints.has_value(), c.weekly);
        EXPECT_EQ(s.experience.levelUp, c.levelUpNotice);
    }
}

TEST(SettleValues, WeeklyPointsAddTheOpponentNumberAndThePointsToEveryDay) {
    const RoundSettlement s = results::settle(midMatch(), {true, 7, 0});
    ASSERT_TRUE(s.writes.weekdayPoints);
    // Every day gains 12 + 7 = 19, so the counters 1 to 7 become 20 to 26.
    EXPECT_EQ(*s.writes.weekdayPoints, (std::array<int, 7>{20, 21, 22, 23, 24, 25, 26}));
}

TEST(SettleValues, AWonMatchRecordsItsClearAndMayOpenTheNextSeason) {
    struct Case {
        const char* name;
        int enemyLevel;
        std::map<int, int> clears;
        std::optional<int> clear, item, season;
    };
    // A clear is stored as the beaten level plus one, so 10 means that level 9 is beaten. In the
    // third row opponent 12 is still read as 9, yet the season opens: the roster scan has to count
    // the clear being won in this same settlement. In the second row the item is written as 0, not
    // left out, which overwrites an earlier item.
    const std::vector<Case> cases = {
        {"a level at the record raises it", 4, {{12, 4}}, 5, 124, {}},
        {"a level below the record changes nothing and wins no item", 3, {{12, 5}}, {}, 0, {}},
        {"the top level with the roster cleared opens the next season", 9, {{12, 9}, {11, 10}}, 10, 129, 2},
        {"the top level with an opponent left keeps the season", 9, {{12, 9}, {11, 9}}, 10, 129, {}},
    };
    const yume::ValueMap season{
        {"char_list", yume::ValueVector{V(yume::ValueMap{{"char_no", 11}}), V(yume::ValueMap{{"char_no", 12}})}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredMatchValues v = midMatch();
        // One mon against one point makes every case end the match, without which no clear would
        // be recorded.
        v.heroPurse = 1;
        v.enemyLevel = c.enemyLevel;
        // An opponent without a record reads as 1, the first level. Capturing by reference is fine
        // because settle runs within the same pass, while c is alive.
        v.clearOf = [&](int charNo) { auto it = c.clears.find(charNo); return it == c.clears.end() ? 1 : it->second; };
        const RoundSettlement s = results::settle(v, {true, 1, 0, &season});
        EXPECT_EQ(s.writes.opponentClear, c.clear);
        EXPECT_EQ(s.writes.itemGetFlg, c.item);
        EXPECT_EQ(s.writes.season, c.season);
    }
}

TEST(SettleValues, ARosterEntryWithoutANumberEndsTheScan) {
    const yume::ValueMap season{{"char_list", yume::ValueVector{V(yume::ValueMap{{"char_no", 12}}), V(yume::ValueMap{}),
                                                                V(yume::ValueMap{{"char_no", 13}})}}};
    StoredMatchValues v = midMatch();
    v.heroPurse = 1;
    v.enemyLevel = 9;
    // Opponent 12 counts as cleared through this win, and the scan stops at the entry after it, so
    // the season opens and the early end is reported in a flag of its own.
    const RoundSettlement s = results::settle(v, {true, 1, 0, &season});
    EXPECT_TRUE(s.rosterScanEndedEarly);
    EXPECT_EQ(s.writes.season, 2) << "opponent 13 after the entry is not asked";
}

} // namespace
