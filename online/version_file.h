#pragma once
// Judging the version file "yumegatari/dat/dic/update.json": is the application outdated, and
// which seasons must be downloaded.
#include <cstddef>
#include <string>
#include <vector>

namespace online {

inline constexpr const char* kVersionFilePath = "yumegatari/dat/dic/update.json";
// The version of this build of the application.
inline constexpr double kAppVersion = 1.0;
// The version file names at most 99 seasons with their stamps, a few kilobytes; an answer far
// larger is not one and is refused before it is read.
inline constexpr size_t kMaxVersionFileBytes = 256u << 10;

struct VersionVerdict {
    enum class Kind {
        StartTitle,   // nothing to do, or an answer that cannot be used
        UpdateApp,    // the application is outdated: block with the update prompt
        DownloadSeasons,
    };
    Kind kind = Kind::StartTitle;
    std::vector<std::string> seasons; // for DownloadSeasons, as the version file names them
    std::vector<int> stamps;          // the version file's stamp of each of them
};

// The seasons of the version file whose stamp is newer than the stored "season_%d", or whose
// "season_%d.plist" is neither among the resources nor, in a shape the game can read, in the
// writable directory. Entries that are not a season from 1 to 99 are skipped (with a log line);
// a season named twice is judged by its first entry.
VersionVerdict judgeVersionFile(const std::string& body);

} // namespace online
