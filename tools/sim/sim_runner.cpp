#include "tools/sim/sim_runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "app/desktop_startup.h"
#include "app/scene_manager.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/http_client.h"
#include "engine/services/random.h"
#include "engine/services/recording_audio.h"
#include "engine/services/settings_store.h"
#include "match/game_scene.h"
#include "online/season_data.h"
#include "progress/keys.h"
#include "progress/new_match.h"
#include "results/score_layer.h"
#include "tools/sim/player_bot.h"
#include "tools/sim/round_record.h"
#include "tools/sim/scratch_directory.h"

using namespace yume;
namespace fs = std::filesystem;
namespace keys = progress::keys;

namespace sim {

namespace {

constexpr Size kFramePixels{640, 1136};
// A round that has not ended after this much virtual time is stuck.
constexpr double kStuckAfterSeconds = 3600;

struct Tally {
    int rounds = 0, player = 0, computer = 0, draws = 0;
    int matchesFinished = 0;
    int roundInMatch = 0;
    double lastRoundEnd = 0;
};

class Simulation {
public:
    Simulation(const Options& o, uint64_t seed, std::ostream& out)
        : _o(o), _seed(seed), _out(out), _bot(o.player, o.koikoi, seed ^ 0x9e3779b97f4a7c15ull) {}

    int run();

private:
    bool done() const { return _o.rounds > 0 ? _tally.rounds >= _o.rounds : _tally.matchesFinished >= _o.matches; }
    void startEnvironment();
    void registerScenes();
    void onRoundEnd(GameScene& scene, int result);
    void onMatchFinished();

    const Options& _o;
    uint64_t _seed;
    std::ostream& _out;
    PlayerBot _bot;
    Tally _tally;
    std::ofstream _jsonl;
    std::string _writable;
    int _savesDumped = 0;
    RecordingAudio* _audio = nullptr;
};

void Simulation::startEnvironment() {
    auto& files = FileUtils::shared();
    files.setResourceRoot(_o.resources);
    files.setWritablePath(_writable);
    files.setSearchPaths({});
    UserDefault::reset();
    _audio = &RecordingAudio::installNew();
    // Game days do not pass in a simulation: the weekly points and share rewards see one moment.
    Clock::shared().setFixed(1767225600, 9 * 3600);
    Random::shared().seed(_seed);
    DesktopStartup().launch(kFramePixels);
    season_data::loadSeason(progress::get(keys::kSeason));
}

void Simulation::registerScenes() {
    auto& scenes = SceneManager::shared();
    scenes.registerBuilder(SceneManager::kMatch, [] { return GameScene::scene(); });
    // A finished match (or the back key) goes straight on to the next match against the same
    // opponent, through the keys the title writes for a new game.
    auto nextMatch = [this] {
        onMatchFinished();
        Ptr<Scene> between = Scene::create();
        between->scheduleOnce(
            [this](float) {
                new_match::storeChoice(_o.charNo, _o.level);
                SceneManager::shared().switchToScene(SceneManager::kMatch);
            },
            0, "next_match");
        return between;
    };
    scenes.registerBuilder(SceneManager::kTitle, nextMatch);
    scenes.registerBuilder(SceneManager::kFinalResult, nextMatch);
    GameScene::setRoundEndListener([this](GameScene& scene, int result) { onRoundEnd(scene, result); });
}

void Simulation::onMatchFinished() {
    ++_tally.matchesFinished;
    _tally.roundInMatch = 0;
}

void Simulation::onRoundEnd(GameScene& scene, int result) {
    ++_tally.rounds;
    ++_tally.roundInMatch;
    _tally.lastRoundEnd = Director::shared().getTotalTime();
    RoundRecord r;
    r.job = _o.jobIndex;
    r.match = _tally.matchesFinished + 1;
    r.round = _tally.roundInMatch;
    r.charNo = progress::get(keys::kCharNo);
    r.level = progress::get(keys::kEnemyLevel);
    r.result = result == 1 ? "player" : result == 2 ? "computer" : "draw";
    if (result == 1) ++_tally.player;
    if (result == 2) ++_tally.computer;
    if (result == 0) ++_tally.draws;
    if (result != 0) {
        for (auto& child : scene.getChildren()) {
            if (auto* score = dynamic_cast<ScoreLayer*>(child.get())) {
                r.yaku = score->getYaku().names;
                r.points = score->getYaku().total;
                r.exp = score->getSettlement().experience.earned;
            }
        }
        r.captured = scene.winnerCardIds();
    }
    r.heroHp = progress::get(keys::kHeroHp);
    r.playerHp = progress::get(keys::kPlayerHp);
    r.playerLevel = progress::get(keys::kPlayerLevel);
    r.expRemainPt = progress::getExpRemainPt();
    int calls = 0;
    for (auto& e : _audio->events())
        if (e.kind == AudioEvent::Kind::PlayEffect && e.name == "se_koikoi.mp3") ++calls;
    r.koikoiPlayer = _bot.koikoiCalls();
    r.koikoiComputer = std::max(0, calls - r.koikoiPlayer);
    _bot.resetRound();
    _audio->clearEvents();
    if (_jsonl.is_open()) _jsonl << r.toJson() << '\n';
}

int Simulation::run() {
    _writable = _o.writable.empty() ? makeScratchDirectory("yumegatari-sim") : _o.writable;
    if (_writable.empty()) {
        std::cerr << "yumegatari-sim: cannot make a writable directory\n";
        return 1;
    }
    std::error_code ec;
    fs::create_directories(_writable, ec);
    if (!_o.resume) {
        // A fresh start: no earlier progress or saved round.
        fs::remove(fs::path(_writable) / "UserDefault.plist", ec);
        fs::remove(fs::path(_writable) / "savadata.svd", ec);
    }
    if (!_o.jsonl.empty()) {
        _jsonl.open(_o.jsonl, std::ios::trunc);
        if (!_jsonl) {
            std::cerr << "yumegatari-sim: --jsonl: cannot write " << _o.jsonl << "\n";
            return 2;
        }
    }
    if (!_o.dumpSaves.empty()) {
        fs::create_directories(_o.dumpSaves, ec);
        setFileWriteListener([this](const std::string& path) {
            if (fs::path(path).filename() != "savadata.svd") return;
            char name[32];
            std::snprintf(name, sizeof name, "%06d.svd", ++_savesDumped);
            std::error_code copyError;
            fs::copy_file(path, fs::path(_o.dumpSaves) / name, fs::copy_options::overwrite_existing, copyError);
        });
    }

    Headless headless(Headless::Options{kFramePixels, {320, 568}, 2, _o.step});
    startEnvironment();
    registerScenes();
    if (!_o.resume) new_match::storeChoice(_o.charNo, _o.level);
    Ptr<Scene> first = GameScene::scene();
    if (!first) {
        std::cerr << "yumegatari-sim: the match scene could not be built (is the content pack at " << _o.resources
                  << "?)\n";
        return 1;
    }
    SceneManager::shared().setCurrentScene(SceneManager::kMatch);
    SceneManager::shared().runWithScene(first, SceneManager::kMatch);

    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    while (!done()) {
        const double dt = _o.eventStep ? std::max(Director::shared().timeToNextEvent(1.0), 1e-6) : _o.step;
        headless.frame(dt);
        _bot.act(headless);
        if (Director::shared().getTotalTime() - _tally.lastRoundEnd > kStuckAfterSeconds) {
            std::cerr << "yumegatari-sim: no round ended in " << kStuckAfterSeconds << " s of game time\n";
            status = 1;
            break;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    setFileWriteListener(nullptr);
    GameScene::setRoundEndListener(nullptr);
    Director::shared().reset();
    UserDefault::shared().flush();
    HttpClient::shared().shutdown();
    char summary[256];
    std::snprintf(summary, sizeof summary, "rounds=%d player=%d computer=%d draws=%d seconds=%.3f rounds_per_s=%.1f seed=%llu",
                  _tally.rounds, _tally.player, _tally.computer, _tally.draws, seconds,
                  seconds > 0 ? _tally.rounds / seconds : 0.0, static_cast<unsigned long long>(_seed));
    _out << summary << std::endl;
    if (_o.writable.empty()) fs::remove_all(_writable, ec);
    return status;
}

} // namespace

int runSimulation(const Options& options, std::ostream& out) {
    std::error_code ec;
    if (!fs::is_directory(options.resources, ec)) {
        std::cerr << "yumegatari-sim: --resources: no content pack at " << options.resources << "\n";
        return 2;
    }
    const uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    out << "seed=" << seed << std::endl;
    int traceListener = 0;
    Log::shared().setEcho(false);
    if (options.trace)
        traceListener = Log::shared().addListener([&out](const std::string& line) { out << line << '\n'; });
    Simulation simulation(options, seed, out);
    int status = simulation.run();
    if (traceListener) Log::shared().removeListener(traceListener);
    return status;
}

} // namespace sim
