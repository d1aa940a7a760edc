// Runs the desktop program in a virtual X display and checks the picture it leaves behind.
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
#include <set>
#include <thread>

#include "tests/support/test_resources.h"
#include "tests/window/window_fixture.h"

extern char** environ;

using windowfix::near;
using windowfix::pixelAt;
using yume::Color4B;

namespace {

constexpr Color4B kBack{142, 27, 27, 255};
constexpr Color4B kFace{230, 180, 40, 255};
constexpr Color4B kButton{30, 80, 200, 255};
constexpr Color4B kFelt{24, 84, 52, 255};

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

// The frames the test scene asks for, each kind in one colour.
void writePack(const std::filesystem::path& img) {
    std::vector<windowfix::ColouredFrame> cards{{"cardface.png", 108, 172, kBack}};
    for (const char* face : {"card_01_4.png", "card_03_4.png", "card_08_4.png", "card_11_4.png", "card_12_4.png",
                             "card_09_4.png", "card_02_3.png", "card_05_4.png", "card_06_3.png", "card_07_4.png",
                             "card_10_4.png"})
        cards.push_back({face, 108, 172, kFace});
    // The program refuses to start without every card frame and the dummy frames; the scene
    // draws none of the others, so they stay small.
    for (int month = 1; month <= 12; ++month)
        for (int index = 1; index <= 4; ++index) {
            char face[32];
            std::snprintf(face, sizeof face, "card_%02d_%d.png", month, index);
            if (std::ranges::none_of(cards, [&](const auto& c) { return c.name == face; }))
                cards.push_back({face, 8, 8, kFace});
        }
    cards.push_back({"cardwhite.png", 8, 8, kFace});
    cards.push_back({"cardblack.png", 8, 8, kBack});
    windowfix::writeAtlas(img, "cardTexture1.plist", cards);
    windowfix::writeAtlas(img, "sprite8Texture3.plist",
                          {{"char_img_dummy.png", 8, 8, kBack},
                           {"char_str_dummy.png", 8, 8, kBack},
                           {"char_pr_dummy.png", 8, 8, kBack},
                           {"item_dummy.jpg", 8, 8, kBack}});
    windowfix::writeAtlas(img, "sprite8Texture1.plist",
                          {{"btn_half_koikoi.png", 280, 96, kButton},
                           {"btn_half_koikoi_on.png", 280, 96, {90, 140, 250, 255}},
                           {"btn_half_agari.png", 280, 96, kButton},
                           {"btn_half_agari_on.png", 280, 96, {90, 140, 250, 255}}});
}

// Runs the command without a shell; the exit status, or -1 when it had to be killed.
int runWithTimeout(const std::vector<std::string>& args, std::chrono::seconds limit) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A process group of its own, so a hung run is stopped with the X server and program it started.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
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

// Scene point to window pixel for the default 450x800 window (show-all, 1.40625 pixels a point).
std::pair<int, int> pixelOf(float x, float y) {
    const float scale = 450.0f / 320.0f, top = (800 - 568 * scale) / 2;
    return {static_cast<int>(x * scale), static_cast<int>(top + (568 - y) * scale)};
}

} // namespace

TEST(DesktopProgram, DrawsTheTestSceneInAVirtualDisplay) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path dir = fixture::makeDir("window_program");
    writePack(dir / "content" / "img");
    const std::string shot = (dir / "shot.png").string();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Under the sanitizers the program runs without the leak check: SDL loads the X and D-Bus
    // libraries at run time and unloads them at exit, so what they keep can be neither told
    // apart from our own leaks nor suppressed by name. Our code's leaks are checked in-process
    // by the other tests of this binary; address and undefined-behaviour checks stay on here.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);

    int status = runWithTimeout({"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", YUME_DESKTOP_PROGRAM,
                                 "--resources", (dir / "content").string(), "--writable", (dir / "data").string(),
                                 "--quit-after", "3", "--screenshot", shot},
                                std::chrono::seconds(180));
    ASSERT_EQ(status, 0);
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_TRUE(picture) << IMG_GetError();
    EXPECT_EQ(picture->w, 450);
    EXPECT_EQ(picture->h, 800);

    std::set<uint32_t> colours;
    for (int y = 0; y < picture->h; y += 3)
        for (int x = 0; x < picture->w; x += 3) {
            Color4B c = pixelAt(picture, x, y);
            colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    EXPECT_GE(colours.size(), 6u);

    struct Probe {
        const char* what;
        float x, y; // scene points
        Color4B colour;
    };
    const Probe probes[] = {
        {"felt", 30, 250, kFelt},
        {"first field card", 235, 354, kFace},
        {"stock", 290, 319, kBack},
        {"player's hand", 160, 100, kFace},
        {"computer's hand", 20, 560, kBack},
        {"first button", 84, 190, kButton},
    };
    for (const Probe& p : probes) {
        auto [px, py] = pixelOf(p.x, p.y);
        Color4B got = pixelAt(picture, px, py);
        EXPECT_TRUE(near(got, p.colour, 16)) << p.what << ": " << windowfix::describe(got);
    }
    // The Japanese title: white text across the top of the design area.
    int white = 0;
    for (int y = pixelOf(0, 515).second; y < pixelOf(0, 480).second; ++y)
        for (int x = pixelOf(60, 0).first; x < pixelOf(260, 0).first; ++x)
            if (near(pixelAt(picture, x, y), {255, 255, 255, 255}, 30)) ++white;
    EXPECT_GT(white, 200);
    SDL_FreeSurface(picture);
    std::filesystem::remove_all(dir);
}
