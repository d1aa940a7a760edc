// What a hostile or broken server cannot do: write outside the writable directory, keep files
// that are not season content, exhaust memory with an endless answer, or hang the dialog.
#include "online/content_file_name.h"
#include "tests/online/online_fixture.h"

using namespace online_test;

namespace {

// Every file under `dir`, relative to it.
std::set<std::string> filesUnder(const std::filesystem::path& dir) {
    std::set<std::string> out;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) out.insert(std::filesystem::relative(entry.path(), dir).string());
    return out;
}

} // namespace

TEST(ContentFileName, OnlyPlainNamesOfSeasonContentAreKept) {
    const std::pair<std::string, bool> plain[] = {
        {"char_img_201.png", true}, {"season_2.plist", true}, {"名前.jpg", true},
        {"", false}, {"../escape.png", false}, {"a/b.png", false}, {"a\\b.png", false},
        {"/tmp/abs.png", false}, {".hidden.png", false}, {".png", false}, {"..", false},
        {"x..png", false}, {std::string("nul\0.png", 8), false}, {"tab\t.png", false}, {"del\x7f.png", false},
    };
    for (auto& [name, expected] : plain)
        EXPECT_EQ(online::isPlainFileName(name), expected) << name;

    const std::pair<std::string, bool> content[] = {
        {"a.png", true}, {"a.jpg", true}, {"a.plist", true}, {"a.png.bak", true},
        {".png", false}, {"readme.txt", false}, {"noending", false}, {"a.PNG", false},
    };
    for (auto& [name, expected] : content)
        EXPECT_EQ(online::isContentFileName(name), expected) << name;
}

TEST_F(OnlineTest, NamesThatAreNotSeasonContentAreRequestedButNotWritten) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {".png", "notes.txt", "season_2.plist"});
    runCheck();
    EXPECT_EQ(server.requests().size(), 5u);
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Finished);
    EXPECT_EQ(filesUnder(files.getWritablePath()), (std::set<std::string>{"UserDefault.plist", "season_2.plist"}));
    EXPECT_EQ(stampOnDisk(2), kNow);
}

TEST_F(OnlineTest, NamesThatTryToLeaveTheWritableDirectoryAreNeverWritten) {
    const std::vector<std::string> hostile = {
        "../escape.png", "../../escape.jpg", "sub/dir.png", "..\\\\back.png" /* a JSON-escaped backslash */, "/tmp/yume_online_abs.png",
        ".hidden.plist", "%2e%2e%2fencoded.png",
    };
    std::vector<std::string> list = hostile;
    list.push_back("season_2.plist");
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, list);
    // Whatever address a name turns into, the server answers it.
    server.answerEverythingWith("hostile bytes");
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
    const std::pair<const char*, std::function<void(FakeContentServer&)>> cases[] = {
        {"larger than the cap", [](FakeContentServer& s) { s.put("char_img_201.png", std::string(4u << 20, 'x')); }},
        {"never answered", [](FakeContentServer& s) { s.stall("char_img_201.png"); }},
        {"without end", [](FakeContentServer& s) { s.endless("char_img_201.png"); }},
    };
    for (auto& [name, serve] : cases) {
        SCOPED_TRACE(name);
        title->removeAllChildren();
        putVersionFile("1.0", {"2"}, {"1700000000"});
        putSeason(2, {"season_2.plist", "char_img_201.png"});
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
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_FALSE(downloaded("season_2.plist"));
}

TEST_F(OnlineTest, AFileListThatIsNotJsonFailsTheSeason) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    server.put(DownloadLayer::fileListPath(2), "<html>503</html>");
    runCheck();
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Failed);
    EXPECT_EQ(stampOnDisk(2), kFirstRelease);
}

TEST_F(OnlineTest, AFileThatCannotBeWrittenFailsWithItsOwnMessage) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {"season_2.plist"});
    // A folder in the way of the file's name.
    std::filesystem::create_directories(std::filesystem::path(files.getWritablePath()) / "season_2.plist" / "x");
    runCheck();
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Failed);
    EXPECT_EQ(messageShown(), "ファイルの保存に失敗しました。");
    EXPECT_EQ(stampOnDisk(2), kFirstRelease);
}

TEST_F(OnlineTest, ADialogThatGoesAwayDropsItsAnswers) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {"season_2.plist"});
    title->checkVersion();
    answerAll();
    headless.advance(DownloadLayer::kFirstSeasonDelay + 0.1); // the file list is on its way
    title->removeAllChildren();
    answerAll();
    EXPECT_FALSE(downloaded("season_2.plist"));
    EXPECT_EQ(stampOnDisk(2), kFirstRelease);
}
