#pragma once
// Whether a season's own files hold what the game reads from them. A season counts as complete
// only when they do: an error page, an empty answer or a file of the wrong shape is a failed
// download, fetched again at the next launch, never a season shown without its opponents.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace online {

// "season_%d.plist": a dictionary whose "char_list" is an array of dictionaries naming at least
// one character of the season, and whose "item_list" is an array of dictionaries. Nothing when
// it is usable, else what is wrong with it (for a log line).
std::optional<std::string> seasonFileProblem(int season, const yume::Value& root);
std::optional<std::string> seasonBytesProblem(int season, std::string_view bytes);

// "season_%d_word.plist": a dictionary whose "word" and "word_desc" are arrays of strings.
std::optional<std::string> wordFileProblem(const yume::Value& root);
std::optional<std::string> wordBytesProblem(std::string_view bytes);

// The season's file is there for the game to read: the pack ships it, or the writable directory
// holds a usable one (an unusable one is named in a log line).
bool seasonFileReady(int season);

} // namespace online
