// Several simulations at once, through the real program: the merged report must not depend on
// which job finished first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tests/sim/output_text.h"
#include "tools/sim/sim_jobs.h"

namespace {

using simtest::lastLine;
using simtest::readAll;

struct ProgramRun {
    int status = -1;
    std::string out;
};

ProgramRun runProgram(const std::string& args) {
    ProgramRun r;
    const std::string command = std::string(YUME_SIM_PROGRAM) + " --resources " + YUME_CONTENT_DIR + " " + args;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

} // namespace

TEST(SimulationJobs, TheSameSeedAndJobCountGiveTheSameLinesInJobOrder) {
    const std::string jsonl =
        (std::filesystem::temp_directory_path() / ("yume_jobs_" + std::to_string(::getpid()) + ".jsonl")).string();
    std::string lines[2];
    for (auto& text : lines) {
        ProgramRun run = runProgram("--rounds 7 --level 5 --seed 21 --step event --jobs 3 --jsonl " + jsonl);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.rfind("seed=21 jobs=3\n", 0), 0u) << run.out;
        EXPECT_EQ(lastLine(run.out).rfind("rounds=7 player=", 0), 0u) << run.out;
        EXPECT_NE(lastLine(run.out).find(" seed=21 jobs=3"), std::string::npos) << run.out;
        // One summary for all: the jobs' own seed and summary lines are not passed on.
        EXPECT_EQ(run.out.find("rounds="), run.out.rfind("rounds=")) << run.out;
        text = readAll(jsonl);
    }
    EXPECT_EQ(lines[0], lines[1]);

    // The seven rounds split 3, 2, 2, each job's lines together and the jobs in order.
    std::istringstream in(lines[0]);
    std::string line;
    std::vector<int> jobs;
    std::vector<std::string> captured;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        jobs.push_back(j["job"]);
        captured.push_back(j["captured"].dump() + j["result"].dump());
    }
    EXPECT_EQ(jobs, (std::vector<int>{0, 0, 0, 1, 1, 2, 2}));
    // Each job plays with a seed of its own, so their first rounds differ.
    EXPECT_EQ(std::set<std::string>({captured[0], captured[3], captured[5]}).size(), 3u);
    std::filesystem::remove(jsonl);
}

TEST(SimulationJobs, MoreJobsThanRoundsStartOnlyAsManyAsThereAreRounds) {
    ProgramRun run = runProgram("--rounds 2 --seed 4 --step event --jobs 8");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.rfind("seed=4 jobs=2\n", 0), 0u) << run.out;
    EXPECT_EQ(lastLine(run.out).rfind("rounds=2 ", 0), 0u) << run.out;
}

TEST(SimulationJobs, JobSeedsAreDistinctAndZeroJobsMeansEveryCore) {
    std::set<uint64_t> seeds;
    for (int i = 0; i < 64; ++i) seeds.insert(sim::jobSeed(3, i));
    EXPECT_EQ(seeds.size(), 64u);
    EXPECT_NE(sim::jobSeed(3, 0), sim::jobSeed(4, 0));
    EXPECT_GE(sim::resolveJobCount(0), 1);
    EXPECT_EQ(sim::resolveJobCount(5), 5);
}
