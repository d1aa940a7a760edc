/*
 * Stores both opening purses, working out the opponent's in 64 bits before saturating; level 3
 * gives 3 x 10 + 10 = 40.
 */
#include "match/new_match_purses.h"

#include <cstdint>

#include "progress/keys.h"
#include "progress/saturating.h"

namespace keys = progress::keys;

namespace match {

void storeNewMatchPurses(int enemyLevel) {
    progress::set(keys::kHeroHp, progress::saturated(int64_t{enemyLevel} * 10 + 10));
    progress::set(keys::kPlayerHp, progress::saturatingAdd(progress::get(keys::kPlayerLevel), 19));
}

} // namespace match
