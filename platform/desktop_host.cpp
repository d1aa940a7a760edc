/*
 * Turns the game's host calls into things a desktop can do. Addresses and pages go through
 * openAddress and openPage, which prefer the callbacks in Options to launching a program or
 * writing a page file. Scores travel through the score file: postHighScore reads, compares and
 * rewrites it, and bestScores reads it again for openRanking, so the class holds no scores of its
 * own between calls.
 */
#include "platform/desktop_host.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "platform/host_pages.h"
#include "platform/process.h"
#include "platform/store_address.h"

namespace yume {

namespace {

// The whole key must be a number: "3" gives 3, while "3x" or an empty key gives nothing, so a
// foreign entry in the score file is not taken for a board.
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
    // Unsigned, since a byte above 0x7F would be negative where char is signed and would index hex
    // out of range. 文 is the bytes E6 96 87 and comes out as %E6%96%87.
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
    // The address comes from data files: only a web address, or the phone's store address turned
    // into the store's web page, is handed to the opener.
    std::optional<std::string> address = storeBrowserAddress(storeUrl);
    if (!address) {
        log("PL: DesktopHost not a web address, not opened: %s", storeUrl.c_str());
        return;
    }
    openAddress(*address);
}

// Only the text goes into the address; the image path is logged and not sent.
void DesktopHost::postToTwitter(const std::string& text, const std::string& imagePath) {
    log("PL: DesktopHost postToTwitter text \"%s\" image %s", text.c_str(), imagePath.c_str());
    openAddress(_options.shareAddress + urlEncode(text));
}

void DesktopHost::postHighScore(int board, int score) {
    const std::string path = writablePath(_options.scoreFile);
    FileUtils& files = FileUtils::shared();
    ValueMap scores = files.getValueMapFromFile(path);
    // A path with no file is simply a first score; a file that exists yet gives no entries is
    // treated as unreadable.
    if (scores.empty() && files.isFileExist(path)) {
        // Its boards are not lost to the score written next: the file stays aside for recovery.
        const std::string aside = keepFileAside(path);
        files.forgetLookupsFor(path);
        // With nothing kept aside, writing would destroy the old contents, so the new score is
        // given up instead.
        if (aside.empty()) {
            log("PL: DesktopHost %s unreadable and cannot be kept aside; score %d of board %d not kept",
                path.c_str(), score, board);
            return;
        }
        log("PL: DesktopHost %s unreadable, keeping scores afresh; the old file is kept as %s", path.c_str(),
            aside.c_str());
    }
    const std::string key = std::to_string(board);
    auto found = scores.find(key);
    // An equal score leaves the file untouched: with 120 kept, 120 changes nothing and 121
    // replaces it.
    bool better = found == scores.end() || score > found->second.asInt();
    if (better) {
        scores[key] = Value(score);
        // The whole map goes back, so the other boards stay, as does a key that boardNumber would
        // refuse.
        if (!files.writeValueMapToFile(scores, path)) log("PL: DesktopHost cannot write %s", path.c_str());
    }
    log("PL: DesktopHost postHighScore board %d score %d best %d", board, score,
        better ? score : found->second.asInt());
}

void DesktopHost::openRanking() {
    log("PL: DesktopHost openRanking");
    std::map<int, int> best = bestScores();
    for (const auto& [board, score] : best)
        log("PL: DesktopHost board %d best %d", board, score);
    openPage(_options.rankingFile, rankingPage(best));
}

void DesktopHost::showGamefeatWallAd() {
    log("PL: DesktopHost showGamefeatWallAd");
    openPage(_options.wallFile, wallPage());
}

void DesktopHost::vibe() {
    log("PL: DesktopHost vibe");
}

void DesktopHost::standBy() {
    log("PL: DesktopHost standBy");
}

std::map<int, int> DesktopHost::bestScores() const {
    std::map<int, int> best;
    for (const auto& [key, value] : FileUtils::shared().getValueMapFromFile(writablePath(_options.scoreFile))) {
        if (auto board = boardNumber(key)) best[*board] = value.asInt();
    }
    return best;
}

// The opener has to name the program already, because the address is put last. A failure is only
// logged; the caller gets no result.
void DesktopHost::openAddress(const std::string& address) {
    if (_options.openAddress) return _options.openAddress(address);
    std::vector<std::string> argv = _options.opener;
    argv.push_back(address);
    std::string error;
    if (!launchDetached(argv, &error)) {
        log("PL: DesktopHost could not start %s: %s", argv.front().c_str(), error.c_str());
    }
}

void DesktopHost::openPage(const std::string& file, const std::string& html) {
    if (_options.openPage) return _options.openPage(html);
    // Absolute, so the opener never takes the name for one of its options.
    std::error_code ec;
    std::string path = std::filesystem::absolute(writablePath(file), ec).string();
    // Nothing is opened unless the write succeeded, so the browser is not sent to an old or
    // missing page.
    if (ec || !writeFileAtomically(path, html)) {
        log("PL: DesktopHost cannot write %s", writablePath(file).c_str());
        return;
    }
    openAddress(path);
}

// Plain joining: the writable directory has to end in a separator already.
std::string DesktopHost::writablePath(const std::string& file) const {
    return FileUtils::shared().getWritablePath() + file;
}

} // namespace yume
