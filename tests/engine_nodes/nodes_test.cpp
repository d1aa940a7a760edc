/*
 * Checks nodes by their geometry, text layout, particles and drawn shapes, and the director by its
 * scene changes and window scaling. A Headless object usually comes first, since it fixes the
 * window and design sizes and drives time through frame and advance; tests that need files then
 * make a resources fixture with a directory to write into. Sizes are given in points, so many
 * tests ask for a content scale of 1, where points and pixels agree. Where the drawing itself
 * matters, a node is visited directly with a renderer that stores vertices, and the test inspects
 * those. The sprite frame cache, the font cache, the file utilities and the director are shared
 * objects reached through shared().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/assets/font.h"
#include "engine/backends/headless/headless.h"
#include "engine/nodes/draw_node.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "tests/support/test_resources.h"

using namespace yume;

namespace {
// Keeps what nodes draw.
class CapturingRenderer : public Renderer {
public:
    // Grows with every draw call and is never cleared, so a test uses a fresh renderer for each
    // drawing it wants to look at alone.
    std::vector<Vertex> vertices;
    // Texture and blend mode are dropped: only positions, colours and texture coordinates can be
    // compared afterwards.
    void drawTriangles(const std::vector<Vertex>& v, Texture*, BlendMode) override {
        vertices.insert(vertices.end(), v.begin(), v.end());
    }
    // Clips and grids do nothing here, so captured vertices are neither cut nor bent by them.
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void beginGrid(const Grid3D&, const AffineTransform&) override {}
    void endGrid() override {}
};

// Compares within a thousandth of a point, because rotated boxes pass through sines and cosines
// and do not come out exact.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}
} // namespace

// With 320x568 pixels onto 320x568 points at scale 1, the 40x60 pixel card is also 40x60 points.
// The same card is reused throughout, so each step builds on the scale and rotation left by the
// one before.
TEST(Nodes, BoundingBoxThroughScaleAndRotation) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    fixture::Resources res("bbox");
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist"));
    auto card = Sprite::createWithSpriteFrameName("card.png");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->getContentSize(), Size(40, 60));
    card->setPosition(100, 200);
    // The position is the middle of the card: 100 - 40/2 = 80 and 200 - 60/2 = 170.
    expectRect(card->getBoundingBox(), 80, 170, 40, 60);

    // The axes scale separately about the middle: 40 * 0.5 = 20 wide from 100 - 10 = 90, and 60 *
    // 2 = 120 high from 200 - 60 = 140.
    card->setScale(0.5f, 2.0f);
    expectRect(card->getBoundingBox(), 90, 140, 20, 120);

    // A quarter turn swaps the sides of the box.
    card->setScale(0.5f);
    // The scaled card is 20x30, so turned it is 30x20, and its corner lies at 100 - 15 = 85, 200 -
    // 10 = 190.
    card->setRotation(90);
    expectRect(card->getBoundingBox(), 85, 190, 30, 20);

    // 30 degrees: the box around the turned 20x30 rectangle.
    card->setRotation(30);
    // Each side of the box adds the projections of both card sides: about 20 * 0.866 + 30 * 0.5 =
    // 32.3 wide and 20 * 0.5 + 30 * 0.866 = 36.0 high, still around (100, 200).
    float c = std::cos(30 * 3.14159265f / 180), s = std::sin(30 * 3.14159265f / 180);
    float w = 20 * c + 30 * s, h = 20 * s + 30 * c;
    expectRect(card->getBoundingBox(), 100 - w / 2, 200 - h / 2, w, h);

    // In a moved and scaled parent, the world box follows.
    auto parent = Node::create();
    parent->setPosition(10, 10);
    parent->setScale(2);
    // Turned back, the card's box in its parent is 20x30 at (90, 185). The parent doubles that and
    // then moves it by 10, giving a 40x60 box at (190, 380).
    card->setRotation(0);
    parent->addChild(card);
    expectRect(card->getWorldBoundingBox(), 10 + 2 * 90, 10 + 2 * 185, 40, 60);
}

// Children alternate between z -1 (even i) and z 1 (odd i), with tags 100 to 105 in order of
// adding. An unstable sort could still group them by z but would mix the tags inside a group.
TEST(Nodes, ZOrderIsStableAmongEqualZAndChildrenGoByTag) {
    Headless headless;
    auto parent = Node::create();
    // Raw pointers, valid only while the parent holds the children; the entry for tag 103 is not
    // used again once that child is removed.
    std::vector<Node*> made;
    for (int i = 0; i < 6; ++i) {
        auto n = Node::create();
        parent->addChild(n, i % 2 ? 1 : -1, 100 + i);
        made.push_back(n);
    }
    parent->sortAllChildren();
    std::vector<int> tags;
    for (auto& c : parent->getChildren()) tags.push_back(c->getTag());
    EXPECT_EQ(tags, (std::vector<int>{100, 102, 104, 101, 103, 105}));
    EXPECT_EQ(parent->getChildByTag(103), made[3]);
    parent->removeChildByTag(103);
    EXPECT_EQ(parent->getChildByTag(103), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 5u);
}

// A missing plist, frame name or image gives false or a null sprite instead of a failure later on,
// so callers can test the result.
TEST(Nodes, SpritesFromAtlasRotatedFramesAndImageFiles) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    fixture::Resources res("sprites");
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("missing.plist"));
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist"));
    auto wide = Sprite::createWithSpriteFrameName("wide.png");
    ASSERT_TRUE(wide);
    // A rotated frame lies on its side in the atlas: it takes 20x60 pixels there, while the sprite
    // made from it reports the upright 60x20.
    EXPECT_TRUE(wide->getSpriteFrame()->isRotated());
    EXPECT_EQ(wide->getContentSize(), Size(60, 20));
    EXPECT_EQ(wide->getSpriteFrame()->getRectInPixels(), Rect(64, 0, 20, 60));
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("nothing.png"));

    auto photo = Sprite::create("photo.png");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->getContentSize(), Size(30, 30));
    EXPECT_FALSE(Sprite::create("absent.jpg"));
}

TEST(Nodes, ContentScaleTurnsPixelsIntoPoints) {
    Headless headless; // 640x1136 pixels, scale 2
    fixture::Resources res("scale");
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist"));
    // The 40x60 pixel card is divided by the content scale of 2.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("card.png")->getContentSize(), Size(20, 30));
}

// The empty font name selects the default font. Widths are checked with a tolerance because they
// come from the font's own metrics, not from a formula.
TEST(Nodes, LabelsAreSizedByRealFontMetrics) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    auto one = Label::createWithTTF("こいこい", "", 20);
    ASSERT_TRUE(one);
    Size s = one->getContentSize();
    // A full-width Japanese character is about as wide as the font size.
    EXPECT_NEAR(s.width, 80, 8);
    // A line is at least as high as the font size and stays under 1.6 times it, which leaves room
    // for ascent, descent and spacing but not for a second line.
    EXPECT_GE(s.height, 20);
    EXPECT_LT(s.height, 32);

    auto bigger = Label::createWithTTF("こいこい", "", 40);
    EXPECT_NEAR(bigger->getContentSize().width, 2 * s.width, 4);

    // A box narrower than the text wraps it onto more lines, the box width kept.
    auto wrapped = Label::createWithTTF("猪鹿蝶は萩の猪、紅葉の鹿、牡丹の蝶の三枚でできる役です。", "", 14, Size(100, 0),
                                        TextHAlignment::Center);
    // The width is that of the box, not of the longest line. The zero height in Size(100, 0)
    // leaves the height to follow the number of lines.
    EXPECT_EQ(wrapped->getContentSize().width, 100);
    EXPECT_GE(wrapped->getLineCount(), 3);
    // One character gives the height of a single line at size 14, which the wrapped label must
    // repeat once per line.
    float lineHeight = Label::createWithTTF("月", "", 14)->getContentSize().height;
    EXPECT_NEAR(wrapped->getContentSize().height, lineHeight * static_cast<float>(wrapped->getLineCount()), 0.01);

    auto twoLines = Label::createWithTTF("五光\n四光", "", 14);
    EXPECT_EQ(twoLines->getLineCount(), 2);
}

// A name or a downloaded text of a million characters is cut, at a character boundary, so a
// label never takes gigabytes to draw.
TEST(Nodes, ALabelCutsAnOverlongText) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    std::string name;
    // Each round adds two characters of three UTF-8 bytes, so the text comes to 2,100,000 bytes.
    for (int i = 0; i < 350000; ++i) name += "白露";
    // The limit has to hold on both ways in, creation with a text and a later setString.
    auto made = Label::createWithTTF(name, "", 14, Size(280, 0));
    auto set = Label::createWithTTF("", "", 14);
    set->setString(name);
    for (Label* label : {made.get(), set.get()}) {
        const std::string& shown = label->getString();
        EXPECT_LE(shown.size(), Label::kMaxTextBytes);
        // Backing up to a character boundary costs at most two bytes with three-byte characters,
        // so a label that cut away more than it had to would fail here.
        EXPECT_GT(shown.size(), Label::kMaxTextBytes - 3);
        EXPECT_EQ(shown.size() % 3, 0u) << "whole characters";
        EXPECT_EQ(name.compare(0, shown.size(), shown), 0);
    }
    // Being cut once leaves nothing behind: a short text afterwards is shown whole.
    set->setString("白露");
    EXPECT_EQ(set->getString(), "白露");
}

// A counter rewritten many times between two reads is laid out for the text it shows when it is
// read or drawn: its size, box, lines and drawing are those of a label made with that text.
TEST(Nodes, ALabelRewrittenManyTimesShowsItsLastText) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    // Makes the reference label: one created with the text directly, never rewritten.
    auto made = [](const std::string& text, Size box = {}) { return Label::createWithTTF(text, "", 14, box); };
    auto counter = made("250 pt");
    counter->setPosition(200, 300);
    // Runs from "250 pt" down to "0 pt" without reading any size, so no layout is asked for
    // between the rewrites.
    for (int shown = 250; shown >= 0; --shown) counter->setString(std::to_string(shown) + " pt");
    // Most of those counts replace a text of their own length; the last one does too.
    EXPECT_EQ(counter->getString(), "0 pt");
    EXPECT_EQ(counter->getContentSize(), made("0 pt")->getContentSize());
    counter->setString("五光\n四光\n三光");
    auto fresh = made("五光\n四光\n三光");
    fresh->setPosition(200, 300);
    // Both labels stand at (200, 300), so equal boxes mean equal sizes and equal anchoring.
    const Rect box = fresh->getBoundingBox();
    expectRect(counter->getBoundingBox(), box.origin.x, box.origin.y, box.size.width, box.size.height);
    EXPECT_EQ(counter->getContentSize(), fresh->getContentSize());
    EXPECT_EQ(counter->getLineCount(), 3);

    // Nothing reads the size between this change and the visit, so drawing alone has to bring the
    // layout up to date from the three-line text.
    counter->setString("0 pt");
    CapturingRenderer renderer;
    counter->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    ASSERT_FALSE(renderer.vertices.empty());
    // The label is centred on x = 200, so its rightmost vertex lies half the width of "0 pt"
    // further right; vertices left from an older, wider text would reach beyond that.
    float right = renderer.vertices.front().position.x;
    for (const auto& v : renderer.vertices) right = std::max(right, v.position.x);
    EXPECT_NEAR(right, 200 + made("0 pt")->getContentSize().width / 2, 1e-3);

    // A size set by hand holds until the text, the font size or the box changes.
    counter->setString("こいこい");
    counter->setContentSize({10, 10});
    EXPECT_EQ(counter->getContentSize(), Size(10, 10));
    counter->setString("月");
    EXPECT_EQ(counter->getContentSize(), made("月")->getContentSize());
    counter->setString("猪鹿蝶は萩の猪、紅葉の鹿、牡丹の蝶の三枚でできる役です。");
    counter->setDimensions({100, 0});
    EXPECT_EQ(counter->getContentSize(), made("猪鹿蝶は萩の猪、紅葉の鹿、牡丹の蝶の三枚でできる役です。", {100, 0})->getContentSize());
    // At twice the font size fewer characters fit into the same 100 points, so the text needs more
    // lines than at size 14.
    counter->setFontSize(28);
    EXPECT_GT(counter->getLineCount(), made("猪鹿蝶は萩の猪、紅葉の鹿、牡丹の蝶の三枚でできる役です。", {100, 0})->getLineCount());
}

// One face per file and size, whatever name led to it; a name not found is the default font.
TEST(Nodes, FontsAreOpenedOncePerFileAndSize) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    // Fonts are compared by pointer, since sharing one face is the point: equal metrics alone
    // would not show that a file was opened only once.
    FontCache& fonts = FontCache::shared();
    Font* font = fonts.get("", 14);
    ASSERT_TRUE(font);
    EXPECT_EQ(fonts.get("", 14), font);
    EXPECT_EQ(fonts.get("no-such-font.ttf", 14), font);
    Font* bigger = fonts.get("", 28);
    ASSERT_TRUE(bigger);
    EXPECT_NE(bigger, font);
    // Asking by the default font's path finds the face already opened through the empty name, so
    // entries meet at the file and not at the name asked for.
    EXPECT_EQ(fonts.get(YUME_DEFAULT_FONT, 28), bigger);
    const int once = font->width("こいこい");
    EXPECT_GT(once, 0);
    // Measuring the same text a second time must give the first answer, whether or not the width
    // was remembered.
    EXPECT_EQ(font->width("こいこい"), once);
    EXPECT_NEAR(bigger->width("こいこい"), 2 * once, 4);
    EXPECT_EQ(font->width(""), 0);

    // Mapped from its file, the face measures and draws as one opened from the disk.
    TTF_Font* fromDisk = TTF_OpenFont(YUME_DEFAULT_FONT, 14);
    // Opened by the test itself and therefore closed at its end, unlike the faces from the cache,
    // which are left to it.
    ASSERT_TRUE(fromDisk);
    int diskWidth = 0, diskHeight = 0;
    TTF_SizeUTF8(fromDisk, "花札こいこい", &diskWidth, &diskHeight);
    EXPECT_EQ(font->width("花札こいこい"), diskWidth);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font->face(), "花札こいこい", SDL_Color{255, 255, 255, 255});
    SDL_Surface* drawnFromDisk = TTF_RenderUTF8_Blended(fromDisk, "花札こいこい", SDL_Color{255, 255, 255, 255});
    ASSERT_TRUE(drawn && drawnFromDisk);
    // Equal byte counts must hold before the comparison below, which reads that many bytes from
    // both surfaces.
    ASSERT_EQ(drawn->h * drawn->pitch, drawnFromDisk->h * drawnFromDisk->pitch);
    EXPECT_EQ(std::memcmp(drawn->pixels, drawnFromDisk->pixels, static_cast<size_t>(drawn->h * drawn->pitch)), 0);
    SDL_FreeSurface(drawn);
    SDL_FreeSurface(drawnFromDisk);
    TTF_CloseFont(fromDisk);
}

TEST(Nodes, ParticleSystemRemovedWhenFinishedWhenAsked) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    fixture::Resources res("particles");
    // The texture and the plist are written before the system is created, as creation reads them
    // by bare name from the fixture's directory.
    fixture::savePng(res.dir / "spark.png", 8, 8, 0xffffffff);
    ValueMap d{{"maxParticles", 20},       {"duration", 0.5},          {"emitterType", 0},
               {"particleLifespan", 0.4},  {"speed", 100},             {"angle", 90},
               {"startParticleSize", 8},   {"finishParticleSize", 2},  {"startColorAlpha", 1},
               {"finishColorAlpha", 0},    {"textureFileName", "spark.png"}, {"blendFuncDestination", 1}};
    ASSERT_TRUE(FileUtils::shared().writeValueMapToFile(d, (res.dir / "fire.plist").string()));
    EXPECT_FALSE(ParticleSystem::create("absent.plist"));

    auto scene = Scene::create();
    Director::shared().runWithScene(scene);
    auto fire = ParticleSystem::create("fire.plist");
    ASSERT_TRUE(fire);
    fire->setAutoRemoveOnFinish(true);
    scene->addChild(fire, 100);
    // At 0.3 s the emitter is inside its 0.5 s duration. At 0.6 s it has stopped, though particles
    // born late still live. The last of them, born by 0.5 s with a life of 0.4 s, are gone by 0.9
    // s, so at 1.1 s the system has left the scene.
    headless.advance(0.3);
    EXPECT_GT(fire->getParticleCount(), 5u);
    EXPECT_TRUE(fire->isActive());
    headless.advance(0.3);
    EXPECT_FALSE(fire->isActive());
    headless.advance(0.5);
    // The local pointer keeps the system alive after the scene lets go of it, so its parent can
    // still be asked for.
    EXPECT_EQ(fire->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Particle files with NaN, infinities and absurd numbers in them (hand-edited, or downloaded):
// the effect still runs, and every particle it draws has a finite place, size and colour.
TEST(Nodes, ParticlesFromNonFiniteNumbersDrawFinite) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    fixture::Resources res("particles_nan");
    // Each case is a fragment of plist text spliced into the dictionary below, so that nan, inf
    // and 1e300 arrive through the file parser as they would from a real file.
    const std::string cases[] = {
        "<key>startColorRed</key><real>nan</real><key>finishColorRed</key><real>nan</real>"
        "<key>startColorAlpha</key><real>inf</real><key>finishColorGreen</key><real>-inf</real>"
        "<key>startColorVarianceBlue</key><real>1e300</real><key>startParticleSize</key><real>8</real>",
        "<key>startParticleSize</key><real>inf</real><key>finishParticleSize</key><real>nan</real>"
        "<key>startParticleSizeVariance</key><real>1e300</real><key>startColorRed</key><real>0</real>",
        "<key>startParticleSize</key><real>-inf</real><key>finishParticleSize</key><real>inf</real>"
        "<key>particleLifespanVariance</key><real>inf</real><key>startColorRed</key><real>0</real>"
        "<key>rotationEnd</key><real>nan</real><key>speed</key><real>1e300</real>",
    };
    for (const std::string& numbers : cases) {
        SCOPED_TRACE(numbers);
        const std::string file = "<plist version=\"1.0\"><dict><key>maxParticles</key><integer>30</integer>"
                                 "<key>duration</key><real>-1</real><key>particleLifespan</key><real>0.5</real>"
                                 "<key>angle</key><real>90</real>" + numbers + "</dict></plist>";
        ASSERT_TRUE(writeFileAtomically((res.dir / "odd.plist").string(), file));
        auto scene = Scene::create();
        Director::shared().runWithScene(scene);
        auto odd = ParticleSystem::create("odd.plist");
        ASSERT_TRUE(odd);
        scene->addChild(odd);
        headless.advance(0.3);
        // Without this, an effect that emitted nothing would pass the loop over its vertices
        // untested.
        ASSERT_GT(odd->getParticleCount(), 0u);
        CapturingRenderer drawn;
        odd->visit(drawn, AffineTransform::identity(), 255, Color3B::white());
        ASSERT_FALSE(drawn.vertices.empty());
        for (const Vertex& v : drawn.vertices) {
            // Vertices are corners, so a particle's size and rotation are already worked into
            // these positions, and a bad value in either would show here too.
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
            EXPECT_EQ(v.color.r, 0) << "NaN and zero red both draw without red";
        }
    }
}

// The particles' generator is std::mt19937's sequence, however it is seeded, and words taken to be
// tempered later are the same draws, also across a refill of the state.
TEST(Nodes, ParticleGeneratorGivesTheStandardSequence) {
    using Standard = std::mersenne_twister_engine<uint32_t, 32, 624, 397, 31, 0x9908b0df, 11, 0xffffffff, 7,
                                                  0x9d2c5680, 15, 0xefc60000, 18, 1812433253>;
    for (uint32_t seed : {0u, 1u, 5489u, 20240611u, 0xffffffffu}) {
        SCOPED_TRACE(seed);
        // The reference is spelled out with uint32_t because the result type of std::mt19937 may
        // be wider than 32 bits on some platforms.
        Standard standard(seed);
        MersenneTwister32 ours(seed);
        // The state holds 624 words, so 700 draws pass one refill and stop 76 words into the next
        // block.
        for (int i = 0; i < 700; ++i) ASSERT_EQ(ours(), standard()) << "draw " << i;
        uint32_t words[1300];
        ours.takeWords(words, 1); // one alone, then a run over the next refill
        // Starting at draw 701, this run goes over the refills after draws 1248 and 1872, so
        // takeWords must join its output across blocks.
        ours.takeWords(words + 1, std::size(words) - 1);
        for (size_t i = 0; i < std::size(words); ++i)
            ASSERT_EQ(MersenneTwister32::temper(words[i]), standard()) << "word " << i;
        // Two equal sequences, one for each generator. Reseeding happens in the middle of a block,
        // after 2000 draws, so the old position must be forgotten as well as the old state.
        std::seed_seq a{seed, ~seed}, b{seed, ~seed};
        standard.seed(a);
        ours.seed(b);
        for (int i = 0; i < 700; ++i) ASSERT_EQ(ours(), standard()) << "draw after seed_seq " << i;
    }
}

// Particles not drawn are moved through the frames they missed once they are drawn: two systems
// with the same draws, one drawn every frame and one drawn seldom (once after more frames than
// are kept), draw exactly the same.
TEST(Nodes, ParticlesDrawTheSameHoweverSeldomTheyAreDrawn) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    fixture::Resources res("particles_seldom");
    const ValueMap common{{"maxParticles", 40},         {"duration", -1},
                          {"particleLifespan", 0.8},    {"particleLifespanVariance", 0.7},
                          {"angle", 70},                {"angleVariance", 50},
                          {"speed", 90},                {"speedVariance", 30},
                          {"startParticleSize", 10},    {"finishParticleSize", 2},
                          {"rotationEnd", 200},         {"rotationEndVariance", 90},
                          {"startColorAlpha", 1},       {"startColorVarianceRed", 0.5},
                          {"finishColorAlpha", 0}};
    const std::pair<const char*, ValueMap> emitters[] = {
        {"gravity", {{"emitterType", 0}, {"gravityy", -120}, {"radialAcceleration", -40},
                     {"tangentialAcceleration", 60}, {"sourcePositionVariancex", 15}}},
        {"radial", {{"emitterType", 1}, {"maxRadius", 100}, {"maxRadiusVariance", 20}, {"minRadius", 4},
                    {"rotatePerSecond", 120}, {"rotatePerSecondVariance", 60}}},
    };
    for (const auto& [name, own] : emitters) {
        SCOPED_TRACE(name);
        ValueMap d = common;
        // The emitter's own keys are laid over the common ones, giving one complete file per
        // emitter type.
        for (const auto& [key, value] : own) d[key] = value;
        const std::string file = std::string(name) + ".plist";
        ASSERT_TRUE(FileUtils::shared().writeValueMapToFile(d, (res.dir / file).string()));
        auto scene = Scene::create();
        Director::shared().runWithScene(scene);
        auto everyFrame = ParticleSystem::create(file), seldom = ParticleSystem::create(file);
        ASSERT_TRUE(everyFrame && seldom);
        for (auto& system : {everyFrame, seldom}) {
            // Seeded alike before the first frame, both systems make the same random choices; any
            // difference later comes from how often they are drawn.
            system->setRandomSeed(99);
            system->setPosition({160, 100});
            scene->addChild(system);
        }
        for (int frame = 1; frame <= 1600; ++frame) {
            // The emitter jumps now and then, to x = 170 at frame 200 and x = 240 at frame 1600,
            // so catching up has to respect where it stood when each particle was born.
            if (frame % 200 == 0) everyFrame->setPosition({160.f + frame / 20.f, 100});
            seldom->setPosition(everyFrame->getPosition());
            // Every third frame lasts 1/24 s and the others 1/60 s. Catching up in one long step,
            // or in equal steps, would not land on the same places.
            headless.frame(frame % 3 ? 1.0 / 60 : 1.0 / 24);
            CapturingRenderer first;
            everyFrame->visit(first, AffineTransform::identity(), 255, Color3B::white());
            // The seldom drawn system is visited after 300 frames and then after 1300 more, while
            // the other has been visited on every frame.
            if (frame != 300 && frame != 1600) continue;
            CapturingRenderer second;
            seldom->visit(second, AffineTransform::identity(), 255, Color3B::white());
            ASSERT_FALSE(first.vertices.empty());
            ASSERT_EQ(first.vertices.size(), second.vertices.size()) << "frame " << frame;
            for (size_t i = 0; i < first.vertices.size(); ++i) {
                const Vertex &a = first.vertices[i], &b = second.vertices[i];
                // Compared exactly, with no tolerance: catching up must repeat the same
                // floating-point steps in the same order, as regrouping them could change the last
                // bits.
                ASSERT_TRUE(a.position == b.position && a.color == b.color && a.texCoord == b.texCoord)
                    << "frame " << frame << ", vertex " << i;
            }
        }
    }
}

// A particle file written again is read again, however soon and whatever its size.
TEST(Nodes, ParticleFileWrittenAgainIsReadAgain) {
    Headless headless(Headless::Options{{320, 568}, {320, 568}, 1});
    fixture::Resources res("particles_rewritten");
    const std::string path = (res.dir / "spark.plist").string();
    // 20 and 35 have the same number of digits, so file size would not tell those writes apart,
    // and they follow so closely that a coarse time stamp might not either. The repeated 35 covers
    // a rewrite with the same contents.
    for (int most : {20, 35, 35, 7}) {
        ValueMap d{{"maxParticles", most}, {"duration", 0.5}, {"particleLifespan", 0.4}};
        ASSERT_TRUE(FileUtils::shared().writeValueMapToFile(d, path));
        auto spark = ParticleSystem::create("spark.plist");
        ASSERT_TRUE(spark);
        EXPECT_EQ(spark->getTotalParticles(), most);
    }
}

TEST(Nodes, DrawNodeKeepsItsShapes) {
    auto dn = DrawNode::create();
    // A polygon of four points makes two triangles, and the border width of 0 adds none.
    dn->drawPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 0, 0, 1}, 0, {});
    EXPECT_EQ(dn->getTriangleCount(), 2u);
    dn->drawSegment({0, 0}, {10, 10}, 1, {1, 1, 1, 1});
    // Shapes add up until clear: the count still includes the polygon's two, so the segment alone
    // must have brought more than two.
    EXPECT_GT(dn->getTriangleCount(), 4u);
    dn->clear();
    EXPECT_EQ(dn->getTriangleCount(), 0u);
}

TEST(Director, ReplaceSceneAtOnceAndShowAllGeometry) {
    Headless headless(Headless::Options{{1080, 1920}, {320, 568}, 2});
    auto& d = Director::shared();
    // Visible size and origin stay those of the design, whatever the window measures; the view
    // scale is the smaller of the two ratios, so the whole design fits.
    EXPECT_EQ(d.getVisibleSize(), Size(320, 568));
    EXPECT_EQ(d.getVisibleOrigin(), Vec2(0, 0));
    // 1080/320 = 3.375 across, 1920/568 = 3.38 down: letterboxed left and right by nothing much.
    EXPECT_NEAR(d.getViewScaleX(), 3.375, 1e-4);
    // The middle of the window is the middle of the design, 320 / 2 = 160 and 568 / 2 = 284.
    Vec2 centre = d.convertToGL({540, 960});
    EXPECT_NEAR(centre.x, 160, 0.01);
    EXPECT_NEAR(centre.y, 284, 0.01);

    auto first = Scene::create(), second = Scene::create();
    d.runWithScene(first);
    int leftFired = 0;
    first->scheduleOnce([&](float) { ++leftFired; }, 0.1f, "x");
    // No frame runs between this call and the checks, so the change must be complete when
    // replaceScene returns.
    d.replaceScene(second);
    EXPECT_EQ(d.getRunningScene(), second.get());
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    // Goes well past the 0.1 s timer. The test still holds the first scene, so a silent timer
    // shows that leaving the stage cancelled it, not that the scene was destroyed.
    headless.advance(0.5);
    EXPECT_EQ(leftFired, 0); // the old scene was cleaned up
}
