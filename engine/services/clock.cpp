/*
 * Reads the time from the system or from a fixed moment, and turns it into calendar fields with
 * its own arithmetic. Both modes end in calendarAt and differ only in where the moment and the UTC
 * offset come from.
 */
#include "engine/services/clock.h"

#include <algorithm>
#include <ctime>

namespace yume {

namespace {

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days).
void civilFromDays(int64_t z, int& year, int& month, int& day) {
    // Counts from 1 March of year 0, so a leap day falls at the end of a counted year. Day 19782
    // becomes 739250: era 5, doe 8765, yoe 23, doy 365, mp 11, which is 29 February 2024.
    z += 719468;
    // Division truncates towards zero, so negative days are shifted first to round down.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the counted year but belong to the next calendar year.
    year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int dayOfYear(int year, int month, int day) {
    static constexpr int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // 1 March is 59 in 2023 and 60 in 2024.
    return kBefore[month - 1] + day - 1 + (month > 2 && isLeap(year) ? 1 : 0);
}

int64_t floorDiv(int64_t a, int64_t b) {
    // Rounds down where C++ rounds towards zero: one second before the epoch is day -1, leaving
    // 86399 seconds, or 23:59:59.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

LocalTime calendarAt(int64_t epochSeconds, int64_t utcOffsetSeconds) {
    // Far beyond any real date, but keeps the arithmetic below from overflowing on junk input.
    constexpr int64_t kLimit = int64_t{1} << 50;
    const int64_t local =
        std::clamp(epochSeconds, -kLimit, kLimit) + std::clamp(utcOffsetSeconds, -kLimit, kLimit);
    const int64_t days = floorDiv(local, 86400);
    const int64_t secs = local - days * 86400;
    LocalTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.yearDay = dayOfYear(t.year, t.month, t.day);
    // Adding 11 keeps the sum positive for days before 1970: day 0 gives 4, Thursday, and day -1
    // gives 3.
    t.weekday = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    return t;
}

Clock& Clock::shared() {
    static Clock instance;
    return instance;
}

int64_t Clock::now() const {
    if (_fixed) return _fixedEpoch;
    return static_cast<int64_t>(std::time(nullptr)) + _systemShift;
}

LocalTime Clock::localTime() const {
    const int64_t t = now();
    if (_fixed) return calendarAt(t, _utcOffset);
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    if (!localtime_r(&tt, &tm)) return calendarAt(t, 0);
    // Only the offset is taken from the system, as it applies at that moment, daylight saving
    // included.
    return calendarAt(t, tm.tm_gmtoff);
}

void Clock::setFixed(int64_t epochSeconds, int64_t utcOffsetSeconds) {
    _fixed = true;
    _fixedEpoch = epochSeconds;
    _utcOffset = utcOffsetSeconds;
}

void Clock::advance(int64_t seconds) {
    if (_fixed)
        _fixedEpoch += seconds;
    else
        _systemShift += seconds;
}

void Clock::useSystem() {
    _fixed = false;
    // Earlier advances of the system clock are dropped too; setFixed alone leaves them stored.
    _systemShift = 0;
    _utcOffset = 0;
}

} // namespace yume
