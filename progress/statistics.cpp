#include "progress/statistics.h"

#include <algorithm>

namespace progress {

int Statistics::winPercent() const {
    const long long played = static_cast<long long>(std::max(wins, 0)) + std::max(losses, 0);
    return played > 0 ? static_cast<int>(100LL * std::max(wins, 0) / played) : 0;
}

Statistics readStatistics() {
    Statistics s;
    s.wins = get(keys::kWinCount);
    s.losses = get(keys::kLoseCount);
    s.streak = get(keys::kMissionRenshou);
    s.bestStreak = get(keys::kMaxRenshou);
    s.totalMon = get(keys::kTotalMonsuu);
    s.fiveBrightsTotal = get(keys::kCntGokouTotal);
    for (size_t i = 0; i < keys::kYakuCounters.size(); ++i) s.yakuThisMatch[i] = get(keys::kYakuCounters[i]);
    s.pointsThisMatch = get(keys::kTotalPoint);
    return s;
}

int levelsBeaten(int charNo) {
    // "clear_%d" is the lowest level not yet beaten, 10 once all nine are; a stored value out of
    // that range is read as the nearest end.
    return std::clamp(get(keys::kClear, charNo), 1, 10) - 1;
}

} // namespace progress
