/*
 * Applies a round's experience as a countdown to the next level: gainExperience() does the sums on
 * values, settleExperience() feeds it from the store and writes the outcome back.
 */
#include "results/experience.h"

#include "progress/keys.h"
#include "progress/level_table.h"
#include "progress/saturating.h"

namespace keys = progress::keys;

namespace results {

int experienceMultiplier(int charNo) {
    if (charNo == 42) return 5;
    if (charNo == 40 || charNo == 41) return 2;
    return 1;
}

ExperienceGain gainExperience(int roundExp, int charNo, int level, int remainBefore) {
    ExperienceGain gain;
    const int multiplier = experienceMultiplier(charNo);
    gain.bonusOpponent = multiplier > 1;
    gain.earned = roundExp * multiplier;
    gain.level = level;
    gain.remainBefore = remainBefore;
    // Reaching the remainder exactly is enough for the level.
    if (gain.earned >= gain.remainBefore) {
        gain.levelUp = true;
        gain.level = progress::saturatingAdd(gain.level, 1);
        gain.nextRequirement = progress::levelRequirement(gain.level);
        // The surplus counts towards the new level: 30 missing, 50 earned and a new requirement of
        // 100 leave 30 + 100 - 50 = 80. The sum is taken in 64 bits, so it cannot overflow before
        // it is saturated.
        gain.remainAfter =
            progress::saturated(int64_t{gain.remainBefore} + gain.nextRequirement - gain.earned);
    } else {
        gain.remainAfter = progress::saturated(int64_t{gain.remainBefore} - gain.earned);
    }
    return gain;
}

ExperienceGain settleExperience(int roundExp, int charNo) {
    const ExperienceGain gain =
        gainExperience(roundExp, charNo, progress::get(keys::kPlayerLevel), progress::getExpRemainPt());
    if (gain.levelUp) progress::set(keys::kPlayerLevel, gain.level);
    progress::set(keys::kExpRemainPt, gain.remainAfter);
    return gain;
}

} // namespace results
