#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "platform/desktop_host.h"

namespace yume {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "yume-desktop-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        FileUtils::shared().setWritablePath(dir.string());
        // Stands in for the browser opener: writes its arguments, one a line, then renames the
        // file into place so the test never reads it half written.
        opener = dir / "opener.sh";
        std::ofstream(opener) << "#!/bin/sh\n"
                              << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << (dir / "argv.tmp").string() << "'\nmv '" << (dir / "argv.tmp").string()
                              << "' '" << argvFile().string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path argvFile() const { return dir / "argv.txt"; }

    // The arguments of the next opener run (bounded wait), consumed.
    std::vector<std::string> openedWith() {
        for (int i = 0; i < 1000 && !fs::exists(argvFile()); ++i)
            std::this_thread::sleep_for(5ms);
        std::vector<std::string> args;
        std::ifstream in(argvFile());
        for (std::string line; std::getline(in, line);)
            args.push_back(line);
        fs::remove(argvFile());
        return args;
    }

    DesktopHost hostWithOpener() {
        DesktopHost::Options options;
        options.opener = {opener.string(), "--new-window"};
        return DesktopHost(options);
    }

    static bool hasChildren() {
        int status = 0;
        return !(::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD);
    }

    fs::path dir;
    fs::path opener;
};

TEST_F(DesktopHostTest, OpensTheStorePageAndTheShareWithoutAShell) {
    DesktopHost host = hostWithOpener();
    LogCapture log;
    const std::string store =
        "https://example.com/app?a=1&b=2 $(touch " + (dir / "injected").string() + ");x";
    host.rateAndReviewApp(store);
    EXPECT_EQ(openedWith(), (std::vector<std::string>{"--new-window", store}));
    EXPECT_FALSE(fs::exists(dir / "injected"));

    host.postToTwitter("花 a&b=c/~", "/w/screenshot.jpg");
    EXPECT_EQ(openedWith(),
              (std::vector<std::string>{"--new-window",
                                        "https://twitter.com/intent/tweet?text=%E8%8A%B1%20a%26b%3Dc%2F~"}));
    EXPECT_TRUE(log.contains("PL: DesktopHost postToTwitter text \"花 a&b=c/~\" image /w/screenshot.jpg"));
    // The opener's process was reaped and the opener itself is not our child.
    EXPECT_FALSE(hasChildren());
}

TEST_F(DesktopHostTest, StoreAddressThatIsNotAWebAddressIsNotOpened) {
    DesktopHost::Options options;
    options.opener = {(dir / "absent-opener").string()};
    DesktopHost host(options);
    LogCapture log;
    for (const char* address : {"file:///etc/passwd", "--help", "javascript:alert(1)", "", "/usr/bin/env"}) {
        host.rateAndReviewApp(address);
        EXPECT_TRUE(log.contains(std::string("PL: DesktopHost not a web address, not opened: ") + address));
    }
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("could not start"), std::string::npos);
}

TEST_F(DesktopHostTest, AnOpenerThatCannotStartIsLogged) {
    DesktopHost::Options options;
    options.opener = {(dir / "absent-opener").string()};
    DesktopHost host(options);
    LogCapture log;
    host.rateAndReviewApp("https://example.com/");
    EXPECT_TRUE(log.contains("PL: DesktopHost could not start " + (dir / "absent-opener").string() +
                             ": No such file or directory"));
    EXPECT_FALSE(hasChildren());
}

TEST_F(DesktopHostTest, KeepsTheBestScorePerBoardInTheWritableDirectory) {
    {
        DesktopHost host;
        host.postHighScore(1, 100);
        host.postHighScore(1, 90);
        host.postHighScore(3, 2);
        host.postHighScore(1, 110);
        host.postHighScore(10, 5);
    }
    ValueMap onDisk = FileUtils::shared().getValueMapFromFile((dir / "leaderboard.plist").string());
    EXPECT_EQ(onDisk, (ValueMap{{"1", Value(110)}, {"3", Value(2)}, {"10", Value(5)}}));

    DesktopHost fresh;
    EXPECT_EQ(fresh.bestScores(), (std::map<int, int>{{1, 110}, {3, 2}, {10, 5}}));
    LogCapture log;
    fresh.openRanking();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "PL: DesktopHost openRanking", "PL: DesktopHost board 1 best 110",
                               "PL: DesktopHost board 3 best 2", "PL: DesktopHost board 10 best 5"}));
}

TEST_F(DesktopHostTest, UnreadableScoreFileIsLoggedAndStartedAfresh) {
    std::ofstream(dir / "leaderboard.plist") << "not a property list";
    DesktopHost host;
    LogCapture log;
    host.postHighScore(1, 7);
    EXPECT_TRUE(log.contains("PL: DesktopHost " + (dir / "leaderboard.plist").string() +
                             " unreadable, keeping scores afresh"));
    EXPECT_EQ(host.bestScores(), (std::map<int, int>{{1, 7}}));
}

TEST_F(DesktopHostTest, VibrationAndReadinessOnlyLog) {
    DesktopHost host = hostWithOpener();
    LogCapture log;
    host.vibe();
    host.standBy();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"PL: DesktopHost vibe", "PL: DesktopHost standBy"}));
    EXPECT_FALSE(fs::exists(argvFile()));
}

} // namespace
} // namespace yume
