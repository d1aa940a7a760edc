#include "online/version_file.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "online/season_data.h"
#include "progress/keys.h"

using namespace yume;
namespace keys = progress::keys;

namespace online {

namespace {

std::vector<std::string> strings(const JsonValue& array) {
    std::vector<std::string> out;
    for (size_t i = 0; i < array.size(); ++i)
        out.push_back(array.at(i).asString());
    return out;
}

// The whole number a text starts with; 0 for none. Stamps and season numbers stay in 32 bits.
int integerOf(const std::string& text) {
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}

bool seasonFilePresent(int season) {
    auto& files = FileUtils::shared();
    std::string name = season_data::seasonFileName(season);
    return files.isFileExist(name) || files.isFileExist(files.getWritablePath() + name);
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
    std::vector<std::string> names = strings(root.get("key_name")), versions = strings(root.get("version"));
    if (names.size() != versions.size()) {
        log("#### version file: %zu seasons but %zu stamps; starting with the seasons present", names.size(),
            versions.size());
        return verdict;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        int season = integerOf(names[i]);
        if (season < 1) {
            log("#### version file: \"%s\" is not a season number", names[i].c_str());
            continue;
        }
        int stamp = integerOf(versions[i]);
        if (stamp > progress::get(keys::kSeasonDownloaded, season) || !seasonFilePresent(season))
            verdict.seasons.push_back(names[i]);
    }
    if (!verdict.seasons.empty()) verdict.kind = VersionVerdict::Kind::DownloadSeasons;
    return verdict;
}

} // namespace online
