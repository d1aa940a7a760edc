// The simulator's writable directory: a store prepared there is where a run starts, and a long run
// keeps no growing record of what it asked of the host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/services/files.h"
#include "engine/services/settings_store.h"
#include "platform/recording_host.h"
#include "tests/sim/output_text.h"
#include "tools/sim/sim_runner.h"

namespace fs = std::filesystem;

namespace {

// In memory where the machine has it: every write of a round is synced, and there are thousands.
struct Dir {
    fs::path path = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                    ("yume_sim_store_" + std::to_string(::getpid()));
    Dir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Dir() { fs::remove_all(path); }

    // The store as the directory holds it, read from disk.
    yume::UserDefault& store() {
        yume::FileUtils::shared().setWritablePath(path.string());
        yume::UserDefault::reset();
        return yume::UserDefault::shared();
    }
};

sim::Options optionsFor(const Dir& dir, int rounds) {
    sim::Options o;
    o.rounds = rounds;
    o.matches = 0;
    o.seed = 8;
    o.resources = YUME_CONTENT_DIR;
    o.writable = dir.path.string();
    o.jsonl = (dir.path / "rounds.jsonl").string();
    o.eventStep = true;
    return o;
}

nlohmann::json firstRound(const Dir& dir) {
    std::istringstream lines(simtest::readAll((dir.path / "rounds.jsonl").string()));
    std::string line;
    std::getline(lines, line);
    return nlohmann::json::parse(line);
}

} // namespace

// A designer's store with a level-50 player: a run starts the match with the purse that level
// gives (level + 19) and leaves the store's other values in place; --fresh starts from nothing.
TEST(SimulationStore, ARunStartsFromThePreparedStoreAndClearsItOnlyWhenAsked) {
    struct Case {
        bool fresh;
        int playerLevel, purse, clear;
    };
    for (const Case& c : {Case{false, 50, 69, 9}, Case{true, 1, 20, 0}}) {
        SCOPED_TRACE(c.fresh ? "--fresh" : "the prepared store");
        Dir dir;
        yume::UserDefault& prepared = dir.store();
        prepared.setIntegerForKey("player_level", 50);
        prepared.setIntegerForKey("clear_104", 9);
        prepared.flush();
        sim::Options o = optionsFor(dir, 5);
        o.fresh = c.fresh;
        std::ostringstream out;
        ASSERT_EQ(sim::runSimulation(o, out), 0) << out.str();
        EXPECT_EQ(simtest::lastLine(out.str()).rfind("rounds=5 ", 0), 0u) << out.str();

        const nlohmann::json first = firstRound(dir);
        ASSERT_EQ(first["player_level"], c.playerLevel) << first;
        // The player's purse moves only by a round the computer wins.
        const int lost = first["result"] == "computer" ? first["points"].get<int>() : 0;
        EXPECT_EQ(first["player_hp"].get<int>() + lost, c.purse) << first;
        EXPECT_EQ(dir.store().getIntegerForKey("clear_104", 0), c.clear);
        EXPECT_GE(dir.store().getIntegerForKey("player_level", 0), c.playerLevel);
    }
}

// --game-speed is written in the run's store, where the match scene reads it; without it the
// prepared store's speed stays.
TEST(SimulationStore, TheGameSpeedGivenIsStoredAndOtherwiseTheStoredOneIsKept) {
    struct Case {
        std::optional<progress::GameSpeed> given;
        int stored;
    } cases[] = {{progress::GameSpeed::Fast, 1}, {progress::GameSpeed::Normal, 0}, {std::nullopt, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Dir dir;
        yume::UserDefault& prepared = dir.store();
        prepared.setIntegerForKey("game_speed", 2);
        prepared.flush();
        sim::Options o = optionsFor(dir, 2);
        o.gameSpeed = c.given;
        std::ostringstream out;
        ASSERT_EQ(sim::runSimulation(o, out), 0) << out.str();
        EXPECT_EQ(dir.store().getIntegerForKey("game_speed", -1), c.stored);
    }
}

// The rules engine plays from a prepared store as the scene does, and leaves it as it was.
TEST(SimulationStore, TheRulesEngineReadsTheStoreAndNeverWritesIt) {
    Dir dir;
    yume::UserDefault& prepared = dir.store();
    prepared.setIntegerForKey("player_level", 50);
    prepared.setIntegerForKey("clear_104", 9);
    prepared.flush();
    const std::string file = (dir.path / yume::UserDefault::kFileName).string();
    const std::string before = simtest::readAll(file);
    sim::Options o = optionsFor(dir, 5);
    o.engine = sim::Engine::Rules;
    std::ostringstream out;
    ASSERT_EQ(sim::runSimulation(o, out), 0) << out.str();
    const nlohmann::json rules = firstRound(dir);
    EXPECT_EQ(simtest::readAll(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2) << "the store and the lines";

    o.engine = sim::Engine::Scene;
    ASSERT_EQ(sim::runSimulation(o, out), 0) << out.str();
    EXPECT_EQ(firstRound(dir), rules);
    EXPECT_EQ(rules["player_level"], 50);

    // Not a settings file: the run refuses it, and the file stays.
    std::ofstream(file, std::ios::trunc) << "<plist><array/></plist>";
    o.engine = sim::Engine::Rules;
    EXPECT_EQ(sim::runSimulation(o, out), 2);
    EXPECT_EQ(simtest::readAll(file), "<plist><array/></plist>");
}

// --resume with nothing under way (a directory never played in) plays the opponent and level
// asked for, not the store's defaults.
TEST(SimulationStore, AResumeWithNoSavedRoundPlaysTheOpponentAndLevelAskedFor) {
    Dir dir;
    sim::Options o = optionsFor(dir, 1);
    o.resume = true;
    o.charNo = 104;
    o.level = 5;
    std::ostringstream out;
    ASSERT_EQ(sim::runSimulation(o, out), 0) << out.str();
    const nlohmann::json first = firstRound(dir);
    EXPECT_EQ(first["char_no"], 104);
    EXPECT_EQ(first["level"], 5);
    EXPECT_EQ(first["hero_hp"].get<int>() + (first["result"] == "player" ? first["points"].get<int>() : 0), 60)
        << "a level-5 opponent's purse";
}

// Every round posts its scores and many vibrate: a long run must not keep them all.
TEST(SimulationStore, ALongRunKeepsOnlyTheLatestHostCalls) {
    Dir dir;
    yume::RecordingHost& host = yume::RecordingHost::installNew();
    std::ostringstream out;
    ASSERT_EQ(sim::runSimulation(optionsFor(dir, 800), out), 0) << out.str();
    EXPECT_LE(host.calls().size(), 2 * yume::RecordingHost::kKeptCalls);
    ASSERT_FALSE(host.calls().empty());
    EXPECT_EQ(host.calls().back().method, "postHighScore") << "the latest call is kept";
}
