#pragma once
// The purses of a new match in the settings store: the opponent's 10 x its level + 10 mon, the
// player's its player level + 19. Written, not flushed: the match's set-up flushes them.
namespace match {

void storeNewMatchPurses(int enemyLevel);

} // namespace match
