#include "results/round_settlement.h"

#include "progress/keys.h"
#include "results/clear_record.h"
#include "results/weekly_points.h"

namespace keys = progress::keys;

namespace results {
namespace {

// Saved between rounds: the next round may be resumed.
constexpr int kSaikaiBetweenRounds = 2;
constexpr int kPurseAboveLevel = 19;

} // namespace

bool countsForWeeklyPoints(int charNo) {
    return charNo < 31 || charNo > 35;
}

RoundSettlement settleRound(const RoundOutcome& outcome) {
    RoundSettlement s;
    s.playerWon = outcome.playerWon;
    s.points = outcome.points;
    s.charNo = progress::get(keys::kCharNo);
    s.heroBefore = s.heroAfter = progress::get(keys::kHeroHp);

    if (s.playerWon) {
        progress::add(keys::kWinCount, 1);
    } else {
        progress::add(keys::kLoseCount, 1);
        progress::set(keys::kMissionRenshou, 0);
    }
    progress::flush();

    s.playerBefore = s.playerAfterRound = progress::get(keys::kPlayerHp);
    s.experience = settleExperience(outcome.roundExp, s.charNo);

    if (s.playerWon) {
        s.heroAfter = s.heroBefore - s.points;
        progress::set(keys::kHeroHp, s.heroAfter);
        if (s.heroAfter < 1)
            recordClear(s.charNo, progress::get(keys::kEnemyLevel, keys::kEnemyLevelResultDefault),
                        outcome.season);
    } else {
        s.playerAfterRound = s.playerBefore - s.points;
        progress::set(keys::kPlayerHp, s.playerAfterRound);
    }

    // A new level refills a purse that still holds mon. It is stored with the rest of the round
    // rather than when the notice appears, so leaving during the counting keeps it.
    s.playerAfter = s.playerAfterRound;
    if (s.experience.levelUp && s.playerAfterRound > 0) {
        s.playerAfter = s.experience.level + kPurseAboveLevel;
        s.purseRefilled = true;
        progress::set(keys::kPlayerHp, s.playerAfter);
    }

    progress::set(keys::kSaikai, kSaikaiBetweenRounds);
    progress::flush();

    if (s.playerWon) {
        if (countsForWeeklyPoints(s.charNo)) {
            plusPt(s.charNo + s.points);
            sendPt();
        }
        checkMission();
    }
    return s;
}

} // namespace results
