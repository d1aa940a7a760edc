/*
 * Reads and writes typed settings by passing a key's name and default to one UserDefault store.
 * The store is chosen again on every get and set: the in-memory one while it exists, otherwise the
 * shared one, so a switch takes effect at the next call and carries no values across. Sets only
 * change the store; a caller ends a group of them with flush().
 */
#include "progress/keys.h"

#include <cstdio>
#include <memory>

#include "engine/services/files.h"
#include "engine/services/plist.h"
#include "engine/services/settings_store.h"
#include "progress/level_table.h"
#include "progress/saturating.h"

namespace progress {

using yume::UserDefault;
using yume::Value;

namespace {
// The store kept in memory alone, while one is in use.
std::unique_ptr<UserDefault>& memoryStore() {
    static std::unique_ptr<UserDefault> store;
    return store;
}
// Don't keep this reference across keepInMemory(), which destroys or replaces the store it may
// point to.
UserDefault& store() {
    const auto& memory = memoryStore();
    return memory ? *memory : UserDefault::shared();
}
} // namespace

// Turning it on while it is already on replaces the store, so what was set in memory before is
// lost.
void keepInMemory(bool on) {
    // A store on no file: it starts empty and its flushes write nothing.
    memoryStore() = on ? std::make_unique<UserDefault>(std::string()) : nullptr;
}

bool keepInMemoryFrom(const std::string& path) {
    // Switched before the file is read, so even a failed load leaves later sets in memory and not
    // in the shared store.
    keepInMemory(true);
    const yume::FileBytes file = yume::readRegularFile(path, UserDefault::kMaxFileBytes);
    if (file.status == yume::FileBytes::Status::Missing) return true;
    if (!file.ok()) return false;
    const std::optional<Value> root = yume::plist::parse(file.bytes);
    // Checked before anything is copied, which keeps the store empty whenever false is returned.
    if (!root || root->getType() != Value::Type::Map) return false;
    // Through the store's own setters, so its limits on keys and texts hold here too.
    UserDefault& memory = *memoryStore();
    // Values keep the type the file gives them and unknown keys are copied too; nothing is
    // compared with the catalogue.
    for (const auto& [key, value] : root->asValueMap()) {
        switch (value.getType()) {
        case Value::Type::Bool: memory.setBoolForKey(key, value.asBool()); break;
        case Value::Type::Integer: memory.setIntegerForKey(key, value.asInt()); break;
        case Value::Type::String: memory.setStringForKey(key, value.asString()); break;
        default: break; // the settings hold nothing else
        }
    }
    return true;
}

std::string IntKeyFamily::nameFor(int number) const {
    char buf[64];
    // The format must hold exactly one int conversion: "clear_%d" with 12 gives "clear_12".
    std::snprintf(buf, sizeof buf, format, number);
    return buf;
}

int get(const IntKey& key) {
    return get(key, key.defaultValue);
}
int get(const IntKey& key, int readerDefault) {
    return store().getIntegerForKey(key.name, readerDefault);
}
bool get(const BoolKey& key) {
    return store().getBoolForKey(key.name, key.defaultValue);
}
std::string get(const StringKey& key) {
    return store().getStringForKey(key.name, key.defaultValue);
}
int get(const IntKeyFamily& family, int number) {
    return store().getIntegerForKey(family.nameFor(number), family.defaultValue);
}

void set(const IntKey& key, int value) {
    store().setIntegerForKey(key.name, value);
}
void set(const BoolKey& key, bool value) {
    store().setBoolForKey(key.name, value);
}
void set(const StringKey& key, const std::string& value) {
    store().setStringForKey(key.name, value);
}
void set(const IntKeyFamily& family, int number, int value) {
    store().setIntegerForKey(family.nameFor(number), value);
}

int add(const IntKey& key, int amount) {
    // An absent key counts from its default. 2147483640 plus 10 gives 2147483647, not a negative
    // number.
    const int value = saturatingAdd(get(key), amount);
    set(key, value);
    return value;
}

bool flush() {
    // The memory store has no file to write; unsaved changes in the shared store stay unsaved
    // meanwhile.
    if (memoryStore()) return true;
    return UserDefault::shared().flush();
}

int getExpRemainPt() {
    // The level only matters while the key is absent. Once stored, the value no longer follows the
    // level, so code that changes the level must write both.
    return get(keys::kExpRemainPt, levelRequirement(get(keys::kPlayerLevel)));
}

const std::vector<KeyInfo>& catalogue() {
    using T = Value::Type;
    // Built once, on the first call. The list is kept by hand: a key added to keys.h shows up only
    // when it is added here too.
    static const std::vector<KeyInfo> all = [] {
        std::vector<KeyInfo> v;
        auto i = [&v](const IntKey& k) { v.push_back({k.name, T::Integer, Value(k.defaultValue)}); };
        auto f = [&v](const IntKeyFamily& k) { v.push_back({k.format, T::Integer, Value(k.defaultValue)}); };
        auto b = [&v](const BoolKey& k) { v.push_back({k.name, T::Bool, Value(k.defaultValue)}); };
        auto s = [&v](const StringKey& k) { v.push_back({k.name, T::String, Value(k.defaultValue)}); };
        using namespace keys;
        b(kIsEnableBgm), b(kIsEnableSe), b(kIsEnableVibe), i(kUpdateCheck);
        i(kCharNo), s(kCharName), i(kEnemyLevel), i(kHeroHp), i(kPlayerHp), i(kSaikai), i(kKoikoiFlg);
        i(kMissionKoikoi), i(kTorimoFlg), i(kTorimoCnt);
        for (const IntKey& k : kYakuCounters)
            i(k);
        i(kTotalPoint), i(kGameResult), i(kItemGetFlg);
        i(kPlayerLevel), i(kExpRemainPt), f(kClear), i(kSeason), f(kSeasonDownloaded), f(kSkip);
        i(kWinCount), i(kLoseCount), i(kMissionRenshou), i(kMaxRenshou), f(kWeekdayPoints);
        i(kLastClearTime), i(kTotalMonsuu), i(kCntGokouTotal);
        i(kGameSpeed), b(kRuleHanamiTsukimi), b(kRuleKoikoiDouble), b(kRuleSevenDouble);
        i(kBtnReview), i(kBtnReviewWinCount), i(kBonusPlayFlg), i(kLastTap), i(kLastTweet);
        return v;
    }();
    return all;
}

} // namespace progress
