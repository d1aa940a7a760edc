/*
 * Turns a won match into stored progress: recordClear() asks clearAfterWin() whether the win moves
 * the opponent's record, then stores the record and the item, and only for a top-level win scans
 * the roster to open the next season. The rules work on plain values, and the store is read around
 * them.
 */
#include "results/clear_record.h"

#include "engine/core/log.h"
#include "progress/keys.h"
#include "progress/saturating.h"

namespace keys = progress::keys;

namespace results {

int itemNumber(int charNo, int level) {
    // Character 203 at level 7 gives 200 + 30 + 7 = 237.
    return progress::saturated(int64_t{charNo} / 100 * 100 + charNo % 100 * 10 + level);
}

RosterScan scanRoster(const yume::ValueMap& seasonDic, const std::function<int(int charNo)>& clearOf) {
    RosterScan scan;
    for (const yume::Value& entry : yume::valueAt(seasonDic, "char_list").asValueVector()) {
        const yume::Value& number = yume::valueAt(entry.asValueMap(), "char_no");
        if (number.isNull()) {
            scan.endedEarly = true;
            break;
        }
        if (clearOf(number.asInt()) < kTopLevel + 1) {
            scan.cleared = false;
            break;
        }
    }
    return scan;
}

bool seasonRosterCleared(const yume::ValueMap& seasonDic) {
    const RosterScan scan =
        scanRoster(seasonDic, [](int charNo) { return progress::get(keys::kClear, charNo); });
    if (scan.endedEarly) yume::log("#### season roster: an entry without char_no ends the scan");
    return scan.cleared;
}

std::optional<int> clearAfterWin(int level, int cleared) {
    // With a record of 3, a win at level 3 gives 4 and one at level 2 gives nothing.
    if (level < cleared) return std::nullopt;
    return progress::saturatingAdd(level, 1);
}

void recordClear(int charNo, int level, const yume::ValueMap& seasonDic) {
    progress::set(keys::kItemGetFlg, 0);
    const std::optional<int> next = clearAfterWin(level, progress::get(keys::kClear, charNo));
    if (!next) return;
    progress::set(keys::kClear, charNo, *next);
    progress::set(keys::kItemGetFlg, itemNumber(charNo, level));
    // The scan reads this opponent's record back from the store, so the new record must be set
    // before it.
    if (*next > kTopLevel && seasonRosterCleared(seasonDic)) {
        const int season = progress::saturatingAdd(progress::get(keys::kSeason), 1);
        progress::set(keys::kSeason, season);
        yume::log("#### season %d opened", season);
    }
}

} // namespace results
