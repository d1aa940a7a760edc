#pragma once
// The seasons present on this device: season 1 among the resources, later ones downloaded into the
// writable directory. Loading them fills the shared object's season table, current season, roster
// lists and word lists, as every visit to the title does.
#include <optional>
#include <string>

#include "engine/core/value.h"

namespace season_data {

std::string seasonFileName(int season);     // "season_%d.plist"
std::string seasonWordFileName(int season); // "season_%d_word.plist"

// A season has at most nine characters, numbered 100 × season + 1 to 9, and each of them nine
// items, numbered 100 × season + 10 × index + level.
inline constexpr int kCharactersPerSeason = 9;

// The "char_no" of a roster entry (text or integer), when it is a character of `season`.
std::optional<int> characterNumber(int season, const yume::Value& rosterEntry);
// The "item_no" of an item entry, when it is an item of `season`.
std::optional<int> itemNumber(int season, const yume::Value& itemEntry);

// A season file as the menus may read it: only the characters and items of its own season, each
// once, their numbers as integers; every entry left out is named in a log line.
yume::ValueMap checkedSeasonFile(int season, const yume::ValueMap& file);

// The last season 2, 3, … (up to 99) whose file is in the writable directory; 1 when season 2's is
// missing.
int checkSeason();

struct Terms {
    yume::ValueVector words, descriptions;
};

// Reads "config.plist" again into the shared object and puts the terms of `season` in front of its
// word lists (or, when that season has no term file, those of every earlier season that has one,
// later seasons first). The shared object keeps the result, which is also returned.
Terms loadTerms(int season);

// Loads seasons 1 up to `season` (lowered to checkSeason() when fewer are present) into the
// shared object, and returns the season actually loaded.
int loadSeason(int season);

} // namespace season_data
