/*
 * Drives the match scene's yaku announcements on a headless clock and checks what appears, where,
 * for how long, and when the flow goes on. The fixture writes an atlas and particle files before a
 * scene runs. Most tests then fill the scene's effect list directly, while the first one lets the
 * round queue it, and showYaku starts the sequence. Elements are found among the scene's direct
 * children by node name, so names, z-orders and positions are the contract under test. Time moves
 * only through f.headless.advance, so checks made straight after showYaku see the opening state of
 * an announcement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/nodes/particle_system.h"
#include "engine/services/plist.h"
#include "match/yaku_effect_points.h"
#include "match/yaku_effects.h"
#include "match_fixture.h"

using namespace yume;

namespace {

// The match scene with the announcement's inputs open to the test.
class AnnounceScene : public TableScene {
  public:
    using GameScene::_winH;
    using GameScene::_winW;
    using GameScene::_yakuEffectList;
    using GameScene::_yField;
};

// The fixture writes one small definition under each of these names. The names double as node
// names: the tests look up particle nodes by the file they were made from.
constexpr const char* kParticleFiles[] = {
    "bigfire2.plist",     "gokou_hanabira.plist", "kabuki.plist", "rain.plist",
    "inoshikachou.plist", "akafuda.plist",        "aofuda.plist", "sakura_fubuki.plist",
    "kamifubuki_x.plist", "kamifubuki_y.plist",
};

// Every picture the announcements use, except "yaku_7.png": its announcement shows how a
// missing title keeps the flow going.
std::vector<std::string> effectFrames() {
    std::vector<std::string> names;
    // Gives yaku_0 to yaku_11 without 7. A picture added here for 7 would turn the missing-title
    // case of the first test into an ordinary one.
    for (int i = 0; i < 12; ++i)
        if (i != 7) names.push_back("yaku_" + std::to_string(i) + ".png");
    for (int i = 0; i < 6; ++i)
        names.push_back("fuji_" + std::to_string(i) + ".png");
    for (int i = 1; i <= 4; ++i)
        names.push_back("suiteki_" + std::to_string(i) + ".png");
    // These nine numbers are the same set as the flowers table in the raindrop and flower test; 1,
    // 2 and 3 are not among them.
    for (int i : {0, 4, 5, 6, 7, 8, 9, 10, 11})
        names.push_back("flower_" + std::to_string(i) + ".png");
    for (const char* n :
         {"aoi.png", "effect_kiku_l.png", "effect_kiku_r.png", "effect_fusuma_l.png", "effect_fusuma_r.png",
          "samurai.png", "kabuki.png", "kumo_left.png", "kumo_right.png", "gokou_tree.png",
          "effect_inoshishi.png", "effect_shika.png", "effect_chou.png", "sakura_left.png",
          "sakura_right.png", "tsuki.png", "bg_yogore_0.png", "bg_yogore_1.png"})
        names.push_back(n);
    return names;
}

// A fixture atlas on the card fixture's page and short particle files, in the writable
// directory, found through the search paths.
struct AnnounceFixture : MatchFixture {
    AnnounceFixture() {
        // Every frame is the same 40 by 30 rectangle at the page's origin, so the pictures differ
        // by name alone. That is enough because no test here looks at pixels.
        ValueMap frames;
        for (const std::string& name : effectFrames())
            frames[name] = ValueMap{{"frame", "{{0,0},{40,30}}"},
                                    {"offset", "{0,0}"},
                                    {"rotated", false},
                                    {"sourceColorRect", "{{0,0},{40,30}}"},
                                    {"sourceSize", "{40,30}"}};
        ValueMap meta{{"format", 2}, {"textureFileName", "cardTexture1.png"}};
        write("announce_effects.plist", Value(ValueMap{{"frames", frames}, {"metadata", meta}}));
        // Half a second of emission, particles living 0.2 s: gone well within an announcement.
        for (const char* file : kParticleFiles)
            write(file, Value(ValueMap{{"maxParticles", 4}, {"duration", 0.5}, {"particleLifespan", 0.2}}));
        // The files are written first, then their directory joins the search path, and only then
        // is the atlas loaded, since it is asked for by bare name. Loading it earlier would look
        // for a file that cannot be found yet.
        FileUtils::shared().addSearchPath(writable.string());
        SpriteFrameCache::shared().addSpriteFramesWithFile("announce_effects.plist");
    }
    void write(const std::string& name, const Value& value) {
        writeFileAtomically((writable / name).string(), plist::serialize(value));
    }
};

// Looks at direct children only, not at deeper descendants, and keeps their order. The pointers
// are borrowed from the layer, so they are good only while the nodes stay alive; look them up
// again after the clock has moved past their removal.
std::vector<Node*> named(Node* layer, const std::string& name) {
    std::vector<Node*> nodes;
    for (const auto& child : layer->getChildren())
        if (child->getName() == name) nodes.push_back(child.get());
    return nodes;
}

// Records a failure unless exactly one child has the name, but does not stop the test. With none
// it returns null, which callers must check; with several it returns the first.
Node* one(Node* layer, const std::string& name) {
    std::vector<Node*> nodes = named(layer, name);
    EXPECT_EQ(nodes.size(), 1u) << name;
    return nodes.empty() ? nullptr : nodes.front();
}

// Cards a celebration shows: its own card sprites, above the table's.
std::vector<Card*> shownCards(Node* layer) {
    // Celebration cards are expected at z-order 181 or 182, so 181 is the lowest that counts. The
    // result keeps child order, which lets the celebration test compare it index by index with the
    // expected cards.
    std::vector<Card*> cards;
    for (const auto& child : layer->getChildren())
        if (auto* card = dynamic_cast<Card*>(child.get()); card && child->getLocalZOrder() >= 181)
            cards.push_back(card);
    return cards;
}

// Reads the titles back from the log, so the capture must exist before showYaku runs. Lines of
// another form are skipped, and %31s leaves room for the terminating zero in the 32-byte buffer.
std::vector<std::string> announcedInOrder(const LogCapture& capture) {
    std::vector<std::string> names;
    char name[32];
    for (const std::string& line : capture.lines())
        if (std::sscanf(line.c_str(), "### yaku_sprite %31s", name) == 1) names.push_back(name);
    return names;
}

// Half of a 1/60 s frame. Added to an advance, it carries the clock just past an ending that would
// otherwise fall exactly on the boundary and be at the mercy of rounding.
constexpr float kFrame = 1.0f / 120;

} // namespace

TEST(Announce, NewYakuAreAnnouncedKasuFirstAndHoldTheFlowForTheirStay) {
    struct Case {
        const char* what;
        std::vector<int> formed;
        std::vector<std::string> order;
        // How long each title holds the flow, from its entrance until it has gone.
        std::vector<double> lasts;
    };
    // The order runs from the highest index down, which puts the counting yaku (9 to 11) first.
    // They stay 1.3 s, a set yaku with another title after it 1.5 s, and a set yaku that comes
    // last 2.0 s. For {0, 3, 9, 11} that makes 1.3 + 1.3 + 1.5 + 2.0 = 6.1 s, well inside the 10 s
    // the loop below runs.
    const Case cases[] = {
        {"one set yaku", {5}, {"yaku_5.png"}, {2.0}},
        {"one counting yaku", {11}, {"yaku_11.png"}, {1.3}},
        {"counting yaku before set ones",
         {0, 3, 9, 11},
         {"yaku_11.png", "yaku_9.png", "yaku_3.png", "yaku_0.png"},
         {1.3, 1.3, 1.5, 2.0}},
        {"a counting yaku after a set one is brief even when last",
         {1, 10},
         {"yaku_10.png", "yaku_1.png"},
         {1.3, 2.0}},
        {"a missing title picture keeps its time", {7, 8}, {"yaku_8.png", "yaku_7.png"}, {1.5, 2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case keeps the cases apart. It is declared before the scene so
        // that it is destroyed after the local scene pointer.
        AnnounceFixture f;
        auto scene = f.runScene<AnnounceScene>();
        for (int index : c.formed)
            scene->roundState().yakuNow[index] = true;
        // The round has to be in TurnOver for EndTurn to be applied, and the announcements are
        // queued only after that has succeeded.
        scene->roundState().phase = match::Phase::TurnOver;
        match::Events events;
        ASSERT_TRUE(scene->_round.apply({match::PlayKind::EndTurn}, events));
        scene->queueAnnouncements();
        // The callback reads now by reference while advance is running, before the loop adds the
        // frame. It therefore records one frame less than the sample that first finds the title
        // gone, which is why a frame is added in the check at the end. The -1 means not yet
        // called, and a second call would fail the expectation inside.
        double now = 0, continuedAt = -1;
        scene->setAfterYakuShown([&] {
            EXPECT_LT(continuedAt, 0) << "the flow went on twice";
            continuedAt = now;
        });
        LogCapture capture;
        scene->showYaku();

        // Frame by frame: when each title is first and last on screen. Only one is up at a time.
        const double frame = 1.0 / 60;
        // A value of -1 means not seen yet, or not gone yet. Each title is sampled before the
        // clock advances, so one that is up straight after showYaku gets a shown time of 0.
        std::vector<double> shown(c.order.size(), -1), gone(c.order.size(), -1);
        for (; now < 10; now += frame) {
            int up = 0;
            for (size_t i = 0; i < c.order.size(); ++i) {
                // Presence is judged by node name, so the title without a picture must still put a
                // node called yaku_7.png into the scene for its stay to be measured.
                const bool here = !named(scene.get(), c.order[i]).empty();
                up += here;
                if (here && shown[i] < 0) shown[i] = now;
                if (!here && shown[i] >= 0 && gone[i] < 0) gone[i] = now;
            }
            EXPECT_LE(up, 1) << now;
            f.headless.advance(frame);
        }
        EXPECT_EQ(announcedInOrder(capture), c.order);
        for (size_t i = 0; i < c.order.size(); ++i) {
            SCOPED_TRACE(c.order[i]);
            // A title that never appeared or never left still has -1 here, and the case stops
            // before the durations below are worked out from it.
            ASSERT_GE(gone[i], 0);
            // The title's own time, to within the frame it ended in.
            EXPECT_GE(gone[i] - shown[i], c.lasts[i] - 1e-6);
            EXPECT_LE(gone[i] - shown[i], c.lasts[i] + frame + 1e-6);
            // The next one starts in the frame this one goes.
            if (i + 1 < c.order.size()) {
                EXPECT_NEAR(shown[i + 1], gone[i], 1e-6);
            }
        }
        // The flow goes on exactly when the last title has gone, and only then.
        EXPECT_NEAR(continuedAt + frame, gone.back(), 1e-6);
        EXPECT_TRUE(scene->getYakuEffectList().empty());
    }
}

TEST(Announce, TheKoikoiMoodChangesTheSoundAndTheTitlesEntrance) {
    struct Case {
        const char* what;
        int koikoi, phase, index;
        const char* sound;
        bool fromSide, fire;
    };
    // The mood changes se_yaku.mp3 to se_yaku2.mp3 and moves the title's start from the centre to
    // a side, while 五光 keeps se_method.mp3 either way. Fire comes only with both the mood and a
    // counting yaku, so index 6 in the mood has none and index 9 has it.
    const Case cases[] = {
        {"calm, player, set yaku", 0, 4, 5, "se_yaku.mp3", false, false},
        {"calm, computer, counting yaku", 0, 12, 10, "se_yaku.mp3", false, false},
        {"calm, 五光", 0, 4, 0, "se_method.mp3", false, false},
        {"mood, player, set yaku", 1, 4, 6, "se_yaku2.mp3", true, false},
        {"mood, 五光", 1, 12, 0, "se_method.mp3", true, false},
        {"mood, player, counting yaku", 1, 4, 9, "se_yaku2.mp3", true, true},
        {"mood, computer, counting yaku", 1, 12, 11, "se_yaku2.mp3", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnnounceFixture f;
        auto scene = f.runScene<AnnounceScene>();
        scene->roundState().koikoi = c.koikoi;
        // The phase number of a case serves only to tell who moves: above 9 is the computer, so 12
        // means the computer and 4 the player.
        scene->roundState().computerMoves = c.phase > 9;
        const std::string name = "yaku_" + std::to_string(c.index) + ".png";
        scene->_yakuEffectList = {name};
        scene->showYaku();

        const float W = scene->_winW, yField = scene->_yField;
        // The entrance starts at the mover's edge: x = 0 for the computer and x = W for the
        // player.
        const float side = c.phase > 9 ? 0.0f : W;
        EXPECT_EQ(f.audio.effectsPlayed(), std::vector<std::string>{c.sound});
        Node* title = one(scene.get(), name);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getLocalZOrder(), 180);
        EXPECT_EQ(title->getOpacity(), 0);
        EXPECT_AT(title->getPosition(), (Vec2{c.fromSide ? side : W / 2, yField}));
        std::vector<Node*> fire = named(scene.get(), "bigfire2.plist");
        // The count is asserted, not merely expected, because fire[0] is used below.
        ASSERT_EQ(fire.size(), c.fire ? 1u : 0u);
        if (c.fire) {
            EXPECT_EQ(fire[0]->getLocalZOrder(), 181);
            EXPECT_AT(fire[0]->getPosition(), (Vec2{side, yField - 20}));
        }

        // The title starts fully transparent and must be opaque and centred once its 0.1 s
        // entrance is over. The fire is checked a further 0.05 s on, at about 0.158 s.
        f.headless.advance(0.1f + kFrame);
        EXPECT_EQ(title->getOpacity(), 255);
        EXPECT_AT(title->getPosition(), (Vec2{W / 2, yField}));
        f.headless.advance(0.05f);
        if (c.fire) EXPECT_AT(fire[0]->getPosition(), (Vec2{W / 2, yField - 20}));
    }
}

TEST(Announce, EachCelebrationShowsItsCardsAndPicturesAndClearsWithinItsAnnouncement) {
    struct Placed {
        const char* name;
        float x, y; // fractions of W and H; y < 0 means yField
        int z;
    };
    struct Case {
        int index;
        int phase;
        std::vector<int> brights; // the mover's 20-point pile
        std::vector<int> cards;
        std::vector<float> xs;
        int cardZ;
        std::vector<Placed> placed;
        std::vector<std::pair<const char*, size_t>> counted;
    };
    // Yaku 2 and 3 take their cards from the mover's pile. For 2, card 114 leads and the first
    // three others follow in pile order: {124, 114, 14, 84, 34} gives {114, 124, 14, 84}. For 3,
    // card 114 is left out and the first three others remain: {114, 84, 14, 124, 34} gives {84,
    // 14, 124}. The remaining cases leave the pile empty and still expect a full set of cards.
    const Case cases[] = {
        {0,
         4,
         {},
         {14, 34, 84, 114, 124},
         {0.1f, 0.3f, 0.5f, 0.7f, 0.9f},
         181,
         {{"gokou_hanabira.plist", 0.5f, 0.8f, 180}, {"aoi.png", 0.5f, -1, 178}},
         {{"effect_kiku_l.png", 1}, {"effect_kiku_r.png", 1}, {"fuji_0.png", 2}, {"fuji_5.png", 1}}},
        {1,
         4,
         {},
         {14, 34, 84, 124},
         {0.2f, 0.4f, 0.6f, 0.8f},
         181,
         {{"kabuki.plist", 0.5f, 0.8f, 180},
          {"effect_fusuma_l.png", 0, -1, 178},
          {"effect_fusuma_r.png", 1, -1, 178}},
         {{"samurai.png", 1}, {"kabuki.png", 1}}},
        {2,
         11,
         {124, 114, 14, 84, 34},
         {114, 124, 14, 84},
         {0.2f, 0.4f, 0.6f, 0.8f},
         182,
         {{"rain.plist", 0.5f, 0.68f, 178},
          {"kumo_left.png", 0, 0.7f, 179},
          {"kumo_right.png", 1, 0.65f, 179}},
         {}},
        {3,
         4,
         {114, 84, 14, 124, 34},
         {84, 14, 124},
         {0.25f, 0.5f, 0.75f},
         182,
         {{"gokou_tree.png", 0.5f, -1, 179}},
         {}},
        {4,
         4,
         {},
         {74, 104, 64},
         {0.25f, 0.5f, 0.75f},
         181,
         {{"effect_inoshishi.png", 0.25f, 0.6f, 178},
          {"effect_shika.png", 0.5f, 0.6f, 178},
          {"effect_chou.png", 0.8f, 0.6f, 178},
          {"inoshikachou.plist", 0.5f, 0.65f, 181}},
         {}},
        {5, 4, {}, {13, 23, 33}, {0.25f, 0.5f, 0.75f}, 181, {{"akafuda.plist", 1, 1, 179}}, {}},
        {6, 12, {}, {63, 93, 103}, {0.25f, 0.5f, 0.75f}, 181, {{"aofuda.plist", 1, 1, 179}}, {}},
        {7,
         4,
         {},
         {34, 94},
         {0.4f, 0.6f},
         181,
         {{"sakura_fubuki.plist", 0.5f, 0.5f, 179}},
         {{"sakura_left.png", 1}, {"sakura_right.png", 1}}},
        {8,
         4,
         {},
         {84, 94},
         {0.4f, 0.6f},
         181,
         {{"tsuki.png", 0.5f, 0.65f, 178}},
         {{"bg_yogore_0.png", 1}, {"bg_yogore_1.png", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("yaku " + std::to_string(c.index));
        AnnounceFixture f;
        auto scene = f.runScene<AnnounceScene>();
        // The same test on the phase picks the pile on the next line. The two must agree, or the
        // brights would lie with the player who is not moving.
        scene->roundState().computerMoves = c.phase > 9;
        (c.phase > 9 ? scene->_cardEnemy_20_List : scene->_cardYour_20_List) = scene->cards(c.brights);
        scene->adoptLists();
        // Counted once the pile is in place and before showYaku, so the comparison at the end
        // covers just what the announcement added.
        const size_t before = scene->getChildrenCount();
        bool continued = false;
        scene->setAfterYakuShown([&continued] { continued = true; });
        scene->_yakuEffectList = {"yaku_" + std::to_string(c.index) + ".png"};
        scene->showYaku();

        const float W = scene->_winW, H = scene->_winH;
        std::vector<Card*> cards = shownCards(scene.get());
        // Asserted because the loop below indexes the expected cards and positions by the same i.
        ASSERT_EQ(cards.size(), c.cards.size());
        for (size_t i = 0; i < cards.size(); ++i) {
            EXPECT_EQ(cards[i]->getCardIdNo(), c.cards[i]);
            EXPECT_EQ(cards[i]->getLocalZOrder(), c.cardZ);
            EXPECT_AT(cards[i]->getPosition(), (Vec2{c.xs[i] * W, 0.4f * H}));
        }
        for (const Placed& p : c.placed) {
            SCOPED_TRACE(p.name);
            Node* node = one(scene.get(), p.name);
            // The helper has already recorded the failure, so skipping here lets the remaining
            // pictures still be checked.
            if (!node) continue;
            EXPECT_EQ(node->getLocalZOrder(), p.z);
            EXPECT_AT(node->getPosition(), (Vec2{p.x * W, p.y < 0 ? scene->_yField : p.y * H}));
        }
        for (const auto& [name, count] : c.counted)
            EXPECT_EQ(named(scene.get(), name).size(), count) << name;

        // Every element has gone by the end of the announcement, when the flow goes on.
        f.headless.advance(2.0f + kFrame);
        // Each case announces a single set yaku, which is therefore the last one and stays 2.0 s;
        // the extra half frame takes the clock past its end.
        EXPECT_TRUE(continued);
        EXPECT_EQ(scene->getChildrenCount(), before);
    }
}

TEST(Announce, RaindropsAndFlowersTakeTheirPicturesFromTheDrawsInOrder) {
    AnnounceFixture f;
    auto scene = f.runScene<AnnounceScene>();
    // The drops and flowers below are compared with the point lists of this scene, so the lists
    // are made before either announcement starts.
    scene->makeEffectPoints();
    scene->_cardYour_20_List = scene->cards({114, 14, 34, 84});
    scene->adoptLists();

    // 雨四光: ten drops at the first ten raindrop points, each shown i x 0.1 s after the start.
    Random::shared().script({3, 0, 1, 2, 7, 4, 5, 6, 0, 1});
    scene->_yakuEffectList = {"yaku_2.png"};
    scene->showYaku();
    EXPECT_EQ(Random::shared().drawsTaken(), 10u);
    // A draw picks the picture as draw % 4 + 1. The first draw, 3, gives suiteki_4, and the fifth,
    // 7, gives 7 % 4 + 1 = 4 as well.
    const int wanted[] = {4, 1, 2, 3, 4, 1, 2, 3, 1, 2};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Several drops share a picture, so a drop is identified by its position, to within 0.001,
        // and the file name it was found under then tells which picture it got.
        Node* drop = nullptr;
        for (int d = 1; d <= 4 && !drop; ++d)
            for (Node* n : named(scene.get(), "suiteki_" + std::to_string(d) + ".png"))
                if (std::abs(n->getPositionX() - scene->getRaindropPoints()[i].x) < 1e-3 &&
                    std::abs(n->getPositionY() - scene->getRaindropPoints()[i].y) < 1e-3) {
                    drop = n;
                    EXPECT_EQ(d, wanted[i]);
                }
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->getLocalZOrder(), 181);
        EXPECT_FALSE(drop->isVisible());
    }
    f.headless.advance(0.35f);
    int shown = 0;
    for (const auto& child : scene->getChildren())
        if (child->getName().starts_with("suiteki_") && child->isVisible()) ++shown;
    EXPECT_EQ(shown, 3);
    // Together with the 0.35 s above this passes the 2.0 s stay, so the first announcement is over
    // before the next one starts.
    f.headless.advance(2);

    // 三光: 89 flowers at the first 89 flower points, their pictures in the stated order.
    const char* flowers[] = {"flower_0.png", "flower_11.png", "flower_10.png", "flower_9.png", "flower_4.png",
                             "flower_5.png", "flower_6.png",  "flower_7.png",  "flower_8.png"};
    // A flower's picture is the draw modulo 9 looked up in the table above. The draws go 2, 9, 16
    // and so on, giving entries 2, 0 and 7: flower_10, flower_0 and flower_7. As 7 and 9 share no
    // factor, all nine pictures come up.
    std::vector<uint32_t> draws;
    for (uint32_t i = 0; i < 89; ++i)
        draws.push_back(i * 7 + 2);
    Random::shared().script(draws);
    scene->_yakuEffectList = {"yaku_3.png"};
    scene->showYaku();
    EXPECT_EQ(Random::shared().drawsTaken(), 89u);
    // Collected in child order and compared by index, so this also checks that the flowers join
    // the scene in the order of their draws and points.
    std::vector<Node*> bloom;
    for (const auto& child : scene->getChildren())
        if (child->getName().starts_with("flower_")) bloom.push_back(child.get());
    ASSERT_EQ(bloom.size(), 89u);
    for (size_t i = 0; i < bloom.size(); ++i) {
        EXPECT_EQ(bloom[i]->getName(), flowers[(i * 7 + 2) % 9]) << i;
        EXPECT_AT(bloom[i]->getPosition(), scene->getFlowerPoints()[i]);
        EXPECT_EQ(bloom[i]->getLocalZOrder(), 180);
    }
}

TEST(Announce, EffectPointsAreFixedAndInsideTheFlowerArea) {
    const std::vector<Vec2> flowers = match::flowerPoints();
    // The lists hold slightly more than the announcements use: 91 points against 89 flowers, and
    // 11 against ten drops.
    ASSERT_EQ(flowers.size(), 91u);
    EXPECT_AT(flowers[0], (Vec2{212.89f, 295.93f}));
    EXPECT_AT(flowers[1], (Vec2{125.03f, 288.91f}));
    EXPECT_AT(flowers[2], (Vec2{219.88f, 250.96f}));
    for (size_t i = 0; i < flowers.size(); ++i) {
        EXPECT_GE(flowers[i].x, 65.0f) << i;
        EXPECT_LE(flowers[i].x, 273.0f) << i;
        EXPECT_GE(flowers[i].y, 201.0f) << i;
        EXPECT_LE(flowers[i].y, 442.0f) << i;
        // Compares each pair once. Points may share one coordinate; only a match in both, compared
        // exactly, counts as a duplicate.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(flowers[i].x == flowers[j].x && flowers[i].y == flowers[j].y) << i << " " << j;
    }
    // A second call must return the same points in the same order, so nothing random may enter
    // into them.
    EXPECT_EQ(match::flowerPoints(), flowers);
    const std::vector<Vec2> drops = match::raindropPoints();
    ASSERT_EQ(drops.size(), 11u);
    EXPECT_AT(drops[0], (Vec2{184.96f, 364.82f}));
    EXPECT_AT(drops[10], (Vec2{260.83f, 358.82f}));
}

TEST(Announce, BadNamesAreSkippedAndTheFlowGoesOn) {
    AnnounceFixture f;
    auto scene = f.runScene<AnnounceScene>();
    int continued = 0;
    scene->setAfterYakuShown([&continued] { ++continued; });
    LogCapture capture;
    // Index 12 lies beyond the last yaku, 11, and bonus.png does not fit the name pattern at all.
    // One bad name stands before the good one and one after it, so skipping is tested in both
    // places.
    scene->_yakuEffectList = {"yaku_12.png", "yaku_9.png", "bonus.png"};
    scene->showYaku();
    EXPECT_EQ(announcedInOrder(capture), std::vector<std::string>{"yaku_9.png"});
    // Only the 1.3 s of the counting yaku pass. The bad names add no time, and the trailing one
    // does not delay the callback or cause a second call.
    f.headless.advance(1.3f + kFrame);
    EXPECT_EQ(continued, 1);

    // Nothing to announce: the flow goes on at once.
    scene->_yakuEffectList = {"yaku_-1.png"};
    scene->showYaku();
    // The same callback is still set, so the count goes from 1 to 2, and it does so inside
    // showYaku since the clock is not advanced.
    EXPECT_EQ(continued, 2);
}

TEST(Announce, ConfettiFallsFromTheTopAndTheRightEdge) {
    AnnounceFixture f;
    auto scene = f.runScene<AnnounceScene>();
    const size_t before = scene->getChildrenCount();
    scene->makeKamifubuki();
    const float W = scene->_winW, H = scene->_winH;
    Node* x = one(scene.get(), "kamifubuki_x.plist");
    Node* y = one(scene.get(), "kamifubuki_y.plist");
    // The lookups may return null, and both nodes are dereferenced below.
    ASSERT_TRUE(x && y);
    // Both emitters sit 20 units outside the visible area, above the top edge and beyond the right
    // one. Their z-order of 201 is higher than that of any celebration element checked above, the
    // highest of which is 182.
    EXPECT_AT(x->getPosition(), (Vec2{W / 2, H + 20}));
    EXPECT_AT(y->getPosition(), (Vec2{W + 20, H / 2}));
    EXPECT_EQ(x->getLocalZOrder(), 201);
    EXPECT_EQ(y->getLocalZOrder(), 201);
    // The fixture's particle files emit for 0.5 s and each particle lives 0.2 s, so all is over
    // after about 0.7 s. By 1.5 s both nodes must have left the scene without being removed by the
    // test.
    f.headless.advance(1.5f);
    EXPECT_EQ(scene->getChildrenCount(), before);
}
