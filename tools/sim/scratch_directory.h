#pragma once
// Fresh directories for a simulation's files, in memory where the machine has one.
#include <string>

namespace sim {

// A new empty directory named `prefix` and a unique suffix under /dev/shm (else the system's
// temporary directory); empty when none can be made.
std::string makeScratchDirectory(const std::string& prefix);

} // namespace sim
