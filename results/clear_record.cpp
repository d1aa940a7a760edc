#include "results/clear_record.h"

#include "engine/core/log.h"
#include "progress/keys.h"

namespace keys = progress::keys;

namespace results {

int itemNumber(int charNo, int level) {
    return charNo / 100 * 100 + charNo % 100 * 10 + level;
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
    if (level < cleared) return;
    progress::set(keys::kClear, charNo, level + 1);
    progress::set(keys::kItemGetFlg, itemNumber(charNo, level));
    if (level + 1 > kTopLevel && seasonRosterCleared(seasonDic)) {
        const int season = progress::get(keys::kSeason) + 1;
        progress::set(keys::kSeason, season);
        yume::log("#### season %d opened", season);
    }
}

} // namespace results
