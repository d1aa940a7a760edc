#include "online/content_file_name.h"

#include <algorithm>

#include "app/screenshot.h"
#include "engine/services/settings_store.h"
#include "online/season_number.h"

namespace online {

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

} // namespace

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool isContentFileName(const std::string& name) {
    for (const char* ending : {".png", ".jpg", ".plist"}) {
        if (name.find(ending, 1) != std::string::npos) return true;
    }
    return false;
}

bool isApplicationFileName(const std::string& name) {
    const std::string lower = lowerCase(name);
    // The settings store, the running round ("savadata.svd", match/save_file.h), the desktop
    // host's leaderboard, the shared screenshot, and "config.plist", read through the search
    // paths, where the writable directory comes first.
    const std::string own[] = {lowerCase(yume::UserDefault::kFileName), "savadata.svd", "leaderboard.plist",
                               lowerCase(app::kScreenshotFileName), "config.plist"};
    if (std::find(std::begin(own), std::end(own), lower) != std::end(own)) return true;
    // The desktop window's F12 pictures, "screenshot-<time>.png".
    if (lower.starts_with("screenshot-") && lower.ends_with(".png")) return true;
    // Every atomic write goes through "<name>.tmp"; a bad file is kept as "<name>.corrupt-N".
    return lower.ends_with(".tmp") || lower.find(".corrupt-") != std::string::npos;
}

std::optional<int> seasonOfOwnFile(const std::string& name) {
    const std::string prefix = "season_";
    if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    size_t end = prefix.size();
    while (end < name.size() && name[end] >= '0' && name[end] <= '9' && end - prefix.size() < 3) ++end;
    const std::string digits = name.substr(prefix.size(), end - prefix.size());
    if (digits.empty() || digits.front() == '0') return std::nullopt;
    const std::string rest = name.substr(end);
    if (rest != ".plist" && rest != "_word.plist") return std::nullopt;
    return seasonNumberOf(digits);
}

} // namespace online
