#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/sprite_frame.h"
#include "tests/sim/output_text.h"
#include "tools/sim/sim_runner.h"

using simtest::lastLine;
using simtest::readAll;

TEST(Simulation, TheSameSeedPlaysTheSameGamesAndReportsEveryRound) {
    // Both runs write to this one path, so the comparison also shows that a run starts the file
    // over: appended lines would make the second text twelve lines long.
    const std::string jsonl = std::filesystem::temp_directory_path() / ("yume_sim_" + std::to_string(::getpid()));
    std::string runs[2];
    for (auto& run : runs) {
        sim::Options o;
        o.rounds = 6;
        // The options are filled in directly, so the default of one match has to be cleared by
        // hand, as the parser does when it sees --rounds.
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
    // Only the JSON lines are compared, since the summary carries timings that differ between
    // runs.
    EXPECT_EQ(runs[0], runs[1]);
    std::istringstream lines(runs[0]);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line);
        ++count;
        // The presence check comes before the lookups below: j is not const, so indexing a missing
        // key would add it as null.
        for (const char* key : {"match", "round", "char_no", "level", "result", "yaku", "points", "captured", "exp",
                                "hero_hp", "player_hp", "player_level", "exp_remain_pt", "koikoi_player",
                                "koikoi_computer", "rigged_deal", "deal_player_brights", "deal_computer_handicap",
                                "deal_set_kind", "deal_hand_order", "favoured_draws_computer", "favoured_draws_player",
                                "yaku_player", "yaku_computer"})
            EXPECT_TRUE(j.contains(key)) << key;
        EXPECT_EQ(j["char_no"], 101);
        EXPECT_EQ(j["level"], 9);
        if (j["result"] == "draw") {
            EXPECT_TRUE(j["captured"].empty());
            EXPECT_EQ(j["exp"], 0);
        } else {
            EXPECT_FALSE(j["yaku"].empty());
            EXPECT_GT(j["points"], 0);
            // The winner's side lists the very yaku the round result scored.
            EXPECT_EQ(j["yaku"], j[j["result"] == "player" ? "yaku_player" : "yaku_computer"]);
        }
        // Against opponent 101 the computer's hand always leads with the set it was dealt.
        EXPECT_EQ(j["deal_hand_order"], "set_first");
        // The flag follows the computer's handicap alone; brights dealt to the player do not set
        // it.
        EXPECT_EQ(j["rigged_deal"], j["deal_computer_handicap"] > 0);
    }
    // Without this count two empty files would pass, being equal and giving the loop nothing to
    // check.
    EXPECT_EQ(count, 6);
    std::filesystem::remove(jsonl);
}

// Without the card pictures the match would be a table with no cards that never moves on: the
// simulator says what is missing, or which page does not decode, and stops with an error instead.
TEST(Simulation, AMissingOrDamagedCardAtlasStopsWithOneLineInsteadOfADeadTable) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        bool damaged; // the page is there but zeroed after its header; else the atlas file is missing
        const char* named;
    } cases[] = {
        {"missing atlas", false, "cardTexture1.plist"},
        {"damaged page", true, "cannot decode "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path pack = fs::temp_directory_path() / ("yume_sim_pack_" + std::to_string(::getpid()));
        fs::remove_all(pack);
        fs::create_directories(pack / "img");
        for (const auto& entry : fs::directory_iterator(YUME_CONTENT_DIR)) {
            if (entry.path().filename() != "img")
                fs::create_symlink(entry.path(), pack / entry.path().filename());
        }
        const std::string left = c.damaged ? "cardTexture1.png" : "cardTexture1.plist";
        for (const auto& entry : fs::directory_iterator(fs::path(YUME_CONTENT_DIR) / "img")) {
            if (entry.path().filename() != left)
                fs::create_symlink(entry.path(), pack / "img" / entry.path().filename());
        }
        if (c.damaged) {
            std::string page = readAll((fs::path(YUME_CONTENT_DIR) / "img" / left).string());
            std::fill(page.begin() + 33, page.end(), '\0'); // after the signature and IHDR
            std::ofstream(pack / "img" / left, std::ios::binary) << page;
        }
        sim::Options o;
        o.rounds = 1;
        o.seed = 3;
        o.resources = pack.string();
        o.eventStep = true;
        std::ostringstream out;
        // Only what this run loads counts, not the frames an earlier run of this process left.
        yume::SpriteFrameCache::shared().removeAll();
        testing::internal::CaptureStderr();
        const int status = sim::runSimulation(o, out);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(std::ranges::count(error, '\n'), 1) << error;
        EXPECT_NE(error.find("the game's pictures cannot be loaded"), std::string::npos) << error;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        if (c.damaged) {
            EXPECT_NE(error.find(left), std::string::npos) << error;
        }
        EXPECT_EQ(out.str().find("rounds="), std::string::npos) << "no round was played";
        // Nor do this pack's frames reach later runs.
        yume::SpriteFrameCache::shared().removeAll();
        yume::TextureCache::shared().removeAll();
        fs::remove_all(pack);
    }
}
