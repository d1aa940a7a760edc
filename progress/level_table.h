#pragma once
// Experience needed to leave each player level. The progress record needs it for the default of
// "exp_remain_pt"; the round result and the title's record read the same table.

namespace progress {

// The experience needed to leave level `level`; levels below 1 read as level 1.
int levelRequirement(int level);

} // namespace progress
