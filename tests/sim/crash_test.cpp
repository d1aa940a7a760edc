// The process ends right after each durable write in turn, and a second process resumes the
// match from what it left: every round must be settled exactly once, and no match that is over
// may deal another round. Each run is its own child process (fork), ended from the files
// service's write listener the moment the write is complete, as a kill would leave the disk.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/files.h"
#include "engine/services/settings_store.h"
#include "tools/sim/sim_runner.h"

namespace fs = std::filesystem;

namespace {

// Four rounds with this seed: two won, one won that empties the opponent's purse and levels the
// player up on the way, and a lost round of the next match.
constexpr uint64_t kSeed = 6;
constexpr int kRounds = 4;
constexpr int kResumedRounds = 2;
constexpr int kEndedAfterWrite = 77;

const char* const kSettings = "UserDefault.plist";
const char* const kSave = "savadata.svd";

// Kept across matches; the purses and the per-match tallies start again with each match.
const std::vector<std::string> kRecords = {"win_count",   "lose_count",     "total_monsuu", "mission_renshou",
                                           "max_renshou", "pt_0",           "player_level", "exp_remain_pt",
                                           "clear_101",   "cnt_gokou_total"};
// The rest of what a round's settlement changes.
const std::vector<std::string> kMatchValues = {"hero_hp",    "player_hp", "total_point",
                                               "cnt_tane",   "cnt_tan",   "cnt_kasu",
                                               "cnt_akatan", "cnt_aotan", "cnt_inoshikacho"};

using Values = std::map<std::string, int>;

Values storedIn(const fs::path& dir) {
    yume::UserDefault store((dir / kSettings).string());
    Values v;
    for (const auto* keys : {&kRecords, &kMatchValues})
        for (const std::string& key : *keys)
            v[key] = store.getIntegerForKey(key, 0);
    v["saikai"] = store.getIntegerForKey("saikai", 0);
    return v;
}

Values only(const Values& all, const std::vector<std::string>& keys) {
    Values v;
    for (const std::string& key : keys)
        v[key] = all.at(key);
    return v;
}

std::string describe(const Values& v) {
    std::string s;
    for (const auto& [key, value] : v)
        s += key + "=" + std::to_string(value) + " ";
    return s;
}

// Runs `body` in a child process and gives its exit status (or 128 + the signal).
int inChildProcess(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// With a jsonl file, the run's log goes next to it (".log").
int simulate(const fs::path& dir, bool resume, int rounds, const fs::path& jsonl = {}) {
    sim::Options o;
    o.rounds = rounds;
    o.matches = 0;
    o.seed = kSeed;
    o.resources = YUME_CONTENT_DIR;
    o.writable = dir.string();
    o.resume = resume;
    o.eventStep = true;
    o.jsonl = jsonl.string();
    o.trace = !jsonl.empty();
    std::ostringstream out;
    const int status = sim::runSimulation(o, out);
    if (!jsonl.empty()) std::ofstream(fs::path(jsonl).replace_extension(".log")) << out.str();
    return status;
}

std::vector<nlohmann::json> records(const fs::path& jsonl) {
    std::vector<nlohmann::json> all;
    std::ifstream in(jsonl);
    for (std::string line; std::getline(in, line);)
        all.push_back(nlohmann::json::parse(line));
    return all;
}

struct Snapshot {
    std::string written; // the file name of the write
    Values values;       // the settings on disk right after it
};

struct CrashTest : ::testing::Test {
    // In memory where the machine has it: every durable write is synced, and there are hundreds.
    fs::path root = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                    ("yume_crash_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // The run without a kill, with the disk as it stood after each of its writes.
    std::vector<Snapshot> referenceRun() {
        const fs::path dir = root / "reference", snaps = root / "snapshots";
        fs::create_directories(dir);
        fs::create_directories(snaps);
        const int status = inChildProcess([&] {
            int n = 0;
            yume::setFileWriteListener([&](const std::string& path) {
                const fs::path to = snaps / std::to_string(n++);
                fs::create_directories(to);
                std::ofstream(to / "written") << fs::path(path).filename().string();
                std::error_code ec;
                fs::copy_file(dir / kSettings, to / kSettings, ec);
            });
            return simulate(dir, false, kRounds);
        });
        EXPECT_EQ(status, 0);
        std::vector<Snapshot> all;
        for (int i = 0; fs::exists(snaps / std::to_string(i)); ++i) {
            const fs::path at = snaps / std::to_string(i);
            std::ifstream in(at / "written");
            Snapshot s;
            in >> s.written;
            s.values = storedIn(at);
            all.push_back(std::move(s));
        }
        return all;
    }
};

} // namespace

TEST_F(CrashTest, EveryRoundIsSettledOnceWhateverWriteTheProcessEndsAfter) {
    const std::vector<Snapshot> reference = referenceRun();
    ASSERT_GT(reference.size(), 20u);

    for (size_t k = 0; k < reference.size(); ++k) {
        SCOPED_TRACE("ended after write " + std::to_string(k) + " (" + reference[k].written + ")");
        const fs::path dir = root / ("run_" + std::to_string(k));
        fs::create_directories(dir);
        const int ended = inChildProcess([&] {
            size_t n = 0;
            yume::setFileWriteListener([&](const std::string&) {
                if (n++ == k) ::_exit(kEndedAfterWrite);
            });
            return simulate(dir, false, kRounds);
        });
        ASSERT_EQ(ended, kEndedAfterWrite);
        const Values left = storedIn(dir);
        ASSERT_EQ(left, reference[k].values) << "the run did not repeat the reference run";

        // What the process left is a consistent state. During a round ("saikai" 1) nothing of
        // the round is counted yet: the store is as it was at the round's last save. Between
        // rounds the round's settlement is whole: the records are those the next round starts from.
        size_t lastSave = k, nextSave = k + 1;
        while (lastSave > 0 && reference[lastSave].written != kSave)
            --lastSave;
        while (nextSave < reference.size() && reference[nextSave].written != kSave)
            ++nextSave;
        if (left.at("saikai") == 1 && reference[lastSave].written == kSave) {
            const auto& round = reference[lastSave].values;
            EXPECT_EQ(describe(only(left, kRecords)), describe(only(round, kRecords)))
                << "counted while still in play";
            EXPECT_EQ(describe(only(left, kMatchValues)), describe(only(round, kMatchValues)))
                << "counted while still in play";
        } else if (left.at("saikai") != 1 && nextSave < reference.size()) {
            EXPECT_EQ(describe(only(left, kRecords)),
                      describe(only(reference[nextSave - 1].values, kRecords)))
                << "a settlement stored in parts";
        }

        const fs::path jsonl = dir / "resumed.jsonl";
        ASSERT_EQ(inChildProcess([&] { return simulate(dir, true, kResumedRounds, jsonl); }), 0);
        const Values after = storedIn(dir);
        std::ifstream logFile(dir / "resumed.log");
        const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
        EXPECT_EQ(log.find("cannot be resumed"), std::string::npos) << "a save the game wrote was refused";
        const std::vector<nlohmann::json> played = records(jsonl);
        ASSERT_EQ(played.size(), static_cast<size_t>(kResumedRounds));

        // Each round the resumed run played is counted once, and nothing else is.
        int won = 0, lost = 0, monWon = 0;
        for (const auto& r : played) {
            won += r["result"] == "player";
            lost += r["result"] == "computer";
            if (r["result"] == "player") monWon += r["points"].get<int>();
        }
        EXPECT_EQ(after.at("win_count"), left.at("win_count") + won);
        EXPECT_EQ(after.at("lose_count"), left.at("lose_count") + lost);
        EXPECT_EQ(after.at("total_monsuu"), left.at("total_monsuu") + monWon);

        // No round is dealt in a match whose purse is empty. The resumed run numbers its matches
        // from 1: the match left behind, unless none was under way.
        int match = left.at("saikai") >= 1 ? 1 : 0, heroHp = left.at("hero_hp"),
            playerHp = left.at("player_hp");
        for (const auto& r : played) {
            if (r["match"].get<int>() == match) {
                EXPECT_TRUE(heroHp >= 1 && playerHp >= 1)
                    << "a round of a finished match (purses " << heroHp << " and " << playerHp << ")";
            }
            match = r["match"].get<int>();
            heroHp = r["hero_hp"].get<int>();
            playerHp = r["player_hp"].get<int>();
        }
        fs::remove_all(dir);
    }
}
