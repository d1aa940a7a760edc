// The entry points of the game's shared library, as the app's System.loadLibrary finds them. Kept
// out of yume_platform (see CMakeLists.txt): an app links yume_jni_on_load into its library.
#include <jni.h>

#include "platform/jni_call.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    return yume::JNICall::onLoad(vm);
}

extern "C" JNIEXPORT void JNI_OnUnload(JavaVM*, void*) {
    yume::JNICall::onUnload();
}
