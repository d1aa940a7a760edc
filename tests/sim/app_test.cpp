// The whole application played by taps: title, level panel, matches, final results, ending.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/services/files.h"
#include "engine/services/settings_store.h"
#include "progress/keys.h"
#include "results/round_settlement.h"
#include "tests/support/running_content_server.h"
#include "tools/sim/sim_runner.h"

namespace fs = std::filesystem;

namespace {

struct AppRun {
    int status = 0;
    std::string out, jsonl;
};

fs::path freshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("yume_app_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

AppRun runApp(sim::Options o, const fs::path& dir) {
    o.app = true;
    o.resources = YUME_CONTENT_DIR;
    o.eventStep = true;
    o.jsonl = (dir / "rounds.jsonl").string();
    std::ostringstream out;
    AppRun run;
    run.status = sim::runSimulation(o, out);
    run.out = out.str();
    run.jsonl = readAll(o.jsonl);
    return run;
}

std::vector<nlohmann::json> lines(const std::string& jsonl) {
    std::vector<nlohmann::json> all;
    std::istringstream in(jsonl);
    for (std::string line; std::getline(in, line);) all.push_back(nlohmann::json::parse(line));
    return all;
}

} // namespace

// From a new store the level panel offers level 1 only; each match won at the lowest level not
// yet beaten opens the next one, and the bot takes the highest level offered up to the one asked.
TEST(AppSimulation, ClimbsTheLevelsThePanelOffersAndRepeatsForOneSeed) {
    const fs::path dir = freshDir("climb");
    sim::Options o;
    o.charNo = 102;
    o.level = 3;
    o.matches = 4;
    o.seed = 1;
    AppRun first = runApp(o, dir);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out.substr(first.out.rfind("rounds=")).rfind("rounds=", 0), 0u);
    AppRun second = runApp(o, dir);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(first.jsonl, second.jsonl);

    int matchesWon = 0, lastMatch = 0, lastLevel = 0;
    bool lastWon = false;
    for (const auto& j : lines(first.jsonl)) {
        const int match = j["match"];
        if (match != lastMatch) {
            if (lastWon) ++matchesWon;
            lastMatch = match;
        }
        EXPECT_EQ(j["char_no"], 102);
        EXPECT_EQ(j["level"], std::min(3, 1 + matchesWon)) << "match " << match;
        lastLevel = j["level"];
        lastWon = j["hero_hp"] <= 0;
    }
    EXPECT_EQ(lastMatch, 4);
    EXPECT_GE(lastLevel, 1);
    fs::remove_all(dir);
}

// A seasoned player with levels 1 to 8 of opponent 101 beaten asks for level 9: the panel offers it,
// the match is won, the final result leads to the ending, and the ending, once watched to its end,
// marks itself seen and the opponent fully cleared.
TEST(AppSimulation, WinningTheTopLevelPlaysTheEndingToItsEnd) {
    const fs::path dir = freshDir("ending");
    yume::FileUtils::shared().setWritablePath(dir.string());
    yume::UserDefault::reset();
    yume::UserDefault::shared().setIntegerForKey("clear_101", 9);
    yume::UserDefault::shared().setIntegerForKey("player_level", 500); // a big purse: the match is won
    yume::UserDefault::shared().flush();
    sim::Options o;
    o.charNo = 101;
    o.level = 9;
    o.matches = 1;
    o.seed = 5;
    o.writable = dir.string();
    AppRun run = runApp(o, dir);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& j : lines(run.jsonl)) EXPECT_EQ(j["level"], 9);
    yume::FileUtils::shared().setWritablePath(dir.string());
    yume::UserDefault::reset(); // read back from disk
    EXPECT_EQ(yume::UserDefault::shared().getIntegerForKey("skip_101", 0), 1);
    EXPECT_EQ(yume::UserDefault::shared().getIntegerForKey("clear_101", 0), 10);
    fs::remove_all(dir);
}

// Against the content server the first title downloads season 2 through its dialog, taps start,
// and with season 2 open the bot finds its opponents in the new-game list.
TEST(AppSimulation, DownloadsTheNextSeasonFromTheServerAndPlaysItsOpponent) {
    fixture::RunningContentServer content(YUME_SERVER_CONTENT_DIR);
    ASSERT_GT(content.port, 0);
    const fs::path dir = freshDir("season2");
    yume::FileUtils::shared().setWritablePath(dir.string());
    yume::UserDefault::reset();
    yume::UserDefault::shared().setIntegerForKey("season", 2);
    yume::UserDefault::shared().flush();
    sim::Options o;
    o.charNo = 203;
    o.seed = 4;
    o.writable = dir.string();
    o.server = content.baseUrl();
    AppRun run = runApp(o, dir);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto rounds = lines(run.jsonl);
    ASSERT_FALSE(rounds.empty());
    for (const auto& j : rounds) EXPECT_EQ(j["char_no"], 203);
    EXPECT_TRUE(fs::exists(dir / "season_2.plist"));
    EXPECT_TRUE(fs::exists(dir / "char_img_203.png"));
    fs::remove_all(dir);
}

// An opponent that no open season has leaves nothing to tap on the new-game list.
TEST(AppSimulation, SaysWhereItIsStuckAndExitsWithThree) {
    const fs::path dir = freshDir("stuck");
    sim::Options o;
    o.charNo = 999;
    o.seed = 2;
    testing::internal::CaptureStderr();
    AppRun run = runApp(o, dir);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_NE(err.find("stuck on title: new-game list without opponent 999"), std::string::npos) << err;
    fs::remove_all(dir);
}

// The store a kill leaves during the last result of a won match at the top level: its last round
// is settled by the real settlement, "saikai" still says 2, the final result never showed. The
// next launch, through the title, shows that final result with the item the match won and plays
// its ending; it charges nothing, and the next match's final result shows no item of it.
TEST(AppSimulation, AMatchKilledOnItsLastResultShowsItsFinalResultAndEndingOnTheNextLaunch) {
    namespace keys = progress::keys;
    const fs::path dir = freshDir("killed_on_last_result");
    yume::FileUtils::shared().setWritablePath(dir.string());
    yume::UserDefault::reset();
    progress::set(keys::kCharNo, 101);
    progress::set(keys::kEnemyLevel, 9);
    progress::set(keys::kClear, 101, 9);
    progress::set(keys::kHeroHp, 3);
    progress::set(keys::kSaikai, 1);
    progress::set(keys::kLoseCount, 5);
    // Another opponent of the season still to clear: the season stays as it is.
    const yume::ValueMap season{{"char_list", yume::Value(yume::ValueVector{
                                                  yume::Value(yume::ValueMap{{"char_no", yume::Value(101)}}),
                                                  yume::Value(yume::ValueMap{{"char_no", yume::Value(102)}})})}};
    const results::RoundSettlement last =
        results::settleRound({.playerWon = true, .points = 5, .roundExp = 10, .season = &season});
    ASSERT_TRUE(last.matchOver());
    yume::UserDefault::reset(); // killed: only what reached the disk is left

    sim::Options o;
    o.charNo = 101;
    o.level = 1;
    o.matches = 2; // the one killed on its last result, then a new one
    o.seed = 3;
    o.writable = dir.string();
    o.trace = true;
    AppRun run = runApp(o, dir);
    ASSERT_EQ(run.status, 0) << run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0);

    std::vector<std::string> finalResults;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);)
        if (line.rfind("PL: ScoreScene ", 0) == 0) finalResults.push_back(line);
    ASSERT_EQ(finalResults.size(), 2u) << run.out.substr(0, 4000);
    EXPECT_EQ(finalResults[0], "PL: ScoreScene won at level 9, item 119");
    EXPECT_NE(finalResults[1].find(", item 0"), std::string::npos) << finalResults[1];
    EXPECT_NE(run.out.find("startGame _char_no 101"), std::string::npos);
    EXPECT_LT(run.out.find("PL: ScoreScene won at level 9"), run.out.find("startGame _char_no 101"))
        << "the killed match's final result comes before anything else";

    int roundsLost = 0;
    for (const auto& j : lines(run.jsonl)) roundsLost += j["result"] == "computer";
    yume::FileUtils::shared().setWritablePath(dir.string());
    yume::UserDefault::reset(); // read back from disk
    auto& disk = yume::UserDefault::shared();
    EXPECT_EQ(disk.getIntegerForKey("skip_101", 0), 1) << "the ending played to its end";
    EXPECT_EQ(disk.getIntegerForKey("clear_101", 0), 10);
    EXPECT_EQ(disk.getIntegerForKey("item_get_flg", -1), 0);
    EXPECT_EQ(disk.getIntegerForKey("lose_count", 0), 5 + roundsLost) << "the killed match was not charged";
    fs::remove_all(dir);
}
