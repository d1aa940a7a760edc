#pragma once
// The cores the benchmarks may use: the affinity they inherited, or what --cpus asked for.
#include <string>
#include <vector>

namespace bench {

// The cores this process may run on, lowest first (never empty: core 0 when the set is unknown).
std::vector<int> allowedCpus();

// Takes "--cpus LIST" (taskset's form: "2", "0-3", "1,4-6") out of argv and holds this process,
// and so every program it starts, to those cores. False, with a line on stderr, when LIST is bad
// or the cores cannot be had.
bool applyCpusOption(int& argc, char** argv);

// "taskset -c N " for the first allowed core, or empty when taskset is not there.
std::string pinToOneCorePrefix();

} // namespace bench
