// A stand-in for the app's game library: the bridge's entry points (linked from yume_jni_on_load)
// and native methods through which the Java side of the test makes the game call its host, on
// the calling thread or on a thread of the game's own, and reads the game's log.
#include <jni.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "platform/host.h"
#include "platform/social_setting.h"

namespace {

using yume::SocialSetting;

// Every line the game logs from the library's load on.
yume::LogCapture& gameLog() {
    static yume::LogCapture capture;
    return capture;
}
// Records from the load on: constructed when the library is loaded, before JNI_OnLoad runs.
[[maybe_unused]] const bool kCapturing = (gameLog(), true);

std::string utf8(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}

void callHost(const std::string& operation) {
    static const std::map<std::string, std::function<void()>> operations = {
        {"standBy", [] { SocialSetting::standBy(); }},
        {"vibe", [] { SocialSetting::vibe(); }},
        {"postHighScore", [] { SocialSetting::postHighScore(1, 110); }},
        {"openRanking", [] { SocialSetting::openRanking(); }},
        {"rateAndReviewApp", [] { SocialSetting::rateAndReviewApp("https://example.com/store"); }},
        {"postToTwitter", [] { SocialSetting::postToTwitter("勝ち", "/w/screenshot.jpg"); }},
        {"showGamefeatWallAd", [] { SocialSetting::showGamefeatWallAd(); }},
    };
    if (auto it = operations.find(operation); it != operations.end()) it->second();
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_yumetest_GameDriver_callHost(JNIEnv* env, jclass, jstring operation) {
    callHost(utf8(env, operation));
}

JNIEXPORT void JNICALL Java_yumetest_GameDriver_callHostFromNativeThread(JNIEnv* env, jclass, jstring operation) {
    std::thread game([op = utf8(env, operation)] { callHost(op); });
    game.join();
}

JNIEXPORT void JNICALL Java_yumetest_GameDriver_uninstallHost(JNIEnv*, jclass) {
    yume::Host::install(nullptr);
}

// The log lines since the last take.
JNIEXPORT jobjectArray JNICALL Java_yumetest_GameDriver_takeLog(JNIEnv* env, jclass) {
    const auto lines = gameLog().lines();
    gameLog().clear();
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring line = env->NewStringUTF(lines[i].c_str());
        env->SetObjectArrayElement(out, static_cast<jsize>(i), line);
        env->DeleteLocalRef(line);
    }
    return out;
}

} // extern "C"
