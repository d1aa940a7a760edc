// The application object's launch on the headless backend: the screen, the resource row, the
// search paths, the preloads, the title music, the configuration, the once-per-launch flag, the
// host, the first scene, and going to the background and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/application.h"
#include "app/scene_manager.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/scene.h"
#include "engine/services/files.h"
#include "engine/services/plist.h"
#include "engine/services/recording_audio.h"
#include "engine/services/settings_store.h"
#include "platform/host.h"
#include "platform/recording_host.h"
#include "progress/shared_object.h"
#include "tests/support/released_services.h"
#include "tests/support/test_resources.h"

using namespace yume;

// Widths sit on both sides of each limit: 320 still picks row 0 and 321 picks row 1, 640 stays on
// row 1 and 641 picks row 2. Rows 1 and 2 share the scale 2, so the scale alone could not tell
// them apart and the row index is checked too.
TEST(Application, ResourceRowByFrameWidthOnly) {
    struct Case {
        float width;
        int row;
        float scale;
    };
    for (const Case& c : {Case{200, 0, 1}, Case{320, 0, 1}, Case{321, 1, 2}, Case{640, 1, 2}, Case{641, 2, 2},
                          Case{1080, 2, 2}}) {
        int row = Application::chooseResourceRow(c.width);
        EXPECT_EQ(row, c.row) << c.width;
        EXPECT_FLOAT_EQ(Application::contentScaleFor(Application::resources()[static_cast<size_t>(row)]),
                        c.scale);
    }
    EXPECT_EQ(Application::resources()[0].size, Size(320, 563));
}

struct ApplicationTest : ::testing::Test {
    Headless headless;
    RecordingAudio* audio = nullptr;
    RecordingHost* host = nullptr;
    std::filesystem::path pack = fixture::makeDir("application");
    // Built from `pack`, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string writable = (pack / "data").string();

    void SetUp() override {
        audio = &RecordingAudio::installNew();
        host = &RecordingHost::installNew();
        // The directories come before the files because std::ofstream does not create missing
        // parents, and a failed open here would go unnoticed.
        std::filesystem::create_directories(pack / "sound");
        std::filesystem::create_directories(pack / "data");
        std::ofstream(pack / "sound" / "bgm_title.mp3") << "music";
        // One word and one description, so the lists that the launch loads must each hold exactly
        // one entry.
        writeFileAtomically((pack / "config.plist").string(),
                            plist::serialize(Value(ValueMap{{"word", ValueVector{Value("五光")}},
                                                            {"word_desc", ValueVector{Value("光札五枚")}}})));
        FileUtils& files = FileUtils::shared();
        files.setResourceRoot(pack.string());
        files.setWritablePath(writable);
        files.setSearchPaths({});
        UserDefault::reset();
        // Starts at 1 so that the 0 expected after the launch shows a real change.
        UserDefault::shared().setIntegerForKey("update_check", 1);
        // Music is stored as off and the effects switch is left unset, so the launch must give two
        // different volumes: 0 for music and 1 for effects.
        UserDefault::shared().setBoolForKey("is_enable_bgm", false);
        Log::shared().setEcho(false);
    }
    // The services and singletons outlive each test, so whatever a test or the launch put into
    // them is emptied here, and the pack directory is deleted last.
    void TearDown() override {
        fixture::releaseGameServices();
        // A builder registered by a test captures that test's locals by reference. Left in place
        // it would dangle, and the next test could not start with nothing registered for the
        // title.
        SceneManager::shared().registerBuilder(SceneManager::kTitle, nullptr);
        SceneManager::shared().setCurrentScene(SceneManager::kTitle);
        SharedObject::shared().setConfigDic({});
        SharedObject::shared().setWordList({});
        SharedObject::shared().setWordDescList({});
        std::filesystem::remove_all(pack);
    }
};

TEST_F(ApplicationTest, LaunchRunsEveryStartUpStepInOrder) {
    // Capturing begins before the launch, because the lines checked below are logged while it
    // runs.
    LogCapture logs;
    Application application;
    application.launch({1080, 1920});

    Director& d = Director::shared();
    EXPECT_EQ(d.getFrameSize(), Size(1080, 1920));
    EXPECT_EQ(d.getDesignResolutionSize(), Size(320, 568));
    // 1080 is wider than 640, so row 2 is chosen, with its scale of 2.
    EXPECT_EQ(application.resourceRow(), 2);
    EXPECT_FLOAT_EQ(d.getContentScaleFactor(), 2);
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60);
    // The resource root and the pack's directories first, so a shipped file always wins; then
    // the row's directory in the writable area and the writable directory.
    const std::vector<std::string> expected = {"",         "img",      "sound",           "data",      "img/help",
                                               "img/char", "img/item", writable + "/img", writable + "/"};
    // Comparing whole vectors checks order and count as well: an extra, missing or swapped path
    // fails.
    EXPECT_EQ(FileUtils::shared().getSearchPaths(), expected);
    EXPECT_TRUE(logs.contains("Cache path " + writable + "/img"));
    EXPECT_TRUE(logs.contains("Select resource 2, scale 2.000000"));

    // Effects preloaded, then the stored switches applied, then the title music looped.
    const auto& events = audio->events();
    // Gives the index of the first event of a kind, or -1 when there is none. A missing left-hand
    // event would slip through a less-than check as -1, so the preload count is checked first. A
    // missing volume event fails the first comparison, and a missing play event fails the second.
    auto firstOf = [&](AudioEvent::Kind kind) {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].kind == kind) return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(audio->countOf(AudioEvent::Kind::PreloadEffect), 11);
    EXPECT_LT(firstOf(AudioEvent::Kind::PreloadEffect), firstOf(AudioEvent::Kind::MusicVolume));
    EXPECT_LT(firstOf(AudioEvent::Kind::MusicVolume), firstOf(AudioEvent::Kind::PlayMusic));
    // Switched-off music is muted, not stopped: the volume is 0 while the title track still counts
    // as playing.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio->currentMusic(), "bgm_title.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(logs.contains("################# LoadData::loadImages 1"));

    ASSERT_EQ(SharedObject::shared().getWordList().size(), 1u);
    EXPECT_EQ(SharedObject::shared().getWordList()[0].asString(), "五光");
    EXPECT_EQ(SharedObject::shared().getWordDescList()[0].asString(), "光札五枚");
    // The version-check flag is back to 0, on disk.
    UserDefault fresh(UserDefault::shared().path());
    // The second store reads the file itself, not the shared store's memory. The default of -1
    // keeps a missing key from passing as a stored 0.
    EXPECT_EQ(fresh.getIntegerForKey("update_check", -1), 0);
    EXPECT_EQ(host->calls(), (std::vector<HostCall>{{"standBy", {}}}));
    // No scene yet: the first scene is a separate step.
    EXPECT_EQ(d.getRunningScene(), nullptr);
}

// The first call must report failure without a builder; the second, on the same object, must build
// the title once and run it.
TEST_F(ApplicationTest, TheFirstSceneIsWhatIsRegisteredForTheTitle) {
    Application application;
    EXPECT_FALSE(application.applicationDidFinishLaunching({640, 1136})) << "nothing registered";

    Ptr<Scene> title = Scene::create();
    int built = 0;
    SceneManager::shared().registerBuilder(SceneManager::kTitle, [&] {
        ++built;
        return title;
    });
    // Moves the current scene away from the title, so the last check proves that the launch set it
    // back.
    SceneManager::shared().setCurrentScene(SceneManager::kMatch);
    EXPECT_TRUE(application.applicationDidFinishLaunching({640, 1136}));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Director::shared().getRunningScene(), title.get());
    EXPECT_EQ(SceneManager::shared().getCurrentScene(), SceneManager::kTitle);
}

TEST_F(ApplicationTest, BackgroundStopsTheLoopAndPausesSoundUntilForeground) {
    Application application;
    application.launch({640, 1136});
    Director& d = Director::shared();
    application.applicationDidEnterBackground();
    EXPECT_FALSE(d.isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_EQ(audio->countOf(AudioEvent::Kind::PauseAllEffects), 1);
    // Read after the loop has stopped, so the second advanced below must add nothing to it.
    const double before = d.getTotalTime();
    headless.advance(1);
    EXPECT_DOUBLE_EQ(d.getTotalTime(), before) << "no frames while in the background";

    application.applicationWillEnterForeground();
    EXPECT_TRUE(d.isAnimating());
    EXPECT_EQ(audio->currentMusic(), "bgm_title.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->countOf(AudioEvent::Kind::ResumeMusic), 1);
    // The single PlayMusic event is the launch's own; a restart on returning would make it 2.
    EXPECT_EQ(audio->countOf(AudioEvent::Kind::PlayMusic), 1) << "resumed, not started again";
    EXPECT_EQ(audio->countOf(AudioEvent::Kind::ResumeAllEffects), 1);
}
