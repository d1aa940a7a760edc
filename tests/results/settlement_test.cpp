// The settlement a round result stores before its first animation frame.
#include <limits>

#include "results/clear_record.h"
#include "results_fixture.h"

using namespace yume;

TEST_F(ResultsTest, AWonRoundEmptiesTheOpponentsPurseAndStoresEverythingBeforeAnyFrame) {
    store("char_no", 12);
    store("hero_hp", 10);
    store("player_hp", 14);
    store("win_count", 3);
    store("mission_renshou", 2);
    store("max_renshou", 2);
    store("pt_4", 100);
    match->yaku = {{"三光"}, {"7文"}, 7};
    match->exp = 40;

    // All stored values and the match's answers have to be in place before this call, because the
    // settlement happens while the overlay is built. The checks below run without a single frame.
    auto layer = showScore();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->isSettled());
    EXPECT_EQ(Director::shared().getTotalFrames(), 0u);
    EXPECT_TRUE(audio->effectsPlayed().empty()) << "no sound before the settlement is on disk";
    EXPECT_FALSE(match->yakuButtonVisible);
    // The winner's yaku is requested once and the answer reused; a second request would show up in
    // this count.
    EXPECT_EQ(match->yakuAsked, 1);

    // The winner's 7 points come off the opponent's purse, 10 - 7 = 3, and the player's own purse
    // gains nothing.
    EXPECT_EQ(onDisk("hero_hp"), 3);
    EXPECT_EQ(onDisk("player_hp"), 14);
    EXPECT_EQ(onDisk("win_count"), 4);
    EXPECT_EQ(onDisk("lose_count"), -9999);
    EXPECT_EQ(onDisk("saikai"), 2);
    EXPECT_EQ(onDisk("mission_renshou"), 3);
    EXPECT_EQ(onDisk("max_renshou"), 3);
    // No remainder was stored beforehand, so the count starts from 200: 200 - 40 = 160. That is
    // above 0, and so no level is written.
    EXPECT_EQ(onDisk("exp_remain_pt"), 160);
    EXPECT_EQ(onDisk("player_level"), -9999);
    // 12 + 7 on every weekday counter.
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(onDisk("pt_" + std::to_string(day)), day == 4 ? 119 : 19) << day;
    // A purse above 0 is no clear.
    EXPECT_EQ(onDisk("clear_12"), -9999);
    EXPECT_EQ(onDisk("item_get_flg"), -9999);
}

TEST_F(ResultsTest, ALostRoundEmptiesThePlayersPurseAndEndsTheStreak) {
    store("char_no", 12);
    store("player_hp", 20);
    store("hero_hp", 30);
    store("mission_renshou", 5);
    store("max_renshou", 5);
    match->result = 2;
    match->yaku = {{"猪鹿蝶"}, {"5文"}, 5};

    auto layer = showScore();
    EXPECT_EQ(Director::shared().getTotalFrames(), 0u);
    EXPECT_EQ(onDisk("player_hp"), 15);
    EXPECT_EQ(onDisk("hero_hp"), 30) << "the winner's purse keeps its mon";
    EXPECT_EQ(onDisk("lose_count"), 1);
    EXPECT_EQ(onDisk("win_count"), -9999);
    // The running streak is stored as 0, not removed, while the best streak keeps its 5.
    EXPECT_EQ(onDisk("mission_renshou"), 0);
    EXPECT_EQ(onDisk("max_renshou"), 5);
    EXPECT_EQ(onDisk("saikai"), 2);
    EXPECT_EQ(onDisk("pt_3"), -9999) << "a lost round earns no weekly points";
    EXPECT_EQ(host->count("postHighScore"), 0);
}

TEST_F(ResultsTest, ClearingAtOrAboveTheRecordStoresTheNextLevelAndTheItem) {
    struct Case {
        int charNo, level, record; // record 0: none stored
        int wantRecord, wantItem;  // -9999: not stored
    };
    const Case cases[] = {
        {12, 1, 0, 2, 121},   // first clear, record read as 1
        {12, 3, 3, 4, 123},   // at the record
        {203, 5, 2, 6, 235},  // above it; season 2's opponent 3
        {12, 2, 4, 4, 0},     // below it: the record stays, and no item (nor an earlier one)
    };
    for (const Case& c : cases) {
        UserDefault::reset();
        // The file has to go as well as the store in memory. Otherwise the next store would load
        // the previous case's values, and the clear_12 of one case would become the record of
        // another.
        std::filesystem::remove(res.dir / "writable" / "UserDefault.plist");
        store("char_no", c.charNo);
        store("enemy_level", c.level);
        if (c.record) store("clear_" + std::to_string(c.charNo), c.record);
        store("hero_hp", 4);
        // Six points against a purse of 4 end the match in every case, so the cases differ only in
        // opponent, level and record.
        match->yaku = {{"赤短"}, {"6文"}, 6};
        auto layer = showScore();
        // The trace joins both numbers into one: opponent 203 at level 5 reads 20505.
        SCOPED_TRACE(c.charNo * 100 + c.level);
        EXPECT_EQ(onDisk("hero_hp"), -2) << "an overshooting round is stored below 0";
        EXPECT_EQ(onDisk("clear_" + std::to_string(c.charNo)), c.wantRecord);
        EXPECT_EQ(onDisk("item_get_flg"), c.wantItem);
        // The fixture's season has no roster, and an empty roster counts as cleared. It is the
        // level below 9 that keeps the season from opening here.
        EXPECT_EQ(onDisk("season"), -9999);
        layer->removeFromParent();
    }
}

TEST_F(ResultsTest, ClearingLevelNineOfTheLastUnclearedOpponentOpensTheNextSeasonOnce) {
    using V = Value;
    // The roster has to be set before the overlay is built. Opponents 11 and 13 already stand at
    // 10, so the win over 12, which moves its record from 9 to 10, is the last one needed.
    SharedObject::shared().setCurrentSeasonDic(
        ValueMap{{"char_list", ValueVector{V(ValueMap{{"char_no", 11}}), V(ValueMap{{"char_no", 12}}),
                                           V(ValueMap{{"char_no", 13}})}}});
    store("season", 1);
    store("clear_11", 10);
    store("clear_13", 10);
    store("clear_12", 9);
    store("char_no", 12);
    store("enemy_level", 9);
    store("hero_hp", 1);
    auto layer = showScore();
    EXPECT_EQ(onDisk("clear_12"), 10);
    EXPECT_EQ(onDisk("item_get_flg"), 129);
    EXPECT_EQ(onDisk("season"), 2);

    // Beating level 9 again is below the record now: the season stays.
    layer->removeFromParent();
    // The first win left the purse at 0, so it is filled again to let the second round end the
    // match too.
    store("hero_hp", 1);
    showScore();
    EXPECT_EQ(onDisk("season"), 2);
}

// Stored values at the ends of the int range, as a damaged or hand-edited store may hold them:
// every counter, purse and level stops at the end instead of wrapping around.
TEST_F(ResultsTest, CountersPursesAndLevelsAtTheEndsOfTheIntRangeStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    using Values = std::vector<std::pair<std::string, int>>;
    struct Case {
        const char* what;
        int result;
        Values stored, want;
    };
    // In the first case pt_1 is not stored and still ends at the maximum: opponent number plus
    // points already exceeds the range, so that sum has to stop as well as the counter it is added
    // to. The clear would be level + 1 and stays at the maximum too. In the last case 40 points of
    // experience use up a remainder of 1, and the refill of level + 19 stops at the maximum.
    const Case cases[] = {
        {"a win at the top of the counters",
         1,
         {{"win_count", kMax},
          {"mission_renshou", kMax},
          {"max_renshou", kMax},
          {"char_no", kMax},
          {"pt_0", kMax},
          {"hero_hp", kMin},
          {"enemy_level", kMax}},
         {{"win_count", kMax},
          {"mission_renshou", kMax},
          {"pt_0", kMax},
          {"pt_1", kMax},
          {"hero_hp", kMin},
          {"clear_2147483647", kMax}}},
        {"a loss with the purse at the bottom",
         2,
         {{"lose_count", kMax}, {"player_hp", kMin}},
         {{"lose_count", kMax}, {"player_hp", kMin}, {"mission_renshou", 0}}},
        {"a level-up at the top level",
         1,
         {{"player_level", kMax}, {"exp_remain_pt", 1}},
         {{"player_level", kMax}, {"player_hp", kMax}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty store, both in memory and on disk, so keys a case does
        // not list take their defaults instead of the extremes of the case before.
        UserDefault::reset();
        std::filesystem::remove(res.dir / "writable" / "UserDefault.plist");
        for (const auto& [key, value] : c.stored)
            store(key, value);
        match->result = c.result;
        match->yaku = {{"三光"}, {"7文"}, 7};
        match->exp = 40;
        auto layer = showScore();
        ASSERT_TRUE(layer);
        for (const auto& [key, value] : c.want)
            EXPECT_EQ(onDisk(key), value) << key;
        // The presentation has to cope with the extreme values as well: it must reach its closing
        // buttons or the level-up notice within 30 s of frames.
        EXPECT_TRUE(runToEnd(*layer));
        layer->removeFromParent();
    }
}

TEST(ClearRecord, TheSeasonWaitsForEveryOpponentOfItsRoster) {
    // This test runs without the ResultsTest fixture, so it prepares its own resources and resets
    // the shared store at its start and its end.
    fixture::Resources res{"results_roster"};
    UserDefault::reset();
    using V = Value;
    const ValueMap roster{
        {"char_list", ValueVector{V(ValueMap{{"char_no", 21}}), V(ValueMap{{"char_no", 22}})}}};
    // Beating level 9 stores 10 for opponent 21, but 22 has no record and reads as 1, so no season
    // is written. The read with default -1 tells a missing key from a stored season.
    results::recordClear(21, 9, roster);
    EXPECT_EQ(UserDefault::shared().getIntegerForKey("clear_21"), 10);
    EXPECT_FALSE(results::seasonRosterCleared(roster)) << "opponent 22 is still at level 1";
    EXPECT_EQ(UserDefault::shared().getIntegerForKey("season", -1), -1);
    UserDefault::shared().setIntegerForKey("clear_22", 10);
    EXPECT_TRUE(results::seasonRosterCleared(roster));
    EXPECT_TRUE(results::seasonRosterCleared({})) << "no roster counts as cleared";
    UserDefault::reset();
}
