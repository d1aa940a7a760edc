#pragma once
// Wall-clock time: seconds since the epoch and the local calendar. Tests fix it to a moment and an
// offset from UTC so the calendar does not depend on the machine's time zone.
#include <cstdint>

namespace yume {

struct LocalTime {
    int year = 1970; // e.g. 2024
    int month = 1;   // 1..12
    int day = 1;     // day of the month, 1..31
    int yearDay = 0; // day of the year, 0..365 (0 = 1 January)
    int weekday = 4; // 0 = Sunday .. 6 = Saturday
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..60
};

// The calendar of a moment seen at a fixed offset from UTC.
LocalTime calendarAt(int64_t epochSeconds, int64_t utcOffsetSeconds);

class Clock {
  public:
    static Clock& shared();

    int64_t now() const;
    LocalTime localTime() const;

    // From now on now() is this moment and localTime() is computed at this offset from UTC.
    void setFixed(int64_t epochSeconds, int64_t utcOffsetSeconds = 0);
    // Moves time forward (or back, when negative); on the system clock this shifts what now() reads.
    void advance(int64_t seconds);
    // Back to the machine's clock and time zone.
    void useSystem();
    bool isFixed() const { return _fixed; }

  private:
    bool _fixed = false;
    int64_t _fixedEpoch = 0;
    int64_t _utcOffset = 0;
    int64_t _systemShift = 0;
};

} // namespace yume
