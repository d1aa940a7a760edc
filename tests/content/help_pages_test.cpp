// The help screen's guides: every page they stack is in the generated pack, and what the pages
// teach agrees with the match's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/assets/texture.h"
#include "engine/services/files.h"
#include "match/round/yaku.h"
#include "tests/content/content_pack.h"
#include "tools/assetgen/help_page.h"
#include "tools/assetgen/tsv.h"

TEST(HelpPages, EveryPageOfTheThreeGuidesIsInThePack) {
    content::useGameSearchPaths();
    auto& files = yume::FileUtils::shared();
    const int pageCounts[] = {11, 5, 9}; // how to play, controls, the yaku
    int found = 0;
    for (int guide = 1; guide <= 3; ++guide)
        for (int page = 1; page <= pageCounts[guide - 1]; ++page) {
            const std::string name = "help_" + std::to_string(guide) + "_" + std::to_string(page) + ".jpg";
            const std::string path = files.fullPathForFilename(name);
            ASSERT_FALSE(path.empty()) << name;
            int w = 0, h = 0;
            EXPECT_TRUE(yume::readImageSize(content::readFile(path), w, h)) << name;
            ++found;
        }
    EXPECT_EQ(found, 25);
}

namespace {

struct GuidePage {
    int guide = 0, page = 0;
    std::vector<assetgen::HelpBlock> blocks;
};

// The guides as help_pages.tsv writes them, each page's text read into blocks.
std::vector<GuidePage> guidePages(std::vector<std::string>& errors) {
    std::string text;
    EXPECT_TRUE(assetgen::readTextFile(std::string(YUME_CONTENT_SOURCE) + "/text/help_pages.tsv", text));
    std::vector<GuidePage> pages;
    for (const assetgen::TsvRow& row : assetgen::parseTsv(text)) {
        EXPECT_EQ(row.fields.size(), 4u) << "line " << row.line;
        if (row.fields.size() != 4) continue;
        pages.push_back({std::stoi(row.fields[0]), std::stoi(row.fields[1]),
                         assetgen::parseHelpBlocks(assetgen::unescapeField(row.fields[3]), errors)});
    }
    return pages;
}

} // namespace

// The chart that a newcomer needs first: every month, in order, with its four cards.
TEST(HelpPages, TheCardChartShowsEveryMonthInOrder) {
    std::vector<std::string> errors;
    std::vector<int> months;
    for (const GuidePage& p : guidePages(errors)) {
        if (p.guide != 1 || p.page < 3 || p.page > 6) continue;
        for (const assetgen::HelpBlock& b : p.blocks)
            if (b.kind == assetgen::HelpBlock::Kind::Month) months.push_back(b.month);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(months, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// Each yaku's section ("五光　15文" and what follows it up to the next yaku) shows cards that make
// it as the match counts them: a set yaku exactly as many of its cards as it needs, a counting
// yaku every card it counts.
TEST(HelpPages, TheYakuGuideShowsEachYakuWithItsCardsAndValue) {
    std::vector<std::string> errors;
    std::map<std::string, std::set<int>> sections;
    std::string current;
    for (const GuidePage& p : guidePages(errors)) {
        if (p.guide != 3) continue;
        for (const assetgen::HelpBlock& b : p.blocks) {
            if (b.kind == assetgen::HelpBlock::Kind::Text && b.text.find("文") != std::string::npos &&
                b.text.find("　") != std::string::npos && b.text.find("　") < b.text.find("文")) {
                current = b.text;
                sections[current];
            } else if (b.kind == assetgen::HelpBlock::Kind::Cards && !current.empty()) {
                sections[current].insert(b.cards.begin(), b.cards.end());
            }
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (int i = 0; i < match::kYakuCount; ++i) {
        const match::YakuInfo& yaku = match::yakuInfo(i);
        // A counting yaku is worth one mon when it is first formed.
        const std::string header = std::string(yaku.name) + "　" + std::to_string(yaku.value > 0 ? yaku.value : 1) + "文";
        auto found = sections.find(header);
        ASSERT_NE(found, sections.end()) << header;
        const std::set<int>& shown = found->second;
        const std::set<int> members(yaku.cards.begin(), yaku.cards.end());
        EXPECT_TRUE(std::includes(members.begin(), members.end(), shown.begin(), shown.end())) << header;
        const std::vector<int> ids(shown.begin(), shown.end());
        EXPECT_TRUE(match::isYakuFormed(i, match::countYakuCards(ids), match::hasRainMan(ids))) << header;
        if (yaku.value > 0)
            EXPECT_EQ(static_cast<int>(shown.size()), yaku.threshold) << header;
        else
            EXPECT_EQ(shown, members) << header;
    }
}

TEST(HelpPages, AFaultyCardLineIsReportedAndLeftOut) {
    for (const std::string line : {"札:", "札:15", "札:14 x", "札:11 12 13 14 21 22 23 24", "月:0", "月:13", "月:1a"}) {
        std::vector<std::string> errors;
        EXPECT_TRUE(assetgen::parseHelpBlocks("上\n" + line + "\n下", errors).size() == 2) << line;
        EXPECT_EQ(errors.size(), 1u) << line;
    }
    std::vector<std::string> errors;
    const auto blocks = assetgen::parseHelpBlocks("札:11 124\n\n月:12", errors);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].cards, (std::vector<int>{11, 124}));
    EXPECT_EQ(blocks[1].kind, assetgen::HelpBlock::Kind::Gap);
    EXPECT_EQ(blocks[2].cards, (std::vector<int>{121, 122, 123, 124}));
    EXPECT_TRUE(errors.empty());
}
