// The card pictures as the atlas holds them: every face its own picture, each filling its frame.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/assets/sprite_frame.h"
#include "engine/core/value.h"
#include "engine/services/plist.h"
#include "tests/content/content_pack.h"

namespace {

// An image file decoded into memory and freed with the object. When loading or converting fails,
// `surface` stays null, and it must be checked before `at` or `alpha` is used.
struct Pixels {
    SDL_Surface* surface = nullptr;
    explicit Pixels(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            // Whatever the file's own format, the copy has four bytes per pixel in the order red,
            // green, blue, alpha, which the offsets in `at` rely on.
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Pixels() {
        if (surface) SDL_FreeSurface(surface);
    }
    // Rows are `pitch` bytes apart, which may be more than four times the width. With a pitch of
    // 400, pixel (3, 2) starts at byte 2 * 400 + 3 * 4 = 812. Nothing checks the range, so callers
    // must stay inside the image.
    uint32_t at(int x, int y) const {
        return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                  y * surface->pitch + x * 4);
    }
    // Alpha is the fourth byte in memory, which is the top byte of the value on a little-endian
    // machine: opaque red reads as 0xFF0000FF and gives 255.
    uint8_t alpha(int x, int y) const { return static_cast<uint8_t>(at(x, y) >> 24); }
};

TEST(ContentCards, EachFaceIsItsOwnPictureAndFillsItsFrame) {
    auto root = yume::plist::parse(content::readFile(content::packDir() + "/img/cardTexture1.plist"));
    ASSERT_TRUE(root.has_value());
    const auto& frames = yume::valueAt(root->asValueMap(), "frames").asValueMap();
    Pixels page(content::packDir() + "/img/cardTexture1.png");
    ASSERT_NE(page.surface, nullptr) << IMG_GetError();

    // Maps a face's complete pixels to the first frame that showed them.
    std::map<std::vector<uint32_t>, std::string> seen;
    std::vector<std::string> names = {"cardface.png"};
    for (int month = 1; month <= 12; ++month)
        for (int index = 1; index <= 4; ++index) {
            char name[32];
            // Month 1, index 3 gives card_01_3.png. Twelve months of four cards plus cardface.png
            // make the 49 names counted at the end.
            std::snprintf(name, sizeof name, "card_%02d_%d.png", month, index);
            names.push_back(name);
        }
    for (const std::string& frame : names) {
        SCOPED_TRACE(frame);
        yume::Rect r;
        ASSERT_TRUE(
            yume::parseRect(yume::valueAt(yume::valueAt(frames, frame).asValueMap(), "frame").asString(), r));
        int x0 = static_cast<int>(r.origin.x), y0 = static_cast<int>(r.origin.y);
        int w = static_cast<int>(r.size.width), h = static_cast<int>(r.size.height);
        // Opaque to the edges, the rounded corners aside.
        EXPECT_EQ(page.alpha(x0 + w / 2, y0), 255);
        EXPECT_EQ(page.alpha(x0, y0 + h / 2), 255);
        // The last column inside the frame is x0 + w - 1; x0 + w would already belong to whatever
        // lies beside it on the page.
        EXPECT_EQ(page.alpha(x0 + w - 1, y0 + h / 2), 255);
        EXPECT_EQ(page.alpha(x0 + w / 2, y0 + h - 1), 255);
        EXPECT_EQ(page.alpha(x0 + w / 2, y0 + h / 2), 255);
        // The corner pixel must be less than half opaque, which shows that the corner is really
        // cut away.
        EXPECT_LT(page.alpha(x0, y0), 128);
        std::vector<uint32_t> picture;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.push_back(page.at(x0 + x, y0 + y));
        // With a duplicate, emplace inserts nothing and `it` points at the earlier entry, so the
        // message can name both frames.
        auto [it, fresh] = seen.emplace(std::move(picture), frame);
        EXPECT_TRUE(fresh) << frame << " looks the same as " << it->second;
    }
    EXPECT_EQ(seen.size(), 49u);
}

} // namespace

namespace {

// The verse group `id` of a card sheet, as written; empty when the sheet has none.
std::string verseOf(const std::string& sheet, const std::string& id) {
    std::string text = content::readFile(std::string(YUME_CONTENT_SOURCE) + "/cards/" + sheet);
    size_t begin = text.find("<g id=\"" + id + "\"");
    size_t end = begin == std::string::npos ? begin : text.find("</g>", begin);
    return end == std::string::npos ? std::string() : text.substr(begin, end - begin);
}

// January's and February's ribbons carry the same verse, and their cards draw it; March's its own.
TEST(ContentCards, PoetryRibbonsCarryTheirVerses) {
    std::string january = verseOf("01_pine.svg", "verse-akayoroshi");
    // verseOf returns an empty string for a missing group, so without this check two missing
    // verses would compare as equal.
    ASSERT_FALSE(january.empty());
    EXPECT_EQ(verseOf("02_plum.svg", "verse-akayoroshi"), january);
    EXPECT_FALSE(verseOf("03_cherry.svg", "verse-miyoshino").empty());
    for (auto [sheet, id] : {std::pair{"01_pine.svg", "verse-akayoroshi"}, {"02_plum.svg", "verse-akayoroshi"},
                             {"03_cherry.svg", "verse-miyoshino"}}) {
        std::string text = content::readFile(std::string(YUME_CONTENT_SOURCE) + "/cards/" + sheet);
        // The second character of the sheet's name is the month digit, so 01_pine.svg leads to
        // card_01_3. This works for months 1 to 9 only.
        size_t card = text.find("<g id=\"card_0" + std::string(1, sheet[1]) + "_3\"");
        ASSERT_NE(card, std::string::npos) << sheet;
        size_t next = text.find("<g id=\"card_", card + 1);
        // The search covers only the text from this card's group to the next card's, so a use of
        // the verse elsewhere in the sheet does not count. For the last card `next` is npos, and
        // substr then runs to the end of the text.
        EXPECT_NE(text.substr(card, next - card).find(std::string("xlink:href=\"#") + id + "\""), std::string::npos)
            << sheet << " does not draw " << id << " on its ribbon";
    }
}

} // namespace
