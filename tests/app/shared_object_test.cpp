/*
 * Exercises the shared settings object against a recording audio engine, a recording host and a
 * real settings file. Each test acts through SharedObject, then looks at what reached the audio
 * engine, the host or the stored keys. Because SharedObject is a singleton, the fixture resets the
 * settings store before and after each test, and installs a new audio recorder each time.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/headless.h"
#include "engine/services/clock.h"
#include "engine/services/recording_audio.h"
#include "engine/services/settings_store.h"
#include "platform/host.h"
#include "platform/recording_host.h"
#include "progress/shared_object.h"
#include "tests/support/test_resources.h"

using namespace yume;

namespace {
struct SharedObjectTest : ::testing::Test {
    Headless headless;
    fixture::Resources res{"shared"};
    RecordingAudio* audio = nullptr;
    void SetUp() override {
        UserDefault::reset();
        audio = &RecordingAudio::installNew();
    }
    void TearDown() override {
        AudioEngine::install(nullptr);
        UserDefault::reset();
    }
};
} // namespace

TEST_F(SharedObjectTest, FirstLaunchSwitchesAreOnAndReflected) {
    auto& so = SharedObject::shared();
    EXPECT_TRUE(so.getEnableBgm());
    EXPECT_TRUE(so.getEnableSe());
    EXPECT_TRUE(so.getEnableVibe());
    // An odd starting volume, so the 1.0 below can only come from reflectSound applying the
    // switch.
    audio->setBackgroundMusicVolume(0.3f);
    so.reflectSound();
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
}

TEST_F(SharedObjectTest, TogglesStoreFlushAndPlayTheTapInTheirOrder) {
    auto& so = SharedObject::shared();
    so.toggleBgm();
    EXPECT_FALSE(so.getEnableBgm());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    so.toggleBgm();
    EXPECT_TRUE(so.getEnableBgm());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    // Both music taps are heard, the one switching off included, since the effects switch is still
    // on.
    EXPECT_EQ(audio->effectsPlayed().size(), 2u);

    audio->clearEvents();
    so.toggleSe(); // off: silent
    EXPECT_TRUE(audio->effectsPlayed().empty());
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    audio->clearEvents();
    so.toggleSe(); // on: the tap plays before the volume comes back
    // Guards the two indexed reads that follow.
    ASSERT_GE(audio->events().size(), 2u);
    EXPECT_EQ(audio->events()[0].kind, AudioEvent::Kind::PlayEffect);
    EXPECT_EQ(audio->events()[1].kind, AudioEvent::Kind::EffectsVolume);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);

    so.toggleVibe();
    // Flushed: a fresh store on the same file reads the switches back.
    UserDefault fresh(UserDefault::shared().path());
    // Each default is the opposite of the expected value, so a key that never reached the file
    // fails the check.
    EXPECT_FALSE(fresh.getBoolForKey("is_enable_vibe", true));
    EXPECT_TRUE(fresh.getBoolForKey("is_enable_se", false));
    so.toggleVibe();
}

TEST_F(SharedObjectTest, ConfigWordListsAndTheStoreLink) {
    auto& so = SharedObject::shared();
    ValueMap config{{"word", ValueVector{Value("役"), Value("こいこい")}},
                    {"word_desc", ValueVector{Value("得点になる札の組み合わせ"), Value("勝負を続けること")}}};
    ASSERT_TRUE(FileUtils::shared().writeValueMapToFile(config, (res.dir / "config.plist").string()));
    so.loadConfig();
    ASSERT_EQ(so.getWordList().size(), 2u);
    EXPECT_EQ(so.getWordList()[1].asString(), "こいこい");
    EXPECT_EQ(so.getWordDescList()[0].asString(), "得点になる札の組み合わせ");
    // The config holds only the two word lists, so the link falls back to the built-in default.
    EXPECT_EQ(so.storeLink(), SharedObject::kDefaultStoreLink);

    std::filesystem::remove(res.dir / "config.plist");
    // Loading again with the file gone must empty the lists and the dictionary, not keep the
    // earlier contents.
    so.loadConfig();
    EXPECT_TRUE(so.getWordList().empty());
    EXPECT_TRUE(so.getConfigDic().empty());
}

TEST_F(SharedObjectTest, ReviewAndAdButtons) {
    auto& host = RecordingHost::installNew();
    // A fixed clock lets the stored tap time be compared exactly.
    Clock::shared().setFixed(1'700'000'000);
    auto& so = SharedObject::shared();
    so.buttonReview();
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].method, "rateAndReviewApp");
    EXPECT_EQ(host.calls()[0].args, (std::vector<std::string>{SharedObject::kDefaultStoreLink}));
    EXPECT_EQ(UserDefault::shared().getIntegerForKey("btn_review"), 1);
    // Flushed at once: quitting right after rating must not bring the prompt back.
    EXPECT_FALSE(UserDefault::shared().hasPendingWrites());
    EXPECT_EQ(UserDefault(UserDefault::shared().path()).getIntegerForKey("btn_review"), 1);

    so.buttonGamefeat();
    EXPECT_EQ(UserDefault::shared().getIntegerForKey("last_tap"), 1'700'000'000);
    EXPECT_FALSE(UserDefault::shared().hasPendingWrites());
    // One tap sound for each of the two buttons pressed.
    EXPECT_EQ(audio->effectsPlayed(), (std::vector<std::string>{"se_tap.mp3", "se_tap.mp3"}));
    // The clock and the host were replaced in this test alone, and TearDown restores only audio
    // and settings, so they are put back here.
    Clock::shared().useSystem();
    Host::install(nullptr);
}
