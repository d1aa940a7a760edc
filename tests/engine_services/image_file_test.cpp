// Pictures are checked in their header before decoding: one file of a megabyte can declare
// 16000 x 16000 pixels, a gigabyte once decoded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/image_file.h"
#include "engine/assets/picture_budget.h"
#include "engine/assets/texture.h"
#include "engine/core/log.h"
#include "engine/nodes/sprite.h"
#include "tests/support/test_resources.h"

using namespace yume;

namespace {

std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The signature and IHDR chunk of a PNG, as a decoder reads them first.
std::string pngHeader(uint32_t w, uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           std::string("\x08\x06\0\0\0", 5) + be32(0);
}

// A JPEG up to its frame header, behind an APP0 segment and `before` (markers without a length).
std::string jpegHeader(uint16_t w, uint16_t h, const std::string& before = {}) {
    auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v)}; };
    return std::string("\xFF\xD8", 2) + "\xFF\xE0" + u16(16) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14) +
           before + "\xFF\xC0" + u16(17) + "\x08" + u16(h) + u16(w) +
           std::string("\x03\x01\x22\0\x02\x11\x01\x03\x11\x01", 10);
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(ImageFile, TheHeaderDecidesBeforeAnyPixelIsDecoded) {
    struct Case {
        const char* what;
        std::string bytes;
        ImageHeader verdict;
        int w, h;
    } cases[] = {
        {"PNG at the bound", pngHeader(4096, 4096), ImageHeader::Ok, 4096, 4096},
        {"PNG a strip as large", pngHeader(9146, 330), ImageHeader::Ok, 9146, 330},
        {"PNG a row more", pngHeader(4096, 4097), ImageHeader::TooLarge, 4096, 4097},
        {"PNG 16000 x 16000", pngHeader(16000, 16000), ImageHeader::TooLarge, 16000, 16000},
        {"PNG beyond int", pngHeader(0xFFFFFFFF, 1), ImageHeader::TooLarge, INT32_MAX, 1},
        {"JPEG", jpegHeader(640, 480), ImageHeader::Ok, 640, 480},
        {"JPEG 16000 x 16000", jpegHeader(16000, 16000), ImageHeader::TooLarge, 16000, 16000},
        // A restart marker has no length: reading one as if it had would skip the real header.
        {"JPEG with a restart marker first", jpegHeader(16000, 16000, "\xFF\xD0"), ImageHeader::TooLarge,
         16000, 16000},
        {"PNG without IHDR first", pngHeader(10, 10).replace(12, 4, "IDAT"), ImageHeader::NotAnImage, 0, 0},
        {"JPEG cut before its frame", jpegHeader(10, 10).substr(0, 22), ImageHeader::NotAnImage, 0, 0},
        {"GIF", "GIF89a\x10\0\x10\0", ImageHeader::NotAnImage, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int w = 0, h = 0;
        EXPECT_EQ(checkImageHeader(c.bytes, w, h), c.verdict);
        if (c.verdict != ImageHeader::NotAnImage) {
            EXPECT_EQ(std::pair(w, h), std::pair(c.w, c.h));
        }
        if (c.verdict != ImageHeader::Ok) {
            EXPECT_EQ(decodeImage(c.bytes + std::string(1 << 16, '\0')), nullptr);
        }
    }
}

// The picture file of a season: a real one loads and decodes; one declaring 16000 x 16000 is
// refused with a log line (the caller's dummy frame stands in); a FIFO under a picture's name is
// not waited on.
TEST(ImageFile, OversizedOrSpecialPictureFilesAreRefusedWithALine) {
    fixture::Resources res("image_bounds");
    const auto dir = res.dir;
    {
        std::ofstream out(dir / "huge.png", std::ios::binary);
        out << pngHeader(16000, 16000) << std::string(1u << 20, '\0');
    }
    {
        std::ofstream out(dir / "huge.jpg", std::ios::binary);
        out << jpegHeader(16000, 16000) << std::string(1u << 20, '\0');
    }
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0644), 0);

    for (const char* name : {"huge.png", "huge.jpg"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(Texture::createFromFile((dir / name).string()));
        EXPECT_FALSE(Sprite::create(name)) << "so the dummy frame is shown instead";
        EXPECT_TRUE(std::ranges::any_of(log.lines(), [](const std::string& line) {
            return line.find("16000 x 16000 pixels, more than 4096 x 4096") != std::string::npos;
        }));
    }
    EXPECT_FALSE(Texture::createFromFile((dir / "fifo.png").string()));
    EXPECT_FALSE(Sprite::create("fifo.png"));

    Ptr<Texture> photo = Texture::createFromFile((dir / "photo.png").string());
    ASSERT_TRUE(photo);
    ASSERT_TRUE(photo->getSurface());
    EXPECT_EQ(photo->getSurface()->w, 30);
    SDL_Surface* decoded = decodeImage(readAll(dir / "photo.png"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    SDL_FreeSurface(decoded);
    std::filesystem::remove_all(dir);
}

// Pictures from outside the resources (a season's downloads) share one budget of decoded bytes:
// two 2048 x 2048 pictures fill it, a third is refused with a line until one of the first is no
// longer used; a 4096 x 4096 one never fits; the resources' own pictures are not counted. Only
// headers are read here: a picture's share is taken when it is loaded, before any decoding.
TEST(PictureBudget, PicturesFromOutsideTheResourcesShareOneBudget) {
    fixture::Resources res("picture_budget");
    const auto downloads = res.dir / "writable";
    auto writeHeader = [](const std::filesystem::path& path, uint32_t side) {
        std::ofstream(path, std::ios::binary) << pngHeader(side, side) << std::string(64, '\0');
    };
    for (const char* name : {"a.png", "b.png", "c.png"}) writeHeader(downloads / name, 2048);
    writeHeader(downloads / "huge.png", 4096);
    writeHeader(res.dir / "shipped.png", 4096);
    TextureCache::shared().removeAll();
    PictureBudget& budget = PictureBudget::shared();
    ASSERT_EQ(budget.held(), 0u);
    auto picture = [&](const char* name) { return Sprite::create((downloads / name).string()); };
    auto refusedWithALine = [&](const char* name) {
        LogCapture log;
        const bool refused = !picture(name);
        return refused && std::ranges::any_of(log.lines(), [&](const std::string& line) {
                   return line.find(name) != std::string::npos && line.find("not loaded") != std::string::npos;
               });
    };

    Ptr<Sprite> a = picture("a.png"), b = picture("b.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(budget.held(), 2 * (size_t{2048} * 2048 * 4));
    EXPECT_TRUE(refusedWithALine("c.png")) << "the caller's dummy frame stands in";
    EXPECT_TRUE(refusedWithALine("huge.png"));
    Ptr<Sprite> shipped = Sprite::create((res.dir / "shipped.png").string());
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->getTexture()->budgetBytes(), 0u);

    // The cache alone still holds a: it is let go to make room for c, and b stays.
    a = nullptr;
    Ptr<Sprite> c = picture("c.png");
    ASSERT_TRUE(c);
    EXPECT_EQ(budget.held(), 2 * (size_t{2048} * 2048 * 4));
    EXPECT_EQ(b->getTexture(), TextureCache::shared().addImage((downloads / "b.png").string()).get());
    b = c = nullptr;
    TextureCache::shared().removeAll();
    EXPECT_EQ(budget.held(), 0u);
    std::filesystem::remove_all(res.dir);
}

// A picture rewritten behind the cache after it was loaded is decoded only at the size it was
// taken into account with, so it cannot hold more than its share.
TEST(PictureBudget, APictureDecodesOnlyAtTheSizeItWasLoadedWith) {
    fixture::Resources res("picture_resized");
    const auto path = res.dir / "writable" / "portrait.png";
    fixture::savePng(path, 8, 8, 0x102030ff);
    Ptr<Texture> texture = Texture::createFromFile(path.string());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->budgetBytes(), 8u * 8 * 4);
    fixture::savePng(path, 64, 64, 0x102030ff);
    EXPECT_FALSE(texture->getSurface());
    texture = nullptr;
    std::filesystem::remove_all(res.dir);
}
