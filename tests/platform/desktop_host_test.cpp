/*
 * Runs the desktop host with a recording program in place of the browser, inside a temporary
 * writable directory made for each test. Calls on the host end up as log lines, as a score file,
 * as generated HTML pages, or as the argument list the opener received, and the tests read those
 * back. Addresses are checked before anything is started, and scores pass from one host object to
 * the next through the file in the writable directory.
 */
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
#include "platform/host_pages.h"
#include "tests/support/recording_opener.h"

namespace yume {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The directory must exist before the opener, which is built with its path, and before a host
// writes scores or pages, since those land in the writable path set here.
class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "yume-desktop-XXXXXX").string();
        // mkdtemp creates the directory and overwrites the X characters in place, so it needs the
        // string's own mutable buffer; afterwards the pattern holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        FileUtils::shared().setWritablePath(dir.string());
        opener = std::make_unique<fixture::RecordingOpener>(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A later call gives just the launch made since the earlier one, as the tests that open two
    // addresses in a row rely on.
    std::vector<std::string> openedWith() { return opener->openedWith(); }

    static std::string readFile(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The opener is an argument list: the program, then fixed arguments. The host appends the
    // address as the last one, so tests expect "--new-window" followed by the address.
    DesktopHost hostWithOpener() {
        DesktopHost::Options options;
        options.opener = {opener->program(), "--new-window"};
        return DesktopHost(options);
    }

    // waitpid fails with ECHILD only when the process has no children at all. It returns 0 for one
    // still running and a pid for one that has ended but was not reaped, and both count as having
    // children here.
    static bool hasChildren() {
        int status = 0;
        return !(::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD);
    }

    fs::path dir;
    std::unique_ptr<fixture::RecordingOpener> opener;
};

TEST_F(DesktopHostTest, OpensTheStorePageAndTheShareWithoutAShell) {
    DesktopHost host = hostWithOpener();
    LogCapture log;
    // The address holds a space, &, ; and a command substitution. Through a shell the substitution
    // would create the "injected" file; passed as one argument it arrives unchanged and the file
    // never appears.
    const std::string store =
        "https://example.com/app?a=1&b=2 $(touch " + (dir / "injected").string() + ");x";
    host.rateAndReviewApp(store);
    EXPECT_EQ(openedWith(), (std::vector<std::string>{"--new-window", store}));
    EXPECT_FALSE(fs::exists(dir / "injected"));

    // Bytes outside the unreserved set are percent-encoded one by one: 花 is three bytes in UTF-8
    // and becomes %E8%8A%B1, a space becomes %20, while ~ and letters stay. The image path appears
    // only in the log, not in the address.
    host.postToTwitter("花 a&b=c/~", "/w/screenshot.jpg");
    EXPECT_EQ(openedWith(),
              (std::vector<std::string>{"--new-window",
                                        "https://twitter.com/intent/tweet?text=%E8%8A%B1%20a%26b%3Dc%2F~"}));
    EXPECT_TRUE(log.contains("PL: DesktopHost postToTwitter text \"花 a&b=c/~\" image /w/screenshot.jpg"));
    // The opener's process was reaped and the opener itself is not our child.
    EXPECT_FALSE(hasChildren());
}

// A market address carrying just a package id is rewritten to the store's web page with the same
// id. The second id shows that capitals, digits and underscores inside a segment are accepted and
// kept.
TEST_F(DesktopHostTest, ThePhoneStoreAddressOpensAsTheStoreWebPage) {
    DesktopHost host = hostWithOpener();
    host.rateAndReviewApp("market://details?id=info.torimo.yumegatari");
    EXPECT_EQ(openedWith(), (std::vector<std::string>{
                                "--new-window", "https://play.google.com/store/apps/details?id=info.torimo.yumegatari"}));
    host.rateAndReviewApp("market://details?id=com.example.Game_2");
    EXPECT_EQ(openedWith(), (std::vector<std::string>{
                                "--new-window", "https://play.google.com/store/apps/details?id=com.example.Game_2"}));
}

TEST_F(DesktopHostTest, StoreAddressThatIsNotAWebAddressIsNotOpened) {
    DesktopHost::Options options;
    // The opener does not exist, so an attempt to start it would log "could not start". The
    // absence of that line at the end shows that refusal comes before any launch.
    options.opener = {(dir / "absent-opener").string()};
    DesktopHost host(options);
    LogCapture log;
    // Besides other schemes, options and paths, the list covers malformed package ids: no dot, an
    // empty segment, a trailing dot, a segment starting with a digit, a slash, a space, an extra
    // parameter, and one 302 characters long.
    for (const std::string& address : std::vector<std::string>{
             "file:///etc/passwd", "--help", "javascript:alert(1)", "", "/usr/bin/env", "market://details?id=",
          "market://details?id=yumegatari", "market://details?id=info.torimo.yumegatari&referrer=x",
          "market://details?id=info..yumegatari", "market://details?id=info.torimo.", "market://details?id=1info.torimo",
          "market://details?id=info.torimo/../x", "market://details?id=info.torimo yumegatari",
          "market://search?q=info.torimo.yumegatari", "market://details?id=a." + std::string(300, 'b')}) {
        host.rateAndReviewApp(address);
        EXPECT_TRUE(log.contains("PL: DesktopHost not a web address, not opened: " + address)) << address;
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
    // The reason is checked right after the call, so the failure to start must have been reported
    // back to the host before rateAndReviewApp returns.
    EXPECT_TRUE(log.contains("PL: DesktopHost could not start " + (dir / "absent-opener").string() +
                             ": No such file or directory"));
    // A failed launch must not leave an unreaped child either.
    EXPECT_FALSE(hasChildren());
}

TEST_F(DesktopHostTest, KeepsTheBestScorePerBoardInTheWritableDirectory) {
    {
        // The host lives in its own block, so the file is read once it is gone. Board 1 receives
        // 100, 90 and 110: the 90 is ignored and the 110 replaces the 100.
        DesktopHost host;
        host.postHighScore(1, 100);
        host.postHighScore(1, 90);
        host.postHighScore(3, 2);
        host.postHighScore(1, 110);
        host.postHighScore(10, 5);
    }
    ValueMap onDisk = FileUtils::shared().getValueMapFromFile((dir / "leaderboard.plist").string());
    // Boards are string keys in the file but integers in memory. Board 10 shows the difference: as
    // text it would sort before "3", while the listing below runs 1, 3, 10.
    EXPECT_EQ(onDisk, (ValueMap{{"1", Value(110)}, {"3", Value(2)}, {"10", Value(5)}}));

    // A new host has only the file to learn these scores from. It gets the recording opener
    // because openRanking also opens a page.
    DesktopHost fresh = hostWithOpener();
    EXPECT_EQ(fresh.bestScores(), (std::map<int, int>{{1, 110}, {3, 2}, {10, 5}}));
    LogCapture log;
    fresh.openRanking();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "PL: DesktopHost openRanking", "PL: DesktopHost board 1 best 110",
                               "PL: DesktopHost board 3 best 2", "PL: DesktopHost board 10 best 5"}));
}

TEST_F(DesktopHostTest, TheRankingOpensAPageOfTheLocalBoards) {
    // A hand-edited score file: keys that are no board number are left out of the page.
    FileUtils::shared().writeValueMapToFile(
        {{"1", Value(110)}, {"3", Value(2)}, {"<script>", Value(9)}}, (dir / "leaderboard.plist").string());
    DesktopHost host = hostWithOpener();
    host.openRanking();
    const fs::path page = dir / "ranking.html";
    EXPECT_EQ(openedWith(), (std::vector<std::string>{"--new-window", page.string()}));
    std::string html = readFile(page);
    EXPECT_NE(html.find("<tr><td>週間ポイント</td><td class=\"score\">110</td></tr>"), std::string::npos) << html;
    EXPECT_NE(html.find("<tr><td>五光成立回数</td><td class=\"score\">2</td></tr>"), std::string::npos);
    // The odd key must not reach the page in any form, escaped or not, so the whole word is
    // searched for.
    EXPECT_EQ(html.find("script"), std::string::npos);

    // The same host is asked again after the file is gone. The page now says there are no records,
    // so the scores are read anew for each ranking, and the old page is overwritten under the same
    // name.
    fs::remove(dir / "leaderboard.plist");
    host.openRanking();
    EXPECT_EQ(openedWith(), (std::vector<std::string>{"--new-window", page.string()}));
    EXPECT_NE(readFile(page).find("まだ記録がありません。"), std::string::npos);
}

TEST_F(DesktopHostTest, TheWallOpensAPageSayingWhatThePhoneShows) {
    DesktopHost host = hostWithOpener();
    LogCapture log;
    host.showGamefeatWallAd();
    EXPECT_EQ(openedWith(), (std::vector<std::string>{"--new-window", (dir / "wall.html").string()}));
    EXPECT_NE(readFile(dir / "wall.html").find("おすすめアプリ"), std::string::npos);
    EXPECT_TRUE(log.contains("PL: DesktopHost showGamefeatWallAd"));
}

TEST_F(DesktopHostTest, APageThatCannotBeWrittenIsLoggedAndNotOpened) {
    // Opening a directory for writing fails whatever rights the user has, which makes this more
    // dependable than removing write permission.
    fs::create_directory(dir / "wall.html"); // a directory where the page would go
    DesktopHost host = hostWithOpener();
    LogCapture log;
    host.showGamefeatWallAd();
    EXPECT_TRUE(log.contains("PL: DesktopHost cannot write " + (dir / "wall.html").string()));
    // The opener runs as a separate process, so one started by mistake gets a moment to leave its
    // record before the check that nothing was opened.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(opener->nothingOpened());
}

TEST(HtmlEscape, ReplacesEveryCharacterWithAMeaningInHtml) {
    // Each input character is replaced once: < gives &lt; and the ampersand of that result is not
    // escaped again. Multi-byte text such as 花 passes through untouched.
    EXPECT_EQ(htmlEscape("a<b>&\"c\"'d' 花"), "a&lt;b&gt;&amp;&quot;c&quot;&#39;d&#39; 花");
    EXPECT_EQ(htmlEscape(""), "");
}

// An unreadable score file is set aside before the next score is written: its boards can still
// be recovered by hand (before, the next score overwrote them all).
TEST_F(DesktopHostTest, UnreadableScoreFileIsKeptAsideAndStartedAfresh) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // host looks at it.
    std::ofstream(dir / "leaderboard.plist") << "not a property list";
    DesktopHost host;
    LogCapture log;
    // The log capture begins after the host was built and still sees the message, so the file is
    // read when the score is posted, not in the constructor.
    host.postHighScore(1, 7);
    EXPECT_TRUE(log.contains("PL: DesktopHost " + (dir / "leaderboard.plist").string() +
                             " unreadable, keeping scores afresh; the old file is kept as " +
                             (dir / "leaderboard.plist.corrupt-1").string()));
    EXPECT_EQ(host.bestScores(), (std::map<int, int>{{1, 7}}));
    std::ifstream aside(dir / "leaderboard.plist.corrupt-1");
    // The old content is kept byte for byte under the new name, while the score file starts over
    // with board 1 alone.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "not a property list");
}

TEST_F(DesktopHostTest, VibrationAndReadinessOnlyLog) {
    DesktopHost host = hostWithOpener();
    LogCapture log;
    host.vibe();
    host.standBy();
    // Comparing the whole list, not just searching it, also rules out extra lines.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"PL: DesktopHost vibe", "PL: DesktopHost standBy"}));
    EXPECT_TRUE(opener->nothingOpened());
}

} // namespace
} // namespace yume
