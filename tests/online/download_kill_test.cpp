// A kill at any moment of a season's download. Each run is a child process (fork) that kills
// itself the moment it sends its n-th request, or the moment its n-th durable write is complete,
// as a kill would leave the disk. Whatever the moment, the writable directory holds the season
// either not at all (unstamped, so it is offered again) or whole, and no file in it is torn; a
// second launch then completes the season and leaves nothing staged behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/file_batch.h"
#include "tests/online/online_fixture.h"

using namespace online_test;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kSeason = {"char_img_201.png", "char_frame_201.jpg", "item_219.jpg",
                                          "season_2_word.plist", "season_2.plist"};

enum class KillAt { Request, Write };

// The child's exit status: killed, or its own code when it ran to the end.
int runInChild(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(::testing::Test::HasFailure() ? 2 : 0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

} // namespace

struct DownloadKillTest : OnlineTest {
    fs::path writable() const { return files.getWritablePath(); }

    // Starts the next launch from what the disk holds.
    void freshLaunch() {
        yume::UserDefault::reset();
        files.purgeCachedEntries();
        DLObject::shared().clear();
        title->removeAllChildren();
    }

    void expectNoHalfSeason(const std::string& when) {
        SCOPED_TRACE(when);
        const bool shown = downloaded("season_2.plist");
        if (stampOnDisk(2) == kServerStamp) {
            EXPECT_TRUE(shown) << "stamped but not shown";
        }
        if (shown) {
            for (const std::string& name : kSeason)
                EXPECT_TRUE(downloaded(name)) << name << " is missing from a season that shows";
        }
        // Every file is either absent or whole.
        for (auto& entry : fs::directory_iterator(writable())) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name == yume::UserDefault::kFileName) continue;
            EXPECT_EQ(files.getContents(entry.path().string()).value_or("<unreadable>"), contentFor(name));
        }
    }
};

TEST_F(DownloadKillTest, AKillAtAnyMomentLeavesTheSeasonAbsentOrWhole) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, kSeason);
    // The list and each file are requested; each file but the season's own is put in place, then
    // the season file and the stamp are written.
    const std::pair<KillAt, int> moments[] = {
        {KillAt::Request, 1}, {KillAt::Request, 2}, {KillAt::Request, 4}, {KillAt::Request, 6},
        {KillAt::Write, 1},   {KillAt::Write, 2},   {KillAt::Write, 4},   {KillAt::Write, 5},
        {KillAt::Write, 6},
    };
    for (auto& [at, n] : moments) {
        const std::string when = std::string(at == KillAt::Request ? "request " : "write ") + std::to_string(n);
        SCOPED_TRACE(when);
        fs::remove_all(writable());
        fs::create_directories(writable());
        freshLaunch();

        const int killed = runInChild([&, at = at, n = n] {
            int count = 0;
            if (at == KillAt::Request) {
                yume::Log::shared().addListener([&](const std::string& line) {
                    if (line.rfind("#### DownloadLayer: GET ", 0) == 0 && ++count == n) ::raise(SIGKILL);
                });
            } else {
                yume::setFileWriteListener([&](const std::string&) {
                    if (++count == n) ::raise(SIGKILL);
                });
            }
            runCheck();
        });
        ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << "status " << killed;
        expectNoHalfSeason("after the kill");

        freshLaunch();
        EXPECT_EQ(runInChild([&] { runCheck(); }), 0);
        expectNoHalfSeason("after the next launch");
        EXPECT_TRUE(downloaded("season_2.plist"));
        EXPECT_EQ(stampOnDisk(2), kServerStamp);
        EXPECT_FALSE(fs::exists(writable() / yume::FileBatch::kStagingName));
    }
}

TEST_F(DownloadKillTest, AFileThatCannotBePutInPlaceFailsTheSeasonAndLeavesNothingStaged) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, kSeason);
    // A folder in the way of one picture: its rename fails at the season's end.
    fs::create_directories(writable() / "item_219.jpg" / "x");
    runCheck();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Failed);
    EXPECT_EQ(messageShown(), "ファイルの保存に失敗しました。");
    EXPECT_FALSE(downloaded("season_2.plist"));
    EXPECT_EQ(stampOnDisk(2), kFirstRelease);
    EXPECT_FALSE(fs::exists(writable() / yume::FileBatch::kStagingName));

    // With the way clear, a retry completes the season.
    fs::remove_all(writable() / "item_219.jpg");
    dialog()->buttonRetry(nullptr);
    answerAll();
    headless.advance(DownloadLayer::kFirstSeasonDelay + 0.1);
    answerAll();
    headless.advance(1);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Finished);
    expectNoHalfSeason("after the retry");
    EXPECT_EQ(stampOnDisk(2), kServerStamp);
}
