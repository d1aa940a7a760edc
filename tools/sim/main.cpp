// yumegatari-sim: the real match scene on the headless engine (or the round's model alone), played
// by a bot, as fast as virtual time allows.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/sim/sim_jobs.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_runner.h"

#ifndef YUME_CONTENT_DIR
#define YUME_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    sim::ParseResult parsed = sim::parseOptions(std::vector<std::string>(argv + 1, argv + argc), YUME_CONTENT_DIR);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "yumegatari-sim: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(sim::usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.jobs != 1) return sim::runJobs(parsed.options, std::cout, sim::runSimulation);
    return sim::runSimulation(parsed.options, std::cout);
}
