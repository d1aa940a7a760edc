#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/sim/output_text.h"
#include "tools/sim/sim_runner.h"

using simtest::lastLine;
using simtest::readAll;

TEST(Simulation, TheSameSeedPlaysTheSameGamesAndReportsEveryRound) {
    const std::string jsonl = std::filesystem::temp_directory_path() / ("yume_sim_" + std::to_string(::getpid()));
    std::string runs[2];
    for (auto& run : runs) {
        sim::Options o;
        o.rounds = 6;
        o.matches = 0;
        o.level = 9;
        o.seed = 11;
        o.koikoi = sim::KoikoiPolicy::Always;
        o.resources = YUME_CONTENT_DIR;
        o.jsonl = jsonl;
        o.eventStep = true;
        std::ostringstream out;
        ASSERT_EQ(sim::runSimulation(o, out), 0) << out.str();
        EXPECT_EQ(lastLine(out.str()).rfind("rounds=6 player=", 0), 0u) << out.str();
        EXPECT_NE(lastLine(out.str()).find(" seed=11"), std::string::npos);
        run = readAll(jsonl);
    }
    EXPECT_EQ(runs[0], runs[1]);
    std::istringstream lines(runs[0]);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line);
        ++count;
        for (const char* key : {"match", "round", "char_no", "level", "result", "yaku", "points", "captured", "exp",
                                "hero_hp", "player_hp", "player_level", "exp_remain_pt", "koikoi_player",
                                "koikoi_computer"})
            EXPECT_TRUE(j.contains(key)) << key;
        EXPECT_EQ(j["char_no"], 101);
        EXPECT_EQ(j["level"], 9);
        if (j["result"] == "draw") {
            EXPECT_TRUE(j["captured"].empty());
            EXPECT_EQ(j["exp"], 0);
        } else {
            EXPECT_FALSE(j["yaku"].empty());
            EXPECT_GT(j["points"], 0);
        }
    }
    EXPECT_EQ(count, 6);
    std::filesystem::remove(jsonl);
}
