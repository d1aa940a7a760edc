// Whole programs measured from outside: the simulator over every core and its peak memory over
// short and long runs, and the desktop program's launch to first frame and peak memory under a
// virtual display, alone, beside a bare SDL window, and with a downloaded season of huge pictures.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// A valid PNG of `side` x `side` pixels in one colour, written row by row: a few dozen kilobytes
// on disk, side * side * 4 bytes decoded.
bool writeSolidPng(const std::filesystem::path& path, int side) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(side) * 4);
        for (size_t i = 0; i < row.size(); i += 4) {
            row[i] = 200;
            row[i + 1] = 60;
            row[i + 2] = 90;
            row[i + 3] = 255;
        }
        for (int y = 0; y < side; ++y) png_write_row(png, row.data());
        png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && ok;
}

// A writable directory as a player's is once season 2 has been downloaded and reached: the
// content server's season files and a store at season 2. With `side` > 0 every picture of the
// season is a valid PNG of side x side pixels instead of its own.
bool writeSeasonTwoStore(const std::filesystem::path& dir, int side) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path huge = dir / "huge.png";
    if (side > 0 && !writeSolidPng(huge, side)) return false;
    for (const auto& entry : fs::directory_iterator(YUME_SERVER_CONTENT_DIR, ec)) {
        if (!entry.is_regular_file()) continue;
        const fs::path name = entry.path().filename();
        const bool picture = name.extension() == ".png" || name.extension() == ".jpg";
        fs::copy_file(side > 0 && picture ? huge : entry.path(), dir / name, ec);
        if (ec) return false;
    }
    fs::remove(huge, ec);
    std::ofstream(dir / "UserDefault.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>season</key>"
           "<integer>2</integer></dict></plist>\n";
    return fs::exists(dir / "season_2.plist");
}

// The title of a player who has reached a downloaded season 2 whose every picture is a valid PNG
// of `state.range(0)` pixels square, against the same title with the season's own pictures, run
// by turns (a fresh copy of each store every time): medians of `state.range(1)` launches each.
// Downloaded pictures share a budget of decoded bytes, so the huge season's title must stay
// within 64 MB of the normal one; the dummy frames stand in for the pictures that do not fit.
void BM_DesktopTitleWithHugeSeasonPictures(benchmark::State& state) {
    namespace fs = std::filesystem;
    if (runProgram("command -v xvfb-run >/dev/null && echo yes").empty()) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    const fs::path base = fs::path(YUME_BENCH_DISK_DIR) / ("bench_huge_season_" + std::to_string(::getpid()));
    const fs::path normalStore = base / "normal", hugeStore = base / "huge", writable = base / "run";
    if (!writeSeasonTwoStore(normalStore, 0) || !writeSeasonTwoStore(hugeStore, static_cast<int>(state.range(0)))) {
        state.SkipWithError("cannot write the season's stores (is the content server's season built?)");
        fs::remove_all(base);
        return;
    }
    const std::string display = "SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x1024x24' ";
    auto launch = [&](const fs::path& store, std::vector<double>& frames, std::vector<double>& peaks) {
        std::error_code ec;
        fs::remove_all(writable, ec);
        fs::copy(store, writable, fs::copy_options::recursive, ec);
        const std::string out = runProgram(display + YUME_DESKTOP_PROGRAM + " --resources " + YUME_CONTENT_DIR +
                                           " --writable " + writable.string() + kNoServer +
                                           " --quit-after 2 --report-startup 2>/dev/null");
        frames.push_back(valueOf(out, "first_frame_ms"));
        peaks.push_back(valueOf(out, "peak_rss_mb"));
        return !ec && frames.back() >= 0 && peaks.back() >= 0;
    };
    std::vector<double> hugeFrame, hugePeak, normalFrame, normalPeak;
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(1); ++i) {
            if (!launch(hugeStore, hugeFrame, hugePeak) || !launch(normalStore, normalFrame, normalPeak)) {
                state.SkipWithError("a launch did not report its start-up");
                fs::remove_all(base);
                return;
            }
        }
    }
    fs::remove_all(base);
    state.counters["first_frame_ms"] = median(hugeFrame);
    state.counters["normal_first_frame_ms"] = median(normalFrame);
    state.counters["peak_rss_mb"] = median(hugePeak);
    state.counters["normal_peak_rss_mb"] = median(normalPeak);
    state.counters["peak_rss_over_normal_mb"] = median(hugePeak) - median(normalPeak);
}

} // namespace

BENCHMARK(BM_SimulatorRoundsOnOneCore)->Arg(5000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulatorRoundsOverEveryCore)->Arg(60000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulatorPeakMemory)->Arg(2000)->Arg(64000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopLaunchToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopTitleLaunchToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopTitleAgainstBareWindow)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond);
// 4096: no picture fits the budget; 2048: two of them do.
BENCHMARK(BM_DesktopTitleWithHugeSeasonPictures)
    ->Args({4096, 5})
    ->Args({2048, 5})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
