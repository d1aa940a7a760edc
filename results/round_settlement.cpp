#include "results/round_settlement.h"

#include "progress/new_match.h"
#include "progress/saturating.h"
#include "results/clear_record.h"

namespace results {
namespace {

// Saved between rounds: the next round may be resumed.
constexpr int kSaikaiBetweenRounds = 2;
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

RoundSettlement settle(const StoredMatchValues& stored, const RoundOutcome& outcome) {
    RoundSettlement s;
    SettlementWrites& w = s.writes;
    s.playerWon = outcome.playerWon;
    s.points = outcome.points;
    s.charNo = stored.charNo;
    s.heroBefore = s.heroAfter = stored.heroPurse;
    s.playerBefore = s.playerAfterRound = stored.playerPurse;
    int streak = stored.streak;

    if (s.playerWon) {
        w.winCount = progress::saturatingAdd(stored.winCount, 1);
    } else {
        w.loseCount = progress::saturatingAdd(stored.loseCount, 1);
        w.streak = streak = 0;
    }

    s.experience = gainExperience(outcome.roundExp, s.charNo, stored.playerLevel, stored.expRemain);
    if (s.experience.levelUp) w.playerLevel = s.experience.level;
    w.expRemain = s.experience.remainAfter;

    if (s.playerWon) {
        s.heroAfter = progress::saturated(int64_t{s.heroBefore} - s.points);
        w.heroPurse = s.heroAfter;
        if (s.heroAfter < 1) {
            // The match is won: the clear record and the item, perhaps the next season.
            w.itemGetFlg = 0;
            if (const std::optional<int> next = clearAfterWin(stored.enemyLevel, stored.clearOf(s.charNo))) {
                w.opponentClear = *next;
                w.itemGetFlg = itemNumber(s.charNo, stored.enemyLevel);
                if (*next > kTopLevel) {
                    static const yume::ValueMap kNoSeason;
                    const RosterScan scan = scanRoster(outcome.season ? *outcome.season : kNoSeason, [&](int charNo) {
                        return charNo == s.charNo ? *next : stored.clearOf(charNo);
                    });
                    s.rosterScanEndedEarly = scan.endedEarly;
                    if (scan.cleared) w.season = progress::saturatingAdd(stored.season, 1);
                }
            }
        }
    } else {
        s.playerAfterRound = progress::saturated(int64_t{s.playerBefore} - s.points);
        w.playerPurse = s.playerAfterRound;
    }

    // A new level refills a purse that still holds mon. It is stored with the rest of the round
    // rather than when the notice appears, so leaving during the counting keeps it.
    s.playerAfter = s.playerAfterRound;
    if (s.experience.levelUp && s.playerAfterRound > 0) {
        s.playerAfter = new_match::playerPurseFor(s.experience.level);
        s.purseRefilled = true;
        w.playerPurse = s.playerAfter;
    }

    s.postWeeklyPoints = s.playerWon && countsForWeeklyPoints(s.charNo);
    if (s.postWeeklyPoints) {
        const int points = progress::saturatingAdd(s.charNo, s.points);
        std::array<int, kWeekdays> week = stored.weekdayPoints;
        for (int& day : week) day = progress::saturatingAdd(day, points);
        w.weekdayPoints = week;
    }
    if (s.playerWon) {
        w.streak = streak = progress::saturatingAdd(streak, 1);
        if (stored.bestStreak < streak) w.bestStreak = streak;
    }
    // The final result reads how the match ended; it is stored now, so a match that ends here
    // reaches its final result even when the process dies during the presentation.
    if (s.matchOver()) w.gameResult = gameResultFor(s.heroAfter);
    w.saikai = kSaikaiBetweenRounds;
    return s;
}

} // namespace results
