#include "results/clear_record.h"

#include "engine/core/log.h"
#include "progress/keys.h"
#include "progress/saturating.h"

namespace keys = progress::keys;

namespace results {

int itemNumber(int charNo, int level) {
    return progress::saturated(int64_t{charNo} / 100 * 100 + charNo % 100 * 10 + level);
}

bool seasonRosterCleared(const yume::ValueMap& seasonDic) {
    for (const yume::Value& entry : yume::valueAt(seasonDic, "char_list").asValueVector()) {
        const yume::Value& number = yume::valueAt(entry.asValueMap(), "char_no");
        if (number.isNull()) {
            yume::log("#### season roster: an entry without char_no ends the scan");
            break;
        }
        if (progress::get(keys::kClear, number.asInt()) < kTopLevel + 1) return false;
    }
    return true;
}

void recordClear(int charNo, int level, const yume::ValueMap& seasonDic) {
    const int cleared = progress::get(keys::kClear, charNo);
    progress::set(keys::kItemGetFlg, 0);
    if (level < cleared) return;
    const int next = progress::saturatingAdd(level, 1);
    progress::set(keys::kClear, charNo, next);
    progress::set(keys::kItemGetFlg, itemNumber(charNo, level));
    if (next > kTopLevel && seasonRosterCleared(seasonDic)) {
        const int season = progress::saturatingAdd(progress::get(keys::kSeason), 1);
        progress::set(keys::kSeason, season);
        yume::log("#### season %d opened", season);
    }
}

} // namespace results
