#pragma once
// What the game asks of the host. Forwards to the installed host (see platform/host.h).
#include <string>

namespace yume {

class SocialSetting {
  public:
    static void rateAndReviewApp(const std::string& storeUrl);
    // imagePath: the full path of the screenshot, written before this call.
    static void postToTwitter(const std::string& text, const std::string& imagePath);
    // Board 1: weekly points; board 3: total count of the five-brights yaku.
    static void postHighScore(int board, int score);
    static void openRanking();
    static void vibe();
    // Once at the end of start-up, after the settings and configuration have been read.
    static void standBy();
    // The advertisement wall (もっと遊ぶ).
    static void showGamefeatWallAd();
};

} // namespace yume
