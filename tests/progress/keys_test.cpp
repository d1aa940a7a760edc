/*
 * Checks the typed settings keys, the level table and the clamped sums against a settings store in
 * a temporary directory. Each store test begins with a FreshStore, which points the shared store
 * at an empty directory, so reads give defaults until the test writes something. Persistence is
 * tested by flushing, resetting the shared store and reading the values back from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <set>

#include "engine/services/files.h"
#include "engine/services/settings_store.h"
#include "progress/keys.h"
#include "progress/level_table.h"
#include "progress/saturating.h"

using namespace progress;
namespace fs = std::filesystem;

namespace {

// The process id keeps parallel test processes apart. Within one process the path is the same each
// time, so leftovers are removed first. The writable path is set before the reset so that the
// store opened next belongs to the new directory.
struct FreshStore {
    fs::path dir = fs::temp_directory_path() / ("yume_progress_" + std::to_string(::getpid()));
    FreshStore() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        yume::FileUtils::shared().setWritablePath(dir.string());
        yume::UserDefault::reset();
    }
    ~FreshStore() {
        // The store is reset before its directory goes, so no loaded values carry over into the
        // next test.
        yume::UserDefault::reset();
        fs::remove_all(dir);
    }
};

} // namespace

TEST(Keys, FreshInstallationReadsTheDefaults) {
    FreshStore store;
    EXPECT_EQ(get(keys::kPlayerLevel), 1);
    // Nothing is stored, so this is the requirement of the default level 1.
    EXPECT_EQ(getExpRemainPt(), 200);
    EXPECT_EQ(get(keys::kSeason), 1);
    for (int ch : {101, 102, 109, 201})
        EXPECT_EQ(get(keys::kClear, ch), 1) << ch;
    EXPECT_EQ(get(keys::kSeasonDownloaded, 7), 1440913315);
    EXPECT_TRUE(get(keys::kIsEnableBgm));
    EXPECT_TRUE(get(keys::kIsEnableSe));
    EXPECT_TRUE(get(keys::kIsEnableVibe));
    EXPECT_EQ(get(keys::kEnemyLevel), 3);
    // A caller may pass a fallback that differs from the key's own: with nothing stored, the same
    // key reads as 3 above and as 1 here.
    EXPECT_EQ(get(keys::kEnemyLevel, keys::kEnemyLevelResultDefault), 1);
    EXPECT_EQ(get(keys::kHeroHp), 10);
    EXPECT_EQ(get(keys::kPlayerHp), 20);
    EXPECT_EQ(get(keys::kCharName), "");
}

TEST(Keys, RemainingExperienceDefaultsToTheStoredLevelsRequirement) {
    FreshStore store;
    set(keys::kPlayerLevel, 3);
    // Level 3 requires 500. Once a remainder has been stored, it wins over the level's
    // requirement.
    EXPECT_EQ(getExpRemainPt(), 500);
    set(keys::kExpRemainPt, 42);
    EXPECT_EQ(getExpRemainPt(), 42);
}

TEST(Keys, WritesSurviveAFlushAndAFreshStore) {
    FreshStore store;
    set(keys::kCharName, "お菊");
    set(keys::kIsEnableSe, false);
    set(keys::kClear, 203, 4);
    set(keys::kWeekdayPoints, 6, 77);
    // add returns the new sum, starting from 0 when nothing is stored: 0 + 39, then 39 + 1.
    EXPECT_EQ(add(keys::kTotalMonsuu, 39), 39);
    EXPECT_EQ(add(keys::kTotalMonsuu, 1), 40);
    ASSERT_TRUE(flush());
    // Drops the loaded values, so the reads below have to come from the flushed file.
    yume::UserDefault::reset();
    EXPECT_EQ(get(keys::kCharName), "お菊");
    EXPECT_FALSE(get(keys::kIsEnableSe));
    EXPECT_EQ(get(keys::kClear, 203), 4);
    // A numbered key is stored under its prefix plus the number, so 203 gives "clear_203" and
    // weekday 6 gives "pt_6".
    EXPECT_EQ(yume::UserDefault::shared().getIntegerForKey("clear_203", 0), 4);
    EXPECT_EQ(yume::UserDefault::shared().getIntegerForKey("pt_6", 0), 77);
    EXPECT_EQ(get(keys::kTotalMonsuu), 40);
}

TEST(Keys, CatalogueNamesEveryKeyOnce) {
    std::set<std::string> names;
    for (const KeyInfo& k : catalogue())
        EXPECT_TRUE(names.insert(k.name).second) << k.name;
    EXPECT_EQ(names.size(), 52u); // 48 keys and 4 numbered families
    EXPECT_TRUE(names.count("cnt_gokou_total"));
    EXPECT_TRUE(names.count("season_%d"));
    // The counters are addressed by index, so their order matters: five bright cards come first
    // and kasu is twelfth.
    EXPECT_EQ(keys::kYakuCounters[0].name, std::string("cnt_gokou"));
    EXPECT_EQ(keys::kYakuCounters[11].name, std::string("cnt_kasu"));
}

TEST(LevelTable, RequirementPerLevel) {
    // The pairs sit on both sides of most steps, for example 24 and 25, 33 and 34, 199 and 200.
    // Levels of 0 and below count as level 1.
    const std::pair<int, int> cases[] = {
        {1, 200},     {2, 300},     {3, 500},      {4, 700},        {5, 1000},    {6, 1200},
        {7, 1500},    {8, 2000},    {9, 2500},     {10, 3000},      {24, 10000},  {25, 11000},
        {33, 19000},  {34, 20000},  {199, 20000},  {200, 30000},    {299, 30000}, {300, 40000},
        {400, 50000}, {499, 50000}, {500, 200000}, {10000, 200000}, {0, 200},     {-5, 200},
    };
    for (auto [level, need] : cases)
        EXPECT_EQ(levelRequirement(level), need) << level;
}

TEST(Keys, StoredSumsStopAtTheEndsOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int stored, amount, want;
    };
    // Sums past either end stop there, while kMin + kMax = -1 fits and must stay exact, so only
    // the result is clamped, not the operands.
    for (const Case& c : {Case{kMax, 1, kMax}, Case{kMax - 1, 5, kMax}, Case{kMin, -1, kMin},
                          Case{kMin, kMax, -1}, Case{kMax, kMin, -1}, Case{3, 4, 7}}) {
        // A new store for each case, so no stored count passes from one case to the next.
        FreshStore store;
        progress::set(progress::keys::kWinCount, c.stored);
        EXPECT_EQ(progress::add(progress::keys::kWinCount, c.amount), c.want)
            << c.stored << " + " << c.amount;
        EXPECT_EQ(progress::get(progress::keys::kWinCount), c.want);
    }
    // Widening to 64 bits comes before the arithmetic, so the test's own expression cannot
    // overflow. The second value, 2147483647 * 10 + 10, is exactly 5 * 2^32: plain truncation to
    // 32 bits would give 0 instead of the maximum.
    EXPECT_EQ(progress::saturated(int64_t{kMin} - 9), kMin);
    EXPECT_EQ(progress::saturated(int64_t{kMax} * 10 + 10), kMax);
}
