/*
 * Reads the season plists, filters them and hands the results to SharedObject. loadSeason() limits
 * the wanted season to what checkSeason() finds, builds a table of seasons 1 up to it, sets the
 * current season's dictionary and the rosters, and has loadTerms() set the word lists. Character
 * and item numbers must lie in a range derived from 100 times their season; entries outside it or
 * repeated are dropped from the loaded copy, while the file on disk stays as it is.
 */
#include "online/season_data.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "online/season_number.h"
#include "progress/shared_object.h"

using namespace yume;

namespace season_data {

std::string seasonFileName(int season) { return "season_" + std::to_string(season) + ".plist"; }
std::string seasonWordFileName(int season) { return "season_" + std::to_string(season) + "_word.plist"; }

namespace {

// A few lines name what is left out; a hostile file of thousands of entries gets one more line.
constexpr size_t kSkippedEntriesLogged = 5;

// The range is tested in 64 bits before narrowing, so an oversized number cannot wrap round to a
// valid one.
std::optional<int> numberIn(const Value& entry, const char* key, int64_t lowest, int64_t highest) {
    if (entry.getType() != Value::Type::Map) return std::nullopt;
    const int64_t number = valueAt(entry.asValueMap(), key).asInt64();
    if (number < lowest || number > highest) return std::nullopt;
    return static_cast<int>(number);
}

bool isSeason(int season) { return season >= 1 && season <= online::kLastSeason; }

// The entries of `list` whose number `numberOf` gives, each number once, with it as an integer.
template <class NumberOf>
ValueVector checkedEntries(const std::string& fileName, const char* key, const Value& list, NumberOf numberOf) {
    ValueVector kept;
    std::set<int> seen;
    size_t skipped = 0;
    for (const Value& entry : list.asValueVector()) {
        std::optional<int> number = numberOf(entry);
        // The insert runs only for a number in range and fails for one already seen, so the first
        // of two equal entries stays.
        if (!number || !seen.insert(*number).second) {
            if (++skipped <= kSkippedEntriesLogged)
                log("#### %s: %s \"%.20s\" is not one of the season's, or named twice; skipped", fileName.c_str(), key,
                    valueAt(entry.asValueMap(), key).asString().c_str());
            continue;
        }
        ValueMap fields = entry.asValueMap();
        fields[key] = Value(*number);
        kept.emplace_back(std::move(fields));
    }
    // Eight skipped entries give five lines above and one here counting 3 more.
    if (skipped > kSkippedEntriesLogged)
        log("#### %s: %zu more entries of its %s list skipped", fileName.c_str(), skipped - kSkippedEntriesLogged, key);
    return kept;
}

} // namespace

std::optional<int> characterNumber(int season, const Value& rosterEntry) {
    if (!isSeason(season)) return std::nullopt;
    // Season 2 accepts 201 up to 200 + kCharactersPerSeason.
    const int64_t base = 100 * int64_t{season};
    return numberIn(rosterEntry, "char_no", base + 1, base + kCharactersPerSeason);
}

std::optional<int> itemNumber(int season, const Value& itemEntry) {
    if (!isSeason(season)) return std::nullopt;
    const int64_t base = 100 * int64_t{season};
    // For season 2 the range starts at 211. A number such as 220 is refused for its 0 units,
    // wherever the range ends.
    std::optional<int> number = numberIn(itemEntry, "item_no", base + 11, base + 10 * kCharactersPerSeason + 9);
    // The units are the level, 1 to 9.
    if (number && *number % 10 == 0) return std::nullopt;
    return number;
}

ValueMap checkedSeasonFile(int season, const ValueMap& file) {
    const std::string name = seasonFileName(season);
    ValueMap checked = file;
    checked["char_list"] = checkedEntries(name, "char_no", valueAt(file, "char_list"),
                                          [season](const Value& e) { return characterNumber(season, e); });
    checked["item_list"] = checkedEntries(name, "item_no", valueAt(file, "item_list"),
                                          [season](const Value& e) { return itemNumber(season, e); });
    return checked;
}

int checkSeason() {
    auto& files = FileUtils::shared();
    int last = 1;
    // Season 1 is taken as present without a look. The first gap ends the count: files for 2, 3
    // and 5 give 3, since loadSeason() reads every season up to the result.
    for (int i = 2; i <= online::kLastSeason; ++i) {
        if (!files.isFileExist(files.getWritablePath() + seasonFileName(i))) break;
        last = i;
    }
    return last;
}

namespace {
// `front` followed by `back`.
ValueVector joined(const ValueVector& front, const ValueVector& back) {
    ValueVector out = front;
    out.insert(out.end(), back.begin(), back.end());
    return out;
}
} // namespace

Terms loadTerms(int season) {
    auto& files = FileUtils::shared();
    auto& shared = SharedObject::shared();
    shared.loadConfig();
    // A word and its description are matched by index, so putInFront() prepends to both lists from
    // the same file.
    Terms terms{shared.getWordList(), shared.getWordDescList()};
    auto putInFront = [&](int s) {
        ValueMap file = files.getValueMapFromFile(seasonWordFileName(s));
        terms.words = joined(valueAt(file, "word").asValueVector(), terms.words);
        terms.descriptions = joined(valueAt(file, "word_desc").asValueVector(), terms.descriptions);
    };
    // A word file of the season itself goes alone in front of the configured terms. Without one,
    // season 3 with files for 1 and 2 gives the order 2, 1, configured.
    if (files.isFileExist(seasonWordFileName(season))) {
        putInFront(season);
    } else {
        // Each later season's terms go in front of the earlier ones.
        for (int s = 1; s <= season; ++s)
            if (files.isFileExist(seasonWordFileName(s))) putInFront(s);
    }
    shared.setWordList(terms.words);
    shared.setWordDescList(terms.descriptions);
    return terms;
}

int loadSeason(int season) {
    auto& files = FileUtils::shared();
    auto& shared = SharedObject::shared();
    // With files up to season 3, a request for 5 becomes 3 and one for 0 becomes 1; the season
    // actually loaded is returned.
    season = std::max(1, std::min(season, checkSeason()));

    ValueMap table;
    for (int i = 1; i <= season; ++i)
        table.emplace(seasonFileName(i), Value(checkedSeasonFile(i, files.getValueMapFromFile(seasonFileName(i)))));
    shared.setSeasonTable(table);
    shared.setCurrentSeasonDic(valueAt(table, seasonFileName(season)).asValueMap());

    loadTerms(season);

    ValueVector rosters;
    rosters.reserve(static_cast<size_t>(season));
    // Each season adds one roster, even an empty one, so index i - 1 stays season i.
    for (int i = 1; i <= season; ++i) rosters.emplace_back(valueAt(valueAt(table, seasonFileName(i)).asValueMap(), "char_list"));
    shared.setCharLists(rosters);
    return season;
}

} // namespace season_data
