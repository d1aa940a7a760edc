#pragma once
// Many independent simulations at once, one process each, merged into one report.
#include <cstdint>
#include <functional>
#include <iosfwd>

#include "tools/sim/sim_options.h"

namespace sim {

// One simulation run: what runSimulation does, or any other mode with the same contract (the
// summary line "rounds=… player=… computer=… draws=…" last on `out`, the exit status returned).
using SimulationRun = std::function<int(const Options&, std::ostream&)>;

// `requested` 0 means every core this process may run on.
int resolveJobCount(int requested);
// The seed of job `index`: spread far apart, so neighbouring jobs share no stretch of draws.
uint64_t jobSeed(uint64_t seed, int index);

// Forks `options.jobs` processes (0: one per core), each running `run` on its share of the
// rounds or matches with its own seed, writable directory and saves. Their JSON lines are
// merged in job order, each tagged with its job; `out` gets the seed, the trace lines of each
// job in order and one summary line for all. The same seed and job count give the same lines.
int runJobs(const Options& options, std::ostream& out, const SimulationRun& run);

} // namespace sim
