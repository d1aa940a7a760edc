// The round's settlement against the settings store: read, settle, write, one flush, post.
#include "engine/core/log.h"
#include "progress/keys.h"
#include "results/round_settlement.h"
#include "results/weekly_points.h"

namespace keys = progress::keys;

namespace results {
namespace {

StoredMatchValues readStoredValues() {
    StoredMatchValues v;
    v.charNo = progress::get(keys::kCharNo);
    v.enemyLevel = progress::get(keys::kEnemyLevel, keys::kEnemyLevelResultDefault);
    v.heroPurse = progress::get(keys::kHeroHp);
    v.playerPurse = progress::get(keys::kPlayerHp);
    v.winCount = progress::get(keys::kWinCount);
    v.loseCount = progress::get(keys::kLoseCount);
    v.streak = progress::get(keys::kMissionRenshou);
    v.bestStreak = progress::get(keys::kMaxRenshou);
    v.playerLevel = progress::get(keys::kPlayerLevel);
    v.expRemain = progress::getExpRemainPt();
    v.season = progress::get(keys::kSeason);
    for (int day = 0; day < kWeekdays; ++day) v.weekdayPoints[day] = progress::get(keys::kWeekdayPoints, day);
    v.clearOf = [](int charNo) { return progress::get(keys::kClear, charNo); };
    return v;
}

void store(const progress::IntKey& key, const std::optional<int>& value) {
    if (value) progress::set(key, *value);
}

void writeSettlement(const RoundSettlement& s) {
    const SettlementWrites& w = s.writes;
    store(keys::kWinCount, w.winCount);
    store(keys::kLoseCount, w.loseCount);
    store(keys::kMissionRenshou, w.streak);
    store(keys::kMaxRenshou, w.bestStreak);
    store(keys::kPlayerLevel, w.playerLevel);
    store(keys::kExpRemainPt, w.expRemain);
    store(keys::kHeroHp, w.heroPurse);
    store(keys::kPlayerHp, w.playerPurse);
    store(keys::kItemGetFlg, w.itemGetFlg);
    if (w.opponentClear) progress::set(keys::kClear, s.charNo, *w.opponentClear);
    if (w.weekdayPoints)
        for (int day = 0; day < kWeekdays; ++day) progress::set(keys::kWeekdayPoints, day, (*w.weekdayPoints)[day]);
    store(keys::kGameResult, w.gameResult);
    progress::set(keys::kSaikai, w.saikai);
}

} // namespace

// The round is settled by exactly one flush. Until it, the store still describes the round in
// play ("saikai" 1, the save file of its last turn), and a resume replays that turn; from it on,
// the store holds the whole result together with "saikai" 2, which marks the round's save as
// spent, so a resume deals the next round instead. Nothing in between may reach the disk: no
// flush here before the last line, and the yaku tallies the scoring recorded just before come
// along in the same write. Whoever batches flushes must keep this one a single write.
RoundSettlement settleRound(const RoundOutcome& outcome) {
    const RoundSettlement s = settle(readStoredValues(), outcome);
    if (s.rosterScanEndedEarly) yume::log("#### season roster: an entry without char_no ends the scan");
    writeSettlement(s);
    if (s.writes.season) {
        progress::set(keys::kSeason, *s.writes.season);
        yume::log("#### season %d opened", *s.writes.season);
    }
    if (!progress::flush()) yume::log("#### the round's settlement could not be stored");
    // The leaderboard hears of the points only once they are stored.
    if (s.postWeeklyPoints) sendPt();
    return s;
}

} // namespace results
