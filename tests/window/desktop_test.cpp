#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/desktop_options.h"
#include "app/desktop_startup.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/files.h"
#include "engine/services/recording_audio.h"
#include "tests/support/test_resources.h"

using namespace yume;

namespace {

DesktopOptionsResult parse(std::vector<std::string> args) {
    DesktopOptions defaults;
    defaults.resources = "/built/content";
    return parseDesktopOptions(args, defaults);
}

} // namespace

TEST(DesktopOptions, ReadsEveryOption) {
    auto r = parse({"--resources", "/pack", "--writable", "/data", "--window", "600x900", "--quit-after", "2.5",
                    "--screenshot", "/tmp/s.png", "--match", "101", "3"});
    ASSERT_EQ(r.error, "");
    const DesktopOptions& o = r.options;
    EXPECT_EQ(o.resources, "/pack");
    EXPECT_EQ(o.writable, "/data");
    EXPECT_EQ(o.windowWidth, 600);
    EXPECT_EQ(o.windowHeight, 900);
    EXPECT_DOUBLE_EQ(o.quitAfterSeconds, 2.5);
    EXPECT_EQ(o.screenshot, "/tmp/s.png");
    ASSERT_TRUE(o.match);
    EXPECT_EQ(o.match->character, 101);
    EXPECT_EQ(o.match->level, 3);

    auto plain = parse({});
    EXPECT_EQ(plain.error, "");
    EXPECT_EQ(plain.options.resources, "/built/content");
    EXPECT_EQ(plain.options.windowWidth, 450);
    EXPECT_EQ(plain.options.windowHeight, 800);
    EXPECT_FALSE(plain.options.match);
    EXPECT_FALSE(plain.options.resume);
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"--resume"}).options.resume);
    EXPECT_FALSE(plain.options.reportStartup);
    EXPECT_TRUE(parse({"--report-startup"}).options.reportStartup);
}

TEST(DesktopOptions, RefusesBadCommandLinesWithOneLine) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--window"},
        {"--window", "450"},
        {"--window", "0x800"},
        {"--window", "450x-8"},
        {"--window", "450x800x2"},
        {"--window", "99999x800"},
        {"--quit-after", "soon"},
        {"--quit-after", "-1"},
        {"--quit-after", "0"},
        {"--quit-after", "nan"},
        {"--match", "101"},
        {"--match", "101", "0"},
        {"--match", "101", "10"},
        {"--match", "abc", "3"},
        {"--resources"},
        {"--writable", ""},
    };
    for (const auto& args : bad) {
        auto r = parse(args);
        EXPECT_FALSE(r.error.empty()) << args[0];
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(DesktopOptions, WritableDirectoryFollowsTheDataHomeConvention) {
    EXPECT_EQ(defaultWritableDirectory("/xdg", "/home/u"), "/xdg/yumegatari");
    EXPECT_EQ(defaultWritableDirectory(nullptr, "/home/u"), "/home/u/.local/share/yumegatari");
    EXPECT_EQ(defaultWritableDirectory("", "/home/u"), "/home/u/.local/share/yumegatari");
    EXPECT_EQ(defaultWritableDirectory("relative", "/home/u"), "/home/u/.local/share/yumegatari");
    EXPECT_EQ(defaultWritableDirectory(nullptr, nullptr), "");
}

TEST(DesktopStartup, ResourceRowByFrameWidthOnly) {
    struct Case {
        float width;
        int row;
        float scale;
    };
    for (const Case& c : {Case{200, 0, 1}, Case{320, 0, 1}, Case{321, 1, 2}, Case{640, 1, 2}, Case{641, 2, 2},
                          Case{1080, 2, 2}}) {
        int row = DesktopStartup::chooseResourceRow(c.width);
        EXPECT_EQ(row, c.row) << c.width;
        EXPECT_FLOAT_EQ(DesktopStartup::contentScaleFor(DesktopStartup::resources()[static_cast<size_t>(row)]), c.scale);
    }
    EXPECT_EQ(DesktopStartup::resources()[0].size, Size(320, 563));
}

TEST(DesktopStartup, LaunchSetsTheScreenAndTheSearchPathsInOrder) {
    Headless headless;
    RecordingAudio& audio = RecordingAudio::installNew();
    const std::filesystem::path pack = fixture::makeDir("desktop_startup");
    std::filesystem::create_directories(pack / "sound");
    std::ofstream(pack / "sound" / "bgm_title.mp3") << "music";
    const std::string writable = (pack / "data").string();
    FileUtils& files = FileUtils::shared();
    files.setResourceRoot(pack.string());
    files.setWritablePath(writable);
    files.setSearchPaths({});
    LogCapture logs;

    DesktopStartup startup;
    startup.launch({1080, 1920});
    Director& d = Director::shared();
    EXPECT_EQ(d.getFrameSize(), Size(1080, 1920));
    EXPECT_EQ(d.getDesignResolutionSize(), Size(320, 568));
    EXPECT_EQ(startup.resourceRow(), 2);
    EXPECT_FLOAT_EQ(d.getContentScaleFactor(), 2);
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60);
    // The resource root first, then the row's directory in the writable area and the resources.
    const std::vector<std::string> expected = {"",      writable + "/img", "img",      writable + "/",
                                               "sound", "data",            "img/help", "img/char", "img/item"};
    EXPECT_EQ(files.getSearchPaths(), expected);
    EXPECT_TRUE(logs.contains("Cache path " + writable + "/img"));
    EXPECT_TRUE(logs.contains("Select resource 2, scale 2.000000"));
    EXPECT_EQ(audio.countOf(AudioEvent::Kind::PreloadEffect), 11);
    EXPECT_TRUE(logs.contains("################# LoadData::loadImages 1"));

    // Hidden and shown again: the loop stops, sounds pause, and everything comes back.
    audio.playBackgroundMusic("bgm_title.mp3");
    startup.enterBackground();
    EXPECT_FALSE(d.isAnimating());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_EQ(audio.countOf(AudioEvent::Kind::PauseAllEffects), 1);
    startup.enterForeground();
    EXPECT_TRUE(d.isAnimating());
    EXPECT_EQ(audio.currentMusic(), "bgm_title.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    EXPECT_EQ(audio.countOf(AudioEvent::Kind::ResumeAllEffects), 1);
    AudioEngine::install(nullptr);
    std::filesystem::remove_all(pack);
}
