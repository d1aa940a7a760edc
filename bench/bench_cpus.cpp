/*
 * Reads and narrows the process's CPU affinity through the Linux scheduler calls, and builds a
 * taskset prefix for child commands. The kernel holds the only copy of the set: applyCpusOption
 * has to come first for pinToOneCorePrefix to pick from the narrowed cores.
 */
#include "bench/bench_cpus.h"

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace bench {

std::vector<int> allowedCpus() {
    std::vector<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    if (cpus.empty()) cpus.push_back(0);
    return cpus;
}

namespace {

// "1,4-6" into a set; false on anything else.
bool parseCpuList(const std::string& list, cpu_set_t& set) {
    CPU_ZERO(&set);
    std::istringstream in(list);
    std::string part;
    int count = 0;
    while (std::getline(in, part, ',')) {
        char* end = nullptr;
        const long first = std::strtol(part.c_str(), &end, 10);
        long last = first;
        if (end == part.c_str()) return false;
        if (*end == '-') {
            // For "4-6" the first strtol stops at the dash with 4, and this one reads 6 from just
            // after it.
            const char* from = end + 1;
            last = std::strtol(from, &end, 10);
            if (end == from) return false;
        }
        // Refuses trailing text, backward ranges such as "6-4", and cores that a cpu_set_t has no
        // bit for.
        if (*end != '\0' || first < 0 || last < first || last >= CPU_SETSIZE) return false;
        for (long cpu = first; cpu <= last; ++cpu, ++count) CPU_SET(static_cast<int>(cpu), &set);
    }
    // An empty list yields no parts, so it fails here and not in the loop.
    return count > 0;
}

} // namespace

bool applyCpusOption(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string list;
        int used = 0;
        if (std::strcmp(argv[i], "--cpus") == 0 && i + 1 < argc) {
            list = argv[i + 1];
            used = 2;
        } else if (std::strncmp(argv[i], "--cpus=", 7) == 0) {
            list = argv[i] + 7;
            used = 1;
        } else {
            continue;
        }
        cpu_set_t set;
        if (!parseCpuList(list, set)) {
            std::fprintf(stderr, "bench: --cpus takes a list such as 2 or 0-3 or 1,4-6, not \"%s\"\n", list.c_str());
            return false;
        }
        if (::sched_setaffinity(0, sizeof set, &set) != 0) {
            std::fprintf(stderr, "bench: cannot run on cores %s\n", list.c_str());
            return false;
        }
        // Closes the gap: with "prog --cpus 2 x", x moves to index 1, argc drops from 4 to 2 and
        // argv[2] becomes the terminating null.
        for (int j = i; j + used < argc; ++j) argv[j] = argv[j + used];
        argc -= used;
        argv[argc] = nullptr;
        // Stays on this index, which now holds the next argument; a repeated --cpus is therefore
        // applied too, and the last one wins.
        --i;
    }
    return true;
}

std::string pinToOneCorePrefix() {
    if (std::system("command -v taskset >/dev/null 2>&1") != 0) return {};
    return "taskset -c " + std::to_string(allowedCpus().front()) + " ";
}

} // namespace bench
