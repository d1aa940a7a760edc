// The stored statistics and play options as their readers see them: defaults on a fresh
// installation, stored values, and stored values out of range.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/services/files.h"
#include "engine/services/settings_store.h"
#include "progress/play_options.h"
#include "progress/statistics.h"

using namespace progress;
namespace fs = std::filesystem;

namespace {

struct StoreDir : ::testing::Test {
    // The process id in the name keeps two test processes running at the same time out of each
    // other's directory.
    fs::path dir = fs::temp_directory_path() / ("yume_play_options_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        yume::FileUtils::shared().setWritablePath(dir.string());
        // Reset comes after the new path is set, so the next store starts from this empty
        // directory and not from values an earlier test held in memory.
        yume::UserDefault::reset();
    }
    void TearDown() override {
        yume::UserDefault::reset();
        fs::remove_all(dir);
    }
};

} // namespace

TEST_F(StoreDir, PlayOptionsDefaultToTheGamesOwnRules) {
    EXPECT_EQ(readGameSpeed(), GameSpeed::Normal);
    // The first field follows kRuleHanamiTsukimi and the third kRuleSevenDouble, as the flipped
    // values further down show.
    EXPECT_EQ(readHouseRules(), (HouseRules{true, false, false}));
    set(keys::kRuleHanamiTsukimi, false);
    set(keys::kRuleSevenDouble, true);
    // Both values must be on disk before the reset drops the store that holds them.
    flush();
    yume::UserDefault::reset(); // a fresh store reads what reached the disk
    EXPECT_EQ(readHouseRules(), (HouseRules{false, false, true}));
}

TEST_F(StoreDir, GameSpeedOutOfRangeReadsNormal) {
    // Only 0 to 2 name a speed; the values just outside on both sides, and the largest int, fall
    // back to Normal.
    const std::pair<int, GameSpeed> cases[] = {{0, GameSpeed::Normal},  {1, GameSpeed::Fast},
                                               {2, GameSpeed::Fastest}, {3, GameSpeed::Normal},
                                               {-1, GameSpeed::Normal}, {std::numeric_limits<int>::max(), GameSpeed::Normal}};
    for (auto [stored, speed] : cases) {
        set(keys::kGameSpeed, stored);
        EXPECT_EQ(readGameSpeed(), speed) << stored;
    }
}

TEST_F(StoreDir, StatisticsOfStoredValuesAndOfOddOnes) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int wins, losses, percent;
        bool rounds;
    } cases[] = {{0, 0, 0, false}, {7, 3, 70, true}, {1, 2, 33, true}, {kMax, kMax, 50, true}, {-4, 2, 0, true}};
    // 1 win in 3 rounds is 33.3 and reads 33. Two kMax counts add up to more than an int holds,
    // yet must give 50. A negative win count gives 0 percent, but the 2 losses still count as
    // rounds.
    for (const Case& c : cases) {
        set(keys::kWinCount, c.wins);
        set(keys::kLoseCount, c.losses);
        const Statistics s = readStatistics();
        EXPECT_EQ(s.winPercent(), c.percent) << c.wins << " " << c.losses;
        EXPECT_EQ(s.hasRounds(), c.rounds) << c.wins << " " << c.losses;
    }
    // The stored number is one above the levels beaten, so 4 means 3. Results stay within 0 to 9:
    // both 0 and -7 read 0, and 99 reads 9.
    const std::pair<int, int> clears[] = {{1, 0}, {4, 3}, {10, 9}, {0, 0}, {-7, 0}, {99, 9}};
    for (auto [stored, beaten] : clears) {
        set(keys::kClear, 101, stored);
        EXPECT_EQ(levelsBeaten(101), beaten) << stored;
    }
}
