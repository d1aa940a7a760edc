// The review notice's placeholder leaves free the band where the review prompt lays its win count.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "engine/assets/sprite_frame.h"
#include "engine/assets/texture.h"
#include "tests/content/content_pack.h"

namespace {

// The prompt anchors the row of digits at its bottom centre at 0.75 of the notice's height
// (counted from the bottom); the digits are 88 pixels tall at the 2x rows.
constexpr float kCountRowBottom = 0.75f;
constexpr int kDigitHeight = 88;
// Inside the notice's two border lines.
constexpr int kBorder = 20;

int brightestChannel(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return std::max({p[0], p[1], p[2]});
}

TEST(ContentNotices, TheReviewNoticeKeepsTheWinCountBandFreeOfText) {
    content::useGameSearchPaths();
    auto& cache = yume::SpriteFrameCache::shared();
    cache.removeAll();
    // On whichever jpg page the pack puts it.
    for (const char* atlas : {"spriteJpgTexture1.plist", "spriteJpgTexture2.plist", "spriteJpgTexture3.plist"})
        ASSERT_TRUE(cache.addSpriteFramesWithFile(atlas));
    yume::SpriteFrame* notice = cache.getSpriteFrameByName("notice_review.jpg");
    ASSERT_NE(notice, nullptr);
    ASSERT_FALSE(notice->isRotated());
    SDL_Surface* page = notice->getTexture()->getSurface();
    ASSERT_NE(page, nullptr);

    const yume::Rect r = notice->getRectInPixels();
    const int left = static_cast<int>(r.origin.x), top = static_cast<int>(r.origin.y);
    const int w = static_cast<int>(r.size.width), h = static_cast<int>(r.size.height);
    const int bandBottom = static_cast<int>(h * (1 - kCountRowBottom)); // rows counted from the top
    const int bandTop = bandBottom - kDigitHeight;
    int brightest = 0;
    for (int y = bandTop; y < bandBottom; ++y)
        for (int x = kBorder; x < w - kBorder; ++x)
            brightest = std::max(brightest, brightestChannel(page, left + x, top + y));
    // The notice's gradient is dark brown; its heading is white.
    EXPECT_LT(brightest, 140);
    cache.removeAll();
}

} // namespace
