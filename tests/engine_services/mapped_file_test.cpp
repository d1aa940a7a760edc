/*
 * Writes small entries into a scratch directory and maps them through MappedFile under different
 * size bounds, checking what bytes come back, also after a move.
 */
#include "engine/assets/mapped_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_resources.h"

using namespace yume;

// A mapped file reads as its bytes; anything but a regular file of a size within the bound maps
// to nothing.
TEST(MappedFile, MapsRegularFilesWithinTheBoundOnly) {
    const std::filesystem::path dir = fixture::makeDir("mapped_file");
    std::ofstream(dir / "font.ttf", std::ios::binary) << "glyphs";
    std::ofstream(dir / "empty.ttf", std::ios::binary);
    std::filesystem::create_directories(dir / "folder.ttf");
    // The bound is inclusive: "glyphs" is 6 bytes, so 6 maps it and 5, below, does not.
    EXPECT_EQ(MappedFile((dir / "font.ttf").string(), 6).bytes(), "glyphs");
    struct Case {
        const char* name;
        size_t bound;
    };
    for (const Case& c : {Case{"font.ttf", 5}, Case{"empty.ttf", 100}, Case{"folder.ttf", 100}, Case{"missing.ttf", 100}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(MappedFile((dir / c.name).string(), c.bound).empty());
    }
    MappedFile moved = MappedFile((dir / "font.ttf").string(), 100);
    // The bytes must pass to the new object and leave the source empty, so both never expose the
    // same mapping.
    MappedFile other(std::move(moved));
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(other.bytes(), "glyphs");
    std::filesystem::remove_all(dir);
}
