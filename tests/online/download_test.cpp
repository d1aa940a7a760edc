// The download dialog's flow: seasons one after another, files from the end of each list, the
// bar, the stamps, and the finish, retry and skip buttons.
#include "engine/assets/texture.h"
#include "tests/online/online_fixture.h"

using namespace online_test;

namespace {
// The order matters: files are requested from the end, so the tests compare the requests with
// these lists read backwards. item_211.jpg is asked for first and season_2.plist last.
const std::vector<std::string> kSeason2 = {"season_2.plist", "season_2_word.plist", "char_img_201.png", "item_211.jpg"};
const std::vector<std::string> kSeason3 = {"season_3.plist", "season_3_word.plist", "char_img_301.png", "item_311.jpg"};
// Points that headless.tap presses. They must match where the dialog lays out its buttons: finish
// in the middle, retry to its left and skip to its right, at one height.
const yume::Vec2 kFinishButton{160, 170.4f}, kRetryButton{80, 170.4f}, kSkipButton{240, 170.4f};
} // namespace

TEST_F(OnlineTest, TwoSeasonsOfFourFilesAreTenRequestsAndEndWithAFullBar) {
    putVersionFile("1.0", {"2", "3"}, {"1700000000", "1700000000"});
    putSeason(2, kSeason2);
    putSeason(3, kSeason3);
    runCheck();

    // Eleven entries in the end: the version file, then for each season its list and four files.
    // Season 3's list comes after season 2's last file, so the seasons do not overlap.
    std::vector<std::string> expected = {"yumegatari/dat/dic/update.json", "yumegatari/dat/filelist_season_2.json"};
    expected.insert(expected.end(), kSeason2.rbegin(), kSeason2.rend());
    expected.push_back("yumegatari/dat/filelist_season_3.json");
    expected.insert(expected.end(), kSeason3.rbegin(), kSeason3.rend());
    EXPECT_EQ(server.requests(), expected); // the version file and ten for the seasons

    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Finished);
    EXPECT_FLOAT_EQ(dialog()->getChildByTag(DownloadLayer::kTagBar)->getScaleX(), 1);
    EXPECT_EQ(messageShown(), "ダウンロードが完了しました。");
    EXPECT_TRUE(buttonShown(DownloadLayer::kTagFinish));
    EXPECT_FALSE(buttonShown(DownloadLayer::kTagRetry));
    for (auto& name : kSeason2) {
        EXPECT_TRUE(downloaded(name)) << name;
        // Read by bare name rather than by path, so a lookup that still remembered the file as
        // absent would fail here.
        EXPECT_EQ(files.getContents(name).value_or(""), contentFor(name)) << "found at once through the search paths";
    }
    EXPECT_EQ(stampOnDisk(2), kServerStamp);
    EXPECT_EQ(stampOnDisk(3), kServerStamp);
    EXPECT_TRUE(DLObject::shared().getDownloadList().empty());
    // Finishing the download does not start the title by itself. It waits, with its touches off,
    // until the finish button is tapped.
    EXPECT_EQ(title->titleStarts, 0);
    EXPECT_FALSE(title->touchEnabled);

    headless.tap(kFinishButton);
    EXPECT_EQ(title->titleStarts, 1);
    EXPECT_TRUE(title->touchEnabled);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(OnlineTest, TheBarMovesWithEachAnswer) {
    putVersionFile("1.0", {"2", "3"}, {"1700000000", "1700000000"});
    putSeason(2, kSeason2);
    // The stall holds the dialog between the two seasons, where the bar can be measured.
    server.stall("yumegatari/dat/filelist_season_3.json");
    title->checkVersion();
    answerAll();
    headless.advance(DownloadLayer::kFirstSeasonDelay + 0.1);
    // Season 2: its list and four files, each an eighth of the bar (half a bar per season).
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // Seven requests are the version file, season 2's list and four files, and season 3's list;
    // the last one shows that season 2 is done. The answers arrive in real time, so the wait uses
    // the real clock, and the deadline keeps a failure from hanging the test.
    while (server.requests().size() < 7 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
        headless.frame(0);
    }
    headless.advance(0.2);
    EXPECT_FLOAT_EQ(dialog()->barTotal(), 5 * 0.5f / 4);
    // The bar follows the total.
    EXPECT_FLOAT_EQ(dialog()->getChildByTag(DownloadLayer::kTagBar)->getScaleX(), 0.625f);
    EXPECT_EQ(stampOnDisk(2), kServerStamp);
    EXPECT_EQ(stampOnDisk(3), kFirstRelease);
}

TEST_F(OnlineTest, ARetryAfterAFailureAsksOnlyForWhatIsStillNeeded) {
    putVersionFile("1.0", {"2", "3"}, {"1700000000", "1700000000"});
    putSeason(2, kSeason2);
    putSeason(3, kSeason3);
    // item_311.jpg is asked for before this picture, so season 3 fails with one file already
    // received.
    server.failWith500("char_img_301.png");
    runCheck();

    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Failed);
    EXPECT_EQ(messageShown(), "ダウンロードに失敗しました。");
    EXPECT_TRUE(buttonShown(DownloadLayer::kTagRetry));
    EXPECT_TRUE(buttonShown(DownloadLayer::kTagSkip));
    EXPECT_FALSE(buttonShown(DownloadLayer::kTagFinish));
    EXPECT_FALSE(dialog()->getChildByTag(DownloadLayer::kTagBar)->isVisible());
    EXPECT_EQ(stampOnDisk(2), kServerStamp);
    EXPECT_EQ(stampOnDisk(3), kFirstRelease) << "a partly downloaded season keeps its old stamp";

    // Sets the ordinary answers again, which replaces the 500 for the picture.
    putSeason(3, kSeason3);
    // Season 3's stamp is now 60 seconds later, so the assertion at the end can tell a newly read
    // stamp from one kept from the first check.
    putVersionFile("1.0", {"2", "3"}, {"1700000000", "1700000060"});
    server.forgetRequests();
    headless.tap(kRetryButton);
    // Retry runs the whole version check again instead of resuming. Season 2 already carries the
    // server's stamp and drops out of the list, so just season 3 is requested.
    EXPECT_EQ(title->checks, 2);
    EXPECT_EQ(title->titleStarts, 0);
    // The version file has to be answered first to open the new dialog; the season's own requests
    // start after the delay, hence the second answerAll.
    answerAll();
    headless.advance(DownloadLayer::kFirstSeasonDelay + 0.1);
    answerAll();

    std::vector<std::string> expected = {"yumegatari/dat/dic/update.json", "yumegatari/dat/filelist_season_3.json"};
    expected.insert(expected.end(), kSeason3.rbegin(), kSeason3.rend());
    EXPECT_EQ(server.requests(), expected);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Finished);
    EXPECT_EQ(stampOnDisk(3), kServerStamp + 60) << "the stamp of the version file the retry read";
}

TEST_F(OnlineTest, SkipStartsTheTitleWithTheSeasonsComplete) {
    putVersionFile("1.0", {"2", "3"}, {"1700000000", "1700000000"});
    putSeason(2, kSeason2);
    server.failWith500("yumegatari/dat/filelist_season_3.json");
    runCheck();
    ASSERT_EQ(dialog()->state(), DownloadLayer::State::Failed);

    headless.tap(kSkipButton);
    EXPECT_EQ(title->titleStarts, 1);
    EXPECT_TRUE(title->touchEnabled);
    EXPECT_EQ(dialog(), nullptr);
    // Skipping drops the remaining season from the list but leaves its stamp old, so a later check
    // can offer it again.
    EXPECT_TRUE(DLObject::shared().getDownloadList().empty());
    EXPECT_EQ(stampOnDisk(2), kServerStamp);
    EXPECT_EQ(stampOnDisk(3), kFirstRelease);
    EXPECT_TRUE(downloaded("season_2.plist"));
}

TEST_F(OnlineTest, AnEmptyFileListCompletesOnlyASeasonWhoseFileIsAlreadyThere) {
    // Season 2 was downloaded before and is stamped anew; season 3 has nothing to show.
    ASSERT_TRUE(yume::writeFileAtomically(files.getWritablePath() + "season_2.plist", contentFor("season_2.plist")));
    putVersionFile("1.0", {"2", "3"}, {"1700000000", "1700000000"});
    server.put(DownloadLayer::fileListPath(2), R"({"filelist":[]})");
    // This list has no "filelist" at all and is treated like an empty one.
    server.put(DownloadLayer::fileListPath(3), R"({"host":"http://127.0.0.1:1/"})");
    runCheck();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Failed);
    EXPECT_EQ(messageShown(), "ダウンロードに失敗しました。");
    // The version file and the two lists; no file is requested. Season 2 is stamped because its
    // file is on disk, and season 3 fails because its file is not.
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(stampOnDisk(2), kServerStamp);
    EXPECT_EQ(stampOnDisk(3), kFirstRelease);
}

TEST_F(OnlineTest, TheHostOfAFileListIsTheBaseOfItsFiles) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {"char_img_201.png", "season_2.plist"}, server.baseUrl() + "cdn/season2/");
    server.put("cdn/season2/season_2.plist", contentFor("season_2.plist"));
    // The body differs from contentFor, so reading it back proves which address the picture came
    // from. The picture is first in the list and therefore the last request.
    server.put("cdn/season2/char_img_201.png", "from the host");
    runCheck();
    EXPECT_EQ(server.requests().back(), "cdn/season2/char_img_201.png");
    EXPECT_EQ(files.getContents("char_img_201.png").value_or(""), "from the host");
}

TEST_F(OnlineTest, TheTermChangesEverySevenSeconds) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    // Leaves the dialog waiting, so that it stays open while the terms change.
    server.stall(DownloadLayer::fileListPath(2));
    // The first draw picks term 1; the next draws 1 again, then 2.
    yume::Random::shared().script({1, 1, 2});
    title->checkVersion();
    answerAll();
    ASSERT_NE(dialog(), nullptr);
    auto term = [&] { return dynamic_cast<yume::Label*>(dialog()->getChildByTag(DownloadLayer::kTagTerm))->getString(); };
    EXPECT_EQ(dialog()->shownTerm(), 1);
    EXPECT_EQ(term(), "四光");
    // Stops a tenth of a second short of the interval; the next step of 0.2 passes it by a tenth.
    headless.advance(DownloadLayer::kTermInterval - 0.1);
    EXPECT_EQ(dialog()->shownTerm(), 1);
    headless.advance(0.2);
    EXPECT_EQ(dialog()->shownTerm(), 2);
    EXPECT_EQ(term(), "月見酒");
}

TEST_F(OnlineTest, ADownloadedPictureReplacesTheOneAlreadyLoaded) {
    const std::filesystem::path writable = files.getWritablePath();
    fixture::savePng(writable / "char_img_201.png", 10, 10, 0xff0000ff);
    // The texture stays held during the download, so the cache has to give out a new one for the
    // same name although the old one is still in use.
    yume::Ptr<yume::Texture> before = yume::TextureCache::shared().addImage("char_img_201.png");
    ASSERT_TRUE(before);
    ASSERT_EQ(before->getPixelSize().width, 10);

    fixture::savePng(res.dir / "newer.png", 20, 30, 0x00ff00ff);
    putVersionFile("1.0", {"2"}, {"1700000000"});
    putSeason(2, {"season_2.plist", "char_img_201.png"});
    // Replaces the body putSeason set with a real picture of another size, 20 by 30 instead of 10
    // by 10, so the sizes below show which file was loaded.
    server.put("char_img_201.png", files.getContents((res.dir / "newer.png").string()).value_or(""));
    runCheck();
    ASSERT_EQ(dialog()->state(), DownloadLayer::State::Finished);

    yume::Ptr<yume::Texture> after = yume::TextureCache::shared().addImage("char_img_201.png");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->getPixelSize().width, 20);
    EXPECT_EQ(after->getPixelSize().height, 30);
    EXPECT_EQ(after->getSurface()->w, 20);
    // The cache is shared by the whole process; emptying it keeps this picture out of later tests.
    yume::TextureCache::shared().removeAll();
}
