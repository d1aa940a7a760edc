// Weekly points, the leaderboard submission and the streak.
#include <cstdint>

#include "results/weekly_points.h"
#include "results_fixture.h"

using namespace yume;

namespace {

constexpr int64_t kHour = 3600;
// A marker, not an interval: the test looks for it before subtracting, because taking INT64_MIN
// from the time would overflow.
constexpr int64_t kNeverReset = INT64_MIN;

void fillCounters(ResultsTest& t, int value) {
    for (int day = 0; day < 7; ++day)
        t.store("pt_" + std::to_string(day), value);
}

// A counter that was not stored reads as 0.
std::vector<int> countersOnDisk(const ResultsTest& t) {
    std::vector<int> v;
    for (int day = 0; day < 7; ++day)
        v.push_back(t.onDisk("pt_" + std::to_string(day), 0));
    return v;
}

} // namespace

// Whole days are counted from the last reset, not from midnight: 30 hours make 1, 80 make 3, and
// 240 make 10, which clears all 7. Clearing starts at yesterday and goes back. When no day is
// complete, the stamp stays too, so the hours already passed are not lost.
TEST_F(ResultsTest, TheRollingResetClearsOneCounterPerWhole24HoursSinceTheLastReset) {
    struct Case {
        const char* what;
        int64_t sinceLast; // seconds since "last_clear_time"
        std::vector<int> want;
        bool stamped;
    };
    // Now is a Wednesday (weekday 3).
    const Case cases[] = {
        {"23 hours, across midnight", 23 * kHour, {5, 5, 5, 5, 5, 5, 5}, false},
        {"30 hours: Tuesday only", 30 * kHour, {5, 5, 0, 5, 5, 5, 5}, true},
        {"3 days: Tuesday, Monday, Sunday", 80 * kHour, {0, 0, 0, 5, 5, 5, 5}, true},
        {"10 days: all seven", 240 * kHour, {0, 0, 0, 0, 0, 0, 0}, true},
        {"first launch", kNeverReset, {0, 0, 0, 0, 0, 0, 0}, true},
        {"clock set back", -5 * kHour, {5, 5, 5, 5, 5, 5, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefault::reset();
        std::filesystem::remove(res.dir / "writable" / "UserDefault.plist");
        fillCounters(*this, 5);
        const int last = c.sinceLast == kNeverReset ? 0 : static_cast<int>(kWednesdayNoon - c.sinceLast);
        if (c.sinceLast != kNeverReset) store("last_clear_time", last);
        // Puts the fives on disk first, since a pass that resets nothing need not write them.
        UserDefault::shared().flush();
        results::resetPt();
        EXPECT_EQ(countersOnDisk(*this), c.want);
        EXPECT_EQ(onDisk("last_clear_time", 0), c.stamped ? static_cast<int>(kWednesdayNoon) : last);
    }
}

TEST_F(ResultsTest, ARoundWonAgainstTwelveAddsItsNumberAndPointsToEveryCounterAndSubmitsToday) {
    LogCapture log;
    store("char_no", 4);
    store("hero_hp", 30);
    fillCounters(*this, 0);
    // Must follow the fill, which would set it back to 0. The round adds 4 + 6, so today's counter
    // reaches 110 and is the one submitted.
    store("pt_3", 100);
    match->yaku = {{"赤短"}, {"6文"}, 6};
    showScore();
    EXPECT_EQ(onDisk("pt_3"), 110);
    EXPECT_EQ(onDisk("pt_0"), 10);
    ASSERT_EQ(host->count("postHighScore"), 1);
    EXPECT_EQ(host->calls().back(), (HostCall{"postHighScore", {"1", "110"}}));
    EXPECT_TRUE(log.contains("now_clear_time " + std::to_string(kWednesdayNoon)));
    EXPECT_TRUE(log.contains("### sendPt pt 110"));
}

TEST_F(ResultsTest, OpponentsThirtyOneToThirtyFiveEarnNoWeeklyPointsButCountTheStreak) {
    // Both edges of the range are tried: 30 and 36 still earn 37 and 43, 31 and 35 earn nothing.
    for (int charNo : {30, 31, 33, 35, 36}) {
        SCOPED_TRACE(charNo);
        UserDefault::reset();
        std::filesystem::remove(res.dir / "writable" / "UserDefault.plist");
        // Otherwise the submission made for 30 would still be counted at 31.
        host->clear();
        store("char_no", charNo);
        store("hero_hp", 30);
        store("mission_renshou", 1);
        match->yaku = {{"三光"}, {"7文"}, 7};
        auto layer = showScore();
        const bool counted = charNo < 31 || charNo > 35;
        EXPECT_EQ(countersOnDisk(*this), std::vector<int>(7, counted ? charNo + 7 : 0));
        EXPECT_EQ(host->count("postHighScore"), counted ? 1 : 0);
        EXPECT_EQ(onDisk("mission_renshou"), 2);
        EXPECT_EQ(onDisk("max_renshou"), 2);
        layer->removeFromParent();
    }
}

TEST_F(ResultsTest, TheBestStreakOnlyEverGrows) {
    // The streak grows from 2 to 3 but stays under the best of 9, which is left as it is.
    store("mission_renshou", 2);
    store("max_renshou", 9);
    results::checkMission();
    EXPECT_EQ(onDisk("mission_renshou"), 3);
    EXPECT_EQ(onDisk("max_renshou"), 9);
}
