/*
 * Turns stored settings into GameSpeed and HouseRules, reading the store afresh on each call.
 */
#include "progress/play_options.h"

namespace progress {

GameSpeed readGameSpeed() {
    const int stored = get(keys::kGameSpeed);
    return stored == 1 ? GameSpeed::Fast : stored == 2 ? GameSpeed::Fastest : GameSpeed::Normal;
}

void storeGameSpeed(GameSpeed speed) {
    set(keys::kGameSpeed, static_cast<int>(speed));
    flush();
}

HouseRules readHouseRules() {
    // Must follow the member order of HouseRules; swapped bools would still compile.
    return {get(keys::kRuleHanamiTsukimi), get(keys::kRuleKoikoiDouble), get(keys::kRuleSevenDouble)};
}

} // namespace progress
