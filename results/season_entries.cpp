/*
 * Looks up items and characters in a season dictionary by number, through one shared linear
 * search, and copies their texts out as strings.
 */
#include "results/season_entries.h"

using namespace yume;

namespace results {

// The result points into `list`, so it may be used only while that list lives unchanged.
const ValueMap* findEntry(const ValueVector& list, const std::string& key, int number) {
    for (const Value& entry : list) {
        const ValueMap& fields = entry.asValueMap();
        const Value& value = valueAt(fields, key);
        // The null check keeps an entry without the key from matching number 0.
        if (!value.isNull() && value.asInt() == number) return &fields;
    }
    return nullptr;
}

ItemTexts itemTexts(const ValueMap& seasonDic, int itemNo) {
    const ValueMap* item = findEntry(valueAt(seasonDic, "item_list").asValueVector(), "item_no", itemNo);
    if (!item) return {};
    return {valueAt(*item, "item_name").asString(), valueAt(*item, "item_desc").asString()};
}

std::string charProfile(const ValueMap& seasonDic, int charNo) {
    const ValueMap* character = findEntry(valueAt(seasonDic, "char_list").asValueVector(), "char_no", charNo);
    return character ? valueAt(*character, "char_pr").asString() : std::string();
}

} // namespace results
