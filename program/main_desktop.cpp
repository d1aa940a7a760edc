// The desktop program: the game in a window, the mouse as the finger.
#include <malloc.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/application.h"
#include "program/desktop_options.h"
#include "program/game_scenes.h"
#include "app/load_data.h"
#include "app/scene_manager.h"
#include "engine/backends/sdl/sdl_audio.h"
#include "engine/backends/sdl/sdl_window.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/scene.h"
#include "engine/services/audio.h"
#include "engine/services/directory_lock.h"
#include "engine/services/files.h"
#include "match/card.h"
#include "match/game_scene.h"
#include "online/season_data.h"
#include "platform/desktop_host.h"
#include "platform/host.h"
#include "online/server_address.h"
#include "progress/keys.h"
#include "progress/new_match.h"

#ifndef YUME_CONTENT_DIR
#define YUME_CONTENT_DIR "content"
#endif

using namespace yume;

namespace {

constexpr int kBadUsage = 2;

// Taken while the program is loaded, before main: the start the first frame is measured from.
const auto launched = std::chrono::steady_clock::now();

double millisecondsSinceLaunch() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();
}

// With --report-startup, when each start-up step ended ("window_ms=N", ...), so the first frame's
// time can be told apart.
void reportStep(bool report, const char* step) {
    if (!report) return;
    std::printf("%s_ms=%.0f\n", step, millisecondsSinceLaunch());
    std::fflush(stdout);
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

std::string userWritableDirectory() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return defaultWritableDirectory(std::getenv("XDG_DATA_HOME"), home);
}

int runGame(const DesktopOptions& o) {
    std::error_code ec;
    if (!std::filesystem::is_directory(o.resources, ec))
        log("#### no content pack at %s: pictures will be missing", o.resources.c_str());
    if (!makeDirectories(o.writable)) {
        std::fprintf(stderr, "yumegatari: cannot use %s as the writable directory\n", o.writable.c_str());
        return 1;
    }
    // Held until the program ends: a second copy on the same directory would write over this
    // one's settings and saves.
    DirectoryLock lock(o.writable);
    if (lock.status() == DirectoryLock::Status::HeldElsewhere) {
        std::fprintf(stderr, "yumegatari: %s; only one copy can play on it at a time\n", lock.problem().c_str());
        return 1;
    }
    FileUtils& files = FileUtils::shared();
    files.setResourceRoot(o.resources);
    files.setWritablePath(o.writable);
    if (o.server) online::setServerUrlOverride(*o.server);

    auto window = SdlWindow::create({"夢語り こいこい", o.windowWidth, o.windowHeight});
    if (!window) {
        std::fprintf(stderr, "yumegatari: no display; try: xvfb-run -a -s '-screen 0 1024x1024x24' yumegatari\n");
        return 1;
    }
    reportStep(o.reportStartup, "window");
    if (auto audio = SdlAudio::create()) AudioEngine::install(std::move(audio));

    // The store page and the share open in the browser; scores stay in the writable directory.
    Host::install(std::make_unique<DesktopHost>());
    registerGameScenes();

    Application application;
    // Only the atlases' frames are registered here; a page's pixels are decoded on the window's
    // loader threads once the first scene makes a sprite of it, and its first frame waits only
    // for the pages it draws.
    application.launch(window->getOutputSize());
    reportStep(o.reportStartup, "launch");
    const LoadData& pictures = LoadData::shared();
    if (const std::string missing = pictures.missingFrames(Card::frameNames()); !missing.empty()) {
        std::fprintf(stderr, "yumegatari: %s\n", missing.c_str());
        return 1;
    }
    window->setLifecycle({[&application] { application.applicationDidEnterBackground(); },
                          [&application] { application.applicationWillEnterForeground(); }});

    // The card pictures and the dummy frames are known to decode before anything that draws them
    // is shown: a match waits for them before it is built; the title shows its first frame, which
    // draws none of them, while the loader threads decode them, and the check follows at once.
    std::string undecodable;
    if (o.match || o.resume) {
        pictures.startDecoding(Card::frameNames());
        undecodable = pictures.undecodableFrames(Card::frameNames());
        if (!undecodable.empty()) {
            std::fprintf(stderr, "yumegatari: %s\n", undecodable.c_str());
            return 1;
        }
    }
    // --match and --resume skip the title: the match is the first scene after the same start-up.
    // The rosters, items and terms give the opponent's name, the final result's item and the
    // ending's texts, as a visit to the title would have loaded them.
    if (o.match || o.resume) season_data::loadSeason(progress::get(progress::keys::kSeason));
    Ptr<Scene> match;
    if (o.match) {
        log("PL: match chosen: character %d, level %d", o.match->character, o.match->level);
        new_match::storeChoice(o.match->character, o.match->level);
        match = GameScene::scene();
    } else if (o.resume) {
        if (progress::get(progress::keys::kSaikai) >= 1)
            match = GameScene::scene();
        else
            log("PL: no saved match to resume");
    }
    if (match) {
        SceneManager::shared().runWithScene(match, SceneManager::kMatch);
    } else if (!application.runTitle()) {
        std::fprintf(stderr, "yumegatari: the title could not be built\n");
        return 1;
    } else {
        // Queued after the title's own pages, so its first frame does not wait for them.
        pictures.startDecoding(Card::frameNames());
    }

    reportStep(o.reportStartup, "scene");

    SdlWindow::RunOptions run{o.quitAfterSeconds, o.screenshot, files.getWritablePath(), {}};
    run.firstFramePresented = [&] {
        if (o.reportStartup) {
            std::printf("first_frame_ms=%.0f\n", millisecondsSinceLaunch());
            std::fflush(stdout);
        }
        undecodable = pictures.undecodableFrames(Card::frameNames());
        if (!undecodable.empty()) Director::shared().end();
    };
    bool ok = window->run(run);
    // Scenes and sounds go before the window and the audio device they use.
    Director::shared().reset();
    AudioEngine::install(nullptr);
    Host::install(nullptr);
    window.reset();
    if (!undecodable.empty()) {
        std::fprintf(stderr, "yumegatari: %s\n", undecodable.c_str());
        return 1;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Pictures are decoded into large blocks that are freed once uploaded; a fixed threshold
    // keeps such blocks mapped on their own, so freeing one gives the memory back at once
    // (the allocator otherwise raises the threshold after the first such free and keeps them).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    DesktopOptions defaults;
    defaults.resources = YUME_CONTENT_DIR;
    DesktopOptionsResult parsed = parseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), defaults);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "yumegatari: %s (see --help)\n", parsed.error.c_str());
        return kBadUsage;
    }
    DesktopOptions& o = parsed.options;
    if (o.help) {
        std::fputs(desktopUsage().c_str(), stdout);
        return 0;
    }
    if (o.writable.empty()) o.writable = userWritableDirectory();
    if (o.writable.empty()) {
        std::fprintf(stderr, "yumegatari: no home directory; give --writable DIR\n");
        return kBadUsage;
    }
    int status = runGame(o);
    SDL_Quit();
    if (o.reportStartup) std::printf("peak_rss_mb=%.1f\n", peakMegabytes());
    return status;
}
