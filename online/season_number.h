#pragma once
// Season numbers as the version file and the download list write them: one reading for the check
// and the download alike.
#include <optional>
#include <string>

namespace online {

// Seasons run from 1 to this; the title never looks for a later one.
inline constexpr int kLastSeason = 99;

// The whole number the text starts with (after blanks, with an optional sign), when it is a
// season from 1 to kLastSeason; nothing for any other text, however large its number.
std::optional<int> seasonNumberOf(const std::string& text);

} // namespace online
