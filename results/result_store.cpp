/*
 * Small reads and writes of single store values for the result screens; both writers flush
 * themselves.
 */
#include "results/result_store.h"

#include "progress/keys.h"
#include "progress/saturating.h"
#include "results/round_settlement.h"

namespace keys = progress::keys;

namespace results {

void storeGameResult() {
    progress::set(keys::kGameResult, gameResultFor(progress::get(keys::kHeroHp)));
    progress::flush();
}

std::string opponentName() {
    return progress::get(keys::kCharName);
}

bool experienceDoubled() {
    return progress::get(keys::kBonusPlayFlg) >= 1;
}

int lastShareStamp() {
    return progress::get(keys::kLastTweet);
}

void storeShareReward(int reward, int stamp) {
    // The reward lowers what is missing but raises no level here: 15 missing and a reward of 20
    // store -5, and the next round's gainExperience() levels up.
    const int remain = progress::saturatingAdd(progress::getExpRemainPt(), -reward);
    progress::set(keys::kLastTweet, stamp);
    progress::set(keys::kExpRemainPt, remain);
    progress::flush();
}

} // namespace results
