#pragma once
// The running round's save file, "savadata.svd": a dictionary file with one array per card list,
// each card written as the text of its id, in list order. Reading it back checks that the table
// can be played before anything is built from it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/value.h"
#include "match/round/round_state.h"

namespace match {

inline constexpr const char* kSaveFileName = "savadata.svd";

// The keys of the lists, in the order of SavedList (the round model's lists).
inline constexpr std::array<const char*, kSavedListCount> kSavedListKeys = {
    "_cardAllList",       "_cardYourList",      "_cardEnemyList",    "_cardFieldList",    "_cardYour_1_List",
    "_cardYour_5_List",   "_cardYour_10_List",  "_cardYour_20_List", "_cardEnemy_1_List", "_cardEnemy_5_List",
    "_cardEnemy_10_List", "_cardEnemy_20_List", "_cardNowGetList",   "_cardYourGetList",  "_cardEnemyGetList",
};

struct SavedRound {
    RoundLists lists;
};

yume::ValueMap saveDictionary(const SavedRound& round);
// The file's text: the document of saveDictionary, written straight from the lists.
std::string saveFileText(const SavedRound& round);
// A missing key gives an empty list; an element that is not a card id ends its list.
SavedRound roundFromDictionary(const yume::ValueMap& dictionary);
// Empty when the round can be played on; otherwise what is wrong with it, for the log.
std::string problemWith(const SavedRound& round);

// The save file's path in the writable directory.
std::string saveFilePath();
// Replaces the file whole (temporary file, fsync, rename), so a write cut short leaves the
// previous save as it was.
bool writeSaveFile(const std::string& path, const SavedRound& round);

struct LoadedRound {
    enum class Status { Missing, Unplayable, Ok };
    Status status = Status::Missing;
    SavedRound round;
    std::string problem; // why an existing file cannot be resumed
};
// A saved round takes a few kilobytes; a file above this is refused unread.
inline constexpr std::uintmax_t kMaxSaveFileBytes = 256u << 10;
LoadedRound readSaveFile(const std::string& path);

} // namespace match
