/*
 * Writes a new match's starting values through progress::set and computes both opening purses from
 * levels. storeChoice() takes the name from the shared rosters, so they must be loaded first or an
 * empty name is stored.
 */
#include "progress/new_match.h"

#include "engine/core/log.h"
#include "progress/keys.h"
#include "progress/level_table.h"
#include "progress/saturating.h"
#include "progress/shared_object.h"

using namespace yume;
namespace keys = progress::keys;

namespace new_match {

std::string characterName(int charNo) {
    for (const Value& roster : SharedObject::shared().getCharLists())
        for (const Value& entry : roster.asValueVector())
            if (valueAt(entry.asValueMap(), "char_no").asInt() == charNo)
                return valueAt(entry.asValueMap(), "char_name").asString();
    return {};
}

void storeChoice(int charNo, int level) {
    log("startGame _char_no %d", charNo);
    progress::set(keys::kCharNo, charNo);
    progress::set(keys::kCharName, characterName(charNo));
    log("_enemy_level %d", level);
    progress::set(keys::kEnemyLevel, level);
    // Clears the flag --resume tests for at least 1, so the old match is no longer offered.
    progress::set(keys::kSaikai, 0);
    for (const auto& counter : keys::kYakuCounters) progress::set(counter, 0);
    progress::set(keys::kTotalPoint, 0);
    progress::flush();
}

void storePlayerLevel(int level) {
    if (level < 1) level = 1;
    progress::set(keys::kPlayerLevel, level);
    // Written with the level, since an already stored remainder would otherwise outlive it.
    progress::set(keys::kExpRemainPt, progress::levelRequirement(level));
}

int playerPurseFor(int playerLevel) {
    return progress::saturatingAdd(playerLevel, 19);
}

int opponentPurseFor(int enemyLevel) {
    // Widened before multiplying, so a huge level clamps instead of overflowing; level 3 gives 40.
    return progress::saturated(int64_t{enemyLevel} * 10 + 10);
}

} // namespace new_match
