/*
 * Checks a random source and a clock, both replaceable by fixed values so that results repeat. The
 * random tests feed scripted or seeded draws and compare exact sequences. The clock tests pin an
 * epoch and a UTC offset, then compare the calendar fields with known dates and with the C
 * library. Some tests change the process-wide shared instances, so they end by reseeding or by
 * returning to system time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/clock.h"
#include "engine/services/random.h"

using namespace yume;

namespace {
std::vector<uint32_t> take(Random& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(r.next());
    return out;
}
} // namespace

TEST(Random, ScriptedDrawsComeOutExactlyThenContinueRepeatably) {
    Random r;
    r.script({5, 0xffffffffu, 17, 9, 3});
    EXPECT_EQ(r.remainingScripted(), 5u);
    EXPECT_EQ(r.next(), 5u);
    EXPECT_EQ(r.below(7), 0xffffffffu % 7);
    // A bound of 0 yields 0 without dividing, yet still uses up a draw, so the next call gets 9
    // and 9 % 4 is 1.
    EXPECT_EQ(r.below(0), 0u); // takes the 17
    EXPECT_EQ(r.below(4), 1u);
    EXPECT_EQ(r.drawsTaken(), 4u);
    EXPECT_EQ(r.remainingScripted(), 1u);

    LogCapture log;
    // Three of these draws lie past the script, but together they log only one line.
    auto after = take(r, 4); // one scripted, then past the end
    EXPECT_EQ(after[0], 3u);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(r.remainingScripted(), 0u);
    EXPECT_EQ(r.drawsTaken(), 8u);

    Random other; // differently seeded, same script: the same draws past the end
    other.script({1});
    other.next();
    // Skips after[0], the scripted 3. The scripts differ in length and values, so the continuation
    // may depend on neither.
    EXPECT_EQ(take(other, 3), std::vector<uint32_t>(after.begin() + 1, after.end()));
}

TEST(Random, SameSeedSameSequence) {
    Random a, b, c;
    a.seed(0x123456789abcull);
    b.seed(0x123456789abcull);
    // The low 32 bits equal those of a and b, so a seed cut to 32 bits would fail the comparison
    // below.
    c.seed(0x123456789abcull + (1ull << 40)); // differs only in the high half
    auto seqA = take(a, 64);
    EXPECT_EQ(seqA, take(b, 64));
    EXPECT_NE(seqA, take(c, 64));

    a.script({1, 2, 3});
    a.seed(0x123456789abcull); // drops the script and restarts the sequence
    EXPECT_EQ(a.remainingScripted(), 0u);
    EXPECT_EQ(take(a, 64), seqA);
    EXPECT_EQ(a.drawsTaken(), 64u);
}

TEST(Random, SharedSourceIsScriptable) {
    Random::shared().script({41, 42});
    EXPECT_EQ(Random::shared().below(100), 41u);
    EXPECT_EQ(Random::shared().next(), 42u);
    Random::shared().seed(1);
}

TEST(Clock, FixedCalendarMatchesKnownDates) {
    // Months and days count from 1, yearDay from 0, and weekday from Sunday as 0. Epoch -1 must
    // round down to the previous day, not toward zero into 1970.
    struct Case {
        int64_t epoch, offset;
        LocalTime expected; // year, month, day, yearDay, weekday, hour, minute, second
    };
    const Case cases[] = {
        {0, 0, {1970, 1, 1, 0, 4, 0, 0, 0}},
        {-1, 0, {1969, 12, 31, 364, 3, 23, 59, 59}},
        {1709164800, 0, {2024, 2, 29, 59, 4, 0, 0, 0}},            // leap day
        {1735689599, 0, {2024, 12, 31, 365, 2, 23, 59, 59}},       // last day of a leap year
        {1704121200, 9 * 3600, {2024, 1, 2, 1, 2, 0, 0, 0}},       // 15:00 UTC seen from UTC+9
        {1704070800, -5 * 3600, {2023, 12, 31, 364, 0, 20, 0, 0}}, // 01:00 UTC seen from UTC-5
        {951782400, 0, {2000, 2, 29, 59, 2, 0, 0, 0}},             // a century leap year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.epoch);
        Clock::shared().setFixed(c.epoch, c.offset);
        LocalTime t = Clock::shared().localTime();
        const LocalTime& e = c.expected;
        EXPECT_EQ(Clock::shared().now(), c.epoch);
        EXPECT_EQ(
            std::vector<int>({t.year, t.month, t.day, t.yearDay, t.weekday, t.hour, t.minute, t.second}),
            std::vector<int>({e.year, e.month, e.day, e.yearDay, e.weekday, e.hour, e.minute, e.second}));
    }
    Clock::shared().useSystem();
}

TEST(Clock, CalendarAgreesWithTheCLibraryAcrossCenturies) {
    // The extra 3607 seconds shift the time of day by 1:00:07 each step, so samples don't all fall
    // at midnight.
    for (int64_t t = -2208988800; t < 4102444800; t += 86400 * 37 + 3607) { // 1900 to 2100
        for (int64_t offset : {0, 9 * 3600, -10 * 3600 - 1800}) {
            // gmtime_r applies no zone, so adding the offset first makes its UTC fields the
            // expected local ones.
            std::time_t shifted = static_cast<std::time_t>(t + offset);
            std::tm tm{};
            ASSERT_NE(gmtime_r(&shifted, &tm), nullptr);
            LocalTime c = calendarAt(t, offset);
            ASSERT_EQ(
                std::vector<int>({c.year, c.month, c.day, c.yearDay, c.weekday, c.hour, c.minute, c.second}),
                std::vector<int>({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_yday, tm.tm_wday,
                                  tm.tm_hour, tm.tm_min, tm.tm_sec}))
                << t << " " << offset;
        }
    }
}

TEST(Clock, FixedTimeAdvancesAndIgnoresTheMachineZone) {
    const char* oldTz = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer; afterwards oldTz only tells unset
    // from empty.
    std::string saved = oldTz ? oldTz : "";
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();

    Clock& clock = Clock::shared();
    clock.setFixed(1704121200, 9 * 3600); // 2024-01-02 00:00 at UTC+9
    // Six days and one hour lead to Monday the 8th, 01:00. New York time would show the 7th,
    // 11:00.
    clock.advance(86400 * 6 + 3600);
    EXPECT_EQ(clock.now(), 1704121200 + 86400 * 6 + 3600);
    LocalTime t = clock.localTime();
    EXPECT_EQ(t.day, 8);
    EXPECT_EQ(t.weekday, 1);
    EXPECT_EQ(t.hour, 1);

    clock.useSystem();
    EXPECT_FALSE(clock.isFixed());
    // Read before advancing, so it is a lower bound even if a second ticks over between calls.
    int64_t before = std::time(nullptr);
    clock.advance(1000);
    EXPECT_GE(clock.now(), before + 1000);
    EXPECT_LE(clock.now(), std::time(nullptr) + 1000);
    // Going back to system time also drops the 1000 seconds added above.
    clock.useSystem();
    EXPECT_LE(clock.now(), std::time(nullptr));

    if (oldTz)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
