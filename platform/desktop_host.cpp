#include "platform/desktop_host.h"

#include <charconv>
#include <optional>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "platform/process.h"

namespace yume {

namespace {

bool isWebAddress(const std::string& address) {
    return address.starts_with("https://") || address.starts_with("http://");
}

std::optional<int> boardNumber(const std::string& key) {
    int board = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), board);
    if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return board;
}

} // namespace

std::string urlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

DesktopHost::DesktopHost() : DesktopHost(Options{}) {}

DesktopHost::DesktopHost(Options options) : _options(std::move(options)) {}

void DesktopHost::rateAndReviewApp(const std::string& storeUrl) {
    log("PL: DesktopHost rateAndReviewApp %s", storeUrl.c_str());
    // The address comes from data files: anything but a web address (a local path, another
    // scheme, something that looks like an option) is not handed to the opener.
    if (!isWebAddress(storeUrl)) {
        log("PL: DesktopHost not a web address, not opened: %s", storeUrl.c_str());
        return;
    }
    openAddress(storeUrl);
}

void DesktopHost::postToTwitter(const std::string& text, const std::string& imagePath) {
    log("PL: DesktopHost postToTwitter text \"%s\" image %s", text.c_str(), imagePath.c_str());
    openAddress(_options.shareAddress + urlEncode(text));
}

void DesktopHost::postHighScore(int board, int score) {
    const std::string path = scorePath();
    FileUtils& files = FileUtils::shared();
    ValueMap scores = files.getValueMapFromFile(path);
    if (scores.empty() && files.isFileExist(path)) {
        log("PL: DesktopHost %s unreadable, keeping scores afresh", path.c_str());
    }
    const std::string key = std::to_string(board);
    auto found = scores.find(key);
    bool better = found == scores.end() || score > found->second.asInt();
    if (better) {
        scores[key] = Value(score);
        if (!files.writeValueMapToFile(scores, path)) log("PL: DesktopHost cannot write %s", path.c_str());
    }
    log("PL: DesktopHost postHighScore board %d score %d best %d", board, score,
        better ? score : found->second.asInt());
}

void DesktopHost::openRanking() {
    log("PL: DesktopHost openRanking");
    for (const auto& [board, best] : bestScores())
        log("PL: DesktopHost board %d best %d", board, best);
}

void DesktopHost::vibe() {
    log("PL: DesktopHost vibe");
}

void DesktopHost::standBy() {
    log("PL: DesktopHost standBy");
}

std::map<int, int> DesktopHost::bestScores() const {
    std::map<int, int> best;
    for (const auto& [key, value] : FileUtils::shared().getValueMapFromFile(scorePath())) {
        if (auto board = boardNumber(key)) best[*board] = value.asInt();
    }
    return best;
}

void DesktopHost::openAddress(const std::string& address) {
    std::vector<std::string> argv = _options.opener;
    argv.push_back(address);
    std::string error;
    if (!launchDetached(argv, &error)) {
        log("PL: DesktopHost could not start %s: %s", argv.front().c_str(), error.c_str());
    }
}

std::string DesktopHost::scorePath() const {
    return FileUtils::shared().getWritablePath() + _options.scoreFile;
}

} // namespace yume
