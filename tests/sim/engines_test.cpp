#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sim/output_text.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_runner.h"

using simtest::lastLine;
using simtest::readAll;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The JSON lines of one run, and its summary without the timing fields.
struct EngineRun {
    std::vector<std::string> lines;
    std::string summary;
};

EngineRun play(sim::Options o, sim::Engine engine, bool eventStep) {
    const std::string jsonl = std::filesystem::temp_directory_path() / ("yume_engines_" + std::to_string(::getpid()));
    o.engine = engine;
    o.eventStep = eventStep;
    o.resources = YUME_CONTENT_DIR;
    o.jsonl = jsonl;
    std::ostringstream out;
    EXPECT_EQ(sim::runSimulation(o, out), 0) << out.str();
    EngineRun run{linesOf(readAll(jsonl)), lastLine(out.str())};
    std::filesystem::remove(jsonl);
    // rounds=N player=W computer=L draws=D seconds=T rounds_per_s=R seed=S
    const size_t timing = run.summary.find(" seconds=");
    const size_t seed = run.summary.find(" seed=");
    if (timing != std::string::npos && seed != std::string::npos) run.summary.erase(timing, seed - timing);
    return run;
}

} // namespace

// The rules engine and the scene at either frame step and at every game speed play the very same
// rounds: the scene holds no rule of its own, and nothing it shows draws from the rules'
// generator. The scene at 1/60 s plays the first rounds of each case (it is the slowest), the rest
// at the event step.
TEST(Engines, RulesAndSceneAtBothStepsGiveTheSameLines) {
    struct Case {
        int level;
        sim::PlayerKind player;
        sim::KoikoiPolicy koikoi;
        progress::GameSpeed speed; // the scene's; the rules have no waits
    };
    using Speed = progress::GameSpeed;
    const Case cases[] = {
        {1, sim::PlayerKind::Random, sim::KoikoiPolicy::Random, Speed::Normal},
        {3, sim::PlayerKind::Random, sim::KoikoiPolicy::Always, Speed::Fast},
        {5, sim::PlayerKind::Greedy, sim::KoikoiPolicy::Never, Speed::Fastest},
        {9, sim::PlayerKind::Greedy, sim::KoikoiPolicy::Random, Speed::Fast},
    };
    constexpr int kRounds = 400, kRoundsAtSixtyFramesPerSecond = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", speed " + std::to_string(static_cast<int>(c.speed)));
        sim::Options o;
        o.matches = 0;
        o.level = c.level;
        o.seed = 3;
        o.player = c.player;
        o.koikoi = c.koikoi;
        o.gameSpeed = c.speed;
        for (bool eventStep : {true, false}) {
            SCOPED_TRACE(eventStep ? "scene, step event" : "scene, step 1/60");
            o.rounds = eventStep ? kRounds : kRoundsAtSixtyFramesPerSecond;
            const EngineRun rules = play(o, sim::Engine::Rules, false);
            ASSERT_EQ(rules.lines.size(), static_cast<size_t>(o.rounds));
            const EngineRun scene = play(o, sim::Engine::Scene, eventStep);
            ASSERT_EQ(scene.lines.size(), rules.lines.size());
            for (size_t i = 0; i < rules.lines.size(); ++i)
                ASSERT_EQ(scene.lines[i], rules.lines[i]) << "line " << i + 1;
            EXPECT_EQ(scene.summary, rules.summary);
        }
    }
}

// With the player level held, every match starts from a player who has just reached it, in both
// engines alike, however many levels the matches before it earned.
TEST(Engines, AHeldPlayerLevelStartsEveryMatch) {
    sim::Options o;
    o.matches = 12;
    o.level = 2;
    o.seed = 11;
    o.playerLevel = 30;
    const EngineRun rules = play(o, sim::Engine::Rules, false);
    const EngineRun scene = play(o, sim::Engine::Scene, true);
    ASSERT_EQ(scene.lines, rules.lines);
    int firstRounds = 0, levelledUp = 0;
    for (const std::string& line : rules.lines) {
        const auto j = nlohmann::json::parse(line);
        const int level = j.at("player_level").get<int>();
        if (j.at("round").get<int>() != 1) continue;
        ++firstRounds;
        // A player new to level 30 still needs all of its 16,000 points.
        if (level == 30)
            EXPECT_EQ(j.at("exp_remain_pt").get<int>() + j.at("exp").get<int>(), 16000) << line;
        else
            ++levelledUp;
        EXPECT_LE(level, 31) << line;
    }
    EXPECT_EQ(firstRounds, 12);
    EXPECT_LT(levelledUp, 12);
}

// A help left out with --without never comes up, in either engine, on a seed where it does.
TEST(Engines, HelpsLeftOutNeverComeUp) {
    struct Case {
        const char* help;
        std::vector<const char*> fields; // what the JSON lines show of it: all 0 without it
        std::vector<const char*> kept;   // the other side's, which it leaves
    };
    const Case cases[] = {
        {"rigged-deal", {"deal_player_brights", "deal_computer_handicap"}, {}},
        {"player-brights", {"deal_player_brights"}, {"deal_computer_handicap"}},
        {"computer-handicap", {"deal_computer_handicap"}, {"deal_player_brights"}},
        {"favoured-draws", {"favoured_draws_computer", "favoured_draws_player"}, {}},
        {"favoured-draws-player", {"favoured_draws_player"}, {"favoured_draws_computer"}},
        {"favoured-draws-computer", {"favoured_draws_computer"}, {"favoured_draws_player"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        sim::Options o;
        o.rounds = 200;
        o.matches = 0;
        o.level = 9;
        o.seed = 5;
        auto shown = [](const EngineRun& run, const std::vector<const char*>& fields) {
            int n = 0;
            for (const std::string& line : run.lines) {
                const auto j = nlohmann::json::parse(line);
                for (const char* field : fields) n += j[field].get<int>();
            }
            return n;
        };
        EXPECT_GT(shown(play(o, sim::Engine::Rules, false), c.fields), 0);
        const sim::ParseResult parsed = sim::parseOptions({"--without", c.help}, "");
        ASSERT_EQ(parsed.error, "");
        o.helps = parsed.options.helps;
        const EngineRun rules = play(o, sim::Engine::Rules, false);
        EXPECT_EQ(shown(rules, c.fields), 0);
        if (!c.kept.empty()) {
            EXPECT_GT(shown(rules, c.kept), 0);
        }
        EXPECT_EQ(play(o, sim::Engine::Scene, true).lines, rules.lines);
    }
}
