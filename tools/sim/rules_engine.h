#pragma once
// The simulator's rules engine: the same matches as the scene engine, played on the round's
// model alone, with the same bot choices. The settlement, experience, records and level-ups go
// to a settings store kept in memory; no file is read or written but the content pack's seasons.
#include <iosfwd>

#include "tools/sim/sim_options.h"

namespace sim {

// Returns the process exit status; the summary is the last line written to `out`.
int runRulesSimulation(const Options& options, uint64_t seed, std::ostream& out);

} // namespace sim
