// Runs the desktop program in a virtual X display and checks the picture it leaves behind.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <thread>

#include "tests/support/test_resources.h"
#include "tests/window/window_fixture.h"

extern char** environ;

using windowfix::near;
using windowfix::pixelAt;
using yume::Color4B;

namespace {

constexpr Color4B kBackdrop{24, 84, 52, 255};
constexpr Color4B kShinki{200, 30, 30, 255};
constexpr Color4B kSaikaiOff{90, 90, 90, 255};
constexpr Color4B kHeader{230, 180, 40, 255};
constexpr Color4B kCard{250, 250, 240, 255};

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// A few frames of the title, each in a colour of its own; the rest of the pack is missing, which
// the title copes with.
void writePack(const std::filesystem::path& img) {
    windowfix::writeAtlas(img, "spriteJpgTexture1.plist", {{"background_seijika.jpg", 640, 1136, kBackdrop}});
    // The program refuses to start without every card frame and the dummy frames; the title
    // draws none of them, so they stay small.
    std::vector<windowfix::ColouredFrame> cards{{"cardface.png", 8, 8, kCard},
                                                {"cardwhite.png", 8, 8, kCard},
                                                {"cardblack.png", 8, 8, kCard}};
    for (int month = 1; month <= 12; ++month)
        for (int index = 1; index <= 4; ++index) {
            char face[32];
            std::snprintf(face, sizeof face, "card_%02d_%d.png", month, index);
            cards.push_back({face, 8, 8, kCard});
        }
    windowfix::writeAtlas(img, "cardTexture1.plist", cards);
    windowfix::writeAtlas(img, "sprite8Texture1.plist",
                          {{"btn_half_shinki.png", 280, 96, kShinki}, {"btn_half_saikai_off.png", 280, 96, kSaikaiOff}});
    windowfix::writeAtlas(img, "sprite8Texture3.plist",
                          {{"bg_title_header_parts.png", 640, 120, kHeader},
                           {"char_img_dummy.png", 8, 8, kCard},
                           {"char_str_dummy.png", 8, 8, kCard},
                           {"char_pr_dummy.png", 8, 8, kCard},
                           {"item_dummy.jpg", 8, 8, kCard}});
}

// Runs the command without a shell; the exit status, or -1 when it had to be killed.
int runWithTimeout(const std::vector<std::string>& args, std::chrono::seconds limit, const std::string& output) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A process group of its own, so a hung run is stopped with the X server and program it started.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    // The program's log lines go to `output`.
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&io, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &io, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// No sound device, and under the sanitizers no leak check: SDL loads the X and D-Bus libraries at
// run time and unloads them at exit, so what they keep can be neither told apart from our own
// leaks nor suppressed by name. Our code's leaks are checked in-process by the other tests of
// this binary; address and undefined-behaviour checks stay on here.
void quietProgramEnvironment() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    if (asan && std::string(asan).find("detect_leaks=0") != std::string::npos) return;
    std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
}

// Scene point to window pixel for the default 450x800 window (show-all, 1.40625 pixels a point).
std::pair<int, int> pixelOf(float x, float y) {
    const float scale = 450.0f / 320.0f, top = (800 - 568 * scale) / 2;
    return {static_cast<int>(x * scale), static_cast<int>(top + (568 - y) * scale)};
}

} // namespace

TEST(DesktopProgram, StartsAtTheTitleWithTheDesktopHostInAVirtualDisplay) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path dir = fixture::makeDir("window_program");
    writePack(dir / "content" / "img");
    const std::string shot = (dir / "shot.png").string(), output = (dir / "output.txt").string();
    quietProgramEnvironment();

    int status = runWithTimeout({"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", YUME_DESKTOP_PROGRAM,
                                 "--resources", (dir / "content").string(), "--writable", (dir / "data").string(),
                                 "--quit-after", "3", "--screenshot", shot},
                                std::chrono::seconds(180), output);
    std::stringstream log;
    log << std::ifstream(output).rdbuf();
    ASSERT_EQ(status, 0) << log.str();
    // The desktop host is the one installed: start-up readied it, and the title ran the
    // launch's version check.
    EXPECT_NE(log.str().find("PL: DesktopHost standBy"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("checkVersion "), std::string::npos) << log.str();

    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_TRUE(picture) << IMG_GetError();
    EXPECT_EQ(picture->w, 450);
    EXPECT_EQ(picture->h, 800);
    struct Probe {
        const char* what;
        float x, y; // scene points
        Color4B colour;
    };
    // With the missing frames the main menu shrinks to its new-game row; the list is scrolled so
    // that its top sits at the top of the view (y = 568): the row's buttons, 48 points tall, stand
    // at the bottom of the 45-point strip above the (missing) logo.
    const Probe probes[] = {
        {"backdrop", 160, 300, kBackdrop},
        {"header", 160, 540, kHeader},
        {"new game", 80, 568 - 45 - 24, kShinki},
        {"resume (off)", 240, 568 - 45 - 24, kSaikaiOff},
    };
    for (const Probe& p : probes) {
        auto [px, py] = pixelOf(p.x, p.y);
        Color4B got = pixelAt(picture, px, py);
        EXPECT_TRUE(near(got, p.colour, 40)) << p.what << ": " << windowfix::describe(got);
    }
    SDL_FreeSurface(picture);
    std::filesystem::remove_all(dir);
}

// Two desktop programs on one writable directory, as two real processes: the second says so in
// one line and exits with status 1 while the first plays on. Before, both ran and wrote over each
// other's settings and saves.
TEST(DesktopProgram, ASecondCopyOnTheSameWritableDirectorySaysSoAndExitsWithOne) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path dir = fixture::makeDir("window_program_twice");
    writePack(dir / "content" / "img");
    const std::string data = (dir / "data").string();
    quietProgramEnvironment();
    auto program = [&](const char* seconds) {
        return std::vector<std::string>{"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", YUME_DESKTOP_PROGRAM,
                                        "--resources", (dir / "content").string(), "--writable", data,
                                        "--quit-after", seconds};
    };
    const std::string firstOutput = (dir / "first.txt").string(), secondOutput = (dir / "second.txt").string();
    int firstStatus = -2;
    std::thread first([&] { firstStatus = runWithTimeout(program("20"), std::chrono::seconds(180), firstOutput); });
    // The first has its window (and its directory) once its host is ready.
    auto said = [](const std::string& path) {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    };
    for (int i = 0; i < 1200 && said(firstOutput).find("PL: DesktopHost standBy") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int secondStatus = runWithTimeout(program("2"), std::chrono::seconds(120), secondOutput);
    const bool firstStillRunning = firstStatus == -2;
    first.join();
    EXPECT_EQ(secondStatus, 1) << said(secondOutput);
    const std::string second = said(secondOutput);
    EXPECT_NE(second.find("yumegatari: another copy (process "), std::string::npos) << second;
    EXPECT_NE(second.find(" is using " + data + "; only one copy can play on it at a time\n"), std::string::npos)
        << second;
    EXPECT_EQ(second.find("PL: DesktopHost standBy"), std::string::npos) << "it started nothing";
    EXPECT_TRUE(firstStillRunning);
    EXPECT_EQ(firstStatus, 0) << said(firstOutput);
    std::filesystem::remove_all(dir);
}

TEST(DesktopProgram, TheMatchShortcutSkipsTheTitleAfterTheSameStartUp) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path dir = fixture::makeDir("window_program_match");
    writePack(dir / "content" / "img");
    const std::string output = (dir / "output.txt").string();
    quietProgramEnvironment();

    int status = runWithTimeout({"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", YUME_DESKTOP_PROGRAM,
                                 "--resources", (dir / "content").string(), "--writable", (dir / "data").string(),
                                 "--quit-after", "2", "--match", "101", "2"},
                                std::chrono::seconds(180), output);
    std::stringstream log;
    log << std::ifstream(output).rdbuf();
    ASSERT_EQ(status, 0) << log.str();
    EXPECT_NE(log.str().find("PL: DesktopHost standBy"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("PL: match chosen: character 101, level 2"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("checkVersion "), std::string::npos) << "no title, so no version check";
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "savadata.svd")) << "the match's first turn saved the round";
    std::filesystem::remove_all(dir);
}

// The generated pack, linked file by file, with `damaged` (a PNG page under img/) copied and zeroed
// after its header: the header still reads, so only decoding its pixels finds the damage.
void linkPackWithDamagedPage(const std::filesystem::path& pack, const std::string& damaged) {
    namespace fs = std::filesystem;
    const fs::path content = YUME_CONTENT_DIR;
    fs::create_directories(pack / "img");
    for (const auto& entry : fs::directory_iterator(content))
        if (entry.path().filename() != "img") fs::create_symlink(entry.path(), pack / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(content / "img"))
        if (entry.path().filename() != damaged) fs::create_symlink(entry.path(), pack / "img" / entry.path().filename());
    std::stringstream page;
    page << std::ifstream(content / "img" / damaged, std::ios::binary).rdbuf();
    std::string bytes = page.str();
    constexpr ptrdiff_t kPngHeader = 33; // the signature and the IHDR chunk
    std::fill(bytes.begin() + kPngHeader, bytes.end(), '\0');
    std::ofstream(pack / "img" / damaged, std::ios::binary) << bytes;
}

// A damaged card page or dummy frame page is found before a match can start, at the title's
// first frame or before a match given on the command line: one line, status 1. A damaged page of
// any other atlas is decoded only when drawn, and the program runs on without its pictures.
TEST(DesktopProgram, ADamagedCardPageStopsWithOneLineBeforeAnyMatch) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* damaged;
        std::vector<std::string> start;
        int status;
    } cases[] = {
        {"cardTexture1.png", {}, 1},
        {"cardTexture1.png", {"--match", "101", "1"}, 1},
        {"sprite8Texture2.png", {}, 1}, // the dummy character frames
        {"sprite32Texture2.png", {}, 0},
    };
    quietProgramEnvironment();
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    const std::string driverBefore = driver ? driver : "";
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.damaged) + (c.start.empty() ? " at the title" : " with --match"));
        std::filesystem::path dir = fixture::makeDir("window_program_damaged");
        linkPackWithDamagedPage(dir / "content", c.damaged);
        const std::string output = (dir / "output.txt").string();
        // The program's own status is said by a shell between xvfb-run and it: on a loaded machine
        // xvfb-run's clean-up of its temporary folder can fail, and its status then hides ours.
        std::vector<std::string> args{"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", "sh", "-c",
                                      "\"$0\" \"$@\"; s=$?; echo \"program status $s\"; exit $s", YUME_DESKTOP_PROGRAM,
                                      "--resources", (dir / "content").string(), "--writable", (dir / "data").string(),
                                      "--server", "http://127.0.0.1:9", "--quit-after", "2"};
        args.insert(args.end(), c.start.begin(), c.start.end());
        runWithTimeout(args, std::chrono::seconds(180), output);
        std::stringstream log;
        log << std::ifstream(output).rdbuf();
        const std::string text = log.str();
        const size_t statusAt = text.rfind("program status ");
        ASSERT_NE(statusAt, std::string::npos) << text;
        EXPECT_EQ(std::atoi(text.c_str() + statusAt + 15), c.status) << text;
        std::vector<std::string> said;
        std::string line;
        while (std::getline(log, line))
            if (line.rfind("yumegatari: ", 0) == 0) said.push_back(line);
        if (c.status == 0) {
            EXPECT_TRUE(said.empty()) << log.str();
        } else {
            ASSERT_EQ(said.size(), 1u) << log.str();
            EXPECT_NE(said[0].find("the game's pictures cannot be loaded: cannot decode " +
                                   (dir / "content" / "img" / c.damaged).string()),
                      std::string::npos)
                << said[0];
            EXPECT_EQ(log.str().find("PL: match chosen"), std::string::npos) << "no match was built";
        }
        std::filesystem::remove_all(dir);
    }
    if (driverBefore.empty())
        ::unsetenv("SDL_RENDER_DRIVER");
    else
        ::setenv("SDL_RENDER_DRIVER", driverBefore.c_str(), 1);
}

// The start of a match is where the doors, the drum, the thunder and the music overlap. Through
// SDL's disk driver, which writes what the mixer hands the device in real time, none of its
// first six seconds reaches full scale.
TEST(DesktopProgram, TheStartOfAMatchNeverClips) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path dir = fixture::makeDir("window_program_sound");
    const std::string output = (dir / "output.txt").string(), sound = (dir / "sound.raw").string();
    quietProgramEnvironment();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
    // The generated content pack, with its sounds.
    int status = runWithTimeout({"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", YUME_DESKTOP_PROGRAM,
                                 "--writable", (dir / "data").string(), "--quit-after", "7", "--match", "101", "1"},
                                std::chrono::seconds(180), output);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::stringstream log;
    log << std::ifstream(output).rdbuf();
    ASSERT_EQ(status, 0) << log.str();

    // 16-bit stereo at 44.1 kHz, as the mixer opens the device.
    constexpr size_t kSixSeconds = 6 * 44100 * 2;
    std::ifstream file(sound, std::ios::binary);
    std::vector<int16_t> samples(kSixSeconds);
    file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(kSixSeconds * sizeof(int16_t)));
    ASSERT_EQ(static_cast<size_t>(file.gcount()), kSixSeconds * sizeof(int16_t)) << log.str();
    int atFullScale = 0, loudest = 0;
    for (int16_t s : samples) {
        atFullScale += (s >= 32767 || s <= -32767);
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    EXPECT_EQ(atFullScale, 0);
    EXPECT_GT(loudest, 16384) << "the match's sounds were played";
    std::filesystem::remove_all(dir);
}
