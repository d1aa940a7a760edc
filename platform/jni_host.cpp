/*
 * Passes each virtual Host operation to the static JNICall wrapper with the same arguments,
 * keeping no state of its own. Only vibe() changes name on the way: it becomes koikoiVibe.
 */
#include "platform/jni_host.h"

#include "platform/jni_call.h"

namespace yume {

void JniHost::rateAndReviewApp(const std::string& storeUrl) {
    JNICall::rateAndReviewApp(storeUrl);
}

void JniHost::postToTwitter(const std::string& text, const std::string& imagePath) {
    JNICall::postToTwitter(text, imagePath);
}

void JniHost::postHighScore(int board, int score) {
    JNICall::postHighScore(board, score);
}
void JniHost::openRanking() {
    JNICall::openRanking();
}
void JniHost::vibe() {
    JNICall::koikoiVibe();
}
void JniHost::standBy() {
    JNICall::standBy();
}
void JniHost::showGamefeatWallAd() {
    JNICall::showGamefeatWallAd();
}

} // namespace yume
