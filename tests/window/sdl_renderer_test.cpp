#include "engine/backends/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/sprite_frame.h"
#include "engine/assets/texture_loader.h"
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

// Upright sprites are copied as rectangles, turned ones drawn as triangles: either way a sprite
// shows its picture the way its flips, turn and opacity say. The atlas page as one picture: red
// on the left, full height; white on the right, its upper two thirds.
TEST(SdlRenderer, DrawsSpritesAsTheirFlipsTurnAndOpacitySay) {
    constexpr Color4B kWhite{255, 255, 255, 255};
    constexpr Color4B kHalfRed{100, 15, 75, 255}; // half red over the blue
    struct Case {
        const char* name;
        bool flipX;
        float rotation;
        uint8_t opacity;
        Color4B upperLeft, upperRight, lowerLeft, lowerRight;
    };
    const Case cases[] = {
        {"as it is", false, 0, 255, kRed, kWhite, kRed, kBlue},
        {"flipped", true, 0, 255, kWhite, kRed, kBlue, kRed},
        {"half turn", false, 180, 255, kBlue, kRed, kWhite, kRed},
        {"quarter turn", false, 90, 255, kRed, kRed, kBlue, kWhite},
        {"half faded", false, 0, 128, kHalfRed, {128, 128, 188, 255}, kHalfRed, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnePixelPerPoint s;
        Ptr<Sprite> page = Sprite::create("frames.png"); // 84 x 60
        ASSERT_TRUE(page);
        page->setPosition({160, 284});
        page->setFlippedX(c.flipX);
        page->setRotation(c.rotation);
        page->setOpacity(c.opacity);
        s.scene->addChild(page);
        Ptr<RenderTexture> rt = s.draw();
        // A quarter turn clockwise stands the page up: red on top, white below it on the right.
        const bool upright = c.rotation != 90;
        const Vec2 upperLeft = upright ? Vec2{130, 305} : Vec2{150, 320};
        const Vec2 upperRight = upright ? Vec2{190, 305} : Vec2{170, 320};
        const Vec2 lowerLeft = upright ? Vec2{130, 262} : Vec2{145, 250};
        const Vec2 lowerRight = upright ? Vec2{190, 262} : Vec2{185, 250};
        EXPECT_TRUE(near(s.at(*rt, upperLeft.x, upperLeft.y), c.upperLeft)) << windowfix::describe(s.at(*rt, upperLeft.x, upperLeft.y));
        EXPECT_TRUE(near(s.at(*rt, upperRight.x, upperRight.y), c.upperRight)) << windowfix::describe(s.at(*rt, upperRight.x, upperRight.y));
        EXPECT_TRUE(near(s.at(*rt, lowerLeft.x, lowerLeft.y), c.lowerLeft)) << windowfix::describe(s.at(*rt, lowerLeft.x, lowerLeft.y));
        EXPECT_TRUE(near(s.at(*rt, lowerRight.x, lowerRight.y), c.lowerRight)) << windowfix::describe(s.at(*rt, lowerRight.x, lowerRight.y));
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

// Pictures of their own (text, a season's image files) are dropped once unused for a while, so
// relabelled text does not pile up; atlas pages, which every screen draws from, stay.
TEST(SdlRenderer, DropsUploadsUnusedForAWhileButKeepsAtlasPages) {
    OnePixelPerPoint s;
    windowfix::writeAtlas(s.dir, "photos.plist", {{"photo.png", 20, 20, kRed}}); // its page alone is used
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 568, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    {
        constexpr unsigned kIdleFrames = 3;
        SdlRenderer renderer(sdl, kIdleFrames);
        Ptr<Label> counter = Label::createWithTTF("0", "", 20);
        Ptr<Sprite> photo = Sprite::create("photos.png");
        Ptr<Sprite> card = Sprite::createWithSpriteFrameName("red.png");
        ASSERT_TRUE(counter && photo && card);
        auto frame = [&](bool withPictures) {
            renderer.beginFrame(ScenePixelMap::fromDirector(Director::shared()));
            counter->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
            if (withPictures)
                for (Sprite* sprite : {photo.get(), card.get()})
                    sprite->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
            renderer.endFrame();
        };
        for (int i = 1; i <= 40; ++i) {
            counter->setString(std::to_string(i));
            frame(true);
            EXPECT_LE(renderer.uploads().size(), kIdleFrames + 3) << "frame " << i;
        }
        EXPECT_TRUE(renderer.uploads().contains(*photo->getTexture()));
        for (unsigned i = 0; i <= kIdleFrames; ++i) frame(false);
        EXPECT_FALSE(renderer.uploads().contains(*photo->getTexture()));
        EXPECT_TRUE(renderer.uploads().contains(*card->getTexture()));
        frame(true);
        EXPECT_TRUE(renderer.uploads().contains(*photo->getTexture()));
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

namespace {

// A window's renderer on a surface: it uploads, and lets pictures read from files drop their
// decoded pixels once uploaded, as the desktop window does.
struct WindowRenderer {
    static constexpr unsigned kIdleFrames = 3;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 568, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlRenderer> renderer;

    WindowRenderer() {
        renderer = std::make_unique<SdlRenderer>(sdl, kIdleFrames);
        renderer->uploads().setReleasesFilePixels(true);
    }
    ~WindowRenderer() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void frame() {
        renderer->beginFrame(ScenePixelMap::fromDirector(Director::shared()));
        Director::shared().drawScene(*renderer);
        renderer->endFrame();
    }
    Color4B at(float x, float y) const { return pixelAt(surface, static_cast<int>(x), static_cast<int>(568 - y)); }
};

} // namespace

// Registering an atlas reads only its page's size. A page is decoded once a sprite of it is
// made, uploaded when first drawn, kept uploaded however long it goes unused, and its decoded
// pixels let go; a page no sprite was made of is never decoded.
TEST(SdlRenderer, DecodesAnAtlasPageOnlyOnceASpriteOfItIsMade) {
    OnePixelPerPoint s;
    windowfix::writeAtlas(s.dir, "more.plist", {{"green.png", 30, 30, {0, 200, 0, 255}}});
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("more.plist"));
    TextureLoader loader(2);
    WindowRenderer window;
    Texture* redPage = SpriteFrameCache::shared().getSpriteFrameByName("red.png")->getTexture();
    Texture* greenPage = SpriteFrameCache::shared().getSpriteFrameByName("green.png")->getTexture();
    for (Texture* page : {redPage, greenPage}) EXPECT_FALSE(page->isLoading() || page->hasPixels());

    ASSERT_TRUE(s.sprite("red.png", {100, 100}));
    EXPECT_TRUE(redPage->isLoading() || redPage->hasPixels());
    EXPECT_FALSE(greenPage->isLoading() || greenPage->hasPixels());

    for (unsigned i = 0; i <= 2 * WindowRenderer::kIdleFrames; ++i) window.frame();
    EXPECT_TRUE(near(window.at(100, 100), kRed));
    EXPECT_TRUE(window.renderer->uploads().contains(*redPage));
    EXPECT_FALSE(redPage->hasPixels());
    EXPECT_EQ(loader.pending(), 0u);
    // Another sprite of an uploaded page does not decode it again.
    ASSERT_TRUE(s.sprite("white.png", {200, 100}));
    EXPECT_FALSE(redPage->isLoading() || redPage->hasPixels());
    EXPECT_FALSE(greenPage->isLoading() || greenPage->hasPixels());
    EXPECT_FALSE(window.renderer->uploads().contains(*greenPage));
}

// The first frame of a screen is drawn while its pages may still be decoding: the draw waits for
// the loader thread that has the page, or decodes it itself when no thread has taken it yet, and
// shows the page's own pixels. A loader that goes with pictures still queued leaves them to be
// decoded when drawn.
TEST(SdlRenderer, ADrawBeforeItsPageIsDecodedWaitsAndShowsThePicture) {
    for (unsigned threads : {0u, 1u, 3u}) {
        SCOPED_TRACE(threads);
        OnePixelPerPoint s;
        windowfix::writeAtlas(s.dir, "more.plist", {{"green.png", 30, 30, {0, 200, 0, 255}}});
        windowfix::writeAtlas(s.dir, "most.plist", {{"grey.png", 20, 20, {90, 90, 90, 255}}});
        for (const char* atlas : {"more.plist", "most.plist"}) SpriteFrameCache::shared().addSpriteFramesWithFile(atlas);
        WindowRenderer window;
        {
            TextureLoader loader(threads);
            ASSERT_TRUE(s.sprite("grey.png", {50, 50}) && s.sprite("red.png", {100, 100}) &&
                        s.sprite("green.png", {200, 200}));
            window.frame();
            EXPECT_EQ(loader.pending(), 0u);
        }
        EXPECT_TRUE(near(window.at(50, 50), {90, 90, 90, 255}));
        EXPECT_TRUE(near(window.at(100, 100), kRed));
        EXPECT_TRUE(near(window.at(200, 200), {0, 200, 0, 255}));

        Ptr<Sprite> later;
        {
            TextureLoader givenUp(0);
            windowfix::writeAtlas(s.dir, "late.plist", {{"yellow.png", 20, 20, {220, 220, 0, 255}}});
            SpriteFrameCache::shared().addSpriteFramesWithFile("late.plist");
            later = s.sprite("yellow.png", {250, 50});
            ASSERT_TRUE(later && later->getTexture()->isLoading());
        }
        EXPECT_FALSE(later->getTexture()->isLoading());
        window.frame();
        EXPECT_TRUE(near(window.at(250, 50), {220, 220, 0, 255}));
    }
}

// A page that is missing or refused by its header leaves its atlas out (its frames then come from
// their callers' stand-ins), with a line saying why; one whose pixels turn out not to decode
// draws nothing and says so once.
TEST(SdlRenderer, AMissingRefusedOrBrokenPageIsLeftOutWithItsLogLine) {
    OnePixelPerPoint s;
    windowfix::writeAtlas(s.dir, "gone.plist", {{"gone.png", 10, 10, kRed}});
    std::filesystem::remove(s.dir / "gone.png");
    windowfix::writeAtlas(s.dir, "huge.plist", {{"huge.png", 10, 10, kRed}});
    windowfix::writeAtlas(s.dir, "broken.plist", {{"broken.png", 16, 16, kRed}});
    // Headers only: one declaring 8192 x 8192 pixels, one of 16 x 16 with nothing after it.
    std::ofstream(s.dir / "huge.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x20\0\0\0\x20\0", 24);
    std::ofstream(s.dir / "broken.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 24);
    TextureLoader loader(1);
    WindowRenderer window;
    LogCapture logs;
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("gone.plist"));
    EXPECT_TRUE(logs.contains("#### atlas gone.plist: texture gone.png not found"));
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("huge.plist"));
    EXPECT_TRUE(logs.contains("#### " + (s.dir / "huge.png").string() + " is 8192 x 8192 pixels, more than 4096 x 4096; not loaded"));
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("gone.png") || Sprite::createWithSpriteFrameName("huge.png"));

    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("broken.plist"));
    ASSERT_TRUE(s.sprite("broken.png", {100, 100}));
    window.frame();
    window.frame();
    EXPECT_TRUE(near(window.at(100, 100), kBlue));
    const std::string line = "#### cannot decode image " + (s.dir / "broken.png").string();
    EXPECT_EQ(std::count(logs.lines().begin(), logs.lines().end(), line), 1);
}
