#include "engine/backends/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets/sprite_frame.h"
#include "engine/assets/texture_decoding.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/grid.h"
#include "engine/nodes/label.h"
#include "engine/nodes/render_texture.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/scroll_view.h"
#include "engine/nodes/sprite.h"
#include "tests/support/test_resources.h"
#include "tests/window/window_fixture.h"

using namespace yume;
using windowfix::near;
using windowfix::pixelAt;

namespace {

constexpr Color4B kBlue{0, 0, 120, 255};
constexpr Color4B kRed{200, 30, 30, 255};

// Design area at one pixel per point, so scene (x, y) is pixel (x, 568 - y).
struct OnePixelPerPoint {
    Headless headless{Headless::Options{{320, 568}, {320, 568}, 1}};
    std::filesystem::path dir = fixture::makeDir("sdl_renderer");
    Ptr<Scene> scene = Scene::create();

    OnePixelPerPoint() {
        windowfix::writeAtlas(dir, "frames.plist",
                              {{"red.png", 40, 60, kRed}, {"white.png", 40, 40, {255, 255, 255, 255}}});
        FileUtils::shared().setResourceRoot(dir.string());
        FileUtils::shared().setSearchPaths({});
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAll();
        SpriteFrameCache::shared().addSpriteFramesWithFile("frames.plist");
        scene->addChild(LayerColor::create(kBlue, 320, 568), -1);
        Director::shared().runWithScene(scene);
    }
    ~OnePixelPerPoint() {
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAll();
        std::filesystem::remove_all(dir);
    }
    Ptr<Sprite> sprite(const char* frame, Vec2 at) {
        Ptr<Sprite> s = Sprite::createWithSpriteFrameName(frame);
        if (s) {
            s->setPosition(at);
            scene->addChild(s);
        }
        return s;
    }
    Ptr<RenderTexture> draw() {
        Ptr<RenderTexture> rt = RenderTexture::create(320, 568);
        rt->begin();
        Director::shared().drawScene(rt->getRenderer());
        rt->end();
        return rt;
    }
    static Color4B at(RenderTexture& rt, float x, float y) {
        return pixelAt(rt.getSurface(), static_cast<int>(x), static_cast<int>(568 - y));
    }
};

} // namespace

TEST(SdlRenderer, ClipsScrollViewsToTheirView) {
    OnePixelPerPoint s;
    Ptr<Node> content = Node::create();
    content->addChild(LayerColor::create(kRed, 320, 568));
    Ptr<ScrollView> view = ScrollView::create({100, 100}, content);
    view->setPosition(50, 50);
    s.scene->addChild(view);
    Ptr<RenderTexture> rt = s.draw();
    EXPECT_TRUE(near(s.at(*rt, 100, 100), kRed));
    EXPECT_TRUE(near(s.at(*rt, 55, 145), kRed));
    for (Vec2 outside : {Vec2{200, 100}, Vec2{100, 200}, Vec2{40, 100}, Vec2{100, 40}})
        EXPECT_TRUE(near(s.at(*rt, outside.x, outside.y), kBlue))
            << outside.x << "," << outside.y << " " << windowfix::describe(s.at(*rt, outside.x, outside.y));
}

// Pictures wholly beside the screen (the title's open doors) are not drawn, so their atlases need
// not be decoded or uploaded yet; one that reaches in by a pixel is.
TEST(SdlRenderer, LeavesPicturesWhollyOutsideTheScreenUnuploaded) {
    OnePixelPerPoint s;
    windowfix::writeAtlas(s.dir, "beside.plist", {{"door.png", 40, 40, {0, 200, 0, 255}}});
    SpriteFrameCache::shared().addSpriteFramesWithFile("beside.plist");
    Ptr<Sprite> door = s.sprite("door.png", {0, 284});
    Ptr<Sprite> red = s.sprite("red.png", {160, 284});
    ASSERT_TRUE(door && red);
    door->setAnchorPoint({1, 0.5f}); // its right edge on the screen's left edge
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 568, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    {
        SdlRenderer renderer(sdl);
        const auto drawFrame = [&] {
            renderer.beginFrame(ScenePixelMap::fromDirector(Director::shared()));
            Director::shared().drawScene(renderer);
            renderer.endFrame();
        };
        drawFrame();
        EXPECT_TRUE(renderer.uploads().contains(*red->getTexture()));
        EXPECT_FALSE(renderer.uploads().contains(*door->getTexture()));
        door->setPositionX(1);
        drawFrame();
        EXPECT_TRUE(renderer.uploads().contains(*door->getTexture()));
        EXPECT_TRUE(near(pixelAt(surface, 0, 284), {0, 200, 0, 255}));
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// A list taller than its view shows a light bar at the view's right edge, at the top of the view
// while the list's top is in view and at the bottom once it is scrolled to its end.
TEST(SdlRenderer, AListTallerThanItsViewShowsWhereItIsScrolled) {
    struct Case {
        const char* what;
        bool atTop;
        float barY, elsewhereY; // scene y of a point on the bar, and of one where it is not
    } cases[] = {{"the top in view", true, 140, 60}, {"scrolled to the end", false, 60, 140}};
    for (const Case& c : cases) {
        OnePixelPerPoint s;
        Ptr<Node> content = Node::create();
        content->addChild(LayerColor::create(kRed, 320, 568));
        Ptr<ScrollView> view = ScrollView::create({100, 100}, content);
        view->setContentSize({320, 568});
        view->setPosition(50, 50);
        if (c.atTop) view->setContentOffset(view->minContainerOffset());
        s.scene->addChild(view);
        Ptr<RenderTexture> rt = s.draw();
        // The bar: 3 points wide, 2 in from the right edge (x 145..148), 24 long.
        const Color4B bar = s.at(*rt, 146.5f, c.barY);
        EXPECT_FALSE(near(bar, kRed)) << c.what << " " << windowfix::describe(bar);
        EXPECT_GT(bar.g, 80) << c.what << ": lighter than the list";
        EXPECT_TRUE(near(s.at(*rt, 146.5f, c.elsewhereY), kRed)) << c.what;
        EXPECT_TRUE(near(s.at(*rt, 140, c.barY), kRed)) << c.what << ": the bar is thin";
    }
    // A list that fits its view has none.
    OnePixelPerPoint s;
    Ptr<Node> content = Node::create();
    content->addChild(LayerColor::create(kRed, 100, 100));
    Ptr<ScrollView> view = ScrollView::create({100, 100}, content);
    view->setContentSize({100, 100});
    view->setPosition(50, 50);
    s.scene->addChild(view);
    Ptr<RenderTexture> rt = s.draw();
    for (float y : {60.0f, 100.0f, 140.0f}) EXPECT_TRUE(near(s.at(*rt, 146.5f, y), kRed)) << y;
}

TEST(SdlRenderer, BlendsByTheNodesBlendMode) {
    struct Case {
        BlendMode blend;
        Color4B expected;
    };
    for (const Case& c : {Case{BlendMode::Alpha, {120, 0, 0, 255}}, Case{BlendMode::Additive, {120, 0, 120, 255}}}) {
        OnePixelPerPoint s;
        Ptr<Sprite> glow = s.sprite("white.png", {160, 284});
        ASSERT_TRUE(glow);
        glow->setColor({120, 0, 0});
        glow->setBlendMode(c.blend);
        Ptr<RenderTexture> rt = s.draw();
        Color4B got = s.at(*rt, 160, 284);
        EXPECT_TRUE(near(got, c.expected, 4)) << windowfix::describe(got);
    }
}

TEST(SdlRenderer, DrawsGridContentThroughItsProjectedMesh) {
    struct Case {
        const char* what;
        float depth;
        float redUpTo, blueFrom; // distance right of the card's centre
    };
    // The card is 40 points wide; a depth of half the eye distance doubles its size on screen.
    const float eye = 60 / 1.1547f;
    for (const Case& c : {Case{"flat", 0, 17, 23}, Case{"raised", eye / 2, 37, 43}}) {
        SCOPED_TRACE(c.what);
        OnePixelPerPoint s;
        Ptr<Sprite> card = s.sprite("red.png", {160, 284});
        ASSERT_TRUE(card);
        Ptr<Grid3D> grid = Grid3D::create(4, 4, card->getContentSize());
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) grid->setDepth(i, j, c.depth);
        card->setGrid(grid);
        Ptr<RenderTexture> rt = s.draw();
        EXPECT_TRUE(near(s.at(*rt, 160, 284), kRed));
        EXPECT_TRUE(near(s.at(*rt, 160 + c.redUpTo, 284), kRed)) << windowfix::describe(s.at(*rt, 160 + c.redUpTo, 284));
        EXPECT_TRUE(near(s.at(*rt, 160 + c.blueFrom, 284), kBlue))
            << windowfix::describe(s.at(*rt, 160 + c.blueFrom, 284));
    }
}

TEST(SdlRenderer, DropsUploadsUnusedForAWhileSoRelabelledTextDoesNotPileUp) {
    OnePixelPerPoint s;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 568, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    {
        constexpr unsigned kIdleFrames = 3;
        SdlRenderer renderer(sdl, kIdleFrames);
        Ptr<Label> counter = Label::createWithTTF("0", "", 20);
        Ptr<Sprite> card = Sprite::createWithSpriteFrameName("red.png");
        ASSERT_TRUE(counter && card);
        auto frame = [&](bool withCard) {
            renderer.beginFrame(ScenePixelMap::fromDirector(Director::shared()));
            counter->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
            if (withCard) card->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
            renderer.endFrame();
        };
        for (int i = 1; i <= 40; ++i) {
            counter->setString(std::to_string(i));
            frame(true);
            EXPECT_LE(renderer.uploads().size(), kIdleFrames + 2) << "frame " << i;
        }
        EXPECT_TRUE(renderer.uploads().contains(*card->getTexture()));
        for (unsigned i = 0; i <= kIdleFrames; ++i) frame(false);
        EXPECT_FALSE(renderer.uploads().contains(*card->getTexture()));
        frame(true);
        EXPECT_TRUE(renderer.uploads().contains(*card->getTexture()));
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// The atlases loaded at launch: decoded side by side, uploaded as each is ready, kept however
// long they go unused, and their decoded copies let go once uploaded.
TEST(SdlRenderer, PreloadedAtlasesAreKeptUploadedWithoutTheirDecodedPixels) {
    OnePixelPerPoint s;
    windowfix::writeAtlas(s.dir, "more.plist", {{"green.png", 30, 30, {0, 200, 0, 255}}});
    SpriteFrameCache::shared().addSpriteFramesWithFile("more.plist");
    // A PNG header with nothing after it: its size is known, its pixels cannot be decoded.
    std::ofstream(s.dir / "broken.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 24);
    ASSERT_TRUE(TextureCache::shared().addImage("broken.png"));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 568, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    {
        constexpr unsigned kIdleFrames = 3;
        SdlRenderer renderer(sdl, kIdleFrames);
        renderer.uploads().setReleasesFilePixels(true);
        const std::vector<Ptr<Texture>> all = TextureCache::shared().allBySize();
        ASSERT_EQ(all.size(), 3u);
        LogCapture logs;
        std::vector<Texture*> handed;
        decodeInParallel(all, [&](Texture& t) {
            handed.push_back(&t);
            renderer.uploads().preload(t);
        }, 2);
        EXPECT_EQ(handed.size(), 2u);
        EXPECT_TRUE(logs.contains("#### cannot decode image " + (s.dir / "broken.png").string()));

        Ptr<Sprite> red = Sprite::createWithSpriteFrameName("red.png");
        Ptr<Sprite> green = Sprite::createWithSpriteFrameName("green.png");
        ASSERT_TRUE(red && green);
        for (Texture* atlas : {red->getTexture(), green->getTexture()}) {
            EXPECT_TRUE(renderer.uploads().contains(*atlas));
            EXPECT_FALSE(atlas->hasPixels());
        }
        for (unsigned i = 0; i <= 2 * kIdleFrames; ++i) {
            renderer.beginFrame(ScenePixelMap::fromDirector(Director::shared()));
            renderer.endFrame();
        }
        EXPECT_TRUE(renderer.uploads().contains(*red->getTexture()));

        // Pictures made in memory have nothing to decode them from again and keep their pixels;
        // a released atlas decodes its file again when asked.
        Ptr<Texture> made = Texture::createFromSurface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(made && renderer.uploads().get(*made));
        EXPECT_TRUE(made->hasPixels());
        EXPECT_TRUE(red->getTexture()->getSurface());
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// At launch the first frame draws while the atlases are still being decoded: a picture read
// meanwhile is waited for (or decoded on the spot when no worker has taken it yet) and shows its
// own pixels, and it is still handed on, once, with the others; a decoding given up halfway
// leaves every picture to be decoded when first read.
TEST(SdlRenderer, PicturesReadWhileTheAtlasesAreDecodedShowTheirOwnPixels) {
    OnePixelPerPoint s;
    windowfix::writeAtlas(s.dir, "more.plist", {{"green.png", 30, 30, {0, 200, 0, 255}}});
    windowfix::writeAtlas(s.dir, "most.plist", {{"grey.png", 20, 20, {90, 90, 90, 255}}});
    for (const char* atlas : {"more.plist", "most.plist"}) SpriteFrameCache::shared().addSpriteFramesWithFile(atlas);
    Ptr<Sprite> red = Sprite::createWithSpriteFrameName("red.png");
    Ptr<Sprite> green = Sprite::createWithSpriteFrameName("green.png");
    Ptr<Sprite> grey = Sprite::createWithSpriteFrameName("grey.png");
    ASSERT_TRUE(red && green && grey);
    const std::vector<Ptr<Texture>> all = TextureCache::shared().allBySize();
    ASSERT_EQ(all.size(), 3u);
    // Each atlas's picture starts at its top left corner.
    const auto colourOf = [](Sprite& sprite) { return pixelAt(sprite.getTexture()->getSurface(), 1, 1); };
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        for (const Ptr<Texture>& t : all) t->releasePixels();
        std::vector<Texture*> handed;
        {
            ParallelDecoding decoding(all, threads);
            // The smallest comes last in the workers' queue; the largest is taken at once.
            EXPECT_TRUE(near(colourOf(*grey), {90, 90, 90, 255}));
            EXPECT_TRUE(near(colourOf(*red), kRed));
            grey->getTexture()->releasePixels(); // as an upload does
            decoding.finish([&](Texture& t) { handed.push_back(&t); });
            EXPECT_TRUE(decoding.isFinished());
        }
        std::vector<Texture*> expected;
        for (const Ptr<Texture>& t : all) expected.push_back(t.get());
        std::sort(handed.begin(), handed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(handed, expected);
        EXPECT_TRUE(near(colourOf(*green), {0, 200, 0, 255}));
    }

    for (const Ptr<Texture>& t : all) t->releasePixels();
    { ParallelDecoding givenUp(all, 1); }
    EXPECT_TRUE(near(colourOf(*grey), {90, 90, 90, 255}));
    EXPECT_TRUE(near(colourOf(*green), {0, 200, 0, 255}));
}
