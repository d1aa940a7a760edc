/*
 * Names the Java methods with their signatures and passes each call to jni::callStaticVoid, whose
 * result is dropped. onLoad and onUnload bracket those calls: they keep or drop the VM and the
 * class, and switch the installed host.
 */
#include "platform/jni_call.h"

#include <jni.h>

#include <memory>

#include "engine/core/log.h"
#include "platform/jni_bridge.h"
#include "platform/jni_host.h"

namespace yume {

void JNICall::setJavaVM(JavaVM_* vm) {
    jni::setJavaVM(vm);
}

int JNICall::onLoad(JavaVM_* vm) {
    if (jni::attach(vm, kHostClass)) log("PL: JNI ready, host class %s kept", kHostClass);
    // Installed even when the class was not found, so the library still loads.
    Host::install(std::make_unique<JniHost>());
    return JNI_VERSION_1_6;
}

void JNICall::onUnload() {
    // The host goes first, so later calls reach a recording host and not a VM that is being
    // dropped.
    Host::install(nullptr);
    jni::detach();
}

void JNICall::rateAndReviewApp(const std::string& storeUrl) {
    jni::callStaticVoid(kHostClass, "rateAndReviewApp", "(Ljava/lang/String;)V", {storeUrl});
}

void JNICall::postToTwitter(const std::string& text, const std::string& imagePath) {
    jni::callStaticVoid(kHostClass, "postToTwitter", "(Ljava/lang/String;Ljava/lang/String;)V",
                        {text, imagePath});
}

void JNICall::postHighScore(int board, int score) {
    // Both are ints, so a swapped pair would pass the signature check; the board comes first.
    jni::callStaticVoid(kHostClass, "postHighScore", "(II)V", {board, score});
}

void JNICall::openRanking() {
    jni::callStaticVoid(kHostClass, "openRanking", "()V", {});
}
void JNICall::koikoiVibe() {
    jni::callStaticVoid(kHostClass, "koikoiVibe", "()V", {});
}
void JNICall::standBy() {
    jni::callStaticVoid(kHostClass, "standBy", "()V", {});
}
void JNICall::showGamefeatWallAd() {
    jni::callStaticVoid(kHostClass, "showGamefeatWallAd", "()V", {});
}

} // namespace yume
