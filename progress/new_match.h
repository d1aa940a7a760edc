#pragma once
// What choosing an opponent and a level for a new match writes to the settings store: the choice,
// the opponent's name from the loaded rosters, and fresh per-match counters. The title's level
// panel, the desktop program's --match and the simulator all start a match through it.
#include <string>

namespace new_match {

// The "char_name" of that character in the shared object's roster lists; empty when absent.
std::string characterName(int charNo);

// Stores "char_no", "char_name", "enemy_level", "saikai" 0, the yaku counters and "total_point"
// 0, then flushes.
void storeChoice(int charNo, int level);

// Makes the store's player one who has just reached `level` (at least 1): that level, and the whole
// of its experience still to earn. Written, not flushed; the next match's purse follows from it.
void storePlayerLevel(int level);

// The purses a new match starts with, held to the int range whatever the store holds: the
// player's is the player level + 19 (a level-up refills it to the same), the opponent's 10 x its
// level + 10.
int playerPurseFor(int playerLevel);
int opponentPurseFor(int enemyLevel);

} // namespace new_match
