/*
 * Checks which season gets loaded and in what order the terms are joined, using small plists
 * written for each test. Season 1 and the basic terms go among the resources, later seasons into
 * the writable directory as if downloaded. The contents are derived from the season number, so an
 * expectation can tell whose data it sees.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/headless.h"
#include "engine/services/files.h"
#include "online/season_data.h"
#include "progress/shared_object.h"
#include "tests/support/test_resources.h"

using namespace yume;

namespace {

// season(2) holds character 201 and item 211, so seasons never share a number here.
ValueMap season(int n) {
    return ValueMap{{"char_list", ValueVector{Value(ValueMap{{"char_no", 100 * n + 1}})}},
                    {"item_list", ValueVector{Value(ValueMap{{"item_no", 100 * n + 11}})}}};
}

ValueMap terms(const std::string& word) {
    return ValueMap{{"word", ValueVector{Value(word)}}, {"word_desc", ValueVector{Value(word + "の説明")}}};
}

struct SeasonDataTest : ::testing::Test {
    Headless headless;
    fixture::Resources res{"seasons"};
    FileUtils& files = FileUtils::shared();
    void SetUp() override {
        // Downloaded files are found before the resources, as at start-up.
        files.setSearchPaths({files.getWritablePath()});
        files.writeValueMapToFile(season(1), (res.dir / "season_1.plist").string());
        files.writeValueMapToFile(terms("五光"), (res.dir / "config.plist").string());
    }
    // Without terms only the season file is written, which leaves a gap in the word files.
    void download(int n, bool withTerms) {
        files.writeValueMapToFile(season(n), files.getWritablePath() + season_data::seasonFileName(n));
        if (withTerms)
            files.writeValueMapToFile(terms("季" + std::to_string(n)),
                                      files.getWritablePath() + season_data::seasonWordFileName(n));
    }
    std::vector<std::string> words() {
        std::vector<std::string> out;
        for (auto& w : SharedObject::shared().getWordList()) out.push_back(w.asString());
        return out;
    }
};

} // namespace

TEST_F(SeasonDataTest, OnlySeasonOneAmongTheResources) {
    EXPECT_EQ(season_data::checkSeason(), 1);
    EXPECT_EQ(season_data::loadSeason(1), 1);
    auto& so = SharedObject::shared();
    EXPECT_EQ(so.getSeasonTable().size(), 1u);
    EXPECT_EQ(so.getCharLists().size(), 1u);
    EXPECT_EQ(words(), (std::vector<std::string>{"五光"}));
}

TEST_F(SeasonDataTest, ASeasonBeyondTheDownloadedOnesIsLowered) {
    download(2, true);
    EXPECT_EQ(season_data::checkSeason(), 2);
    // The return value is the season really loaded: 3 is asked for, 2 is the last one present.
    EXPECT_EQ(season_data::loadSeason(3), 2);
    auto& so = SharedObject::shared();
    EXPECT_EQ(so.getSeasonTable().size(), 2u);
    EXPECT_EQ(valueAt(so.getCurrentSeasonDic(), "char_list").asValueVector()[0].asValueMap().at("char_no").asInt(), 201);
    // The current season's terms come first.
    EXPECT_EQ(words(), (std::vector<std::string>{"季2", "五光"}));
    EXPECT_EQ(SharedObject::shared().getWordDescList()[0].asString(), "季2の説明");
}

TEST_F(SeasonDataTest, WithoutTheCurrentSeasonsTermsEachEarlierSeasonGoesInFront) {
    download(2, true);
    download(3, false);
    EXPECT_EQ(season_data::loadSeason(3), 3);
    // Season 3 brings no terms, so season 2's go in front of the basic ones from config.plist.
    EXPECT_EQ(words(), (std::vector<std::string>{"季2", "五光"}));
    // The missing terms do not cost season 3 its roster: all three are loaded.
    EXPECT_EQ(SharedObject::shared().getCharLists().size(), 3u);
}
