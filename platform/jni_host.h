#pragma once
// The phone's host: every operation goes to the activity through JNICall.
#include "platform/host.h"

namespace yume {

class JniHost : public Host {
  public:
    void rateAndReviewApp(const std::string& storeUrl) override;
    void postToTwitter(const std::string& text, const std::string& imagePath) override;
    void postHighScore(int board, int score) override;
    void openRanking() override;
    void vibe() override;
    void standBy() override;
    void showGamefeatWallAd() override;
};

} // namespace yume
