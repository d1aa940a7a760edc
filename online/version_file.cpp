#include "online/version_file.h"

#include <bitset>
#include <cstdlib>
#include <optional>

#include "engine/core/log.h"
#include "engine/services/json.h"
#include "online/season_file_check.h"
#include "online/season_number.h"
#include "progress/keys.h"

using namespace yume;
namespace keys = progress::keys;

namespace online {

namespace {

// A few lines name what is skipped; a hostile file of millions of entries gets one more line.
constexpr size_t kSkippedEntriesLogged = 5;

// The whole number a text starts with; 0 for none. Stamps stay in 32 bits.
int stampOf(const std::string& text) {
    // Text without a leading number gives 0, and 99999999999 is held at INT32_MAX instead of
    // wrapping to some other stamp.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}

} // namespace

VersionVerdict judgeVersionFile(const std::string& body) {
    VersionVerdict verdict;
    JsonValue root = JsonDocument::parse(body).root();
    double appVersion = std::strtod(root.getString("appver").c_str(), nullptr);
    if (appVersion > kAppVersion) {
        verdict.kind = VersionVerdict::Kind::UpdateApp;
        return verdict;
    }
    JsonValue names = root.get("key_name"), versions = root.get("version");
    if (names.size() != versions.size()) {
        log("#### version file: %zu seasons but %zu stamps; starting with the seasons present", names.size(),
            versions.size());
        return verdict;
    }
    // Each season is judged once, by its first entry: at most kLastSeason of them.
    std::bitset<kLastSeason + 1> judged;
    size_t skipped = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string name = names.at(i).asString();
        std::optional<int> season = seasonNumberOf(name);
        if (!season) {
            if (++skipped <= kSkippedEntriesLogged)
                log("#### version file: \"%.40s\" is not a season from 1 to %d; skipped", name.c_str(), kLastSeason);
            continue;
        }
        if (judged[static_cast<size_t>(*season)]) continue;
        judged[static_cast<size_t>(*season)] = true;
        int stamp = stampOf(versions.at(i).asString());
        if (stamp > progress::get(keys::kSeasonDownloaded, *season) || !seasonFileReady(*season)) {
            verdict.seasons.push_back(name);
            verdict.stamps.push_back(stamp);
        }
    }
    if (skipped > kSkippedEntriesLogged)
        log("#### version file: %zu more entries skipped", skipped - kSkippedEntriesLogged);
    if (!verdict.seasons.empty()) verdict.kind = VersionVerdict::Kind::DownloadSeasons;
    return verdict;
}

} // namespace online
