#pragma once
// The experience a round earns and the level it may raise, settled into the settings store.

namespace results {

struct ExperienceGain {
    int level = 1;           // the player level after the round
    int earned = 0;          // experience of the round, bonus included
    int remainBefore = 0;    // experience still missing to the next level before the round
    int remainAfter = 0;     // the same after it (stored)
    int nextRequirement = 0; // the new level's requirement; 0 without a level-up
    bool levelUp = false;
    bool bonusOpponent = false;
};

// Opponents 40 and 41 give double experience, 42 five times as much; everyone else 1.
int experienceMultiplier(int charNo);

// Adds a round's experience: at most one level per round; a surplus beyond the new level's
// requirement leaves the remainder at 0 or below, so the next round levels up again. Stores
// "exp_remain_pt" and, on a level-up, "player_level"; the caller flushes.
ExperienceGain settleExperience(int roundExp, int charNo);
// The same on values: the player's level and the experience still missing before the round.
ExperienceGain gainExperience(int roundExp, int charNo, int level, int remainBefore);

} // namespace results
