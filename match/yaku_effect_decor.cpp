// The pictures and particles of each yaku's celebration. Every element leaves the layer by
// itself; the paths are chosen so that all of them are gone within 1.6 s, like the cards.
#include <array>
#include <cstdio>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/services/random.h"
#include "match/yaku_effects.h"

using namespace yume;

namespace match {

namespace {

// Layers of the decorations, from back to front. They are chosen against the card layers in
// yaku_effects.h: cards at 181 lie over the back, middle and front layers, and cards at 182 also
// lie over the top one.
constexpr int kBackZ = 178;
constexpr int kMiddleZ = 179;
constexpr int kFrontZ = 180;
constexpr int kTopZ = 181;

// Two pictures entering from the two sides of the screen.
constexpr std::array<bool, 2> kSides = {true, false};

} // namespace

void decorateGokou(const CelebrationStage& s) {
    addEffectParticles(s.layer, "gokou_hanabira.plist", {0.5f * s.w, 0.8f * s.h}, kFrontZ);

    if (Ptr<Sprite> crest = addEffectImage(s.layer, "aoi.png", {s.w / 2, s.yField}, kBackZ)) {
        // Scale and opacity start at zero so that nothing shows before the first step, which grows
        // and fades the crest in together.
        crest->setScale(0);
        crest->setOpacity(0);
        crest->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.15f, 1.0f), FadeIn::create(0.15f)),
                                          ScaleTo::create(1.5f, 1.1f), FadeOut::create(0.2f),
                                          RemoveSelf::create()));
    }

    // Wisteria hanging from the top edge. Each strand drops, sinks a little while the name is
    // shown and springs back up; drop time and sink time add up to 1.4 s for all of them.
    struct Strand {
        // x is a fraction of the screen width and offset a shift in points, so on a 320-point
        // screen the second strand hangs at 0.2 * 320 - 4 = 60. drop and sink are distances in
        // points, dropTime is in seconds.
        float x, offset, drop, dropTime, sink;
    };
    // The first six strands are spread evenly from edge to edge; the last three go in between, at
    // the quarters and the middle. A dropTime has to stay below 1.4, because the sink gets what is
    // left of that time.
    static constexpr std::array<Strand, 9> kStrands = {{
        {0.0f, 6, 180, 0.10f, 12},
        {0.2f, -4, 215, 0.15f, 18},
        {0.4f, 3, 195, 0.20f, 10},
        {0.6f, -5, 230, 0.10f, 16},
        {0.8f, 4, 200, 0.15f, 20},
        {1.0f, -6, 185, 0.20f, 14},
        {0.25f, -3, 225, 0.15f, 11},
        {0.5f, 2, 190, 0.10f, 19},
        {0.75f, -2, 210, 0.20f, 15},
    }};
    for (size_t k = 0; k < kStrands.size(); ++k) {
        const Strand& strand = kStrands[k];
        char name[32];
        // Nine strands share six pictures: strands 6, 7 and 8 use pictures 0, 1 and 2 again.
        std::snprintf(name, sizeof name, "fuji_%zu.png", k % 6);
        const Vec2 top{strand.x * s.w + strand.offset, s.h};
        Ptr<Sprite> fuji = addEffectImage(s.layer, name, top, kMiddleZ);
        if (!fuji) continue;
        fuji->setAnchorPoint({0.5f, 1.0f});
        // With a dropTime of 0.15 the sink takes 1.25 s, so the way back starts at 1.4 s like the
        // others and the strand is removed at 1.5 s. MoveTo goes back to the stored start point,
        // whatever the strand's drop and sink were.
        fuji->runAction(Sequence::create(MoveBy::create(strand.dropTime, {0, -strand.drop}),
                                         MoveBy::create(1.4f - strand.dropTime, {0, -strand.sink}),
                                         MoveTo::create(0.1f, top), RemoveSelf::create()));
    }

    // Chrysanthemum panels: in from the sides until they touch the screen's edges, and out again.
    for (bool left : kSides) {
        // The position is left empty here because the resting place depends on the picture's
        // width, which is known only once the sprite exists. One layer below kBackZ keeps the
        // panels behind the crest.
        Ptr<Sprite> panel =
            addEffectImage(s.layer, left ? "effect_kiku_l.png" : "effect_kiku_r.png", {}, kBackZ - 1);
        if (!panel) continue;
        const float width = panel->getContentSize().width;
        // The anchor is the panel's inner edge, so placing it on the screen's border hides the
        // whole panel. Moving it inwards by one width brings the outer edge to the border: a panel
        // 100 points wide on a 320-point screen stops at x = 100 on the left and x = 220 on the
        // right.
        panel->setAnchorPoint({left ? 1.0f : 0.0f, 0.5f});
        const Vec2 out{left ? 0.0f : s.w, s.yField};
        const Vec2 in{left ? width : s.w - width, s.yField};
        panel->setPosition(out);
        panel->runAction(Sequence::create(MoveTo::create(0.2f, in), DelayTime::create(1.1f),
                                          MoveTo::create(0.2f, out), RemoveSelf::create()));
    }
}

void decorateShikou(const CelebrationStage& s) {
    addEffectParticles(s.layer, "kabuki.plist", {0.5f * s.w, 0.8f * s.h}, kFrontZ);

    // Sliding doors shut on the centre line and open again 1.5 s after the start.
    for (bool left : kSides) {
        const Vec2 open{left ? 0.0f : s.w, s.yField};
        Ptr<Sprite> door =
            addEffectImage(s.layer, left ? "effect_fusuma_l.png" : "effect_fusuma_r.png", open, kBackZ);
        if (!door) continue;
        // Each door is anchored at its inner edge, so both can move to the same point, s.w / 2,
        // and meet there without overlapping. Changing the anchor would leave a gap or lay one
        // door over the other.
        door->setAnchorPoint({left ? 1.0f : 0.0f, 0.5f});
        door->runAction(Sequence::create(MoveTo::create(0.1f, {s.w / 2, s.yField}), DelayTime::create(1.4f),
                                         MoveTo::create(0.1f, open), RemoveSelf::create()));
    }

    // The samurai from the left and the actor from the right, drifting 10 points on.
    for (bool left : kSides) {
        const float y = 0.62f * s.h;
        Ptr<Sprite> figure = addEffectImage(s.layer, left ? "samurai.png" : "kabuki.png",
                                            {left ? -0.25f * s.w : 1.25f * s.w, y}, kMiddleZ);
        if (!figure) continue;
        figure->setAnchorPoint({0.5f, 0.0f});
        // On a 320-point screen the left figure runs from x = -80 to 80 in 0.15 s and then drifts
        // to 90. The three steps take 0.15 + 1.25 + 0.2 = 1.6 s, so a longer drift needs a shorter
        // fade to keep the limit.
        figure->runAction(Sequence::create(MoveTo::create(0.15f, {left ? 0.25f * s.w : 0.75f * s.w, y}),
                                           MoveBy::create(1.25f, {left ? 10.0f : -10.0f, 0}),
                                           FadeOut::create(0.2f), RemoveSelf::create()));
    }
}

void decorateAmeShikou(const CelebrationStage& s) {
    addEffectParticles(s.layer, "rain.plist", {0.5f * s.w, 0.68f * s.h}, kBackZ);

    struct Cloud {
        const char* name;
        Vec2 anchor, from, to;
    };
    // Built at run time because the points depend on the stage's size. The anchors at 0.2 and 0.8
    // of the width put a fifth of each cloud beyond its side of the screen at the start; both then
    // drift 20 points inwards.
    const std::array<Cloud, 2> clouds = {{
        {"kumo_left.png", {0.2f, 0}, {0, 0.7f * s.h}, {20, 0.7f * s.h}},
        {"kumo_right.png", {0.8f, 0}, {s.w, 0.65f * s.h}, {s.w - 20, 0.65f * s.h}},
    }};
    for (const Cloud& c : clouds) {
        Ptr<Sprite> cloud = addEffectImage(s.layer, c.name, c.from, kMiddleZ);
        if (!cloud) continue;
        cloud->setAnchorPoint(c.anchor);
        cloud->setOpacity(0);
        // The spawn lasts as long as its longer part, the 1.2 s move, so the cloud is fully
        // visible after 0.2 s but starts to fade out only when the drift ends.
        cloud->runAction(Sequence::create(Spawn::create(MoveTo::create(1.2f, c.to), FadeIn::create(0.2f)),
                                          FadeOut::create(0.2f), RemoveSelf::create()));
    }

    // Ten drops, one every 0.1 s; all fade together from 1.0 s. The picture is drawn even for
    // a drop without a point, so the draws stay the same.
    for (int i = 1; i <= 10; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "suiteki_%u.png", Random::shared().below(4) + 1);
        if (i > static_cast<int>(s.raindropPoints.size())) continue;
        // i counts from 1 because it also sets the delay, hence the index i - 1.
        Ptr<Sprite> drop = addEffectImage(s.layer, name, s.raindropPoints[i - 1], kTopZ);
        if (!drop) continue;
        // Hidden until its turn, otherwise the drop would be on screen during its first delay.
        // Drop 3 appears at 0.3 s and waits 0.7 s; drop 10 appears at 1.0 s and fades at once.
        drop->setVisible(false);
        drop->runAction(Sequence::create(DelayTime::create(i * 0.1f), Show::create(),
                                         DelayTime::create(1.0f - i * 0.1f), FadeOut::create(0.5f),
                                         RemoveSelf::create()));
    }
}

void decorateSankou(const CelebrationStage& s) {
    if (Ptr<Sprite> tree = addEffectImage(s.layer, "gokou_tree.png", {s.w / 2, s.yField}, kMiddleZ)) {
        tree->setScale(0);
        tree->setOpacity(0);
        // The growth ends at 0.15 s but the fade-in needs 0.2 s, so the hold begins at 0.2 s and
        // the tree is gone at 1.6 s.
        tree->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.15f, 1.2f), FadeIn::create(0.2f)),
                                         DelayTime::create(1.2f), FadeOut::create(0.2f),
                                         RemoveSelf::create()));
    }

    // The random draw is an index into this table, so reordering it changes which flower a given
    // draw shows.
    static constexpr std::array<const char*, 9> kFlowers = {
        "flower_0.png", "flower_11.png", "flower_10.png", "flower_9.png", "flower_4.png",
        "flower_5.png", "flower_6.png",  "flower_7.png",  "flower_8.png",
    };
    constexpr int kFlowerCount = 89;
    for (int i = 0; i < kFlowerCount; ++i) {
        // Drawn before the check for a point, so that the shared generator advances 89 times
        // however many points the stage carries.
        const char* name = kFlowers[Random::shared().below(kFlowers.size())];
        if (i >= static_cast<int>(s.flowerPoints.size())) continue;
        Ptr<Sprite> flower = addEffectImage(s.layer, name, s.flowerPoints[i], kFrontZ);
        if (!flower) continue;
        // Bloom in five waves, hold until 1.2 s, then fade.
        const float bloom = (i % 5) * 0.1f + 0.2f;
        flower->setScale(0);
        // Flower 7 is in wave 2: it waits 0.4 s, is open at 0.6 s and holds for 0.6 s. The hold
        // shrinks as the wave number grows, which lets the waves fade together at 1.2 s. A bloom
        // above 1.0 would make the hold negative.
        flower->runAction(Sequence::create(DelayTime::create(bloom), ScaleTo::create(0.2f, 1.8f),
                                           DelayTime::create(1.2f - bloom - 0.2f), FadeOut::create(0.2f),
                                           RemoveSelf::create()));
    }
}

void decorateInoshikacho(const CelebrationStage& s) {
    struct Animal {
        const char* name;
        float x, hopAfter;
    };
    static constexpr std::array<Animal, 3> kAnimals = {{
        {"effect_inoshishi.png", 0.25f, 0.0f},
        {"effect_shika.png", 0.5f, 0.1f},
        {"effect_chou.png", 0.8f, 0.2f},
    }};
    for (const Animal& a : kAnimals) {
        Ptr<Sprite> animal = addEffectImage(s.layer, a.name, {a.x * s.w, 0.6f * s.h}, kBackZ);
        if (!animal) continue;
        // The wait before the hop is taken off the hold after it, so the animals hop one after
        // another but fade together: 0.1 + 0.2 + 1.1 = 1.4 s for the deer, and the same sum for
        // the other two.
        animal->runAction(Sequence::create(
            DelayTime::create(a.hopAfter), MoveBy::create(0.1f, {0, 30}), MoveBy::create(0.1f, {0, -30}),
            DelayTime::create(1.2f - a.hopAfter), FadeOut::create(0.2f), RemoveSelf::create()));
    }
    addEffectParticles(s.layer, "inoshikachou.plist", {0.5f * s.w, 0.65f * s.h}, kTopZ);
}

void decorateAkatan(const CelebrationStage& s) {
    // Particles alone, started at the upper right corner; with no sprite here there is no action
    // to time.
    addEffectParticles(s.layer, "akafuda.plist", {s.w, s.h}, kMiddleZ);
}

void decorateAotan(const CelebrationStage& s) {
    addEffectParticles(s.layer, "aofuda.plist", {s.w, s.h}, kMiddleZ);
}

void decorateHanami(const CelebrationStage& s) {
    // Branches swing in from beyond the sides, settle at mid-height and swing out again.
    for (bool left : kSides) {
        Ptr<Sprite> branch =
            addEffectImage(s.layer, left ? "sakura_left.png" : "sakura_right.png", {}, kBackZ);
        if (!branch) continue;
        const float width = branch->getContentSize().width;
        const float tilt = left ? -30.0f : 30.0f;
        // The anchor is the branch's outer edge, so a full width beyond the side puts the inner
        // edge on the screen's border. The tilt turns about that same anchor, and the way out
        // repeats the way in backwards, ending at 1.5 s.
        const Vec2 out{left ? -width : s.w + width, 0.6f * s.h};
        const Vec2 in{left ? 0.0f : s.w, 0.5f * s.h};
        branch->setAnchorPoint({left ? 0.0f : 1.0f, 0.5f});
        branch->setPosition(out);
        branch->setRotation(tilt);
        branch->runAction(Sequence::create(
            Spawn::create(MoveTo::create(0.25f, in), RotateTo::create(0.25f, 0)), DelayTime::create(1.0f),
            Spawn::create(MoveTo::create(0.25f, out), RotateTo::create(0.25f, tilt)), RemoveSelf::create()));
    }
    addEffectParticles(s.layer, "sakura_fubuki.plist", {s.w / 2, s.h / 2}, kMiddleZ);
}

void decorateTsukimi(const CelebrationStage& s) {
    const Vec2 moonAt{0.5f * s.w, 0.65f * s.h};
    if (Ptr<Sprite> moon = addEffectImage(s.layer, "tsuki.png", moonAt, kBackZ)) {
        moon->setOpacity(0);
        moon->runAction(Sequence::create(FadeIn::create(0.2f), DelayTime::create(1.2f), FadeOut::create(0.2f),
                                         RemoveSelf::create()));
    }
    // Two cloud strips meeting over the moon's centre part to the sides.
    for (bool left : kSides) {
        Ptr<Sprite> cloud =
            addEffectImage(s.layer, left ? "bg_yogore_0.png" : "bg_yogore_1.png", moonAt, kMiddleZ);
        if (!cloud) continue;
        // Anchored at their inner edges, the strips touch at the moon's centre. Each moves 20
        // points outwards from 0.4 s to 0.7 s, which opens a gap of 40 points, and their fade
        // starts at 1.4 s together with the moon's.
        cloud->setAnchorPoint({left ? 1.0f : 0.0f, 0.5f});
        cloud->runAction(
            Sequence::create(DelayTime::create(0.4f), MoveBy::create(0.3f, {left ? -20.0f : 20.0f, 0}),
                             DelayTime::create(0.7f), FadeOut::create(0.2f), RemoveSelf::create()));
    }
}

} // namespace match
