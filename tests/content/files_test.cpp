// Every asset of the manifest is where the game's search paths find it, at the size listed.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/texture.h"
#include "engine/services/files.h"
#include "tests/content/content_pack.h"

namespace {

using assetgen::AssetKind;
using content::manifest;

TEST(ContentFiles, EveryFileIsFoundThroughTheSearchPathsAtItsPlace) {
    content::useGameSearchPaths();
    auto& files = yume::FileUtils::shared();
    // Counts the files compared, so that a manifest with nothing but frames, or with no entries,
    // cannot pass with an idle loop.
    int checked = 0;
    for (const auto& e : manifest().entries) {
        // A frame is a region of an atlas page and has no file of its own to look up.
        if (e.kind == AssetKind::Frame) continue;
        std::string found = files.fullPathForFilename(e.name);
        // Found, and not shadowed by a file of the same name earlier in the search order.
        EXPECT_EQ(found, content::packDir() + "/" + e.relativePath()) << e.name;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(ContentFiles, ImageFilesHaveTheirListedSize) {
    for (const auto& e : manifest().ofKind(AssetKind::Image)) {
        int w = 0, h = 0;
        // The size comes from the file's own bytes. An unreadable image ends the test here, before
        // its untouched zeros are compared with the listed size.
        ASSERT_TRUE(
            yume::readImageSize(content::readFile(content::packDir() + "/" + e->relativePath()), w, h))
            << e->name;
        EXPECT_EQ(w, e->width) << e->name;
        EXPECT_EQ(h, e->height) << e->name;
    }
}

// Season pictures change with downloads, so they are files of their own; the rest are frames.
TEST(ContentFiles, SeasonPicturesAreFilesAndTheirDummiesFrames) {
    // One expected manifest entry. A null place means that only the kind is checked, as for the
    // frames, whose place is an atlas rather than a folder.
    struct Case {
        const char* name;
        AssetKind kind;
        const char* place;
    } cases[] = {
        {"char_img_101.png", AssetKind::Image, "img/char"},
        {"char_str_106.png", AssetKind::Image, "img/char"},
        {"char_pr_103.png", AssetKind::Image, "img/char"},
        {"char_frame_102.jpg", AssetKind::Image, "img/char"},
        {"item_111.jpg", AssetKind::Image, "img/item"},
        {"thumb_item_169.jpg", AssetKind::Image, "img/item"},
        {"help_1_11.jpg", AssetKind::Image, "img/help"},
        {"help_3_9.jpg", AssetKind::Image, "img/help"},
        {"char_img_dummy.png", AssetKind::Frame, nullptr},
        {"char_str_dummy.png", AssetKind::Frame, nullptr},
        {"char_pr_dummy.png", AssetKind::Frame, nullptr},
        {"char_frame_dummy.jpg", AssetKind::Frame, nullptr},
        {"item_dummy.jpg", AssetKind::Frame, nullptr},
        {"thumb_item_dummy.jpg", AssetKind::Frame, nullptr},
        {"background_premire.jpg", AssetKind::Frame, nullptr},
        {"fusuma_r_5.jpg", AssetKind::Frame, nullptr},
    };
    for (const Case& c : cases) {
        const auto* e = manifest().find(c.name);
        // The entry is dereferenced next, so a missing name has to end the test.
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->kind, c.kind) << c.name;
        if (c.place) {
            EXPECT_EQ(e->place, c.place) << c.name;
        }
    }
    // Guide 1 ends at page 11 and guide 2 at page 5, so the page after each must not be listed.
    EXPECT_EQ(manifest().find("help_1_12.jpg"), nullptr);
    EXPECT_EQ(manifest().find("help_2_6.jpg"), nullptr);
}

// The numbered families of names the screens build with a format.
TEST(ContentFiles, NumberedFamiliesAreComplete) {
    // Asks the manifest only; whether a listed file is really in the pack is for the search path
    // test above.
    auto has = [](const std::string& name) { return manifest().find(name) != nullptr; };
    for (int m = 1; m <= 12; ++m)
        for (int i = 1; i <= 4; ++i) {
            // The month is padded to two digits and the index is not: month 3, card 2 gives
            // card_03_2.png. The longest name has 13 characters, well within the buffer.
            char name[32];
            std::snprintf(name, sizeof name, "card_%02d_%d.png", m, i);
            EXPECT_TRUE(has(name)) << name;
        }
    // This family counts from 0, so it has twelve names, yaku_0.png to yaku_11.png.
    for (int i = 0; i <= 11; ++i)
        EXPECT_TRUE(has("yaku_" + std::to_string(i) + ".png"));
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(has("btn_level_" + std::to_string(i) + ".png"));
    // Three families share the range 0 to 5, which makes 18 names; the two fusuma sides are jpg
    // and the fuji pictures png.
    for (int i = 0; i <= 5; ++i) {
        EXPECT_TRUE(has("fusuma_l_" + std::to_string(i) + ".jpg"));
        EXPECT_TRUE(has("fusuma_r_" + std::to_string(i) + ".jpg"));
        EXPECT_TRUE(has("fuji_" + std::to_string(i) + ".png"));
    }
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(has("suiteki_" + std::to_string(i) + ".png"));
    for (int i = 0; i <= 9; ++i)
        EXPECT_TRUE(has("review_win_num_" + std::to_string(i) + ".png"));
    // Listed one by one because the checked numbers are not a plain range: they go from 0 straight
    // to 4.
    for (int i : {0, 4, 5, 6, 7, 8, 9, 10, 11})
        EXPECT_TRUE(has("flower_" + std::to_string(i) + ".png"));
    // The number in the name is one of five fixed steps, not a running index.
    for (int t : {100, 500, 1000, 2000, 5000})
        EXPECT_TRUE(has("fukidashi_twitter_" + std::to_string(t) + ".png"));
    for (int i = 0; i <= 1; ++i) {
        EXPECT_TRUE(has("bgm_game_" + std::to_string(i) + ".mp3"));
        EXPECT_TRUE(has("win_back_" + std::to_string(i) + ".png"));
    }
}

} // namespace
