// The development content server with the generated season 2, downloaded by the real dialog:
// what `./run serve` and `./run play` do together.
#include "engine/services/json.h"
#include "online/season_data.h"
#include "tests/online/online_fixture.h"
#include "tests/support/running_content_server.h"

using namespace online_test;


TEST_F(OnlineTest, TheContentServersSeasonTwoDownloadsAndLoads) {
    fixture::RunningContentServer content(YUME_SERVER_CONTENT_DIR);
    ASSERT_GT(content.port, 0);
    online::setServerUrlOverride(content.baseUrl());
    // The server stamps a season with the time its list was written: download at the real time.
    yume::Clock::shared().useSystem();
    // The real generated pictures are bigger than the fixture's cap.
    yume::HttpClient::shared().setMaxBodyBytes(32u << 20);
    yume::HttpClient::shared().setTotalTimeout(10s);
    runCheck();
    ASSERT_NE(dialog(), nullptr);
    ASSERT_EQ(dialog()->state(), DownloadLayer::State::Finished);

    EXPECT_EQ(season_data::checkSeason(), 2);
    EXPECT_EQ(season_data::loadSeason(2), 2);
    const auto& rosters = SharedObject::shared().getCharLists();
    ASSERT_EQ(rosters.size(), 2u);
    const auto& seasonTwo = rosters[1].asValueVector();
    ASSERT_EQ(seasonTwo.size(), 6u);
    for (size_t i = 0; i < seasonTwo.size(); ++i) {
        int no = yume::valueAt(seasonTwo[i].asValueMap(), "char_no").asInt();
        EXPECT_EQ(no, 201 + static_cast<int>(i));
        for (std::string name : {"char_img_" + std::to_string(no) + ".png", "char_frame_" + std::to_string(no) + ".jpg",
                                 "item_" + std::to_string(200 + 10 * (no - 200) + 9) + ".jpg"})
            EXPECT_TRUE(files.isFileExist(name)) << name;
    }
    const auto& items = yume::valueAt(SharedObject::shared().getCurrentSeasonDic(), "item_list").asValueVector();
    EXPECT_EQ(items.size(), 54u);
    // The season's terms come first.
    EXPECT_EQ(SharedObject::shared().getWordList().front().asString(), "親決め");

    // Downloaded once, the season is not offered again.
    title->removeAllChildren();
    title->titleStarts = 0;
    title->checkVersion();
    answerAll();
    EXPECT_EQ(title->titleStarts, 1);
    EXPECT_EQ(dialog(), nullptr);
}

TEST(ContentServer, TheVersionFileListsEverySeasonWithAFileList) {
    auto dir = fixture::makeDir("content_server");
    std::filesystem::create_directories(dir / "yumegatari" / "dat");
    for (const char* name : {"filelist_season_3.json", "filelist_season_2.json", "filelist_season_x.json", "other.json"})
        yume::writeFileAtomically((dir / "yumegatari" / "dat" / name).string(), "{}");
    yume::JsonValue v = yume::JsonDocument::parse(content_server::versionFile({dir.string(), "1.01"})).root();
    EXPECT_EQ(v.getString("appver"), "1.01");
    ASSERT_EQ(v.get("key_name").size(), 2u);
    EXPECT_EQ(v.get("key_name").at(0).asString(), "2");
    EXPECT_EQ(v.get("key_name").at(1).asString(), "3");
    ASSERT_EQ(v.get("version").size(), 2u);
    EXPECT_GT(v.get("version").at(0).asInt(), kFirstRelease);
    std::filesystem::remove_all(dir);
}
