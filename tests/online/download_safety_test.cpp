// What a hostile or broken server cannot do: write outside the writable directory, keep files
// that are not season content, exhaust memory with an endless answer, or hang the dialog.
#include "online/content_file_name.h"
#include "online/season_data.h"
#include "tests/online/online_fixture.h"

using namespace online_test;

namespace {

// Every file under `dir`, relative to it.
std::set<std::string> filesUnder(const std::filesystem::path& dir) {
    // Returns a sorted set, so comparisons do not depend on the order in which the directory is
    // walked. Folders are left out, so an empty folder would not show up. Asked about res.dir, it
    // reports a downloaded file as "writable/season_2.plist".
    std::set<std::string> out;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) out.insert(std::filesystem::relative(entry.path(), dir).string());
    return out;
}

} // namespace

TEST(ContentFileName, OnlyPlainNamesOfSeasonContentAreKept) {
    // A plain name is a single path component: no slash or backslash, no leading dot, no control
    // byte. "x..png" is refused although it has no separator, while letters outside ASCII are
    // accepted. The NUL entry passes its length, 8, because a string built from the bare literal
    // would stop after "nul" and test another name.
    const std::pair<std::string, bool> plain[] = {
        {"char_img_201.png", true}, {"season_2.plist", true}, {"名前.jpg", true},
        {"", false}, {"../escape.png", false}, {"a/b.png", false}, {"a\\b.png", false},
        {"/tmp/abs.png", false}, {".hidden.png", false}, {".png", false}, {"..", false},
        {"x..png", false}, {std::string("nul\0.png", 8), false}, {"tab\t.png", false}, {"del\x7f.png", false},
    };
    for (auto& [name, expected] : plain)
        EXPECT_EQ(online::isPlainFileName(name), expected) << name;

    // The accepted ending may stand before the end of the name ("a.png.bak"), needs something in
    // front of it (".png" fails) and is matched with its case ("a.PNG" fails).
    const std::pair<std::string, bool> content[] = {
        {"a.png", true}, {"a.jpg", true}, {"a.plist", true}, {"a.png.bak", true},
        {".png", false}, {"readme.txt", false}, {"noending", false}, {"a.PNG", false},
    };
    for (auto& [name, expected] : content)
        EXPECT_EQ(online::isContentFileName(name), expected) << name;

    // The application's names are matched whole and without regard to case: "userdefault.PLIST"
    // counts, "my_config.plist" and "config.plist.png" do not. The hyphen after "screenshot"
    // matters, since "screenshot_bg.png" stays free for a season. An ending of ".tmp" or
    // ".corrupt-1" makes even a season file's name one of the application's own.
    const std::pair<std::string, bool> own[] = {
        {"UserDefault.plist", true}, {"userdefault.PLIST", true}, {"savadata.svd", true},
        {"leaderboard.plist", true}, {"screenshot.jpg", true}, {"screenshot-20261225-101500.png", true},
        {"config.plist", true}, {"Config.plist", true}, {"season_2.plist.tmp", true},
        {"UserDefault.plist.corrupt-1", true}, {"char_img_201.png.corrupt-12", true},
        {"season_2.plist", false}, {"season_2_word.plist", false}, {"char_img_201.png", false},
        {"config.plist.png", false}, {"my_config.plist", false}, {"screenshot_bg.png", false},
    };
    for (auto& [name, expected] : own)
        EXPECT_EQ(online::isApplicationFileName(name), expected) << name;
}

TEST_F(OnlineTest, NamesThatAreNotSeasonContentAreRequestedButNotWritten) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {".png", "notes.txt", "season_2.plist"});
    runCheck();
    // The version file, the file list and the three listed names: a name that will not be kept is
    // still asked for, and does not fail the season.
    EXPECT_EQ(server.requests().size(), 5u);
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Finished);
    // The settings store appears beside the season file because the season's stamp is saved in it.
    EXPECT_EQ(filesUnder(files.getWritablePath()), (std::set<std::string>{"UserDefault.plist", "season_2.plist"}));
    EXPECT_EQ(stampOnDisk(2), kServerStamp);
}

TEST_F(OnlineTest, NamesThatTryToLeaveTheWritableDirectoryAreNeverWritten) {
    const std::vector<std::string> hostile = {
        "../escape.png", "../../escape.jpg", "sub/dir.png", "..\\\\back.png" /* a JSON-escaped backslash */, "/tmp/yume_online_abs.png",
        ".hidden.plist", "%2e%2e%2fencoded.png",
    };
    std::vector<std::string> list = hostile;
    // The season file is a real entry among the hostile ones: without it the season would have
    // nothing to show and could not finish.
    list.push_back("season_2.plist");
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, list);
    // Whatever address a name turns into, the server answers it.
    server.answerEverythingWith("hostile bytes");
    // The snapshot is of res.dir, the parent of the writable directory, so that a name climbing
    // one level, such as "../escape.png", would show up in the difference below.
    std::set<std::string> before = filesUnder(res.dir);
    runCheck();

    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Finished);
    std::set<std::string> after = filesUnder(res.dir);
    std::set<std::string> added;
    for (auto& f : after)
        if (!before.count(f)) added.insert(f);
    // The percent-encoded name is a plain name to us: it is written under its own odd name.
    EXPECT_EQ(added, (std::set<std::string>{"writable/UserDefault.plist", "writable/season_2.plist",
                                            "writable/%2e%2e%2fencoded.png"}));
    EXPECT_FALSE(std::filesystem::exists("/tmp/yume_online_abs.png"));
    EXPECT_FALSE(std::filesystem::exists(res.dir.parent_path() / "escape.png"));
}

TEST_F(OnlineTest, AnOversizedOrStalledAnswerFailsTheSeason) {
    // Each entry spoils the same picture in a different way: 4u << 20 is 4,194,304 bytes of body,
    // a stall sends no answer, and an endless body never completes. All three must end in the same
    // failed state.
    const std::pair<const char*, std::function<void(FakeContentServer&)>> cases[] = {
        {"larger than the cap", [](FakeContentServer& s) { s.put("char_img_201.png", std::string(4u << 20, 'x')); }},
        {"never answered", [](FakeContentServer& s) { s.stall("char_img_201.png"); }},
        {"without end", [](FakeContentServer& s) { s.endless("char_img_201.png"); }},
    };
    for (auto& [name, serve] : cases) {
        SCOPED_TRACE(name);
        // Removes the dialog of the previous case, so that dialog() finds the one this case opens.
        // The season is offered again because a failed case leaves the old stamp.
        title->removeAllChildren();
        putVersionFile("1.0", {"2"}, {"1700000000"});
        putSeason(2, {"season_2.plist", "char_img_201.png"});
        // Must follow putSeason, which sets the ordinary answer for the same picture and would
        // otherwise undo the bad one.
        serve(server);
        runCheck();
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->state(), DownloadLayer::State::Failed);
        EXPECT_TRUE(buttonShown(DownloadLayer::kTagRetry));
        EXPECT_FALSE(downloaded("char_img_201.png"));
        EXPECT_EQ(stampOnDisk(2), kFirstRelease);
    }
}

TEST_F(OnlineTest, AFileListWhoseHostIsNotAWebAddressFailsTheSeason) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {"season_2.plist"}, "file:///etc/");
    runCheck();
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Failed);
    // The version file and the file list. The season file is never asked for, so the bad host is
    // refused before a request is made from it.
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_FALSE(downloaded("season_2.plist"));
}

TEST_F(OnlineTest, AFileListThatIsNotJsonFailsTheSeason) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    server.put(DownloadLayer::fileListPath(2), "<html>503</html>");
    runCheck();
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Failed);
    // The list fails before any file is known, and the old stamp keeps the season on offer for the
    // next check.
    EXPECT_EQ(stampOnDisk(2), kFirstRelease);
}

TEST_F(OnlineTest, AFileThatCannotBeWrittenFailsWithItsOwnMessage) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {"season_2.plist"});
    // A folder in the way of the file's name.
    std::filesystem::create_directories(std::filesystem::path(files.getWritablePath()) / "season_2.plist" / "x");
    runCheck();
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Failed);
    // "Saving the file failed": the disk error has its own text, unlike the "download failed"
    // shown when the server is at fault.
    EXPECT_EQ(messageShown(), "ファイルの保存に失敗しました。");
    EXPECT_EQ(stampOnDisk(2), kFirstRelease);
}

TEST_F(OnlineTest, ADialogThatGoesAwayDropsItsAnswers) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {"season_2.plist"});
    title->checkVersion();
    answerAll();
    headless.advance(DownloadLayer::kFirstSeasonDelay + 0.1); // the file list is on its way
    // Takes the dialog away while its request is still open. The answerAll below then delivers the
    // list to nobody: no file may be written and no stamp changed.
    title->removeAllChildren();
    answerAll();
    EXPECT_FALSE(downloaded("season_2.plist"));
    EXPECT_EQ(stampOnDisk(2), kFirstRelease);
}

TEST_F(OnlineTest, ASeasonCannotReplaceTheApplicationsOwnFiles) {
    auto& store = yume::UserDefault::shared();
    store.setIntegerForKey("player_level", 12);
    store.setIntegerForKey("clear_101", 7);
    store.setIntegerForKey("win_count", 30);
    // The values have to be on disk before the download starts, because the check at the end reads
    // the file again instead of asking this store.
    store.flush();
    const std::filesystem::path writable = files.getWritablePath();
    const std::map<std::string, std::string> own = {
        {"savadata.svd", "the running round"},
        {"leaderboard.plist", "the best scores"},
        {"screenshot.jpg", "the shared picture"},
        {"screenshot-20261225-101500.png", "a picture taken with F12"},
    };
    for (auto& [name, bytes] : own)
        ASSERT_TRUE(yume::writeFileAtomically((writable / name).string(), bytes));

    std::vector<std::string> list = {"char_img_201.png", "season_2.plist", "UserDefault.plist", "config.plist",
                                     "UserDefault.plist.tmp", "season_2.plist.corrupt-1"};
    // Added behind the picture, so these names are requested before it: files are taken from the
    // end of the list. With ten names in the list, nine have been answered by the time
    // char_img_201.png fails.
    for (auto& [name, bytes] : own)
        list.push_back(name);
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, list);
    // The season fails at its last file, so nothing of ours is written after the server's files.
    server.failWith500("char_img_201.png");
    runCheck();
    ASSERT_EQ(dialog()->state(), DownloadLayer::State::Failed);

    // Every name is asked for, as the list says.
    for (auto& name : list)
        EXPECT_NE(std::find(server.requests().begin(), server.requests().end(), name), server.requests().end()) << name;
    // A second store opened on the same path shows what the file holds. The shared one could still
    // answer from memory after its file had been replaced.
    yume::UserDefault fresh(store.path());
    EXPECT_EQ(fresh.getIntegerForKey("player_level", 0), 12);
    EXPECT_EQ(fresh.getIntegerForKey("clear_101", 0), 7);
    EXPECT_EQ(fresh.getIntegerForKey("win_count", 0), 30);
    for (auto& [name, bytes] : own)
        EXPECT_EQ(files.getContents((writable / name).string()).value_or(""), bytes) << name;
    // These names had no file in the writable directory beforehand, so here the check is that none
    // was created.
    for (const char* name : {"config.plist", "UserDefault.plist.tmp", "season_2.plist.corrupt-1"})
        EXPECT_FALSE(downloaded(name)) << name;
    // The configuration still comes from the resources.
    EXPECT_EQ(files.fullPathForFilename("config.plist"), (res.dir / "config.plist").string());
}

TEST_F(OnlineTest, AFinal3xxAnswerIsAFailedDownload) {
    // Both answers carry a body that could be mistaken for the file; the status alone has to fail
    // the download.
    for (int status : {300, 304}) {
        SCOPED_TRACE(status);
        title->removeAllChildren();
        putVersionFile("1.0", {"2"}, {"1700000000"});
        putSeason(2, {"season_2.plist"});
        // No Location to follow: the answer is the last one.
        server.answerWithStatus("season_2.plist", status, "<html>Multiple Choices</html>");
        runCheck();
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->state(), DownloadLayer::State::Failed);
        // "The download failed", the same text that a 500 answer gives.
        EXPECT_EQ(messageShown(), "ダウンロードに失敗しました。");
        EXPECT_FALSE(downloaded("season_2.plist"));
        EXPECT_EQ(stampOnDisk(2), kFirstRelease);
    }
}

TEST_F(OnlineTest, AFailedSeasonNeverShowsHalfDownloaded) {
    // Files come from the end of the list: the season file arrives first, then a picture fails.
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {"char_img_201.png", "item_211.jpg", "season_2.plist"});
    server.failWith500("char_img_201.png");
    runCheck();
    ASSERT_EQ(dialog()->state(), DownloadLayer::State::Failed);
    EXPECT_FALSE(downloaded("season_2.plist"));
    // Season 1 is still the newest season there is. Asking for season 2 on the next line therefore
    // loads up to season 1 and returns 1.
    EXPECT_EQ(season_data::checkSeason(), 1);
    EXPECT_EQ(season_data::loadSeason(2), 1);
    EXPECT_EQ(stampOnDisk(2), kFirstRelease);
}

TEST_F(OnlineTest, TheSeasonFileIsWrittenAfterEveryOtherFileOfItsSeason) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {"char_img_201.png", "season_2.plist", "item_211.jpg"});
    std::vector<std::string> written;
    // The listener holds a reference to the local vector above, so it must not outlive this test.
    yume::setFileWriteListener(
        [&](const std::string& path) { written.push_back(std::filesystem::path(path).filename().string()); });
    runCheck();
    // Cleared before the assertion, which returns from the test when it fails and would leave the
    // listener pointing at a dead vector.
    yume::setFileWriteListener(nullptr);
    ASSERT_EQ(dialog()->state(), DownloadLayer::State::Finished);
    // Then the stamp, in the settings store.
    EXPECT_EQ(written, (std::vector<std::string>{"item_211.jpg", "char_img_201.png", "season_2.plist",
                                                 "UserDefault.plist"}));
    EXPECT_EQ(files.getContents("season_2.plist").value_or(""), contentFor("season_2.plist"));
    EXPECT_EQ(season_data::checkSeason(), 2);
}

TEST_F(OnlineTest, AFileListIsBoundedInLengthAndTakesOnlyNames) {
    // Entries that are not names count towards the bound but cost no request.
    auto listOf = [](size_t entries) {
        // Entry 0 is the season file; odd entries are the number 7 and even ones a dictionary.
        // listOf(3) gives {"filelist":["season_2.plist",7,{"name":"x.png"}]}: three entries, one
        // name.
        std::string list = "{\"filelist\":[\"season_2.plist\"";
        for (size_t i = 1; i < entries; ++i)
            list += i % 2 ? ",7" : ",{\"name\":\"x.png\"}";
        return list + "]}";
    };
    // A list over the bound costs two requests, the version file and the list, since it is refused
    // whole. A list exactly at the bound costs a third, for the single name in it.
    const struct {
        size_t entries;
        DownloadLayer::State state;
        size_t requests;
    } cases[] = {
        // The failed one first: a finished season is not offered again.
        {DownloadLayer::kMaxSeasonFiles + 1, DownloadLayer::State::Failed, 2},
        {DownloadLayer::kMaxSeasonFiles, DownloadLayer::State::Finished, 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.entries);
        title->removeAllChildren();
        // The request counts are per case, so those of the previous case have to go first.
        server.forgetRequests();
        putVersionFile("1.0", {"2"}, {"1700000000"});
        putSeason(2, {"season_2.plist"});
        // Replaces the list that putSeason has just set, and so must come after it; the season
        // file's own answer stays in place.
        server.put(DownloadLayer::fileListPath(2), listOf(c.entries));
        yume::LogCapture logged;
        runCheck();
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->state(), c.state);
        EXPECT_EQ(server.requests().size(), c.requests);
        EXPECT_EQ(downloaded("season_2.plist"), c.state == DownloadLayer::State::Finished);
        if (c.state == DownloadLayer::State::Failed) {
            EXPECT_EQ(messageShown(), "ダウンロードに失敗しました。");
            // 4097 is kMaxSeasonFiles + 1: the count in the message includes the entries that are
            // not names.
            EXPECT_TRUE(logged.contains("#### DownloadLayer: the file list of season 2 names 4097 files, more than 4096"));
            EXPECT_EQ(stampOnDisk(2), kFirstRelease);
        } else {
            // Entries are counted from 0, so entry 1 is the first 7 and entry 2 the first
            // dictionary.
            EXPECT_TRUE(logged.contains("#### DownloadLayer: entry 1 of the file list of season 2 is not a name; skipped"));
            EXPECT_TRUE(logged.contains("#### DownloadLayer: entry 2 of the file list of season 2 is not a name; skipped"));
            EXPECT_EQ(stampOnDisk(2), kServerStamp);
        }
    }
}
