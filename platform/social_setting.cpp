/*
 * Forwards each request to whatever Host::current() returns at that moment. The host is looked up
 * again on every call and never cached, so one installed later receives the calls that follow, and
 * no result comes back.
 */
#include "platform/social_setting.h"

#include "platform/host.h"

namespace yume {

void SocialSetting::rateAndReviewApp(const std::string& storeUrl) {
    Host::current().rateAndReviewApp(storeUrl);
}

void SocialSetting::postToTwitter(const std::string& text, const std::string& imagePath) {
    Host::current().postToTwitter(text, imagePath);
}

void SocialSetting::postHighScore(int board, int score) {
    Host::current().postHighScore(board, score);
}
void SocialSetting::openRanking() {
    Host::current().openRanking();
}
void SocialSetting::vibe() {
    Host::current().vibe();
}
void SocialSetting::standBy() {
    Host::current().standBy();
}
void SocialSetting::showGamefeatWallAd() {
    Host::current().showGamefeatWallAd();
}

} // namespace yume
