/*
 * Finds which seasons are present, reads their property lists and leaves the merged result in the
 * shared object. loadSeason() is the full path: it limits the request with checkSeason(), builds
 * the season table, calls loadTerms(), then takes the rosters out of that same table. loadTerms()
 * also works alone, as the download dialog uses it, and replaces the shared word lists each time.
 */
#include "online/season_data.h"

#include <algorithm>

#include "engine/services/files.h"
#include "online/season_number.h"
#include "progress/shared_object.h"

using namespace yume;

namespace season_data {

std::string seasonFileName(int season) { return "season_" + std::to_string(season) + ".plist"; }
std::string seasonWordFileName(int season) { return "season_" + std::to_string(season) + "_word.plist"; }

// Stops at the first gap, so the seasons counted are always consecutive: with the files of 2, 3
// and 5 present the answer is 3. Season 1 is assumed and not looked for.
int checkSeason() {
    auto& files = FileUtils::shared();
    int last = 1;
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
    // The lists must start again from the configuration; otherwise each call would put the same
    // terms in front once more.
    shared.loadConfig();
    Terms terms{shared.getWordList(), shared.getWordDescList()};
    auto putInFront = [&](int s) {
        ValueMap file = files.getValueMapFromFile(seasonWordFileName(s));
        terms.words = joined(valueAt(file, "word").asValueVector(), terms.words);
        terms.descriptions = joined(valueAt(file, "word_desc").asValueVector(), terms.descriptions);
    };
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
    // With four seasons present, a request for 7 becomes 4 and a request for 0 becomes 1, so the
    // table below has at least one entry.
    season = std::max(1, std::min(season, checkSeason()));

    ValueMap table;
    for (int i = 1; i <= season; ++i) table.emplace(seasonFileName(i), Value(files.getValueMapFromFile(seasonFileName(i))));
    shared.setSeasonTable(table);
    shared.setCurrentSeasonDic(valueAt(table, seasonFileName(season)).asValueMap());

    loadTerms(season);

    ValueVector rosters;
    rosters.reserve(static_cast<size_t>(season));
    // Rosters lie in season order from index 0, so season `i` is at `i - 1`.
    for (int i = 1; i <= season; ++i) rosters.emplace_back(valueAt(valueAt(table, seasonFileName(i)).asValueMap(), "char_list"));
    shared.setCharLists(rosters);
    return season;
}

} // namespace season_data
