#pragma once
// Reading the entries of a season dictionary: the items of "item_list" and the opponents of
// "char_list". A missing list, entry or text reads as empty, so a season file from an older or
// broken download only leaves texts blank.
#include <string>

#include "engine/core/value.h"

namespace results {

// The first dictionary of `list` whose `key` reads as `number` (text or integer); null when none.
const yume::ValueMap* findEntry(const yume::ValueVector& list, const std::string& key, int number);

struct ItemTexts {
    std::string name, desc;
};
// "item_name" and "item_desc" of the first "item_list" entry with "item_no" `itemNo`.
ItemTexts itemTexts(const yume::ValueMap& seasonDic, int itemNo);
// "char_pr" of the first "char_list" entry with "char_no" `charNo`.
std::string charProfile(const yume::ValueMap& seasonDic, int charNo);

} // namespace results
