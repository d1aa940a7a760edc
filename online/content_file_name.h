#pragma once
// Which file names from a season's file list may be written into the writable directory.
#include <optional>
#include <string>

namespace online {

// A bare file name that stays inside the folder it is written to: not empty, no '/' or '\',
// no "..", no leading dot (so neither hidden nor a path step), no control characters.
bool isPlainFileName(const std::string& name);

// Season content the game reads: a picture (".png", ".jpg") or a dictionary file (".plist"),
// named anywhere after the first character. Other names are fetched but not kept.
bool isContentFileName(const std::string& name);

// A file the application writes or configures itself in the writable directory: the settings
// store, the running-round save, the leaderboard, the screenshots, the configuration (which the
// writable directory would shadow), and the temporaries and set-aside copies of any file. Letters
// are compared without regard to case, as a file system may do. A download never takes such a name.
bool isApplicationFileName(const std::string& name);

// The season whose own file this is: "season_%d.plist" or "season_%d_word.plist" with a season
// from 1 to 99 written plainly (no sign, no leading zero). A season's list names only its own.
std::optional<int> seasonOfOwnFile(const std::string& name);

} // namespace online
