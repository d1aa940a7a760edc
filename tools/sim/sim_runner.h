#pragma once
// Plays matches on the headless engine as fast as virtual time allows and reports each round.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "tools/sim/sim_options.h"

namespace sim {

// What a run counts, whichever engine plays it.
struct SimTally {
    int rounds = 0, player = 0, computer = 0, draws = 0;
    int matchesFinished = 0;
    int roundInMatch = 0;
};
// The last line of a run.
std::string summaryLine(const SimTally& tally, double seconds, uint64_t seed);
// The seeds a run's one seed gives the rules' generator and the bot.
uint64_t rulesSeed(uint64_t seed);
uint64_t botSeed(uint64_t seed);
// The seed round `round` of match `match` (both from 1) starts from, in place of going on with
// the draws of the round before: two runs that differ in one help then share every round's draws,
// and play the same round wherever that help did not come up in it.
uint64_t roundSeed(uint64_t seed, int match, int round);
// Game days do not pass in a simulation: the weekly points and share rewards see one moment.
inline constexpr int64_t kSimulatedEpoch = 1767225600;
inline constexpr int kSimulatedUtcOffset = 9 * 3600;

// Returns the process exit status; the summary is the last line written to `out`.
int runSimulation(const Options& options, std::ostream& out);

} // namespace sim
