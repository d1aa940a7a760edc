#pragma once
// One static wrapper per method of the host's activity class. Each call looks the method up,
// converts its texts to Java strings, calls and releases what it made; a missing method is
// skipped. With no Java VM set (the desktop, the tests) every call does nothing.
#include <string>

struct JavaVM_;

namespace yume {

class JNICall {
  public:
    static constexpr const char* kHostClass = "info/torimo/yumegatari/yumegatari";

    // The phone's loader hands over its VM once, before the game starts.
    static void setJavaVM(JavaVM_* vm);
    // Everything the app's loading of the game's library needs (JNI_OnLoad calls it on the
    // loading thread): the VM, the activity class kept for calls from any thread, and the JNI
    // host installed. Returns the JNI version the game needs.
    static int onLoad(JavaVM_* vm);
    // The library's unloading (JNI_OnUnload): the host and the kept class go.
    static void onUnload();

    static void rateAndReviewApp(const std::string& storeUrl);
    static void postToTwitter(const std::string& text, const std::string& imagePath);
    static void postHighScore(int board, int score);
    static void openRanking();
    static void koikoiVibe();
    static void standBy();
    static void showGamefeatWallAd();
};

} // namespace yume
