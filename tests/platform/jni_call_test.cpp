// The JNI bridge against a real JVM running the test host class (see java/).
#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <thread>

#include "engine/core/log.h"
#include "platform/jni_bridge.h"
#include "platform/jni_call.h"
#include "platform/jni_host.h"
#include "platform/social_setting.h"

namespace yume {
namespace {

// One Java VM serves the whole suite, as JNI does not support creating another in the same process
// after the first. It is started before the first test and kept in a static pointer. Each test
// hands it to the bridge, calls through the bridge, then reads what the Java host class recorded
// using its own JNI calls, so the checks do not depend on the code under test.
class JniCallTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The option holds a pointer into this string, so the string has to stay alive and
        // unchanged until JNI_CreateJavaVM has returned.
        std::string classPath = std::string("-Djava.class.path=") + YUME_TEST_HOST_JAR;
        JavaVMOption options[2] = {};
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xrs"); // leave the process's signals alone
        JavaVMInitArgs init{};
        init.version = JNI_VERSION_1_8;
        init.nOptions = 2;
        init.options = options;
        // With this off, an option the VM does not know makes creation fail instead of being
        // dropped silently.
        init.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        // Creating the VM also attaches the current thread, which is why env() can later fetch its
        // environment without attaching.
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &init), JNI_OK);
    }

    void SetUp() override {
        // If the VM could not be started, each test stops here instead of calling through a null
        // pointer.
        ASSERT_NE(vm, nullptr);
        JNICall::setJavaVM(vm);
        // Throws away whatever an earlier test left in the record, so a test sees only its own
        // calls.
        takeCalls();
    }
    // Takes the VM away from the bridge but leaves it running for the next test.
    void TearDown() override { JNICall::setJavaVM(nullptr); }

    // Works only on a thread already attached to the VM; on another one GetEnv leaves the pointer
    // null.
    static JNIEnv* env() {
        JNIEnv* e = nullptr;
        vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
        return e;
    }

    // The host's record of calls since the last take, as the Java side holds them (UTF-16).
    static std::vector<std::u16string> takeCalls() {
        // The test thread never returns into Java, so local references would pile up until it
        // detaches. That is why each one is deleted by hand, the array elements inside the loop.
        JNIEnv* e = env();
        jclass cls = e->FindClass(JNICall::kHostClass);
        jmethodID take = e->GetStaticMethodID(cls, "takeCalls", "()[Ljava/lang/String;");
        auto lines = static_cast<jobjectArray>(e->CallStaticObjectMethod(cls, take));
        std::vector<std::u16string> out;
        for (jsize i = 0; i < e->GetArrayLength(lines); ++i) {
            auto line = static_cast<jstring>(e->GetObjectArrayElement(lines, i));
            // The string is sized first and the UTF-16 units are copied straight into it. No
            // conversion to UTF-8 takes place, so surrogate pairs and embedded zeros stay visible
            // to the comparison.
            std::u16string text(static_cast<std::size_t>(e->GetStringLength(line)), u'\0');
            e->GetStringRegion(line, 0, e->GetStringLength(line), reinterpret_cast<jchar*>(text.data()));
            out.push_back(std::move(text));
            e->DeleteLocalRef(line);
        }
        e->DeleteLocalRef(lines);
        e->DeleteLocalRef(cls);
        return out;
    }

    static inline JavaVM* vm = nullptr;
};

TEST_F(JniCallTest, EveryWrapperCallsItsHostMethodWithItsArguments) {
    // The Java side records a call as the method name followed by its arguments, joined with "|",
    // so postHighScore(3, -7) reads back as "postHighScore|3|-7".
    struct Case {
        std::function<void()> call;
        std::u16string recorded;
    };
    const std::vector<Case> cases = {
        {[] { JNICall::rateAndReviewApp("https://example.com/app?id=1"); },
         u"rateAndReviewApp|https://example.com/app?id=1"},
        {[] { JNICall::postToTwitter("五光で12文！ #花札", "/data/w/screenshot.jpg"); },
         u"postToTwitter|五光で12文！ #花札|/data/w/screenshot.jpg"},
        {[] { JNICall::postHighScore(1, 110); }, u"postHighScore|1|110"},
        {[] { JNICall::postHighScore(3, -7); }, u"postHighScore|3|-7"},
        {[] { JNICall::openRanking(); }, u"openRanking"},
        {[] { JNICall::koikoiVibe(); }, u"koikoiVibe"},
        {[] { JNICall::standBy(); }, u"standBy"},
        {[] { JNICall::showGamefeatWallAd(); }, u"showGamefeatWallAd"},
    };
    for (const Case& c : cases) {
        c.call();
        // Taking the record empties it, so each case must have produced exactly one call, with
        // nothing carried over from the one before.
        EXPECT_EQ(takeCalls(), std::vector<std::u16string>{c.recorded});
    }
}

TEST_F(JniCallTest, SocialSettingReachesTheActivityThroughTheJniHost) {
    // SocialSetting goes to whichever host is installed, here one that forwards to Java. The names
    // need not match along the way: vibe arrives as koikoiVibe.
    Host::install(std::make_unique<JniHost>());
    SocialSetting::standBy();
    SocialSetting::vibe();
    SocialSetting::postHighScore(3, 2);
    SocialSetting::rateAndReviewApp("https://example.com/store");
    SocialSetting::postToTwitter("勝ち", "/w/screenshot.jpg");
    SocialSetting::openRanking();
    SocialSetting::showGamefeatWallAd();
    Host::install(nullptr);
    EXPECT_EQ(takeCalls(),
              (std::vector<std::u16string>{u"standBy", u"koikoiVibe", u"postHighScore|3|2",
                                           u"rateAndReviewApp|https://example.com/store",
                                           u"postToTwitter|勝ち|/w/screenshot.jpg", u"openRanking",
                                           u"showGamefeatWallAd"}));
}

// Characters beyond the BMP are where NewStringUTF's modified UTF-8 goes wrong.
TEST_F(JniCallTest, TextsArriveAsTheSameCharacters) {
    struct Case {
        std::string utf8;
        std::u16string java;
    };
    // 🎴 is U+1F3B4 and must arrive as the pair D83C DFB4. The string with an embedded zero is
    // given its length, since a plain literal would end at the zero. In "bad\xff\xc3(end" the two
    // stray bytes give one replacement character each and the bracket survives, while the
    // surrogate, overlong and cut-short sequences each collapse into a single replacement.
    const std::vector<Case> cases = {
        {"", u""},
        {"plain", u"plain"},
        {"こいこい文", u"こいこい文"},
        {"札🎴と𠮷", u"札\U0001F3B4と\U00020BB7"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"bad\xff\xc3(end", u"bad\uFFFD\uFFFD(end"},
        {"\xed\xa0\x80", u"\uFFFD"}, // an encoded surrogate
        {"\xc0\xaf", u"\uFFFD"},     // overlong '/'
        {"\xf0\x9f\x8e", u"\uFFFD"}, // cut short
    };
    for (const Case& c : cases) {
        // This method takes a single string and passes it on as given, so it serves as a plain
        // carrier for the texts.
        JNICall::rateAndReviewApp(c.utf8);
        EXPECT_EQ(takeCalls(), std::vector<std::u16string>{u"rateAndReviewApp|" + c.java});
    }
}

TEST_F(JniCallTest, MissingOrFailingMethodsAreSkippedAndLeaveNoException) {
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
        std::vector<std::u16string> recorded;
    };
    // The first three cases fail while the class or method is being looked up, so nothing is
    // recorded. The last one reaches Java, which records the call before it fails, yet the result
    // is still false.
    const std::vector<Case> cases = {
        {JNICall::kHostClass, "noSuchMethod", "()V", {}},
        {JNICall::kHostClass, "postHighScore", "(J)V", {}},      // wrong signature
        {"info/torimo/yumegatari/absent", "standBy", "()V", {}}, // missing class
        {JNICall::kHostClass, "failingCall", "()V", {u"failingCall"}},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_FALSE(jni::callStaticVoid(c.className, c.method, c.signature, {}));
        // A pending exception must be gone before the next line, because most JNI functions,
        // including those takeCalls uses, may not be called while one is pending.
        EXPECT_FALSE(env()->ExceptionCheck());
        EXPECT_EQ(takeCalls(), c.recorded);
    }
    // Arguments that do not fit the signature are refused before Java sees them.
    EXPECT_FALSE(jni::callStaticVoid(JNICall::kHostClass, "postHighScore", "(II)V", {"1", 2}));
    // The first refusal has a string where the signature wants an int, this one has no argument
    // for a signature that wants one. JNI itself does not check such mismatches, so the bridge has
    // to compare arguments and signature beforehand.
    EXPECT_FALSE(jni::callStaticVoid(JNICall::kHostClass, "rateAndReviewApp", "(Ljava/lang/String;)V", {}));
    EXPECT_TRUE(takeCalls().empty());
    // Four failing cases and two refused argument lists make six calls, and the log must hold at
    // least that many lines.
    EXPECT_GE(log.lines().size(), 6u);

    // The bridge still works afterwards.
    JNICall::openRanking();
    EXPECT_EQ(takeCalls(), std::vector<std::u16string>{u"openRanking"});
}

TEST_F(JniCallTest, AThreadOutsideTheVmIsAttachedForTheCallAndLeftDetached) {
    // Starts as JNI_OK so that the detached result can only come from GetEnv on the other thread.
    jint afterCall = JNI_OK;
    std::thread other([&] {
        JNICall::postHighScore(1, 42);
        JNIEnv* e = nullptr;
        // Asked on the same thread right after the call, since attachment belongs to a thread. One
        // left attached would have to detach before it ends.
        afterCall = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    });
    // The join must come first: it makes the thread's write to afterCall visible here and
    // guarantees that the call has been recorded.
    other.join();
    EXPECT_EQ(afterCall, JNI_EDETACHED);
    EXPECT_EQ(takeCalls(), std::vector<std::u16string>{u"postHighScore|1|42"});
}

TEST_F(JniCallTest, TheLibraryLoadInstallsTheJniHostAndItsUnloadLetsGoOfEverything) {
    LogCapture log;
    // A missing class is said at the load; the VM is kept and the calls are skipped one by one.
    EXPECT_FALSE(jni::attach(vm, "info/torimo/yumegatari/absent"));
    EXPECT_EQ(jni::javaVM(), vm);
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_TRUE(log.contains("PL: JNI host class info/torimo/yumegatari/absent not found on load; its calls will be skipped"));

    // Loading returns the JNI version the VM is to provide and installs the JNI host. It works
    // even though the attach just before it had failed.
    EXPECT_EQ(JNICall::onLoad(vm), JNI_VERSION_1_6);
    EXPECT_NE(dynamic_cast<JniHost*>(&Host::current()), nullptr);
    SocialSetting::vibe();
    EXPECT_EQ(takeCalls(), std::vector<std::u16string>{u"koikoiVibe"});

    JNICall::onUnload();
    EXPECT_EQ(jni::javaVM(), nullptr);
    // Host::current() still returns a host after the unload, just no longer the JNI one, so the
    // vibe call below is harmless and reaches nothing in Java.
    EXPECT_EQ(dynamic_cast<JniHost*>(&Host::current()), nullptr);
    SocialSetting::vibe();
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(JniCallTest, WithoutAVmCallsDoNothing) {
    JNICall::setJavaVM(nullptr);
    JNICall::standBy();
    JNICall::postToTwitter("text", "/path");
    // The wrappers return nothing, so the low-level call is used as well to see that a missing VM
    // is reported as false.
    EXPECT_FALSE(jni::callStaticVoid(JNICall::kHostClass, "standBy", "()V", {}));
    JNICall::setJavaVM(vm);
    EXPECT_TRUE(takeCalls().empty());
}

} // namespace
} // namespace yume
