// Whole programs measured from outside: the simulator over every core and its peak memory over
// short and long runs, and the desktop program's launch to first frame and peak memory under a
// virtual display, alone and beside a bare SDL window.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_cpus.h"

namespace {

// The program's output, or empty when it could not be run or failed.
std::string runProgram(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

// The number after `key=` in the output; negative when it is not there.
double valueOf(const std::string& out, const std::string& key) {
    const size_t at = out.rfind(key + "=");
    if (at == std::string::npos) return -1;
    return std::strtod(out.c_str() + at + key.size() + 1, nullptr);
}

// The simulator's own figure for `rounds` rounds at the fastest step, as its summary line gives it.
void simulatorRounds(benchmark::State& state, const std::string& prefix, const std::string& jobs) {
    const std::string command = prefix + YUME_SIM_PROGRAM + " --resources " + YUME_CONTENT_DIR + " --rounds " +
                                std::to_string(state.range(0)) + " --level 5 --seed 3 --step event" + jobs;
    double perSecond = 0, jobCount = 1;
    for (auto _ : state) {
        const std::string out = runProgram(command);
        perSecond = valueOf(out, "rounds_per_s");
        if (!jobs.empty()) jobCount = valueOf(out, "jobs");
        if (perSecond < 0) {
            state.SkipWithError("the simulator failed");
            return;
        }
    }
    state.counters["rounds_per_s"] = perSecond;
    state.counters["jobs"] = jobCount;
}

// One process held to the first of the cores this benchmark was given: the figure the one over
// every core is compared with.
void BM_SimulatorRoundsOnOneCore(benchmark::State& state) { simulatorRounds(state, bench::pinToOneCorePrefix(), ""); }

// One job per core given (the simulator's --jobs 0 counts the affinity it inherits).
void BM_SimulatorRoundsOverEveryCore(benchmark::State& state) { simulatorRounds(state, "", " --jobs 0"); }

// The simulator's peak resident memory over a run of `rounds` rounds: a long run must stay as
// small as a short one, whatever it records along the way.
void BM_SimulatorPeakMemory(benchmark::State& state) {
    const std::string rounds = std::to_string(state.range(0));
    std::vector<std::string> args = {YUME_SIM_PROGRAM, "--resources", YUME_CONTENT_DIR, "--rounds", rounds,
                                     "--level", "5", "--seed", "3", "--step", "event"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    double peakMb = 0;
    for (auto _ : state) {
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        rusage usage{};
        if (spawned != 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the simulator failed");
            return;
        }
        peakMb = static_cast<double>(usage.ru_maxrss) / 1024; // kilobytes on Linux
    }
    state.counters["peak_rss_mb"] = peakMb;
}

// The content server the desktop program is pointed at: an address where nothing listens, so the
// version check fails at once and the title builds its menus in its first frame, whether or not
// a local content server happens to be running (with one, the first frame would show the
// download prompt instead).
const std::string kNoServer = " --server http://127.0.0.1:9";

// A fresh writable directory each time, so every launch is a first launch. `startArgs` pick the
// first scene: none for the title a player gets, or a match straight away.
void launchToFirstFrame(benchmark::State& state, const std::string& startArgs) {
    if (runProgram("command -v xvfb-run >/dev/null && echo yes").empty()) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    const std::string writable =
        (std::filesystem::temp_directory_path() / ("yume_bench_desktop_" + std::to_string(::getpid()))).string();
    double firstFrame = 0, peak = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(writable);
        const std::string out = runProgram(
            "SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x1024x24' " +
            std::string(YUME_DESKTOP_PROGRAM) + " --resources " + YUME_CONTENT_DIR + " --writable " + writable +
            kNoServer + startArgs + " --quit-after 2 --report-startup 2>/dev/null");
        firstFrame = valueOf(out, "first_frame_ms");
        peak = valueOf(out, "peak_rss_mb");
        if (firstFrame < 0 || peak < 0) {
            state.SkipWithError("the desktop program did not report its start-up");
            break;
        }
    }
    std::filesystem::remove_all(writable);
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["peak_rss_mb"] = peak;
}

void BM_DesktopLaunchToFirstFrame(benchmark::State& state) { launchToFirstFrame(state, " --match 101 3"); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The title's launch to first frame and peak memory beside those of a bare SDL program that opens
// the same window on the same renderer, run by turns so both see the same machine: medians of
// `state.range(0)` launches each, and how the game compares (time as a ratio, memory as the
// megabytes it adds).
void BM_DesktopTitleAgainstBareWindow(benchmark::State& state) {
    if (runProgram("command -v xvfb-run >/dev/null && echo yes").empty()) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    const std::string writable =
        (std::filesystem::temp_directory_path() / ("yume_bench_bare_" + std::to_string(::getpid()))).string();
    const std::string display = "SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x1024x24' ";
    std::vector<double> gameFrame, gamePeak, bareFrame, barePeak;
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) {
            std::filesystem::remove_all(writable);
            const std::string game = runProgram(display + YUME_DESKTOP_PROGRAM + " --resources " + YUME_CONTENT_DIR +
                                                " --writable " + writable + kNoServer +
                                                " --quit-after 2 --report-startup 2>/dev/null");
            const std::string bare = runProgram(display + YUME_BARE_WINDOW_PROGRAM + " --quit-after 2 2>/dev/null");
            const double values[] = {valueOf(game, "first_frame_ms"), valueOf(game, "peak_rss_mb"),
                                     valueOf(bare, "first_frame_ms"), valueOf(bare, "peak_rss_mb")};
            if (*std::min_element(std::begin(values), std::end(values)) < 0) {
                state.SkipWithError("a program did not report its start-up");
                std::filesystem::remove_all(writable);
                return;
            }
            gameFrame.push_back(values[0]);
            gamePeak.push_back(values[1]);
            bareFrame.push_back(values[2]);
            barePeak.push_back(values[3]);
        }
    }
    std::filesystem::remove_all(writable);
    const double frame = median(gameFrame), bareFrameMs = median(bareFrame);
    state.counters["first_frame_ms"] = frame;
    state.counters["bare_first_frame_ms"] = bareFrameMs;
    state.counters["first_frame_ratio"] = bareFrameMs > 0 ? frame / bareFrameMs : 0;
    state.counters["peak_rss_mb"] = median(gamePeak);
    state.counters["bare_peak_rss_mb"] = median(barePeak);
    state.counters["peak_rss_over_bare_mb"] = median(gamePeak) - median(barePeak);
}

void BM_DesktopTitleLaunchToFirstFrame(benchmark::State& state) { launchToFirstFrame(state, ""); }

} // namespace

BENCHMARK(BM_SimulatorRoundsOnOneCore)->Arg(5000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulatorRoundsOverEveryCore)->Arg(60000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulatorPeakMemory)->Arg(2000)->Arg(64000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopLaunchToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopTitleLaunchToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopTitleAgainstBareWindow)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond);
