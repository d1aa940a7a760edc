// What a hostile or broken server answers about a season, and what the writable directory may
// hold at the names the download uses: a season shows only when its files are what the game
// reads, never replaces a file the game ships, never touches anything outside the writable
// directory, is stamped with the server's own stamp, and neither a stall nor a player who does
// not want to wait holds the title.
#include <sys/stat.h>

#include "engine/services/file_batch.h"
#include "online/season_data.h"
#include "tests/online/online_fixture.h"

using namespace online_test;
namespace fs = std::filesystem;

namespace {

// Dictionaries inside arrays, deeper than any property list is read.
std::string nestedPastTheLimit() {
    // Both loops include kMaxDepth, so kMaxDepth + 1 arrays are opened and closed, one more than
    // the limit. With a limit of 3 the text would hold four. The text is otherwise well formed, so
    // depth is the reason it is refused.
    std::string text(yume::plist::kDocumentStart);
    for (int i = 0; i <= yume::plist::kMaxDepth; ++i) text += "<array>";
    for (int i = 0; i <= yume::plist::kMaxDepth; ++i) text += "</array>";
    return text + std::string(yume::plist::kDocumentEnd);
}

// Uses the engine's own writer, so these bodies parse and are refused for what they contain, not
// for their syntax.
std::string plistOf(const yume::Value& root) { return yume::plist::serialize(root); }

const yume::Vec2 kCancelButton{160, 568 * DownloadLayer::kCancelY};

} // namespace

TEST_F(OnlineTest, ASeasonFileTheGameCannotReadFailsTheSeasonAndIsOfferedAgain) {
    using yume::Value, yume::ValueMap, yume::ValueVector;
    // A well-formed roster whose one character, 101, is the one the shipped season 1 holds. Season
    // 2 therefore has no character of its own.
    const Value noSuchCharacter = ValueMap{{"char_list", ValueVector{Value(ValueMap{{"char_no", 101}})}},
                                           {"item_list", ValueVector{}}};
    // A status left out means 200 and the body is served as it stands. With another status, as in
    // the 204 case, the body is not used.
    const struct {
        const char* name;
        const char* file;
        std::string body;
        int status = 200;
    } cases[] = {
        {"junk", "season_2.plist", "\x89PNG\r\n garbage"},
        {"a maintenance page", "season_2.plist", "<html><body>maintenance</body></html>"},
        {"an array", "season_2.plist", plistOf(ValueVector{Value("x")})},
        {"nested past the limit", "season_2.plist", nestedPastTheLimit()},
        {"empty, 204", "season_2.plist", "", 204},
        {"a dictionary without a roster", "season_2.plist", plistOf(ValueMap{{"item_list", ValueVector{}}})},
        {"no character of its own season", "season_2.plist", plistOf(noSuchCharacter)},
        {"terms that are not a term file", "season_2_word.plist", plistOf(ValueMap{{"word", "五光"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        title->removeAllChildren();
        server.forgetRequests();
        putVersionFile("1.0", {"2"}, {"1700000000"});
        // The season file is last and so requested first: in most cases the bad file arrives
        // before the good picture. Either way the season must fail as a whole.
        putSeason(2, {"char_img_201.png", "season_2_word.plist", "season_2.plist"});
        if (c.status == 200)
            server.put(c.file, c.body);
        else
            server.answerWithStatus(c.file, c.status);
        runCheck();
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->state(), DownloadLayer::State::Failed);
        EXPECT_EQ(messageShown(), "ダウンロードに失敗しました。");
        EXPECT_FALSE(downloaded("season_2.plist"));
        // The picture itself was good. It is still not kept, because a season's files are put in
        // place together or not at all.
        EXPECT_FALSE(downloaded("char_img_201.png"));
        EXPECT_EQ(stampOnDisk(2), kFirstRelease);
        EXPECT_EQ(season_data::checkSeason(), 1);

        // The next check asks for the season again.
        title->removeAllChildren();
        // Empties the list left by the failed run, so that the "2" found below can only come from
        // the new check. No time is advanced, so the check stops at the offer and no season
        // request follows.
        DLObject::shared().clear();
        title->checkVersion();
        answerAll();
        EXPECT_EQ(DLObject::shared().getDownloadList(), std::vector<std::string>{"2"});
    }
}

TEST_F(OnlineTest, ASeasonNeverReplacesAFileTheGameShipsNorAnotherSeasonsFile) {
    // Placed in res.dir, where the game's own files lie, which makes this name a shipped one.
    fixture::savePng(res.dir / "char_img_101.png", 4, 4, 0xff0000ff);
    const std::string shippedPicture = files.getContents((res.dir / "char_img_101.png").string()).value_or("");
    putVersionFile("1.0", {"2"}, {"1700000000"});
    // Two names the game ships, two that belong to season 3, and season 2's own file last.
    putSeason(2, {"season_1.plist", "char_img_101.png", "season_3.plist", "season_3_word.plist", "season_2.plist"});
    // What a bad list would put in their place.
    server.put("season_1.plist", plistOf(yume::ValueMap{{"char_list", yume::ValueVector{}}}));
    runCheck();
    // Names that a season may not use are passed over; they do not fail it.
    ASSERT_EQ(dialog()->state(), DownloadLayer::State::Finished);
    for (const char* name : {"season_1.plist", "char_img_101.png", "season_3.plist", "season_3_word.plist"})
        EXPECT_FALSE(downloaded(name)) << name;
    EXPECT_TRUE(downloaded("season_2.plist"));
    EXPECT_EQ(files.getContents("char_img_101.png").value_or(""), shippedPicture);
    EXPECT_EQ(season_data::loadSeason(2), 2);
    // One roster for each loaded season, in order. If the served season_1.plist had won,
    // rosters[0] would be empty instead of holding character 101.
    const auto& rosters = SharedObject::shared().getCharLists();
    ASSERT_EQ(rosters.size(), 2u);
    ASSERT_EQ(rosters[0].asValueVector().size(), 1u);
    EXPECT_EQ(yume::valueAt(rosters[0].asValueVector()[0].asValueMap(), "char_no").asInt(), 101);
}

TEST_F(OnlineTest, AShippedFileWinsOverADownloadedOneOfTheSameName) {
    // Left by an earlier version that let a list replace season 1.
    ASSERT_TRUE(yume::writeFileAtomically(files.getWritablePath() + "season_1.plist",
                                          plistOf(yume::ValueMap{{"char_list", yume::ValueVector{}}})));
    // The file in the writable directory has an empty roster, so finding one character below
    // proves that the shipped file was read.
    EXPECT_EQ(season_data::loadSeason(1), 1);
    const auto& season1 = SharedObject::shared().getCharLists().at(0).asValueVector();
    ASSERT_EQ(season1.size(), 1u);
    EXPECT_EQ(yume::valueAt(season1[0].asValueMap(), "char_no").asInt(), 101);
}

TEST_F(OnlineTest, WhateverHoldsTheStagingNameIsRemovedAsAnEntryNeverFollowed) {
    const fs::path writable = files.getWritablePath();
    const fs::path staging = writable / yume::FileBatch::kStagingName;
    const fs::path outside = res.dir / "outside";
    const struct {
        const char* name;
        // The function returns void because ASSERT_TRUE and ASSERT_EQ return from the function
        // they stand in. A failure there leaves the lambda, not the test.
        std::function<void()> make;
    } cases[] = {
        {"a link to a folder outside", [&] { fs::create_directory_symlink(outside, staging); }},
        {"a link to nowhere", [&] { fs::create_symlink(res.dir / "nowhere", staging); }},
        {"a file", [&] { ASSERT_TRUE(yume::writeFileAtomically(staging.string(), "x")); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(staging.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        title->removeAllChildren();
        // A case that finishes stamps the season, which would then not be offered again. Setting
        // the old stamp and removing the season file gives each case the same start.
        yume::UserDefault::shared().setIntegerForKey("season_2", kFirstRelease);
        fs::remove(writable / "season_2.plist");
        fs::create_directories(outside);
        ASSERT_TRUE(yume::writeFileAtomically((outside / "keep.txt").string(), "someone else's"));
        c.make();
        putVersionFile("1.0", {"2"}, {"1700000000"});
        putSeason(2, {"char_img_201.png", "season_2.plist"});
        runCheck();
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->state(), DownloadLayer::State::Finished);
        EXPECT_TRUE(downloaded("char_img_201.png"));
        std::set<std::string> outsideNow;
        for (auto& entry : fs::directory_iterator(outside)) outsideNow.insert(entry.path().filename().string());
        // Exactly the one file planted there, with its bytes unchanged: nothing was staged through
        // the link, and clearing the staging name did not empty the folder behind it.
        EXPECT_EQ(outsideNow, std::set<std::string>{"keep.txt"});
        EXPECT_EQ(files.getContents((outside / "keep.txt").string()).value_or(""), "someone else's");
        // symlink_status looks at the entry itself. A plain exists would follow a link to nowhere
        // and report it absent even if it were still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(staging)));
    }
}

TEST_F(OnlineTest, ASeasonIsStampedWithTheServersStampSoAClockAheadFetchesItOnce) {
    // The server's clock is a day ahead of the device's.
    const std::string ahead = std::to_string(kNow + 86'400);
    putVersionFile("1.0", {"2"}, {ahead});
    putSeason(2, {"char_img_201.png", "season_2.plist"});
    runCheck();
    ASSERT_EQ(dialog()->state(), DownloadLayer::State::Finished);
    // Had the device's time been stored, the server's stamp would still be a day newer and the
    // check below would offer the season again.
    EXPECT_EQ(stampOnDisk(2), kNow + 86'400);

    title->removeAllChildren();
    server.forgetRequests();
    title->checkVersion();
    answerAll();
    EXPECT_EQ(title->titleStarts, 1);
    EXPECT_EQ(dialog(), nullptr);
    // One request, the version file: the stamps are equal, so no dialog opens and the title starts
    // at once.
    EXPECT_EQ(server.requests(), std::vector<std::string>{online::kVersionFilePath});
}

TEST_F(OnlineTest, AFileThatStallsFailsTheSeasonWhateverTheTotalTimeout) {
    auto& http = yume::HttpClient::shared();
    // Ten minutes is far beyond the length of this test, so it must be the one-second stall limit
    // that ends the download.
    http.setTotalTimeout(std::chrono::minutes(10));
    http.setStallTimeout(1s);
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {"char_img_201.png", "season_2.plist"});
    server.stall("char_img_201.png");
    runCheck();
    // The client is shared, so the short limit is lifted before the assertions, which may return
    // early and leave it to later tests.
    http.setStallTimeout(10s);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Failed);
    EXPECT_EQ(stampOnDisk(2), kFirstRelease);
}

TEST_F(OnlineTest, TheDownloadCanBeCancelledAndTheSeasonIsOfferedAgain) {
    for (const char* how : {"the cancel button", "the back key"}) {
        SCOPED_TRACE(how);
        title->removeAllChildren();
        // Both ways of cancelling run in one test, so the count starts again and each must start
        // the title exactly once.
        title->titleStarts = 0;
        putVersionFile("1.0", {"2"}, {"1700000000"});
        putSeason(2, {"char_img_201.png", "item_211.jpg", "season_2.plist"});
        server.stall("char_img_201.png");
        server.forgetRequests();
        title->checkVersion();
        answerAll();
        ASSERT_NE(dialog(), nullptr);
        EXPECT_TRUE(buttonShown(DownloadLayer::kTagCancel));
        headless.advance(DownloadLayer::kFirstSeasonDelay + 0.1);
        // Wait until the stalled picture is asked for: the season file and a picture are staged.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        // Five requests are the version file, the list, season_2.plist, item_211.jpg and then the
        // stalled picture. Cancelling any earlier would not show that files already received are
        // dropped.
        while (server.requests().size() < 5 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
            headless.frame(0);
        }
        ASSERT_EQ(server.requests().size(), 5u);
        if (std::string(how) == "the back key")
            dialog()->keyBack();
        else
            headless.tap(kCancelButton);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(title->titleStarts, 1);
        EXPECT_TRUE(title->touchEnabled);
        answerAll(); // the stalled answer, for nobody
        EXPECT_FALSE(downloaded("season_2.plist"));
        // This picture had arrived in full, yet it was only staged; cancelling discards it
        // together with the staging folder.
        EXPECT_FALSE(downloaded("item_211.jpg"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(files.getWritablePath()) / yume::FileBatch::kStagingName)));
        EXPECT_EQ(stampOnDisk(2), kFirstRelease);

        title->checkVersion();
        answerAll();
        EXPECT_EQ(DLObject::shared().getDownloadList(), std::vector<std::string>{"2"});
    }
}

TEST_F(OnlineTest, TheBackKeyOnAFinishedOrFailedDialogDoesWhatItsButtonDoes) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {"season_2.plist"});
    server.failWith500("season_2.plist");
    runCheck();
    ASSERT_EQ(dialog()->state(), DownloadLayer::State::Failed);
    // On a failed dialog the back key skips rather than retries: the title starts and the list is
    // emptied.
    dialog()->keyBack(); // the skip
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(title->titleStarts, 1);
    EXPECT_TRUE(DLObject::shared().getDownloadList().empty());

    // Replaces the 500 with the ordinary answer. The stamp is still the old one, so the same
    // version file offers the season again.
    putSeason(2, {"season_2.plist"});
    runCheck();
    ASSERT_EQ(dialog()->state(), DownloadLayer::State::Finished);
    dialog()->keyBack(); // the start
    EXPECT_EQ(dialog(), nullptr);
    // The count goes on from the skip above, so 2 means one more start.
    EXPECT_EQ(title->titleStarts, 2);
}

TEST_F(OnlineTest, ContentNamesArePercentEncodedInTheirAddresses) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    // Each name has a character that would break a bare address: a space, bytes outside ASCII, a
    // "#" that starts a fragment, a "?" that starts a query, and a newline. Unescaped,
    // "hash#1.png" would be asked for as "hash".
    const std::vector<std::string> names = {"char img 201.png", "名前.jpg", "hash#1.png", "q?x=1.png", "line\nbreak.png",
                                            "season_2.plist"};
    putSeason(2, names);
    // The list as JSON writes it, the newline escaped.
    server.put(DownloadLayer::fileListPath(2),
               R"({"filelist":["char img 201.png","名前.jpg","hash#1.png","q?x=1.png","line\nbreak.png","season_2.plist"]})");
    runCheck();
    ASSERT_EQ(dialog()->state(), DownloadLayer::State::Finished);
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2 + names.size());
    // Drops the version file and the list, leaving the six names in the order they were asked for.
    const std::vector<std::string> asked(requests.begin() + 2, requests.end());
    // The server's record matches the names as the list gives them, so what was escaped in the
    // address decodes to the same bytes.
    EXPECT_EQ(asked, std::vector<std::string>(names.rbegin(), names.rend()));
    for (const char* name : {"char img 201.png", "名前.jpg", "hash#1.png", "q?x=1.png"}) {
        EXPECT_TRUE(downloaded(name)) << name;
        // Read by full path, to show that the file is stored under its real name and not the
        // escaped one.
        EXPECT_EQ(files.getContents(files.getWritablePath() + name).value_or(""), contentFor(name)) << name;
    }
    EXPECT_FALSE(downloaded("line\nbreak.png")) << "not a plain name: asked for, not kept";
}

TEST(PercentEncoding, EveryByteButTheUnreservedOnesIsEscaped) {
    EXPECT_EQ(yume::percentEncoded("Az09-._~"), "Az09-._~");
    // The slash is escaped too, so the function suits a single name and not a whole path. The
    // newline, byte 10, becomes %0A with its leading zero.
    EXPECT_EQ(yume::percentEncoded("a b\n#?/%"), "a%20b%0A%23%3F%2F%25");
    // Escaping works on bytes, not characters: this one character is three bytes in UTF-8 and
    // gives three escapes, in upper-case hex.
    EXPECT_EQ(yume::percentEncoded("名"), "%E5%90%8D");
}
