#pragma once
// The host on a desktop: the store page and the share open in the user's browser, scores are kept
// per board in a dictionary file in the writable directory, the leaderboards and the advertisement
// wall are small pages written beside it and opened the same way, vibration does nothing, and
// every call is logged.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host.h"

namespace yume {

class DesktopHost : public Host {
  public:
    struct Options {
        // The program and leading arguments that open an address; the address is appended.
        std::vector<std::string> opener{"xdg-open"};
        // The share text is appended to this, URL-encoded.
        std::string shareAddress{"https://twitter.com/intent/tweet?text="};
        // In the writable directory.
        std::string scoreFile{"leaderboard.plist"};
        std::string rankingFile{"ranking.html"};
        std::string wallFile{"wall.html"};
        // Where the host opens addresses and its own pages itself (the browser, in a new tab):
        // when set, the opener program is not used and pages are handed over as their HTML.
        std::function<void(const std::string& address)> openAddress;
        std::function<void(const std::string& html)> openPage;
    };

    DesktopHost();
    explicit DesktopHost(Options options);

    void rateAndReviewApp(const std::string& storeUrl) override;
    void postToTwitter(const std::string& text, const std::string& imagePath) override;
    void postHighScore(int board, int score) override;
    void openRanking() override;
    void vibe() override;
    void standBy() override;
    void showGamefeatWallAd() override;

    // The best score kept for each board, read from the score file.
    std::map<int, int> bestScores() const;

  private:
    void openAddress(const std::string& address);
    // Writes the page into the writable directory and opens it.
    void openPage(const std::string& file, const std::string& html);
    std::string writablePath(const std::string& file) const;

    Options _options;
};

// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~), byte by byte.
std::string urlEncode(const std::string& text);

} // namespace yume
