// The version check: the update prompt, which seasons it sends to the download dialog, and the
// failures that simply start the title.
#include "platform/host.h"
#include "platform/recording_host.h"
#include "tests/online/online_fixture.h"

using namespace online_test;

namespace {

// versionFile is the whole body as served, so a row can leave appver out or give it as a number
// instead of a string.
struct AppverCase {
    const char* name;
    std::string versionFile;
    bool prompts;
};

} // namespace

// The season lists are empty, so appver alone decides. Each row must end in exactly one of two
// ways: the prompt with touch off and no title start, or one title start with touch left on.
// "1.01" against 1.0 shows that a difference in the second decimal counts.
TEST_F(OnlineTest, OnlyANewerApplicationVersionBlocksWithThePrompt) {
    const AppverCase cases[] = {
        {"same version", R"({"appver":"1.0","key_name":[],"version":[]})", false},
        {"older version", R"({"appver":"0.9","key_name":[],"version":[]})", false},
        {"no appver", R"({"key_name":[],"version":[]})", false},
        {"a hundredth newer", R"({"appver":"1.01","key_name":[],"version":[]})", true},
        {"as a number", R"({"appver":2,"key_name":[],"version":[]})", true},
    };
    for (const AppverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row's prompt would otherwise still be found, and touch would still be off from
        // it.
        title->removeAllChildren();
        title->titleStarts = 0;
        title->touchEnabled = true;
        // The path is spelled out, not taken from kVersionFilePath, so a changed constant shows
        // up: the server would answer 404 and the prompting rows would fail.
        server.put("yumegatari/dat/dic/update.json", c.versionFile);
        title->checkVersion();
        answerAll();
        UpdateLayer* prompt = title->find<UpdateLayer>();
        EXPECT_EQ(prompt != nullptr, c.prompts);
        EXPECT_EQ(title->titleStarts, c.prompts ? 0 : 1);
        EXPECT_EQ(title->touchEnabled, !c.prompts);
        if (prompt) {
            EXPECT_EQ(prompt->getLocalZOrder(), VersionCheck::kOverlayZ);
        }
    }
}

TEST_F(OnlineTest, TheUpdateButtonOpensTheStorePage) {
    // Records platform calls instead of carrying them out, so no store page is really opened.
    auto& host = yume::RecordingHost::installNew();
    putVersionFile("1.5", {}, {});
    title->checkVersion();
    answerAll();
    ASSERT_NE(title->find<UpdateLayer>(), nullptr);
    // The point has to lie on the button. If the layout moves it away, no call is recorded and the
    // ASSERT below stops the test before calls()[0] is read.
    headless.tap({160, 284});
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].method, "rateAndReviewApp");
    // The prompt stays: there is no way past it.
    EXPECT_NE(title->find<UpdateLayer>(), nullptr);
    EXPECT_EQ(title->titleStarts, 0);
    // TearDown doesn't touch the host, so the recorder is taken out here.
    yume::Host::install(nullptr);
}

namespace {

struct SeasonCase {
    const char* name;
    int storedStamp;       // "season_2" before the check; 0 leaves it absent
    const char* file;      // "season_2.plist" as an earlier download left it; null when absent
    std::string stamp;     // the server's stamp for season 2
    bool downloads;
};

} // namespace

// Two independent reasons to download. Against a stored 1700000000, the stamp 1700000001 is newer
// and 1600000000 is not. The first-release row has 1440913315 on both sides, so only the missing
// file can trigger it. A file that is there but holds no season counts as missing.
TEST_F(OnlineTest, ASeasonIsDownloadedWhenItsStampIsNewerOrItsFileIsMissing) {
    const SeasonCase cases[] = {
        {"equal stamp, file present", 1'700'000'000, "usable", "1700000000", false},
        {"older stamp, file present", 1'700'000'000, "usable", "1600000000", false},
        {"newer stamp", 1'700'000'000, "usable", "1700000001", true},
        {"equal stamp, file missing", 1'700'000'000, nullptr, "1700000000", true},
        {"never downloaded, first-release stamp", 0, nullptr, "1440913315", true},
        // Stored whole by an earlier version from an answer that was no season file.
        {"equal stamp, file an error page", 1'700'000'000, "<html>maintenance</html>", "1700000000", true},
        {"equal stamp, file an empty dictionary", 1'700'000'000, "{}", "1700000000", true},
        // A device's clock far ahead of the server's, stored by an earlier version.
        {"the device's time stored, file present", static_cast<int>(kNow), "usable", "1700000000", false},
    };
    for (const SeasonCase& c : cases) {
        SCOPED_TRACE(c.name);
        title->removeAllChildren();
        title->titleStarts = 0;
        // A storedStamp of 0 is written as kFirstRelease, which also overwrites the previous row's
        // stamp.
        yume::UserDefault::shared().setIntegerForKey("season_2", c.storedStamp ? c.storedStamp : kFirstRelease);
        // Clears the file the previous row wrote; removing one that isn't there is no error.
        std::filesystem::remove(files.getWritablePath() + "season_2.plist");
        if (c.file) {
            const std::string file = c.file;
            // "usable" stands for a real season file and "{}" for a well-formed plist with nothing
            // in it; other text is written byte for byte.
            const std::string bytes = file == "usable" ? contentFor("season_2.plist")
                                      : file == "{}"   ? yume::plist::serialize(yume::ValueMap{})
                                                       : file;
            ASSERT_TRUE(yume::writeFileAtomically(files.getWritablePath() + "season_2.plist", bytes));
        }
        // Season 1 with its first-release stamp is among the resources: never downloaded.
        putVersionFile("1.0", {"1", "2"}, {"1440913315", c.stamp});
        title->checkVersion();
        answerAll();
        EXPECT_EQ(dialog() != nullptr, c.downloads);
        EXPECT_EQ(title->titleStarts, c.downloads ? 0 : 1);
        if (c.downloads) {
            // The list is still full here because answerAll() lets no time pass, so the dialog is
            // open but still inside its first delay.
            EXPECT_EQ(DLObject::shared().getDownloadList(), std::vector<std::string>{"2"});
        }
    }
}

// The bodies come with status 200, so it is their content that gets them turned down. In the first
// row two names face one stamp: the whole file is dropped, even though season 2 could be paired
// with it.
TEST_F(OnlineTest, AnswersThatCannotBeUsedStartTheTitle) {
    const std::pair<const char*, std::string> cases[] = {
        {"arrays of different lengths", R"({"appver":"1.0","key_name":["2","3"],"version":["1800000000"]})"},
        {"not JSON", "<html>maintenance</html>"},
        {"no season numbers", R"({"appver":"1.0","key_name":["x"],"version":["1800000000"]})"},
    };
    for (auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        title->titleStarts = 0;
        server.put("yumegatari/dat/dic/update.json", body);
        title->checkVersion();
        answerAll();
        EXPECT_EQ(title->titleStarts, 1);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(title->find<UpdateLayer>(), nullptr);
    }
}

TEST_F(OnlineTest, AnUnreachableServerStartsTheTitle) {
    // 404: the server has no version file.
    title->checkVersion();
    answerAll();
    // The count isn't reset in this test: each failure must start the title exactly once, giving 1
    // here and 2 after the refused connection.
    EXPECT_EQ(title->titleStarts, 1);

    // Nobody listens: port 1 on the loopback refuses at once.
    online::setServerUrlOverride("http://127.0.0.1:1/");
    title->checkVersion();
    answerAll();
    EXPECT_EQ(title->titleStarts, 2);
}

TEST_F(OnlineTest, WithoutAServerAddressNoRequestIsSent) {
    // This file would bring up the prompt, so a request sent by mistake would not pass unnoticed.
    putVersionFile("1.5", {}, {});
    for (std::optional<std::string> address : {std::optional<std::string>(""), std::optional<std::string>("ftp://x/")}) {
        online::setServerUrlOverride(address);
        title->checkVersion();
        // At once, not in a later frame.
        EXPECT_EQ(title->titleStarts, address->empty() ? 1 : 2);
    }
    EXPECT_TRUE(yume::HttpClient::shared().idle());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(OnlineTest, TheServerAddressComesFromTheConfigurationUnlessOverridden) {
    online::setServerUrlOverride(std::nullopt);
    // Given without a closing slash, which serverBaseUrl() adds; the override further down already
    // has one and gets no second.
    SharedObject::shared().setConfigDic({{"server_url", "http://example.invalid/base"}});
    EXPECT_EQ(online::serverBaseUrl(), "http://example.invalid/base/");
    online::setServerUrlOverride("https://other.invalid/");
    EXPECT_EQ(online::serverAddress("a.json"), "https://other.invalid/a.json");
    // The configuration is shared and TearDown doesn't reset it.
    SharedObject::shared().setConfigDic({});
}

TEST_F(OnlineTest, ATitleThatGoesAwayDropsItsAnswer) {
    putVersionFile("1.5", {}, {});
    title->checkVersion();
    // The scene and the fixture each hold the title, so both must let go for it to be destroyed
    // while the request is still open.
    yume::Director::shared().runWithScene(yume::Scene::create());
    title = nullptr; // the only title is gone with its scene
    answerAll();     // the answer arrives for nobody, and nothing breaks
    SUCCEED();
}

// No Location is sent, so the client has nothing to follow and the 3xx is the final answer. 300
// and 399 are the two ends of the range.
TEST_F(OnlineTest, AFinal3xxVersionFileIsNotUsed) {
    // With a 200 this body would open the download dialog.
    for (int status : {300, 304, 399}) {
        SCOPED_TRACE(status);
        title->titleStarts = 0;
        server.answerWithStatus(online::kVersionFilePath, status, versionFile("1.0", {"2"}, {"1700000000"}));
        title->checkVersion();
        answerAll();
        EXPECT_EQ(title->titleStarts, 1);
        EXPECT_EQ(dialog(), nullptr);
    }
}

namespace {

struct SeasonNumberCase {
    const char* name;
    std::vector<std::string> keyNames;
    std::vector<std::string> downloadList; // empty: the title starts
};

// Consecutive numbers as strings: seasonsFrom(100, 5000) runs from "100" to "5099".
std::vector<std::string> seasonsFrom(int first, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::to_string(first + i));
    return out;
}

} // namespace

TEST_F(OnlineTest, OnlySeasonsFromOneTo99AreLookedAt) {
    std::vector<std::string> manyBeyond = seasonsFrom(100, 5000);
    // Puts "3" between "2599" and "2600", so a check that gave up after a run of useless entries
    // would miss it.
    manyBeyond.insert(manyBeyond.begin() + 2500, "3");
    // Both 4294967298 and -4294967294 become 2 when cut to 32 bits, so a careless conversion would
    // download season 2. Repeated names keep the place of their first mention.
    const SeasonNumberCase cases[] = {
        {"past the int range", {"99999999999"}, {}},
        {"wraps to 2 in 32 bits", {"4294967298"}, {}},
        {"zero and below", {"0", "-1", "-4294967294"}, {}},
        {"past the last season", {"100", "2147483647"}, {}},
        {"the last season", {"99"}, {"99"}},
        {"beside numbers out of range", {"4294967298", "2", "100"}, {"2"}},
        {"named twice", {"2", "3", "2"}, {"2", "3"}},
        {"among thousands beyond 99", manyBeyond, {"3"}},
    };
    for (const SeasonNumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        title->removeAllChildren();
        title->titleStarts = 0;
        // Otherwise a row that expects an empty list could be judged by what the row before it
        // left.
        DLObject::shared().clear();
        // One stamp per name, since unequal lengths would get the file refused before a season
        // number mattered.
        putVersionFile("1.0", c.keyNames, std::vector<std::string>(c.keyNames.size(), "1700000000"));
        title->checkVersion();
        answerAll();
        EXPECT_EQ(DLObject::shared().getDownloadList(), c.downloadList);
        EXPECT_EQ(title->titleStarts, c.downloadList.empty() ? 1 : 0);
        EXPECT_EQ(dialog() != nullptr, !c.downloadList.empty());
    }
}

TEST_F(OnlineTest, AVersionFileFarLargerThanAnyRealOneIsRefused) {
    // Half a megabyte of seasons, season 2 among them: not a version file, whatever it names.
    std::vector<std::string> seasons = seasonsFrom(2, 40'000);
    // Around 829,000 bytes, below the client's cap of 1,048,576 set in SetUp, so the body arrives
    // whole and the refusal is the check's own.
    putVersionFile("1.0", seasons, std::vector<std::string>(seasons.size(), "1700000000"));
    title->checkVersion();
    answerAll();
    EXPECT_EQ(title->titleStarts, 1);
    EXPECT_EQ(dialog(), nullptr);
    // Just the version file was asked for, no season's file list.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(OnlineTest, TheDownloadReadsSeasonNumbersAsTheCheckDoes) {
    // A list set by anyone but the check: entries out of range are passed over.
    putSeason(2, {"season_2.plist"});
    // Cut to 32 bits the first entry would be season 2 as well, and its files would be fetched
    // twice.
    DLObject::shared().setDownloadList({"4294967298", "99999999999", "2", "0"});
    auto layer = DownloadLayer::create(*title);
    title->addChild(layer, VersionCheck::kOverlayZ);
    // One delay is enough although two unusable entries come before "2": passing over them takes
    // no delay of its own.
    headless.advance(DownloadLayer::kFirstSeasonDelay + 0.1);
    answerAll();
    headless.advance(1);
    EXPECT_EQ(server.requests(), (std::vector<std::string>{DownloadLayer::fileListPath(2), "season_2.plist"}));
    EXPECT_EQ(dialog()->state(), DownloadLayer::State::Finished);
    // No version file was read in this test, so the stamp stored is the device's clock, fixed at
    // kNow.
    EXPECT_EQ(stampOnDisk(2), kNow);
    EXPECT_TRUE(DLObject::shared().getDownloadList().empty());
}
