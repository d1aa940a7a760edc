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

// Looks the method up by class, name and signature and calls it. Returns false, doing nothing
// harmful, when there is no VM, the class or method is missing, the arguments do not fit the
// signature, or the method threw; no Java exception is left pending.
bool callStaticVoid(const char* className, const char* method, const char* signature,
                    std::initializer_list<Arg> args);

// Invalid UTF-8 becomes U+FFFD; characters beyond the BMP become surrogate pairs.
std::u16string utf8ToUtf16(std::string_view utf8);

} // namespace yume::jni
