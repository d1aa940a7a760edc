#pragma once
// Plays matches on the headless engine as fast as virtual time allows and reports each round.
#include <iosfwd>

#include "tools/sim/sim_options.h"

namespace sim {

// Returns the process exit status; the summary is the last line written to `out`.
int runSimulation(const Options& options, std::ostream& out);

} // namespace sim
