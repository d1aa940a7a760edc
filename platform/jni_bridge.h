#pragma once
// The plumbing under JNICall: one static void call into the host's Java side, made from any
// thread. Kept apart from JNICall so the game's headers never need jni.h.
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

struct JavaVM_;

namespace yume::jni {

// A Java int or a text, sent as java.lang.String.
using Arg = std::variant<int, std::string_view>;

void setJavaVM(JavaVM_* vm);
JavaVM_* javaVM();

// The library's load by the app: keeps the VM and looks `hostClass` up on the loading thread,
// whose class loader is the app's, keeping it as a global reference. Calls to that class then use
// it from any thread: a native thread's own lookups go through the system class loader, which
// does not know the app's classes. False (the VM still kept) when the class is not found.
bool attach(JavaVM_* vm, const char* hostClass);
// The library's unload: drops the kept class and the VM.
void detach();

// Looks the method up by class, name and signature and calls it. Returns false, doing nothing
// harmful, when there is no VM, the class or method is missing, the arguments do not fit the
// signature, or the method threw; no Java exception is left pending.
bool callStaticVoid(const char* className, const char* method, const char* signature,
                    std::initializer_list<Arg> args);

// Invalid UTF-8 becomes U+FFFD; characters beyond the BMP become surrogate pairs.
std::u16string utf8ToUtf16(std::string_view utf8);

} // namespace yume::jni
