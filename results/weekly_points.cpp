/*
 * Keeps the win streak, submits the weekly points and clears weekday counters as days pass. The
 * clock-reading resetPt passes its moment and weekday to the other overload, which does the work
 * and can be called with fixed times. countStreak leaves the flush to its caller, while
 * checkMission and a reset that clears something flush themselves.
 */
#include "results/weekly_points.h"

#include "engine/core/log.h"
#include "engine/services/clock.h"
#include "platform/social_setting.h"
#include "progress/keys.h"
#include "progress/saturating.h"

namespace keys = progress::keys;

namespace results {
namespace {

constexpr int kDays = 7;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int kWeeklyBoard = 1;

} // namespace

void countStreak() {
    const int streak = progress::add(keys::kMissionRenshou, 1);
    if (progress::get(keys::kMaxRenshou) < streak) progress::set(keys::kMaxRenshou, streak);
}

void checkMission() {
    countStreak();
    progress::flush();
}


void sendPt() {
    const yume::Clock& clock = yume::Clock::shared();
    const int64_t now = clock.now();
    yume::log("now_clear_time %d", static_cast<int>(now));
    const int value = progress::get(keys::kWeekdayPoints, clock.localTime().weekday);
    yume::log("### sendPt pt %d", value);
    yume::SocialSetting::postHighScore(kWeeklyBoard, value);
}

void resetPt() {
    const yume::Clock& clock = yume::Clock::shared();
    resetPt(clock.now(), clock.localTime().weekday);
}

void resetPt(int64_t now, int weekday) {
    if (weekday < 0 || weekday >= kDays) {
        yume::log("#### resetPt: weekday %d out of range, counted from Sunday", weekday);
        weekday = 0;
    }
    const int64_t last = progress::get(keys::kLastClearTime);
    // Example: 180000 seconds since the last reset on weekday 3 make 2 periods, clearing weekdays
    // 2 and 1. A clock set back gives no positive count and clears nothing.
    int64_t periods = (now - last) / kSecondsPerDay;
    // Today's own counter goes only in the seventh step: from weekday 3 the order is 2, 1, 0, 6,
    // 5, 4, 3.
    if (periods > kDays) periods = kDays;
    for (int64_t i = 0; i < periods; ++i) {
        weekday = weekday == 0 ? kDays - 1 : weekday - 1;
        progress::set(keys::kWeekdayPoints, weekday, 0);
    }
    // The old reset time must stay, or frequent calls would keep restarting the 24 hours.
    if (periods < 1) return;
    // The cleared counters and the moment of the reset go out in one write, so a reset is never
    // repeated over counters that already hold new points.
    progress::set(keys::kLastClearTime, static_cast<int>(now));
    progress::flush();
}

} // namespace results
