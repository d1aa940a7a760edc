#pragma once
// Every key the game keeps in the settings store, with its type and its default: the value a read
// returns while the key is absent. Readers and writers go through these names instead of spelling
// the strings themselves. Where one key has readers with different defaults, the key carries the
// usual one and the other readers pass theirs explicitly with get(key, ownDefault).
#include <array>
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace progress {

struct IntKey {
    const char* name;
    int defaultValue;
};

struct BoolKey {
    const char* name;
    bool defaultValue;
};

struct StringKey {
    const char* name;
    const char* defaultValue;
};

// A family of integer keys with a number in the name, such as "clear_%d".
struct IntKeyFamily {
    const char* format;
    int defaultValue;
    std::string nameFor(int number) const;
};

namespace keys {

// ---- sound and launch ----
inline constexpr BoolKey kIsEnableBgm{"is_enable_bgm", true};
inline constexpr BoolKey kIsEnableSe{"is_enable_se", true};
inline constexpr BoolKey kIsEnableVibe{"is_enable_vibe", true};
inline constexpr IntKey kUpdateCheck{"update_check", 0};

// ---- the running standard match ----
// The ending reads it with 1.
inline constexpr IntKey kCharNo{"char_no", 0};
inline constexpr StringKey kCharName{"char_name", ""};
// The match scene and the status overlay read 3; the round result and the final result read 1.
inline constexpr IntKey kEnemyLevel{"enemy_level", 3};
inline constexpr int kEnemyLevelResultDefault = 1;
inline constexpr int kCharNoEndingDefault = 1;
inline constexpr IntKey kHeroHp{"hero_hp", 10};
inline constexpr IntKey kPlayerHp{"player_hp", 20};
inline constexpr IntKey kSaikai{"saikai", 0};
inline constexpr IntKey kKoikoiFlg{"koikoi_flg", 0};
inline constexpr IntKey kMissionKoikoi{"mission_koikoi", 0};
inline constexpr IntKey kTorimoFlg{"torimo_flg", 0};
inline constexpr IntKey kTorimoCnt{"torimo_cnt", 0};
// The player's yaku counters of the current match, in yaku order (五光 first, かす last).
inline constexpr std::array<IntKey, 12> kYakuCounters{{
    {"cnt_gokou", 0},
    {"cnt_shikou", 0},
    {"cnt_ameshikou", 0},
    {"cnt_sankou", 0},
    {"cnt_inoshikacho", 0},
    {"cnt_akatan", 0},
    {"cnt_aotan", 0},
    {"cnt_hanami", 0},
    {"cnt_tsukimi", 0},
    {"cnt_tane", 0},
    {"cnt_tan", 0},
    {"cnt_kasu", 0},
}};
inline constexpr IntKey kTotalPoint{"total_point", 0};
inline constexpr IntKey kGameResult{"game_result", 0};
inline constexpr IntKey kItemGetFlg{"item_get_flg", 0};

// ---- player progress and records ----
inline constexpr IntKey kPlayerLevel{"player_level", 1};
// Its real default is the level table's entry for the stored "player_level": read it with
// getExpRemainPt(). The value here is that entry for level 1.
inline constexpr IntKey kExpRemainPt{"exp_remain_pt", 200};
inline constexpr IntKeyFamily kClear{"clear_%d", 1};
inline constexpr IntKey kSeason{"season", 1};
inline constexpr IntKeyFamily kSeasonDownloaded{"season_%d", 1440913315};
inline constexpr IntKeyFamily kSkip{"skip_%d", 0};
inline constexpr IntKey kWinCount{"win_count", 0};
inline constexpr IntKey kLoseCount{"lose_count", 0};
inline constexpr IntKey kMissionRenshou{"mission_renshou", 0};
inline constexpr IntKey kMaxRenshou{"max_renshou", 0};
inline constexpr IntKeyFamily kWeekdayPoints{"pt_%d", 0};
inline constexpr IntKey kLastClearTime{"last_clear_time", 0};
inline constexpr IntKey kTotalMonsuu{"total_monsuu", 0};
inline constexpr IntKey kCntGokouTotal{"cnt_gokou_total", 0};

// ---- game speed and house rules (read through progress/play_options.h) ----
// 0 normal, 1 fast, 2 fastest.
inline constexpr IntKey kGameSpeed{"game_speed", 0};
// 花見酒 and 月見酒 count as yaku.
inline constexpr BoolKey kRuleHanamiTsukimi{"rule_hanami_tsukimi", true};
// A win after a koi-koi call scores double.
inline constexpr BoolKey kRuleKoikoiDouble{"rule_koikoi_double", false};
// A win of 7 mon or more scores double.
inline constexpr BoolKey kRuleSevenDouble{"rule_seven_double", false};

// ---- review and advertisements ----
inline constexpr IntKey kBtnReview{"btn_review", 0};
inline constexpr IntKey kBtnReviewWinCount{"btn_review_win_count", 0};
inline constexpr IntKey kBonusPlayFlg{"bonus_play_flg", 0};
inline constexpr IntKey kLastTap{"last_tap", 0};
inline constexpr IntKey kLastTweet{"last_tweet", 0};

} // namespace keys

// Reads of the shared settings store; an absent key reads as the default.
int get(const IntKey& key);
int get(const IntKey& key, int readerDefault);
bool get(const BoolKey& key);
std::string get(const StringKey& key);
int get(const IntKeyFamily& family, int number);

// Writes; they reach the disk with the next flush().
void set(const IntKey& key, int value);
void set(const BoolKey& key, bool value);
void set(const StringKey& key, const std::string& value);
void set(const IntKeyFamily& family, int number, int value);
// Adds to an integer key and returns the new value; the sum stops at the ends of the int range.
int add(const IntKey& key, int amount);
bool flush();
// While on, every read and write above goes to a store of its own kept in memory, which starts
// empty and is never written to a file: the simulator's rules engine plays on it. Turning it off
// drops that store.
void keepInMemory(bool on);
// Keeps the store in memory (as above), starting from the settings file at `path`, which is read
// and never written: a prepared store a balance run plays from. A missing file starts empty;
// false (and the store empty) for one that cannot be read as a settings file.
bool keepInMemoryFrom(const std::string& path);

// "exp_remain_pt" with its default: the level table's entry for the stored player level.
int getExpRemainPt();

// One line of the catalogue, for listing every key.
struct KeyInfo {
    std::string name; // the format for a family
    yume::Value::Type type;
    yume::Value defaultValue;
};
const std::vector<KeyInfo>& catalogue();

} // namespace progress
