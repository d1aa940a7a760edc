#include "results/round_settlement.h"

#include "engine/core/log.h"
#include "progress/keys.h"
#include "progress/saturating.h"
#include "results/clear_record.h"
#include "results/weekly_points.h"

namespace keys = progress::keys;

namespace results {
namespace {

// Saved between rounds: the next round may be resumed.
constexpr int kSaikaiBetweenRounds = 2;
constexpr int kPurseAboveLevel = 19;
constexpr int kGameWon = 1, kGameLost = 2;

} // namespace

bool matchOver(int heroPurse, int playerPurse) {
    return heroPurse < 1 || playerPurse < 1;
}

bool RoundSettlement::matchOver() const {
    return results::matchOver(heroAfter, playerAfter);
}

int gameResultFor(int heroPurse) {
    return heroPurse <= 0 ? kGameWon : kGameLost;
}

bool countsForWeeklyPoints(int charNo) {
    return charNo < 31 || charNo > 35;
}

// The round is settled by exactly one flush. Until it, the store still describes the round in
// play ("saikai" 1, the save file of its last turn), and a resume replays that turn; from it on,
// the store holds the whole result together with "saikai" 2, which marks the round's save as
// spent, so a resume deals the next round instead. Nothing in between may reach the disk: no
// flush here before the last line, and the yaku tallies the scoring recorded just before come
// along in the same write. Whoever batches flushes must keep this one a single write.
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

    s.playerBefore = s.playerAfterRound = progress::get(keys::kPlayerHp);
    s.experience = settleExperience(outcome.roundExp, s.charNo);

    if (s.playerWon) {
        s.heroAfter = progress::saturated(int64_t{s.heroBefore} - s.points);
        progress::set(keys::kHeroHp, s.heroAfter);
        if (s.heroAfter < 1) {
            static const yume::ValueMap kNoSeason;
            recordClear(s.charNo, progress::get(keys::kEnemyLevel, keys::kEnemyLevelResultDefault),
                        outcome.season ? *outcome.season : kNoSeason);
        }
    } else {
        s.playerAfterRound = progress::saturated(int64_t{s.playerBefore} - s.points);
        progress::set(keys::kPlayerHp, s.playerAfterRound);
    }

    // A new level refills a purse that still holds mon. It is stored with the rest of the round
    // rather than when the notice appears, so leaving during the counting keeps it.
    s.playerAfter = s.playerAfterRound;
    if (s.experience.levelUp && s.playerAfterRound > 0) {
        s.playerAfter = progress::saturatingAdd(s.experience.level, kPurseAboveLevel);
        s.purseRefilled = true;
        progress::set(keys::kPlayerHp, s.playerAfter);
    }

    const bool weeklyPoints = s.playerWon && countsForWeeklyPoints(s.charNo);
    if (weeklyPoints) plusPt(progress::saturatingAdd(s.charNo, s.points));
    if (s.playerWon) countStreak();
    // The final result reads how the match ended; it is stored now, so a match that ends here
    // reaches its final result even when the process dies during the presentation.
    if (s.matchOver()) progress::set(keys::kGameResult, gameResultFor(s.heroAfter));

    progress::set(keys::kSaikai, kSaikaiBetweenRounds);
    if (!progress::flush()) yume::log("#### the round's settlement could not be stored");

    // The leaderboard hears of the points only once they are stored.
    if (weeklyPoints) sendPt();
    return s;
}

} // namespace results
