// The dictionary files: the keys the title, the collections, the results and the ending read.
#include <gtest/gtest.h>

#include <set>

#include "tests/content/content_pack.h"

namespace {

using yume::valueAt;

// Treats "word" and "word_desc" as parallel lists in which entry i of one explains entry i of the
// other. Terms must be non-empty strings and unique within the file.
void expectTermLists(const yume::ValueMap& d, size_t atLeast) {
    const auto& words = valueAt(d, "word").asValueVector();
    const auto& descs = valueAt(d, "word_desc").asValueVector();
    EXPECT_GE(words.size(), atLeast);
    // Must stop here on a mismatch, because the loop indexes descs by the length of words.
    ASSERT_EQ(words.size(), descs.size());
    std::set<std::string> unique;
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].getType(), yume::Value::Type::String);
        EXPECT_FALSE(words[i].asString().empty());
        EXPECT_FALSE(descs[i].asString().empty()) << words[i].asString();
        EXPECT_TRUE(unique.insert(words[i].asString()).second) << words[i].asString();
    }
}

TEST(ContentData, ConfigHoldsAtLeastThirtyExplainedTerms) {
    expectTermLists(content::readPlist("config.plist"), 30);
}

TEST(ContentData, ConfigPointsAtTheLocalContentServer) {
    // Where `./run serve` listens, so the two work together out of the box.
    EXPECT_EQ(valueAt(content::readPlist("config.plist"), "server_url").asString(), "http://127.0.0.1:8765/");
}

TEST(ContentData, SeasonTermsComeInPairs) {
    expectTermLists(content::readPlist("season_1_word.plist"), 1);
}

TEST(ContentData, SeasonOneRosterAndItemsFollowTheNumbering) {
    yume::ValueMap season = content::readPlist("season_1.plist");
    const auto& chars = valueAt(season, "char_list").asValueVector();
    const auto& items = valueAt(season, "item_list").asValueVector();
    ASSERT_GE(chars.size(), 6u);
    // Filled from the item list first, then looked up by number while walking the characters.
    std::set<int> itemNumbers;
    for (const auto& item : items) {
        const auto& m = item.asValueMap();
        EXPECT_TRUE(itemNumbers.insert(valueAt(m, "item_no").asInt()).second);
        EXPECT_FALSE(valueAt(m, "item_name").asString().empty());
        EXPECT_FALSE(valueAt(m, "item_desc").asString().empty());
    }
    // Nine levels for each character, so 6 characters need 54 items. As the numbers are unique and
    // each expected one is looked up below, no item is left that belongs to no character.
    EXPECT_EQ(items.size(), chars.size() * 9);
    for (size_t i = 0; i < chars.size(); ++i) {
        const auto& c = chars[i].asValueMap();
        // The number is read from the file and used for the picture and item names below, so one
        // wrong number fails several checks.
        int no = valueAt(c, "char_no").asInt();
        SCOPED_TRACE(no);
        // Character numbers are 100 x season + index, in display order.
        EXPECT_EQ(no, 100 + static_cast<int>(i) + 1);
        for (const char* key : {"char_name", "char_desc", "char_pr"})
            EXPECT_FALSE(valueAt(c, key).asString().empty()) << key;
        std::string n = std::to_string(no);
        // These names are looked up in the manifest, not on disk.
        for (std::string picture : {"char_img_" + n + ".png", "char_str_" + n + ".png",
                                    "char_pr_" + n + ".png", "char_frame_" + n + ".jpg"})
            EXPECT_NE(content::manifest().find(picture), nullptr) << picture;
        // Items: 100 x season + 10 x index + level, one per level.
        for (int level = 1; level <= 9; ++level) {
            // The leading 100 is the season and no % 100 the character's index: character 106 at
            // level 9 gives 100 + 60 + 9 = 169.
            int item = 100 + 10 * (no % 100) + level;
            EXPECT_TRUE(itemNumbers.count(item)) << item;
            for (std::string picture :
                 {"item_" + std::to_string(item) + ".jpg", "thumb_item_" + std::to_string(item) + ".jpg"})
                EXPECT_NE(content::manifest().find(picture), nullptr) << picture;
        }
    }
}

} // namespace
