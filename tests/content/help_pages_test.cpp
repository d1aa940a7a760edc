// The help screen's guides find every page they stack in the generated pack.
#include <gtest/gtest.h>

#include "engine/assets/texture.h"
#include "engine/services/files.h"
#include "tests/content/content_pack.h"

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
