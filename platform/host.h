#pragma once
// The host application layer around the game: store page, social posting, leaderboards,
// vibration, the advertisement wall and the start-up readiness call. Every call is fire-and-forget. One host is installed
// per process: the phone's (JniHost), the desktop's (DesktopHost), or, when nothing has been
// installed, a RecordingHost (said once in the log), so tests and the simulator never reach a browser.
#include <memory>
#include <string>

namespace yume {

class Host {
  public:
    virtual ~Host() = default;

    virtual void rateAndReviewApp(const std::string& storeUrl) = 0;
    virtual void postToTwitter(const std::string& text, const std::string& imagePath) = 0;
    virtual void postHighScore(int board, int score) = 0;
    virtual void openRanking() = 0;
    virtual void vibe() = 0;
    virtual void standBy() = 0;
    // The advertisement wall behind もっと遊ぶ; a host without one does nothing.
    virtual void showGamefeatWallAd() {}

    // Replaces the current host; null brings back a fresh recording host.
    static void install(std::unique_ptr<Host> host);
    static Host& current();
};

} // namespace yume
