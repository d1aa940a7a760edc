// Sounds: short distinct effects and a few seconds of music, as 22050 Hz mono 16-bit PCM.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>

#include "tests/content/content_pack.h"

namespace {

using assetgen::AssetKind;

// Each char passes through uint8_t first, because a signed char of 0x80 or more would otherwise
// sign-extend and set every higher bit. The top byte is widened to uint32_t so that its shift
// cannot reach the sign bit of an int.
uint32_t u32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t u16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

TEST(ContentSounds, EffectsAndMusicArePlayablePcm) {
    std::set<std::string> distinct;
    for (AssetKind kind : {AssetKind::Sound, AssetKind::Music})
        for (const auto* e : content::manifest().ofKind(kind)) {
            SCOPED_TRACE(e->name);
            std::string b = content::readFile(content::packDir() + "/" + e->relativePath());
            // An assertion, so that the fixed header offsets below are never read past the end of
            // a short file.
            ASSERT_GT(b.size(), 44u);
            EXPECT_EQ(b.substr(0, 4), "RIFF");
            EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
            EXPECT_EQ(u16(b, 20), 1);      // PCM
            EXPECT_EQ(u16(b, 22), 1);      // mono
            EXPECT_EQ(u32(b, 24), 22050u); // rate
            EXPECT_EQ(u16(b, 34), 16);     // bits
            EXPECT_EQ(b.substr(36, 4), "data");
            uint32_t bytes = u32(b, 40);
            ASSERT_EQ(b.size(), 44u + bytes);
            // Two bytes a sample: 88200 bytes are 44100 samples, or 2.0 seconds.
            double seconds = bytes / 2.0 / 22050;
            if (kind == AssetKind::Sound) {
                EXPECT_LE(seconds, 2.0);
            } else {
                EXPECT_GE(seconds, 3.0);
            }
            int peak = 0;
            for (size_t i = 44; i + 1 < b.size(); i += 2)
                peak = std::max(peak, std::abs(static_cast<int16_t>(u16(b, i))));
            EXPECT_GT(peak, 10000) << "silent";
            // The set spans both kinds and holds only the samples, so an effect may not equal a
            // piece of music either.
            EXPECT_TRUE(distinct.insert(b.substr(44)).second) << "sounds like another file";
        }
    EXPECT_EQ(distinct.size(), 25u);
}

} // namespace
