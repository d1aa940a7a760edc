/*
 * Carries one static void call into Java. callStaticVoid checks the arguments against the
 * signature, finds or attaches the thread's JNIEnv, and leaves lookup, conversion and the call
 * itself to invoke. Two pieces of state are shared between threads: the atomic VM pointer and the
 * kept class behind its lock. attach fills both on the loading thread and detach empties them.
 */
#include "platform/jni_bridge.h"

#include <jni.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace yume::jni {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// The host's class as the app's loader found it, kept from the library's load to its unload.
struct KeptClass {
    // Guards name and global together, so a reader cannot pair one class's name with another's
    // reference.
    std::mutex lock;
    std::string name;
    jclass global = nullptr;
};
KeptClass& keptClass() {
    static KeptClass kept;
    return kept;
}

// A local reference to the class: the kept one when it is that class, else a lookup, which on
// a native thread finds only the system's classes.
jclass findClass(JNIEnv* env, const char* className) {
    {
        KeptClass& kept = keptClass();
        std::lock_guard guard(kept.lock);
        // The local reference is made under the lock: once it exists, detach may delete the global
        // one without taking the class from this caller.
        if (kept.global && kept.name == className) return static_cast<jclass>(env->NewLocalRef(kept.global));
    }
    return env->FindClass(className);
}

// Null for a null VM and for a thread that is not attached; unlike callStaticVoid, it does not
// attach one.
JNIEnv* envOfThisThread(JavaVM* vm) {
    JNIEnv* env = nullptr;
    return vm && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK ? env : nullptr;
}

enum class ParamKind { Int, String };

// Accepts only what the host's methods use: int and String parameters, void return.
bool parseSignature(std::string_view signature, std::vector<ParamKind>& params) {
    constexpr std::string_view kString = "Ljava/lang/String;";
    if (signature.empty() || signature.front() != '(') return false;
    std::size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        if (signature[i] == 'I') {
            params.push_back(ParamKind::Int);
            ++i;
        } else if (signature.substr(i, kString.size()) == kString) {
            params.push_back(ParamKind::String);
            i += kString.size();
        } else {
            return false;
        }
    }
    return signature.substr(i) == ")V";
}

bool argsFit(const std::vector<ParamKind>& params, std::initializer_list<Arg> args) {
    if (params.size() != args.size()) return false;
    std::size_t i = 0;
    for (const Arg& arg : args) {
        bool isInt = std::holds_alternative<int>(arg);
        if (isInt != (params[i++] == ParamKind::Int)) return false;
    }
    return true;
}

// True when an exception was pending; it is cleared either way.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jstring newJavaString(JNIEnv* env, std::string_view utf8) {
    // NewStringUTF expects modified UTF-8 and mangles 4-byte sequences, so go through UTF-16.
    std::u16string text = utf8ToUtf16(utf8);
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

bool invoke(JNIEnv* env, const char* className, const char* method, const char* signature,
            std::initializer_list<Arg> args) {
    if (clearException(env)) log("PL: JNI cleared an exception left over before %s", method);
    // Every local reference made below goes with the frame.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 4) != JNI_OK) {
        clearException(env);
        return false;
    }
    bool called = false;
    jclass cls = findClass(env, className);
    // GetStaticMethodID must not be given a null class. A failed lookup of either kind leaves a
    // Java exception pending, which the branch below clears.
    jmethodID id = cls ? env->GetStaticMethodID(cls, method, signature) : nullptr;
    if (!id) {
        clearException(env);
        log("PL: JNI %s.%s%s not found, skipped", className, method, signature);
    } else {
        std::vector<jvalue> values;
        values.reserve(args.size());
        bool ready = true;
        for (const Arg& arg : args) {
            jvalue value{};
            if (const int* number = std::get_if<int>(&arg)) {
                value.i = *number;
            } else {
                value.l = newJavaString(env, std::get<std::string_view>(arg));
                if (!value.l) ready = false;
            }
            values.push_back(value);
        }
        if (!ready) {
            clearException(env);
            log("PL: JNI %s skipped, a text could not be converted", method);
        } else {
            env->CallStaticVoidMethodA(cls, id, values.data());
            called = !clearException(env);
            if (!called) log("PL: JNI %s threw; cleared", method);
        }
    }
    env->PopLocalFrame(nullptr);
    return called;
}

} // namespace

// Changes the VM only. With no class kept, findClass falls back to a lookup by name.
void setJavaVM(JavaVM_* vm) {
    g_vm.store(vm);
}
JavaVM_* javaVM() {
    return g_vm.load();
}

bool attach(JavaVM_* vm, const char* hostClass) {
    // Releases what an earlier load kept while its VM is still in g_vm; storing the new VM first
    // would lose the old one.
    detach();
    g_vm.store(vm);
    JNIEnv* env = envOfThisThread(vm);
    if (!env || !hostClass) return false;
    jclass local = env->FindClass(hostClass);
    if (!local) {
        clearException(env);
        log("PL: JNI host class %s not found on load; its calls will be skipped", hostClass);
        return false;
    }
    KeptClass& kept = keptClass();
    {
        std::lock_guard guard(kept.lock);
        kept.name = hostClass;
        // A local reference is bound to this thread; the global one is what other threads can use.
        kept.global = static_cast<jclass>(env->NewGlobalRef(local));
    }
    env->DeleteLocalRef(local);
    return kept.global != nullptr;
}

void detach() {
    // Emptied first, so calls that start from here on find no VM and return at once, while the old
    // pointer still serves to release the class.
    JavaVM* vm = g_vm.exchange(nullptr);
    KeptClass& kept = keptClass();
    std::lock_guard guard(kept.lock);
    if (kept.global) {
        // Unloading runs on a thread the VM knows; elsewhere the reference goes with the VM.
        if (JNIEnv* env = envOfThisThread(vm)) env->DeleteGlobalRef(kept.global);
        kept.global = nullptr;
    }
    kept.name.clear();
}

bool callStaticVoid(const char* className, const char* method, const char* signature,
                    std::initializer_list<Arg> args) {
    JavaVM* vm = g_vm.load();
    if (!vm) return false;
    std::vector<ParamKind> params;
    if (!parseSignature(signature, params) || !argsFit(params, args)) {
        log("PL: JNI %s%s does not fit its arguments, skipped", method, signature);
        return false;
    }
    JNIEnv* env = nullptr;
    // Only a thread attached here is detached again: one the VM already knew may still need its
    // JNIEnv after this call.
    bool attachedHere = false;
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return false;
        attachedHere = true;
    } else if (state != JNI_OK) {
        return false;
    }
    bool called = invoke(env, className, method, signature, args);
    // Leave the thread as it was found.
    if (attachedHere) vm->DetachCurrentThread();
    return called;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const utf8::Decoded d = utf8::decode(utf8, i);
        // The length must be at least 1, or the loop would not move on.
        i += d.length;
        char32_t cp = d.codePoint;
        if (cp >= 0x10000) {
            // U+1F338 leaves 0xF338: its upper bits, 0x3C, give 0xD83C and its lower ten, 0x338,
            // give 0xDF38.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

} // namespace yume::jni
