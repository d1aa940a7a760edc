// The report's counts of a run: made from the same records as the JSON lines, by either engine
// alone or in jobs, and read back whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/sim/output_text.h"
#include "tools/sim/round_counts.h"
#include "tools/sim/sim_jobs.h"
#include "tools/sim/sim_runner.h"

using simtest::readAll;
namespace fs = std::filesystem;

namespace {

std::string tempPath(const std::string& name) {
    return (fs::temp_directory_path() / ("yume_counts_" + std::to_string(::getpid()) + "_" + name)).string();
}

// The counts the counter makes of a file of JSON lines, skipping lines that do not read.
sim::RoundCounts countLines(const std::string& text) {
    sim::RoundCounts counts;
    std::istringstream in(text);
    sim::RoundRecord record;
    for (std::string line; std::getline(in, line);)
        if (sim::RoundRecord::fromJson(line, record)) counts.add(record);
    return counts;
}

} // namespace

// The report's hand-made rounds, counted, are the counts its own tests read: the numbers worked
// out by hand there hold for what the simulator writes.
TEST(RoundCounts, TheReportsHandMadeRoundsCountToItsFixture) {
    const std::string dir = std::string(YUME_SOURCE_DIR) + "/tests/report/";
    const sim::RoundCounts counts = countLines(readAll(dir + "rounds.jsonl"));
    const nlohmann::json made = nlohmann::json::parse(counts.toJson(true));
    const nlohmann::json fixture = nlohmann::json::parse(readAll(dir + "counts.json"));
    EXPECT_EQ(made, fixture) << made.dump();
    EXPECT_EQ(counts.rounds(), 11);
    EXPECT_EQ(counts.matches(), 5);

    sim::RoundCounts back;
    bool complete = false;
    std::string error;
    ASSERT_TRUE(sim::RoundCounts::fromJson(counts.toJson(true), back, complete, error)) << error;
    EXPECT_TRUE(complete);
    EXPECT_EQ(back.toJson(true), counts.toJson(true));
    for (const char* bad : {"", "[]", "{\"format\": 2}", "{\"format\": 1, \"complete\": true}"})
        EXPECT_FALSE(sim::RoundCounts::fromJson(bad, back, complete, error)) << bad;
}

// A store's levels: the match at whose end each player level was first held, levels passed in
// one match all at that match; a run starting again at match 1 is another store.
TEST(RoundCounts, EachStoreKeepsTheMatchThatReachedEachLevel) {
    sim::RoundCounts counts;
    auto round = [&](int match, int playerLevel, bool over) {
        sim::RoundRecord r;
        r.match = match;
        r.round = 1;
        r.result = "player";
        r.playerLevel = playerLevel;
        r.heroHp = over ? 0 : 5;
        r.playerHp = 20;
        counts.add(r);
    };
    round(1, 1, false);
    round(1, 2, true);
    round(2, 4, true);
    round(3, 4, true);
    round(1, 7, true);
    const nlohmann::json made = nlohmann::json::parse(counts.toJson(true));
    EXPECT_EQ(made["stores"], nlohmann::json::parse(R"([{"first_level": 1, "reached": [[2, 1], [3, 2], [4, 2]]},
                                                        {"first_level": 7, "reached": []}])"));
    EXPECT_EQ(made["groups"][0]["outcomes"], "WWWW");
}

// Counted as they are played or from the lines afterwards, by either engine, the counts agree;
// in jobs they are the jobs' counts merged in order.
TEST(RoundCounts, EachEngineCountsWhatItsLinesSay) {
    for (const sim::Engine engine : {sim::Engine::Rules, sim::Engine::Scene}) {
        sim::Options o;
        o.engine = engine;
        o.eventStep = true;
        o.resources = YUME_CONTENT_DIR;
        o.matches = engine == sim::Engine::Rules ? 40 : 3;
        o.level = 7;
        o.seed = 11;
        o.koikoi = sim::KoikoiPolicy::Random;
        o.jsonl = tempPath("lines");
        o.counts = tempPath("counts");
        std::ostringstream out;
        ASSERT_EQ(sim::runSimulation(o, out), 0) << out.str();
        const nlohmann::json counted = nlohmann::json::parse(readAll(o.counts));
        EXPECT_EQ(counted, nlohmann::json::parse(countLines(readAll(o.jsonl)).toJson(true)));
        EXPECT_EQ(counted["matches"], o.matches);

        // Counts alone, no lines asked for: the same counts.
        o.jsonl.clear();
        ASSERT_EQ(sim::runSimulation(o, out), 0) << out.str();
        EXPECT_EQ(nlohmann::json::parse(readAll(o.counts)), counted);
        fs::remove(o.counts);
        fs::remove(tempPath("lines"));
    }
}

TEST(RoundCounts, JobsMergeTheirCountsInJobOrder) {
    sim::Options o;
    o.engine = sim::Engine::Rules;
    o.resources = YUME_CONTENT_DIR;
    o.matches = 30;
    o.level = 5;
    o.seed = 4;
    o.jobs = 3;
    o.jsonl = tempPath("jobs_lines");
    o.counts = tempPath("jobs_counts");
    std::ostringstream out;
    ASSERT_EQ(sim::runJobs(o, out, sim::runSimulation), 0) << out.str();
    const nlohmann::json counted = nlohmann::json::parse(readAll(o.counts));
    EXPECT_TRUE(counted["complete"].get<bool>());
    EXPECT_EQ(counted["matches"], 30);
    EXPECT_EQ(counted["stores"].size(), 3u);
    EXPECT_EQ(counted, nlohmann::json::parse(countLines(readAll(o.jsonl)).toJson(true)));
    fs::remove(o.counts);
    fs::remove(o.jsonl);
}

// Twin runs, one without a help: each round starts from draws of its own, so the twins play the
// same round wherever the help did not come up in it, and their prints say which rounds those are.
TEST(RoundCounts, TwinsWithoutAHelpPlayMostRoundsAlike) {
    auto prints = [](const match::Helps& helps) {
        sim::Options o;
        o.engine = sim::Engine::Rules;
        o.resources = YUME_CONTENT_DIR;
        o.matches = 300;
        o.level = 5;
        o.seed = 5;
        o.playerLevel = 30;
        o.helps = helps;
        o.counts = tempPath("twin");
        std::ostringstream out;
        EXPECT_EQ(sim::runSimulation(o, out), 0) << out.str();
        const auto j = nlohmann::json::parse(readAll(o.counts));
        fs::remove(o.counts);
        return j.at("round_prints").get<std::vector<std::string>>();
    };
    const std::vector<std::string> with = prints({});
    match::Helps noLuckyDraw;
    noLuckyDraw.luckyDraw = false;
    const std::vector<std::string> without = prints(noLuckyDraw);
    ASSERT_EQ(with.size(), 300u);
    ASSERT_EQ(without.size(), 300u);
    long long rounds = 0, alike = 0;
    for (size_t m = 0; m < with.size(); ++m) {
        rounds += static_cast<long long>(with[m].size() / 4);
        for (size_t i = 0; i + 4 <= with[m].size() && i + 4 <= without[m].size(); i += 4)
            alike += with[m].compare(i, 4, without[m], i, 4) == 0;
    }
    EXPECT_GE(alike * 100, rounds * 40) << alike << " of " << rounds << " rounds alike";
    EXPECT_LT(alike, rounds) << "the lucky draw came up somewhere";
}
