// The season download as a player waits for it: the content server's season 2 (what `./run serve`
// serves) fetched by the real download dialog into a fresh writable directory on the build
// directory's disk, where syncs reach a real disk (a tmpfs would make them free). Timed from the
// first request to the finished dialog; the dialog's opening delay is virtual time and not
// counted. Frames run back to back ("unpaced", the download's own cost) or at the game's 60 per
// second, waiting between frames as the window does (answers are handed over as they arrive).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/scene.h"
#include "engine/services/files.h"
#include "engine/services/http_client.h"
#include "engine/services/settings_store.h"
#include "online/dl_object.h"
#include "online/download_layer.h"
#include "online/server_address.h"
#include "online/version_check_host.h"
#include "tools/content_server/content_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// The title as the dialog sees it: nothing to start, nothing to check again.
class QuietTitle : public yume::Layer, public VersionCheckHost {
public:
    void startTitle() override {}
    void setTitleTouchEnabled(bool) override {}
    void checkVersion() override {}
    yume::Node* overlayParent() override { return this; }
};

// The content server prints a line for every request it answers: kept out of the results.
struct QuietStdout {
    int saved = ::dup(STDOUT_FILENO);
    QuietStdout() {
        std::fflush(stdout);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved < 0) return;
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
    }
};

struct ServedSeasons {
    content_server::ContentServer server{{YUME_SERVER_CONTENT_DIR, "1.0"}};
    int port = server.bind("127.0.0.1", 0);
    std::thread thread{[this] { server.listen(); }};
    ServedSeasons() {
        while (port > 0 && !server.isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ServedSeasons() {
        server.stop();
        thread.join();
    }
};

void seasonTwoDownload(benchmark::State& state, bool paced) {
    QuietStdout quiet;
    ServedSeasons served;
    if (served.port <= 0) {
        state.SkipWithError("the content server could not bind");
        return;
    }
    const std::filesystem::path writable =
        std::filesystem::path(YUME_BENCH_DISK_DIR) / ("yume_bench_download_" + std::to_string(::getpid()));
    yume::Headless headless;
    yume::Log::shared().setEcho(false);
    auto& files = yume::FileUtils::shared();
    files.setResourceRoot(YUME_CONTENT_DIR);
    online::setServerUrlOverride("http://127.0.0.1:" + std::to_string(served.port) + "/");
    auto& http = yume::HttpClient::shared();
    http.setMaxBodyBytes(32u << 20);
    constexpr double kFrame = 1.0 / 60;
    double seconds = 0;
    size_t files_written = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(writable);
        files.setWritablePath(writable.string());
        files.setSearchPaths({files.getWritablePath()});
        yume::UserDefault::reset();
        DLObject::shared().setDownloadList({"2"});
        auto title = yume::makeInit<QuietTitle>();
        auto scene = yume::Scene::create();
        scene->addChild(title);
        yume::Director::shared().runWithScene(scene);
        auto dialog = DownloadLayer::create(*title);
        title->addChild(dialog);
        headless.advance(DownloadLayer::kFirstSeasonDelay - kFrame);

        const auto start = Clock::now();
        auto nextFrame = start;
        while (dialog->state() == DownloadLayer::State::Running && Clock::now() - start < std::chrono::seconds(60)) {
            headless.frame(kFrame);
            // As the window's frame loop waits for the next frame, answering the network.
            if (paced) {
                nextFrame += std::chrono::microseconds(16'667);
                yume::Director::shared().waitForNextFrame(nextFrame);
            }
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (dialog->state() != DownloadLayer::State::Finished) {
            state.SkipWithError("the season did not download");
            break;
        }
        files_written = static_cast<size_t>(std::distance(std::filesystem::directory_iterator(writable), {}));
        yume::Director::shared().reset();
    }
    http.shutdown();
    online::setServerUrlOverride(std::nullopt);
    DLObject::shared().clear();
    yume::UserDefault::reset();
    std::filesystem::remove_all(writable);
    state.counters["download_s"] = seconds;
    state.counters["files"] = static_cast<double>(files_written);
}

void BM_SeasonTwoDownloadUnpaced(benchmark::State& state) { seasonTwoDownload(state, false); }
void BM_SeasonTwoDownloadAt60Fps(benchmark::State& state) { seasonTwoDownload(state, true); }

} // namespace

BENCHMARK(BM_SeasonTwoDownloadUnpaced)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeasonTwoDownloadAt60Fps)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
