/*
 * Builds the contents of the data files in memory from records that are already loaded. Nothing
 * here touches the disk: the caller serializes the dictionaries and saves the results.
 */
#include "tools/assetgen/data_files.h"

#include <nlohmann/json.hpp>

namespace assetgen {

yume::ValueMap configFile(const std::vector<Term>& terms, const std::vector<Setting>& settings) {
    yume::ValueVector words, descs;
    for (const Term& t : terms) {
        // A word and its description are matched only by having the same index in the two lists.
        words.emplace_back(t.word);
        descs.emplace_back(t.desc);
    }
    yume::ValueMap root;
    root["word"] = std::move(words);
    root["word_desc"] = std::move(descs);
    // Settings go in last, so one with the key "word" or "word_desc" replaces that list.
    for (const Setting& s : settings)
        root[s.key] = s.value;
    return root;
}

yume::ValueMap seasonFile(const std::vector<Character>& characters, const std::vector<Item>& items) {
    yume::ValueVector charList, itemList;
    for (const Character& c : characters) {
        yume::ValueMap entry;
        entry["char_no"] = c.no;
        entry["char_name"] = c.name;
        entry["char_desc"] = c.desc;
        entry["char_pr"] = c.profile;
        charList.emplace_back(std::move(entry));
    }
    for (const Item& i : items) {
        yume::ValueMap entry;
        entry["item_no"] = i.no;
        entry["item_name"] = i.name;
        entry["item_desc"] = i.desc;
        itemList.emplace_back(std::move(entry));
    }
    yume::ValueMap root;
    root["char_list"] = std::move(charList);
    root["item_list"] = std::move(itemList);
    return root;
}

// The names must be valid UTF-8, or dump throws.
std::string fileListJson(const std::vector<std::string>& names) {
    return nlohmann::json{{"filelist", names}}.dump(1) + "\n";
}

} // namespace assetgen
