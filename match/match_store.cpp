/*
 * Carries a match's state between the settings store and a Round, as plain values. Each function
 * that writes flushes before it returns, and openMatch() and beginRound() flush before they touch
 * the round. openMatch() has to come before beginRound(), which depends on the opponent number it
 * sets; storeLuckyFlagAfterDeal() reads the flag that beginRound() put into the round.
 */
#include "match/match_store.h"

#include "match/round/round.h"
#include "progress/keys.h"
#include "progress/new_match.h"

namespace keys = progress::keys;

namespace match::stored {

// koikoi stays 0 here; openMatch() reads it only when a stored match goes on.
MatchOpening readMatch() {
    MatchOpening m;
    m.level = progress::get(keys::kEnemyLevel);
    m.saikai = progress::get(keys::kSaikai);
    m.charNo = progress::get(keys::kCharNo);
    m.streak = progress::get(keys::kMissionRenshou);
    return m;
}

std::string opponentName() {
    return progress::get(keys::kCharName);
}

MatchOpening openMatch(Round& round) {
    MatchOpening m = readMatch();
    if (m.newMatch()) {
        progress::set(keys::kKoikoiFlg, 0);
        progress::flush();
    } else {
        m.koikoi = progress::get(keys::kKoikoiFlg);
    }
    round.startMatch(m.level, m.charNo, m.streak, m.koikoi);
    return m;
}

// kHeroHp is the opponent's purse and kPlayerHp the player's, the order in which loadPurses()
// passes them on.
void storeNewMatchPurses(int enemyLevel) {
    progress::set(keys::kHeroHp, new_match::opponentPurseFor(enemyLevel));
    progress::set(keys::kPlayerHp, new_match::playerPurseFor(progress::get(keys::kPlayerLevel)));
    progress::flush();
}

void loadPurses(Round& round) {
    round.setPurses(progress::get(keys::kHeroHp), progress::get(keys::kPlayerHp));
}

std::optional<int> beginRound(Round& round) {
    progress::set(keys::kMissionKoikoi, 0);
    progress::flush();
    return round.beginRound(progress::get(keys::kTorimoFlg), progress::get(keys::kTorimoCnt));
}

void storeLuckyCounter(int counter) {
    progress::set(keys::kTorimoCnt, counter);
    progress::flush();
}

void markRoundInPlay() {
    progress::set(keys::kSaikai, 1);
    progress::flush();
}

void storeLuckyFlagAfterDeal(const Round& round) {
    // One stored lucky flag serves one round; the round keeps it for this one.
    if (const std::optional<int> flag = round.luckyFlagAfterDeal()) storeLuckyFlag(*flag);
}

void storeLuckyFlag(int flag) {
    progress::set(keys::kTorimoFlg, flag);
    progress::flush();
}

void countPlayerKoikoi() {
    progress::add(keys::kMissionKoikoi, 1);
    progress::flush();
}

void storeKoikoiCall(bool inForce) {
    progress::set(keys::kKoikoiFlg, inForce ? 1 : 0);
    progress::flush();
}

} // namespace match::stored
