#pragma once
// The simulator's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/round/round_state.h"
#include "progress/play_options.h"

namespace sim {

enum class PlayerKind { Greedy, Random };
enum class KoikoiPolicy { Never, Always, Random };
// Where the matches are played: the match scene on the headless engine, or the round's model
// alone (no scene, no files: the settings store kept in memory).
enum class Engine { Scene, Rules };

struct Options {
    int rounds = 0;  // > 0: stop after this many finished rounds
    int matches = 1; // used when rounds is 0
    int charNo = 101;
    int level = 1;
    // > 0: every match starts from a player who has just reached this level, whatever the
    // matches before it did; 0: the store's player goes on levelling up.
    int playerLevel = 0;
    std::optional<uint64_t> seed;
    PlayerKind player = PlayerKind::Greedy;
    KoikoiPolicy koikoi = KoikoiPolicy::Never;
    std::string resources;
    std::string writable; // empty: a fresh temporary directory
    // Clear the store and the saved round in `writable` first; without it a run starts from what
    // the directory holds.
    bool fresh = false;
    // Go on with the match the store holds instead of a new one against charNo at level.
    bool resume = false;
    // The content server's base address; without it the version check sends nothing and takes
    // the offline path at once.
    std::string server;
    bool trace = false;
    std::string dumpSaves;
    std::string jsonl;
    std::string counts; // the report's counts of the run, rewritten as it plays
    double step = 1.0 / 60; // virtual frame length
    bool eventStep = false; // jump between due timers and action ends
    bool app = false;       // the whole application, title to ending, played by taps
    Engine engine = Engine::Scene;
    // Stored as the player's game speed before the scene engine starts (--game-speed); without it
    // the store keeps what it holds. The rules engine has no waits to shorten.
    std::optional<progress::GameSpeed> gameSpeed;
    // The helps of either side left out of the rules (--without), for balancing.
    match::Helps helps;
    int jobs = 1;           // simulations at once, one process each; 0: one per core
    int jobIndex = -1;      // set for each of them: tags its JSON lines
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error; // empty on success: "--level: expected 1 to 9, got 12"
};

ParseResult parseOptions(const std::vector<std::string>& args, const std::string& defaultResources);
std::string usage();

} // namespace sim
