/*
 * Splits a simulation over forked child processes and joins their results into one output. Each
 * child gets its own share of the rounds or matches, its own seed and its own files in a scratch
 * directory. The parent waits for the children in index order, copies their text, appends their
 * JSON lines and merges their counts, so the joined output doesn't depend on which job ends first.
 * The highest exit status wins, and the scratch directory is removed at the end.
 */
#include "tools/sim/sim_jobs.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/files.h"
#include "tools/sim/round_counts.h"
#include "tools/sim/scratch_directory.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

// `reported` tells a job whose summary says 0 rounds from one that printed no summary at all.
struct JobTally {
    bool reported = false;
    long long rounds = 0, player = 0, computer = 0, draws = 0;
};

// Splits `total` into `parts` shares that differ by at most one, the larger ones first.
int shareOf(int total, int parts, int index) { return total / parts + (index < total % parts ? 1 : 0); }

// An empty path stays empty, so an option that was not given stays off. "out" with index 2 becomes
// "out/job-2".
std::string jobDirectory(const std::string& dir, int index) {
    return dir.empty() ? dir : (fs::path(dir) / ("job-" + std::to_string(index))).string();
}

Options optionsOfJob(const Options& all, uint64_t seed, int jobs, int index, const std::string& scratch) {
    Options o = all;
    o.jobs = 1;
    o.jobIndex = index;
    o.seed = jobSeed(seed, index);
    // Only the limit in use is split. For 10 rounds over 4 jobs, 10 / 4 is 2 with 2 left over, so
    // the jobs play 3, 3, 2 and 2.
    if (all.rounds > 0)
        o.rounds = shareOf(all.rounds, jobs, index);
    else
        o.matches = shareOf(all.matches, jobs, index);
    // The rules engine only reads its starting store: every job starts from the same one.
    o.writable = all.engine == Engine::Rules ? all.writable : jobDirectory(all.writable, index);
    o.dumpSaves = jobDirectory(all.dumpSaves, index);
    // runJobs builds the same file names again when it collects the results; change them in both
    // places.
    o.jsonl = all.jsonl.empty() ? std::string() : scratch + "/job-" + std::to_string(index) + ".jsonl";
    o.counts = all.counts.empty() ? std::string() : scratch + "/job-" + std::to_string(index) + ".counts";
    return o;
}

// The child's side: run, write everything out, and leave without running the parent's exit
// handlers a second time.
[[noreturn]] void runChild(const SimulationRun& run, const Options& o, const std::string& outPath) {
    int status = 1;
    {
        // The inner block destroys the stream, and so closes the file, before _exit, which runs no
        // destructors.
        std::ofstream out(outPath, std::ios::trunc);
        if (out) status = run(o, out);
        out.flush();
        // Output that could not be written fails the job even when the simulation went well.
        if (!out) status = 1;
    }
    // _exit does not write out the C library's buffers, so they are flushed here.
    std::fflush(nullptr);
    ::_exit(status);
}

// Copies the job's lines to `out` except its own seed and summary, and reads its tally.
JobTally collectOutput(const std::string& outPath, std::ostream& out) {
    JobTally tally;
    std::ifstream in(outPath);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("seed=", 0) == 0) continue;
        // The summary must begin with these four fields in this order; whatever follows them is
        // ignored. A line that gives fewer than four numbers is copied like any other.
        if (line.rfind("rounds=", 0) == 0 &&
            std::sscanf(line.c_str(), "rounds=%lld player=%lld computer=%lld draws=%lld", &tally.rounds,
                        &tally.player, &tally.computer, &tally.draws) == 4) {
            tally.reported = true;
            continue;
        }
        out << line << '\n';
    }
    return tally;
}

// Adds a job's counts to the others; false when it left none, or only those of a run cut short.
bool mergeCounts(const std::string& path, RoundCounts& all) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    RoundCounts job;
    bool complete = false;
    std::string error;
    // Checkpoints are marked incomplete, so a job that stopped early is refused here instead of
    // adding part of its rounds.
    if (!in || !RoundCounts::fromJson(text.str(), job, complete, error) || !complete) return false;
    all.merge(job);
    return true;
}

bool appendFile(const std::string& from, std::ofstream& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    to << in.rdbuf();
    return true;
}

int waitForChild(pid_t pid, int index) {
    int raw = 0;
    // A signal can interrupt the wait, which is then taken up again; any other failure counts as
    // status 1.
    while (::waitpid(pid, &raw, 0) < 0)
        if (errno != EINTR) return 1;
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    std::cerr << "yumegatari-sim: job " << index << " ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0)
              << "\n";
    return 1;
}

} // namespace

// For a request of 0 or less, takes the CPUs this process is allowed to run on, which can be fewer
// than the machine has. hardware_concurrency may return 0, hence the lower bound of 1.
int resolveJobCount(int requested) {
    if (requested > 0) return requested;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return std::max(1u, std::thread::hardware_concurrency());
}

// The index counts from 1 in the step: with a plain index, job 0 of seed 0 would get seed 0, since
// the mixing below turns 0 into 0.
uint64_t jobSeed(uint64_t seed, int index) {
    // splitmix64 of the seed stepped by the job's index.
    uint64_t z = seed + 0x9e3779b97f4a7c15ull * (static_cast<uint64_t>(index) + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Returns 2 when the JSON lines file cannot be opened, otherwise the highest status among the jobs
// and the parent's own steps.
int runJobs(const Options& options, std::ostream& out, const SimulationRun& run) {
    const int wanted = resolveJobCount(options.jobs);
    const int total = options.rounds > 0 ? options.rounds : options.matches;
    // No more jobs than rounds or matches, so that no share is 0. A job with 0 rounds would go by
    // its match limit instead. A total of 0 still starts one job.
    const int jobs = std::max(1, std::min(wanted, total));
    const uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    const std::string scratch = makeScratchDirectory("yumegatari-jobs");
    if (scratch.empty()) {
        std::cerr << "yumegatari-sim: cannot make a scratch directory for the jobs\n";
        return 1;
    }
    std::ofstream jsonl;
    if (!options.jsonl.empty()) {
        // Opened before any job starts, so a bad path costs no simulation time.
        jsonl.open(options.jsonl, std::ios::trunc | std::ios::binary);
        if (!jsonl) {
            std::cerr << "yumegatari-sim: --jsonl: cannot write " << options.jsonl << "\n";
            fs::remove_all(scratch);
            return 2;
        }
    }
    // Printed at the start, so the seed is known even if the run is cut short. Repeating a run
    // takes the same job count too, as the shares and job seeds depend on it.
    out << "seed=" << seed << " jobs=" << jobs << std::endl;
    // Text still buffered at the fork would be copied into each child and could be written more
    // than once.
    std::cerr.flush();
    std::fflush(nullptr);

    const auto started = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    std::vector<std::string> outputs;
    int status = 0;
    for (int i = 0; i < jobs; ++i) {
        Options o = optionsOfJob(options, seed, jobs, i, scratch);
        outputs.push_back(scratch + "/job-" + std::to_string(i) + ".out");
        const pid_t pid = ::fork();
        // runChild never returns, so only the parent goes on with the loop.
        if (pid == 0) runChild(run, o, outputs.back());
        // Jobs already started are still waited for and collected below; the status of 1 marks the
        // joined counts as incomplete.
        if (pid < 0) {
            std::cerr << "yumegatari-sim: cannot start job " << i << "\n";
            outputs.pop_back();
            status = 1;
            break;
        }
        children.push_back(pid);
    }
    JobTally all;
    RoundCounts counts;
    counts.setPlayerLevel(options.playerLevel);
    // Going by index rather than by finishing time keeps lines and counts in job order, which
    // matters because merge places a job's matches after those already there.
    for (size_t i = 0; i < children.size(); ++i) {
        const int index = static_cast<int>(i);
        status = std::max(status, waitForChild(children[i], index));
        JobTally job = collectOutput(outputs[i], out);
        // A job without a summary adds zeros to the totals and makes the whole run fail.
        if (!job.reported) {
            std::cerr << "yumegatari-sim: job " << index << " gave no summary\n";
            status = std::max(status, 1);
        }
        all.rounds += job.rounds;
        all.player += job.player;
        all.computer += job.computer;
        all.draws += job.draws;
        if (jsonl.is_open() && !appendFile(scratch + "/job-" + std::to_string(i) + ".jsonl", jsonl)) {
            std::cerr << "yumegatari-sim: job " << index << " left no JSON lines\n";
            status = std::max(status, 1);
        }
        if (!options.counts.empty() && !mergeCounts(scratch + "/job-" + std::to_string(i) + ".counts", counts)) {
            std::cerr << "yumegatari-sim: job " << index << " left no complete counts\n";
            status = std::max(status, 1);
        }
    }
    // Written even after a failed job, but then marked incomplete.
    if (!options.counts.empty() && !yume::writeFileAtomically(options.counts, counts.toJson(status == 0))) {
        std::cerr << "yumegatari-sim: --counts: cannot write " << options.counts << "\n";
        status = std::max(status, 1);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::error_code ec;
    // The overload with an error code doesn't throw, so leftover scratch files cannot keep the
    // summary from being printed.
    fs::remove_all(scratch, ec);
    if (jsonl.is_open()) {
        // Buffered lines may fail only when they reach the disk, so the stream is checked after a
        // flush.
        jsonl.flush();
        if (!jsonl) {
            std::cerr << "yumegatari-sim: --jsonl: cannot write " << options.jsonl << "\n";
            status = std::max(status, 1);
        }
    }
    char summary[256];
    // Starts with the same four fields as a job's summary. The rate is 0 when no time was
    // measured, which avoids a division by zero.
    std::snprintf(summary, sizeof summary,
                  "rounds=%lld player=%lld computer=%lld draws=%lld seconds=%.3f rounds_per_s=%.1f seed=%llu jobs=%d",
                  all.rounds, all.player, all.computer, all.draws, seconds,
                  seconds > 0 ? static_cast<double>(all.rounds) / seconds : 0.0, static_cast<unsigned long long>(seed),
                  jobs);
    out << summary << std::endl;
    return status;
}

} // namespace sim
