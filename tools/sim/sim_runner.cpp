#include "tools/sim/sim_runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "app/application.h"
#include "program/game_scenes.h"
#include "app/load_data.h"
#include "app/scene_manager.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/clock.h"
#include "engine/services/directory_lock.h"
#include "engine/services/files.h"
#include "engine/services/http_client.h"
#include "engine/services/random.h"
#include "engine/services/recording_audio.h"
#include "engine/services/settings_store.h"
#include "match/card.h"
#include "match/game_scene.h"
#include "match/round/rules_random.h"
#include "online/season_data.h"
#include "online/server_address.h"
#include "progress/keys.h"
#include "progress/new_match.h"
#include "progress/play_options.h"
#include "results/score_layer.h"
#include "tools/sim/app_bot.h"
#include "tools/sim/player_bot.h"
#include "tools/sim/round_record.h"
#include "tools/sim/round_sink.h"
#include "tools/sim/rules_engine.h"
#include "tools/sim/scratch_directory.h"

using namespace yume;
namespace fs = std::filesystem;
namespace keys = progress::keys;

namespace sim {

namespace {

constexpr Size kFramePixels{640, 1136};
// A round that has not ended (or, for the whole application, a screen that has not moved on)
// after this much virtual time is stuck.
constexpr double kStuckAfterSeconds = 3600;
// The exit status when the whole application cannot go on by taps.
constexpr int kStuckStatus = 3;

struct Tally : SimTally {
    double lastRoundEnd = 0;
    double lastProgress = 0; // a round ended or the screen changed
};

class Simulation {
public:
    Simulation(const Options& o, uint64_t seed, std::ostream& out)
        : _o(o), _seed(seed), _out(out), _bot(o.player, o.koikoi, botSeed(seed)), _appBot(o, _bot) {}

    int run();

private:
    bool done() const { return _o.rounds > 0 ? _tally.rounds >= _o.rounds : _tally.matchesFinished >= _o.matches; }
    void startEnvironment();
    void registerScenes();
    void onRoundEnd(GameScene& scene, int result);
    void onMatchFinished();
    bool runFirstScene();
    // One step of the bots after a frame; false (with the exit status set) when the run is stuck.
    bool play(Headless& headless, int& status);

    const Options& _o;
    uint64_t _seed;
    std::ostream& _out;
    PlayerBot _bot;
    AppBot _appBot;
    Application _application;
    Tally _tally;
    RoundSink _sink;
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
    if (_o.gameSpeed) progress::storeGameSpeed(*_o.gameSpeed);
    _audio = &RecordingAudio::installNew();
    Clock::shared().setFixed(kSimulatedEpoch, kSimulatedUtcOffset);
    Random::shared().seed(_seed);
    match::seedRulesRandom(rulesSeed(_seed));
    _application.launch(kFramePixels);
    // No request leaves a simulation unless it was given a server.
    online::setServerUrlOverride(_o.server);
    // The title loads the seasons itself.
    if (!_o.app) season_data::loadSeason(progress::get(keys::kSeason));
}

void Simulation::registerScenes() {
    GameScene::setRoundEndListener([this](GameScene& scene, int result) { onRoundEnd(scene, result); });
    GameScene::setHelps(_o.helps);
    GameScene::setRoundStartListener([this](match::RoundState& state) {
        const int match = _tally.matchesFinished + 1, round = _tally.roundInMatch + 1;
        state.random.seed(roundSeed(rulesSeed(_seed), match, round));
        _bot.reseed(roundSeed(botSeed(_seed), match, round));
    });
    if (_o.app) {
        registerGameScenes();
        return;
    }
    auto& scenes = SceneManager::shared();
    scenes.registerBuilder(SceneManager::kMatch, [] { return GameScene::scene(); });
    // A finished match (or the back key) goes straight on to the next match against the same
    // opponent, through the keys the title writes for a new game.
    auto nextMatch = [this] {
        onMatchFinished();
        Ptr<Scene> between = Scene::create();
        between->scheduleOnce(
            [this](float) {
                if (_o.playerLevel > 0) new_match::storePlayerLevel(_o.playerLevel);
                new_match::storeChoice(_o.charNo, _o.level);
                SceneManager::shared().switchToScene(SceneManager::kMatch);
            },
            0, "next_match");
        return between;
    };
    scenes.registerBuilder(SceneManager::kTitle, nextMatch);
    scenes.registerBuilder(SceneManager::kFinalResult, nextMatch);
}

bool Simulation::runFirstScene() {
    if (_o.app) return _application.runTitle();
    // A resume goes on with the match the store holds; with none under way (nothing saved, or
    // the last match over) it plays the opponent and level asked for, as a new run does.
    if (!_o.resume || progress::get(keys::kSaikai) < 1) {
        if (_o.playerLevel > 0) new_match::storePlayerLevel(_o.playerLevel);
        new_match::storeChoice(_o.charNo, _o.level);
    }
    Ptr<Scene> first = GameScene::scene();
    if (!first) return false;
    SceneManager::shared().runWithScene(first, SceneManager::kMatch);
    return true;
}

bool Simulation::play(Headless& headless, int& status) {
    const double now = Director::shared().getTotalTime();
    if (!_o.app) {
        _bot.act(headless);
        if (now - _tally.lastRoundEnd <= kStuckAfterSeconds) return true;
        std::cerr << "yumegatari-sim: no round ended in " << kStuckAfterSeconds << " s of game time\n";
        status = 1;
        return false;
    }
    // A request to the content server is answered in real time, not in game time: wait for it.
    if (!HttpClient::shared().idle()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        _tally.lastProgress = now;
    }
    const int changesBefore = _appBot.screenChanges();
    const AppBot::Step step = _appBot.act(headless);
    while (_tally.matchesFinished < _appBot.completedMatches()) onMatchFinished();
    if (_appBot.screenChanges() != changesBefore) _tally.lastProgress = now;
    std::string stuck;
    if (step == AppBot::Step::Stuck)
        stuck = "nothing to tap";
    else if (now - std::max(_tally.lastProgress, _tally.lastRoundEnd) > kStuckAfterSeconds)
        stuck = "no progress in " + std::to_string(static_cast<int>(kStuckAfterSeconds)) + " s of game time";
    if (stuck.empty()) return true;
    std::cerr << "yumegatari-sim: stuck on " << _appBot.screen() << ": " << stuck << "\n";
    status = kStuckStatus;
    return false;
}

void Simulation::onMatchFinished() {
    ++_tally.matchesFinished;
    _tally.roundInMatch = 0;
}

void Simulation::onRoundEnd(GameScene& scene, int result) {
    ++_tally.rounds;
    ++_tally.roundInMatch;
    _tally.lastRoundEnd = Director::shared().getTotalTime();
    RoundRecord r = recordRound(scene.state(), result);
    r.job = _o.jobIndex;
    r.match = _tally.matchesFinished + 1;
    r.round = _tally.roundInMatch;
    if (result == 1) ++_tally.player;
    if (result == 2) ++_tally.computer;
    if (result == 0) ++_tally.draws;
    if (result != 0) {
        if (const ScoreLayer* score = scene.getShownScoreLayer()) {
            r.yaku = score->getYaku().names;
            r.points = score->getYaku().total;
            r.exp = score->getSettlement().experience.earned;
        }
    }
    // The recording only stands in for the speakers; keep it from growing over a long run.
    _audio->clearEvents();
    _sink.add(r);
}

int Simulation::run() {
    _writable = _o.writable.empty() ? makeScratchDirectory("yumegatari-sim") : _o.writable;
    if (_writable.empty()) {
        std::cerr << "yumegatari-sim: cannot make a writable directory\n";
        return 1;
    }
    std::error_code ec;
    makeDirectories(_writable);
    // One program at a time on a directory: two runs on one store would lose each other's rounds.
    DirectoryLock lock(_writable);
    if (lock.status() == DirectoryLock::Status::HeldElsewhere) {
        std::cerr << "yumegatari-sim: " << lock.problem() << "; only one run can use it at a time\n";
        return 1;
    }
    // A directory given by --writable may be a player's data or a designer's prepared store: a run
    // starts from what it holds, and clears it only when asked.
    if (_o.fresh) {
        fs::remove(fs::path(_writable) / "UserDefault.plist", ec);
        fs::remove(fs::path(_writable) / "savadata.svd", ec);
    }
    if (!_sink.open(_o.jsonl, _o.counts, _o.playerLevel)) return 2;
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
    // As the desktop program, the simulator refuses a pack whose card pictures or dummy frames are
    // missing or do not decode, although it draws nothing.
    std::string missing = LoadData::shared().missingFrames(Card::frameNames());
    if (missing.empty()) missing = LoadData::shared().undecodableFrames(Card::frameNames());
    if (!missing.empty()) {
        std::cerr << "yumegatari-sim: " << missing << "\n";
        setFileWriteListener(nullptr);
        if (_o.writable.empty()) fs::remove_all(_writable, ec);
        return 1;
    }
    registerScenes();
    if (!runFirstScene()) {
        std::cerr << "yumegatari-sim: the first scene could not be built (is the content pack at " << _o.resources
                  << "?)\n";
        return 1;
    }

    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    while (!done()) {
        const double dt = _o.eventStep ? std::max(Director::shared().timeToNextEvent(1.0), 1e-6) : _o.step;
        headless.frame(dt);
        if (!play(headless, status)) break;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    setFileWriteListener(nullptr);
    GameScene::setRoundEndListener(nullptr);
    GameScene::setRoundStartListener(nullptr);
    GameScene::setHelps({});
    Director::shared().reset();
    UserDefault::shared().flush();
    HttpClient::shared().shutdown();
    if (!_sink.finish(status == 0 && done())) status = std::max(status, 1);
    _out << summaryLine(_tally, seconds, _seed) << std::endl;
    if (_o.writable.empty()) fs::remove_all(_writable, ec);
    return status;
}

} // namespace

std::string summaryLine(const SimTally& tally, double seconds, uint64_t seed) {
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "rounds=%d player=%d computer=%d draws=%d seconds=%.3f rounds_per_s=%.1f seed=%llu", tally.rounds,
                  tally.player, tally.computer, tally.draws, seconds, seconds > 0 ? tally.rounds / seconds : 0.0,
                  static_cast<unsigned long long>(seed));
    return summary;
}

uint64_t rulesSeed(uint64_t seed) {
    return seed ^ 0x72756c6573ull;
}

uint64_t botSeed(uint64_t seed) {
    return seed ^ 0x9e3779b97f4a7c15ull;
}

namespace {
// splitmix64's finaliser: every input bit moves about half the output bits.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
} // namespace

uint64_t roundSeed(uint64_t seed, int match, int round) {
    return mix(mix(mix(seed) ^ static_cast<uint32_t>(match)) ^ static_cast<uint32_t>(round));
}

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
    int status = 0;
    if (options.engine == Engine::Rules) {
        status = runRulesSimulation(options, seed, out);
    } else {
        Simulation simulation(options, seed, out);
        status = simulation.run();
    }
    if (traceListener) Log::shared().removeListener(traceListener);
    return status;
}

} // namespace sim
