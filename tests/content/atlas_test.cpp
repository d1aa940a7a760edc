// The nine atlases: readable TexturePacker lists whose frames lie on their pages, one atlas per frame.
#include <gtest/gtest.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstring>
#include <map>

#include "engine/assets/sprite_frame.h"
#include "engine/assets/texture.h"
#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/plist.h"
#include "tests/content/content_pack.h"

namespace {

using assetgen::AssetKind;
using content::manifest;

// In manifest order: the first test compares the two lists element by element, so a new atlas has
// to be added at the same position in both.
const char* const kGameAtlases[] = {
    "sprite8Texture1.plist",   "sprite8Texture2.plist",   "sprite8Texture3.plist",
    "sprite32Texture1.plist",  "sprite32Texture2.plist",  "cardTexture1.plist",
    "spriteJpgTexture1.plist", "spriteJpgTexture2.plist", "spriteJpgTexture3.plist",
};

struct FrameRect {
    int x, y, w, h;
};

// Right and bottom edges are exclusive, so frames that merely touch do not overlap: with x = 0, w
// = 10 and x = 10, the test 10 < 0 + 10 is false.
bool overlaps(const FrameRect& a, const FrameRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ContentAtlases, TheManifestDeclaresExactlyTheGamesAtlases) {
    std::vector<std::string> declared;
    for (auto* e : manifest().ofKind(AssetKind::Atlas))
        declared.push_back(e->name);
    EXPECT_EQ(declared, std::vector<std::string>(std::begin(kGameAtlases), std::end(kGameAtlases)));
}

TEST(ContentAtlases, FramesLieInsideTheirPageApartFromEachOther) {
    for (const char* atlas : kGameAtlases) {
        SCOPED_TRACE(atlas);
        // Read straight from the pack directory, so this test does not depend on the engine's
        // search paths.
        std::string plistPath = content::packDir() + "/img/" + atlas;
        auto root = yume::plist::parse(content::readFile(plistPath));
        ASSERT_TRUE(root.has_value());
        const auto& meta = yume::valueAt(root->asValueMap(), "metadata").asValueMap();
        const auto& frames = yume::valueAt(root->asValueMap(), "frames").asValueMap();
        EXPECT_EQ(yume::valueAt(meta, "format").asInt(), 2);
        std::string page = yume::valueAt(meta, "textureFileName").asString();
        EXPECT_EQ(yume::valueAt(meta, "realTextureFileName").asString(), page);
        bool jpg = std::string(atlas).find("Jpg") != std::string::npos;
        // Dropping 6 characters removes ".plist": "cardTexture1.plist" becomes "cardTexture1.png",
        // and a name containing "Jpg" gets ".jpg" instead.
        EXPECT_EQ(page,
                  std::string(atlas).substr(0, std::string(atlas).size() - 6) + (jpg ? ".jpg" : ".png"));

        int pageW = 0, pageH = 0;
        // The size is taken from the image file itself and then compared with the size the list
        // claims, since the frame bounds below are only meaningful if both agree.
        ASSERT_TRUE(
            yume::readImageSize(content::readFile(content::packDir() + "/img/" + page), pageW, pageH));
        yume::Vec2 size;
        ASSERT_TRUE(yume::parseVec2(yume::valueAt(meta, "size").asString(), size));
        EXPECT_EQ(static_cast<int>(size.x), pageW);
        EXPECT_EQ(static_cast<int>(size.y), pageH);
        EXPECT_LE(pageW, 4096);
        EXPECT_LE(pageH, 4096);

        std::vector<FrameRect> placed;
        for (const auto& [name, value] : frames) {
            const auto& f = value.asValueMap();
            yume::Rect r;
            ASSERT_TRUE(yume::parseRect(yume::valueAt(f, "frame").asString(), r)) << name;
            FrameRect fr{static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                         static_cast<int>(r.size.width), static_cast<int>(r.size.height)};
            EXPECT_FALSE(yume::valueAt(f, "rotated").asBool()) << name;
            EXPECT_GE(fr.x, 0) << name;
            EXPECT_GE(fr.y, 0) << name;
            EXPECT_LE(fr.x + fr.w, pageW) << name;
            EXPECT_LE(fr.y + fr.h, pageH) << name;
            // Comparing with the frames placed so far covers each pair once.
            for (const auto& other : placed)
                EXPECT_FALSE(overlaps(fr, other)) << name;
            placed.push_back(fr);
            const auto* e = manifest().find(name);
            ASSERT_NE(e, nullptr) << name << " is not in the manifest";
            // The frame must be in the atlas that the manifest assigns to it, with the declared
            // size, not just somewhere in the pack.
            EXPECT_EQ(e->place, atlas) << name;
            EXPECT_EQ(fr.w, e->width) << name;
            EXPECT_EQ(fr.h, e->height) << name;
            // The source size equals the frame size, written without spaces as in "{32,114}", so
            // frames have no trimmed border.
            EXPECT_EQ(yume::valueAt(f, "sourceSize").asString(),
                      "{" + std::to_string(fr.w) + "," + std::to_string(fr.h) + "}")
                << name;
        }
        // Every frame listed was found in the manifest under this atlas, so equal counts mean that
        // none of the declared ones is missing.
        EXPECT_EQ(frames.size(), manifest().framesOf(atlas).size());
    }
}

TEST(ContentAtlases, EveryFrameNameIsInExactlyOneAtlas) {
    std::map<std::string, int> seen;
    for (const char* atlas : kGameAtlases) {
        auto root = yume::plist::parse(content::readFile(content::packDir() + "/img/" + atlas));
        ASSERT_TRUE(root.has_value()) << atlas;
        for (const auto& [name, value] : yume::valueAt(root->asValueMap(), "frames").asValueMap())
            ++seen[name];
    }
    // Names are unique within one list, so a count above 1 means that two atlases share a name,
    // and a lookup by name in the shared cache would be ambiguous.
    for (const auto& [name, count] : seen)
        EXPECT_EQ(count, 1) << name;
    // A map holds a key at most once, so this only asks whether each declared frame was seen at
    // all.
    for (const auto* e : manifest().ofKind(AssetKind::Frame))
        EXPECT_EQ(seen.count(e->name), 1u) << e->name;
}

// The engine's own loader, through the game's search paths, as start-up loads them.
TEST(ContentAtlases, TheEngineLoadsEveryAtlasWithoutComplaint) {
    content::useGameSearchPaths();
    auto& cache = yume::SpriteFrameCache::shared();
    // Cleared first because the cache is shared: the size check below must count only these nine
    // lists.
    cache.removeAll();
    yume::LogCapture log;
    for (const char* atlas : kGameAtlases)
        EXPECT_TRUE(cache.addSpriteFramesWithFile(atlas)) << atlas;
    // The message after << is evaluated only when the check fails, and then there is a first line
    // to show.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(cache.size(), manifest().ofKind(AssetKind::Frame).size());
    for (const char* name :
         {"cardface.png", "card_01_4.png", "btn_half_koikoi.png", "fusuma_l_0.jpg", "item_dummy.jpg"})
        EXPECT_NE(cache.getSpriteFrameByName(name), nullptr) << name;
    cache.removeAll();
}

// Reads four bytes, most significant first, as PNG stores its numbers: 00 00 04 00 gives 1024. The
// bytes are taken as unsigned and widened before the shift, so values from 0x80 up neither extend
// a sign nor overflow an int. The caller must make sure that at + 4 lies within the string.
uint32_t bigEndian(const std::string& b, size_t at) {
    auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The pages are decoded for the game's start-up, which waits for them: the PNG ones are written
// with their rows left unfiltered (nothing to undo row by row) and decode to those very rows, the
// JPEG ones to the pixels SDL_image gives.
TEST(ContentAtlases, PagesDecodeToTheirOwnPixelsAndPngRowsAreUnfiltered) {
    content::useGameSearchPaths();
    int pngPages = 0;
    for (const char* atlas : kGameAtlases) {
        SCOPED_TRACE(atlas);
        const std::string page = yume::valueAt(yume::valueAt(content::readPlist(atlas), "metadata").asValueMap(),
                                               "textureFileName").asString();
        const std::string path = yume::FileUtils::shared().fullPathForFilename(page);
        if (page.size() < 4 || page.compare(page.size() - 4, 4, ".png") != 0) {
            // JPEG pages decode to what SDL_image makes of them.
            SDL_Surface* loaded = IMG_Load(path.c_str());
            ASSERT_TRUE(loaded);
            // RGBA32 means the byte order R, G, B, A on any platform, which makes the raw
            // comparison below possible. The conversion is a separate surface, so the loaded one
            // can be freed at once.
            SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            yume::Ptr<yume::Texture> texture = yume::Texture::createFromFile(path);
            ASSERT_TRUE(texture && texture->getSurface() && expected);
            // The whole pixel block is compared in one go, so the texture's surface must have the
            // same pitch and height as the expected one.
            EXPECT_EQ(std::memcmp(texture->getSurface()->pixels, expected->pixels,
                                  static_cast<size_t>(expected->pitch) * static_cast<size_t>(expected->h)),
                      0);
            SDL_FreeSurface(expected);
            continue;
        }
        ++pngPages;
        const std::string bytes = content::readFile(path);
        // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes. Width and height start
        // the IHDR data, at offsets 16 and 20.
        ASSERT_GT(bytes.size(), 33u);
        const uint32_t w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
        std::string packed;
        // Walks the chunks after the signature. Each has 4 bytes of length, 4 of type, the data
        // and a 4-byte checksum, hence 12 + length: the IHDR at 8 with 13 data bytes leads to the
        // next chunk at 33. The IDAT pieces form a single zlib stream and must be joined before it
        // can be unpacked.
        for (size_t at = 8; at + 12 <= bytes.size();) {
            const uint32_t length = bigEndian(bytes, at);
            if (bytes.compare(at + 4, 4, "IDAT") == 0) packed += bytes.substr(at + 8, length);
            at += 12 + length;
        }
        // One filter byte and four bytes per pixel in each row: a 2 x 3 image takes (2 * 4 + 1) *
        // 3 = 27 bytes. This holds for 8-bit RGBA without interlacing.
        std::string rows((static_cast<size_t>(w) * 4 + 1) * h, '\0');
        // Holds the buffer's capacity going in and the number of bytes written coming out. A
        // longer stream makes uncompress fail, and a shorter one is caught by the size check after
        // it.
        uLongf rowsSize = static_cast<uLongf>(rows.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &rowsSize,
                             reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())),
                  Z_OK);
        ASSERT_EQ(rowsSize, rows.size());
        yume::Ptr<yume::Texture> texture = yume::Texture::createFromFile(path);
        ASSERT_TRUE(texture);
        SDL_Surface* decoded = texture->getSurface();
        ASSERT_TRUE(decoded);
        for (uint32_t y = 0; y < h; ++y) {
            const size_t row = y * (static_cast<size_t>(w) * 4 + 1);
            // Filter type 0 stores the row's bytes as they are, so they can be compared with the
            // decoded pixels directly.
            ASSERT_EQ(rows[row], '\0') << "row " << y;
            // Compared row by row, because the surface's pitch may be larger than w * 4 and the
            // packed rows have a filter byte between them. Equality also shows that alpha has not
            // been multiplied into the colours.
            ASSERT_EQ(std::memcmp(rows.data() + row + 1, static_cast<const char*>(decoded->pixels) + y * decoded->pitch,
                                  static_cast<size_t>(w) * 4),
                      0)
                << "row " << y;
        }
    }
    // Nine atlases less the three Jpg ones. The count makes sure that the PNG checks really ran
    // and no page slipped into the JPEG branch.
    EXPECT_EQ(pngPages, 6);
}

} // namespace
