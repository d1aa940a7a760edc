#pragma once
// The player's choices of how matches play, as stored: the game speed and the house rules. Each
// default is the game's own timing and rule.
#include "progress/keys.h"

namespace progress {

enum class GameSpeed { Normal = 0, Fast = 1, Fastest = 2 };
// A stored value that is none of the three reads as Normal.
GameSpeed readGameSpeed();
// Stores the speed and flushes the store at once.
void storeGameSpeed(GameSpeed speed);

struct HouseRules {
    bool hanamiTsukimi = true;     // 花見酒 and 月見酒 are yaku
    bool koikoiDouble = false;     // a win after a koi-koi call scores double
    bool sevenOrMoreDouble = false; // a win of 7 mon or more scores double
    bool operator==(const HouseRules&) const = default;
};
HouseRules readHouseRules();

} // namespace progress
