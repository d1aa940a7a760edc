#pragma once
// What a won match records: the opponent's clear at the chosen level, the collection item won,
// and the next season once every opponent of the current one has cleared all nine levels.
#include <functional>
#include <optional>

#include "engine/core/value.h"

namespace results {

inline constexpr int kTopLevel = 9;

// 100 × season + 10 × index + level, from the character number 100 × season + index.
int itemNumber(int charNo, int level);

// True when every opponent of the season's "char_list" has "clear_<char_no>" at 10 or more (all
// nine levels). A missing or empty list counts as all cleared; the scan ends at the first entry
// without a character number.
bool seasonRosterCleared(const yume::ValueMap& seasonDic);

// The match against `charNo` at `level` was won. A level at or above the opponent's clear record
// raises the record to level + 1 and stores the item won; clearing the top level may then open
// the next season. A level below the record changes neither, and stores no item: whatever item an
// earlier match left unshown is not this match's. The caller flushes.
void recordClear(int charNo, int level, const yume::ValueMap& seasonDic);

// The same on values. A won match at `level` against an opponent whose record is `cleared`:
// the new record, or none when the level lies below it.
std::optional<int> clearAfterWin(int level, int cleared);

struct RosterScan {
    bool cleared = true;
    bool endedEarly = false; // an entry without a character number ended the scan
};
// seasonRosterCleared() with the clear records read through `clearOf`.
RosterScan scanRoster(const yume::ValueMap& seasonDic, const std::function<int(int charNo)>& clearOf);

} // namespace results
