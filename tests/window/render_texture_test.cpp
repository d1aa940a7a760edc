/*
 * Draws small scenes into a RenderTexture, saves them as JPEG, loads the file again and compares
 * single pixels. Pack supplies a throwaway resource directory, runCardScene() starts a known
 * scene, and captureAndReload() does the round trip through the disk. The drawing tests create a
 * Headless first, then the Pack, then the scene, and capture last. The other checks cover which
 * file names and which sizes are refused.
 */
#include "engine/nodes/render_texture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/sprite_frame.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "tests/support/test_resources.h"
#include "tests/window/window_fixture.h"

using namespace yume;
using windowfix::near;
using windowfix::pixelAt;

namespace {

constexpr Color4B kBlue{30, 60, 200, 255};
constexpr Color4B kRed{200, 30, 30, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// A resource directory with one atlas: "red.png", 40x60 pixels (20x30 points at scale 2).
struct Pack {
    std::filesystem::path dir = fixture::makeDir("render_texture");
    // The atlas is written before the root is set, and both caches are emptied so that a frame or
    // texture loaded from an earlier pack isn't reused under the same name.
    Pack() {
        windowfix::writeAtlas(dir, "cards.plist", {{"red.png", 40, 60, kRed}});
        auto& files = FileUtils::shared();
        files.setResourceRoot(dir.string());
        files.setWritablePath((dir / "writable").string());
        files.setSearchPaths({});
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAll();
    }
    // The tests declare the Pack after the Headless, so this runs first and the caches are emptied
    // while the Headless still exists.
    ~Pack() {
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAll();
        std::filesystem::remove_all(dir);
    }
};

// A blue design area with a red card at the centre and one near the lower-left corner.
void runCardScene() {
    // A failed ASSERT here returns from this helper alone; the calling test goes on without a new
    // scene and fails at its pixels.
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("cards.plist"));
    Ptr<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create(kBlue, 320, 568));
    for (Vec2 p : {Vec2{160, 284}, Vec2{20, 40}}) {
        Ptr<Sprite> card = Sprite::createWithSpriteFrameName("red.png");
        ASSERT_TRUE(card);
        card->setPosition(p);
        scene->addChild(card);
    }
    Director::shared().runWithScene(scene);
}

// Returns null if the target can't be made, saved or loaded again. Otherwise the caller owns the
// surface and must free it with SDL_FreeSurface.
SDL_Surface* captureAndReload(int w, int h, const std::string& name) {
    Ptr<RenderTexture> rt = RenderTexture::create(w, h);
    if (!rt) return nullptr;
    rt->begin();
    Director::shared().drawScene(rt->getRenderer());
    rt->end();
    if (!rt->saveToFile(name)) return nullptr;
    return IMG_Load((FileUtils::shared().getWritablePath() + name).c_str());
}

} // namespace

TEST(RenderTexture, SavedJpegShowsTheSceneAsTheWindowWould) {
    struct Probe {
        int x, y;
        Color4B colour;
    };
    struct Case {
        const char* what;
        Size frame;
        int width, height;
        std::vector<Probe> probes;
    };
    // At two pixels a point the corner card at (20, 40) lands on pixel (40, 1136 − 80). A 700 wide
    // frame leaves (700 − 640) / 2 = 30 black pixels at each side, so x = 10 is bar and x = 45 is
    // scene. The 320 x 568 target sees the middle of the frame unscaled: its x = 200 is the
    // frame's x = 360.
    const std::vector<Case> cases = {
        {"target of the frame's size", {640, 1136}, 640, 1136,
         // Scene y grows upwards, pixels downwards: the corner card lands near the bottom.
         {{320, 568, kRed}, {40, 1136 - 80, kRed}, {10, 10, kBlue}, {630, 1126, kBlue}, {360, 568, kBlue}}},
        {"wider frame: letterbox bars", {700, 1136}, 700, 1136,
         {{10, 568, kBlack}, {690, 568, kBlack}, {350, 568, kRed}, {45, 568, kBlue}}},
        {"smaller target centred on the frame", {640, 1136}, 320, 568,
         {{160, 284, kRed}, {5, 5, kBlue}, {200, 284, kBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Headless headless(Headless::Options{c.frame, {320, 568}, 2});
        Pack pack;
        runCardScene();
        SDL_Surface* picture = captureAndReload(c.width, c.height, "screenshot.jpg");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->w, c.width);
        EXPECT_EQ(picture->h, c.height);
        for (const Probe& p : c.probes) {
            // JPEG is lossy, so the colours are compared for nearness, not equality.
            Color4B got = pixelAt(picture, p.x, p.y);
            EXPECT_TRUE(near(got, p.colour)) << "at " << p.x << "," << p.y << " got " << windowfix::describe(got)
                                              << " want " << windowfix::describe(p.colour);
        }
        SDL_FreeSurface(picture);
    }
}

TEST(RenderTexture, SavingReplacesTheEarlierFileAndAcceptsOnlyPlainNames) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    Pack pack;
    Ptr<Scene> scene = Scene::create();
    Ptr<LayerColor> layer = LayerColor::create(kBlue, 320, 568);
    scene->addChild(layer);
    Director::shared().runWithScene(scene);

    SDL_Surface* first = captureAndReload(320, 568, "screenshot.jpg");
    ASSERT_TRUE(first);
    EXPECT_TRUE(near(pixelAt(first, 100, 100), kBlue));
    SDL_FreeSurface(first);

    // The scene on show changes colour between the two captures, so a file left over from the
    // first would still read blue.
    layer->setColor({kRed.r, kRed.g, kRed.b});
    SDL_Surface* second = captureAndReload(320, 568, "screenshot.jpg");
    ASSERT_TRUE(second);
    EXPECT_TRUE(near(pixelAt(second, 100, 100), kRed));
    SDL_FreeSurface(second);
    // The replacement went through a temporary file that is gone now.
    std::vector<std::string> left;
    for (auto& entry : std::filesystem::directory_iterator(pack.dir / "writable"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"screenshot.jpg"});

    Ptr<RenderTexture> rt = RenderTexture::create(32, 32);
    ASSERT_TRUE(rt);
    LogCapture logs;
    for (const char* bad : {"../escape.jpg", "sub/shot.jpg", "/tmp/shot.jpg", "", ".."})
        EXPECT_FALSE(rt->saveToFile(bad)) << bad;
    // This is where "../escape.jpg" would land, one level above the writable directory.
    EXPECT_FALSE(std::filesystem::exists(pack.dir / "escape.jpg"));
    EXPECT_EQ(logs.count("#### render target: refused to save under \"../escape.jpg\""), 1);
}

TEST(RenderTexture, RefusesSizesItCannotHold) {
    LogCapture logs;
    // One side out of range is enough for a refusal: zero, negative, or one above the limit. The
    // first element is spelled std::pair so that the type of the whole list can be deduced.
    for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {RenderTexture::kMaxSide + 1, 10}})
        EXPECT_FALSE(RenderTexture::create(w, h)) << w << "x" << h;
    EXPECT_TRUE(logs.contains("#### render target size 0x10 refused"));
    // The smallest size is accepted, and without a Headless created in this test.
    EXPECT_TRUE(RenderTexture::create(1, 1));
}
