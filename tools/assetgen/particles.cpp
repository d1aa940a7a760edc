/*
 * Builds particle effect property lists from named presets. A look is matched against a table of
 * builder functions; the matching one fills an Emitter, starting from neutral defaults or from a
 * shared recipe for fire, falling paper, ribbons or petals, and toPlist turns the result into the
 * key names of the file format. The recipes are layered: ribbons and petals start from falling and
 * overwrite what differs, and some presets then overwrite the result again, so a change to falling
 * reaches all of these unless they set the same field. Builders share no state and return a fresh
 * Emitter by value.
 */
#include "tools/assetgen/particles.h"

#include <functional>

namespace assetgen {

namespace {

// Channels run from 0 to 1 rather than 0 to 255. A Colour also serves as a variance, where each
// channel is a spread around the base value.
struct Colour {
    double r, g, b, a;
};

// Every key the engine reads, with neutral defaults; each preset changes what it needs.
struct Emitter {
    int maxParticles = 100;
    double duration = 1.0; // -1 runs for ever
    // The type decides which fields matter: gravity presets set speed, angle and gravity, while a
    // radial one sets the radii and rotatePerSecond further down.
    int emitterType = 0;   // 0 gravity, 1 radial
    double sourceVarX = 0, sourceVarY = 0;
    double angle = 90, angleVar = 0, speed = 100, speedVar = 0;
    double gravityX = 0, gravityY = 0;
    double radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    double life = 1, lifeVar = 0;
    double startSize = 16, startSizeVar = 0, finishSize = 16, finishSizeVar = 0;
    double rotationStart = 0, rotationStartVar = 0, rotationEnd = 0, rotationEndVar = 0;
    // The default finish has alpha 0, so a preset that sets no finish colour still fades out to
    // transparent.
    Colour start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVar{0, 0, 0, 0};
    double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
    bool additive = false;
    std::string texture = "particle_dot.png";
};

// "startColorRed" ... "startColorVarianceAlpha", as Particle Designer names them.
void putColour(yume::ValueMap& m, const std::string& prefix, Colour c) {
    m[prefix + "Red"] = c.r;
    m[prefix + "Green"] = c.g;
    m[prefix + "Blue"] = c.b;
    m[prefix + "Alpha"] = c.a;
}

// Copies the fields one by one, so a field added to Emitter has no effect until it gets a line
// here. The keys must be spelled exactly as the format has them, irregularities included:
// "radialAcceleration" goes with "radialAccelVariance".
yume::ValueMap toPlist(const Emitter& e) {
    yume::ValueMap m;
    m["maxParticles"] = e.maxParticles;
    m["duration"] = e.duration;
    m["emitterType"] = e.emitterType;
    // The source position is fixed at zero, so a preset can widen the area particles start from
    // but can't shift its centre.
    m["sourcePositionx"] = 0.0;
    m["sourcePositiony"] = 0.0;
    m["sourcePositionVariancex"] = e.sourceVarX;
    m["sourcePositionVariancey"] = e.sourceVarY;
    m["angle"] = e.angle;
    m["angleVariance"] = e.angleVar;
    m["speed"] = e.speed;
    m["speedVariance"] = e.speedVar;
    m["gravityx"] = e.gravityX;
    m["gravityy"] = e.gravityY;
    m["radialAcceleration"] = e.radialAccel;
    m["radialAccelVariance"] = e.radialAccelVar;
    m["tangentialAcceleration"] = e.tangentialAccel;
    m["tangentialAccelVariance"] = e.tangentialAccelVar;
    m["particleLifespan"] = e.life;
    m["particleLifespanVariance"] = e.lifeVar;
    m["startParticleSize"] = e.startSize;
    m["startParticleSizeVariance"] = e.startSizeVar;
    m["finishParticleSize"] = e.finishSize;
    m["finishParticleSizeVariance"] = e.finishSizeVar;
    m["rotationStart"] = e.rotationStart;
    m["rotationStartVariance"] = e.rotationStartVar;
    m["rotationEnd"] = e.rotationEnd;
    m["rotationEndVariance"] = e.rotationEndVar;
    putColour(m, "startColor", e.start);
    putColour(m, "startColorVariance", e.startVar);
    putColour(m, "finishColor", e.finish);
    putColour(m, "finishColorVariance", e.finishVar);
    m["maxRadius"] = e.maxRadius;
    m["maxRadiusVariance"] = e.maxRadiusVar;
    m["minRadius"] = e.minRadius;
    m["rotatePerSecond"] = e.rotatePerSecond;
    m["rotatePerSecondVariance"] = e.rotatePerSecondVar;
    m["blendFuncSource"] = 770;                       // source alpha
    // With a destination factor of one, overlapping particles add up and brighten, which suits
    // flames and sparks; the other factor lets paper and petals cover what lies behind them.
    m["blendFuncDestination"] = e.additive ? 1 : 771; // one (glowing) or one minus source alpha
    m["textureFileName"] = e.texture;
    return m;
}

// Builds an upward flame whose measures scale with its arguments. For "fire", spread 10 gives a
// source varying by 10 across and 3 up, and size 28 gives particles of 28, give or take 8.4, that
// shrink to 5.6.
Emitter fire(double duration, int count, double size, double spread) {
    Emitter e;
    e.maxParticles = count;
    e.duration = duration;
    e.sourceVarX = spread;
    e.sourceVarY = spread * 0.3;
    e.angle = 90;
    e.angleVar = 25;
    e.speed = 70;
    e.speedVar = 25;
    e.gravityY = 40;
    e.life = 0.5;
    e.lifeVar = 0.2;
    e.startSize = size;
    e.startSizeVar = size * 0.3;
    e.finishSize = size * 0.2;
    e.start = {1, 0.55, 0.12, 1};
    e.startVar = {0, 0.1, 0.05, 0};
    // Alpha falls to 0 along with the shift from orange to deep red, so flames fade out instead of
    // vanishing at the end of their life.
    e.finish = {0.9, 0.1, 0.02, 0};
    e.additive = true;
    return e;
}

// Paper or petals falling and tumbling.
Emitter falling(std::string texture, double duration, double angle, double varX, double varY) {
    Emitter e;
    e.texture = std::move(texture);
    e.maxParticles = 150;
    e.duration = duration;
    e.sourceVarX = varX;
    e.sourceVarY = varY;
    e.angle = angle;
    e.angleVar = 15;
    e.speed = 100;
    e.speedVar = 40;
    // A weak downward pull on top of the starting speed; recipes and presets that need a faster
    // drop replace it.
    e.gravityY = -25;
    e.life = 4;
    e.lifeVar = 1;
    e.startSize = 14;
    e.startSizeVar = 4;
    e.finishSize = 12;
    e.rotationStart = 0;
    e.rotationStartVar = 180;
    e.rotationEnd = 360;
    e.rotationEndVar = 360;
    // A base of 0.6 with a variance of 0.4 lets each channel land anywhere from 0.2 to 1, which
    // gives the pieces mixed colours. Callers that want a single hue must replace start and
    // startVar, and finish and finishVar too.
    e.start = {0.6, 0.6, 0.6, 1};
    e.startVar = {0.4, 0.4, 0.4, 0};
    e.finish = {0.6, 0.6, 0.6, 0.8};
    e.finishVar = {0.4, 0.4, 0.4, 0};
    return e;
}

// Reuses falling for a quick burst towards the lower left (225 degrees), then replaces its random
// colours with variations of one hue.
Emitter ribbons(Colour colour) {
    Emitter e = falling("particle_paper.png", 1.5, 225, 10, 10);
    e.angleVar = 20;
    e.speed = 220;
    e.gravityY = -60;
    e.life = 1.4;
    e.lifeVar = 0.3;
    e.startSize = 18;
    e.start = colour;
    e.startVar = {0.1, 0.1, 0.1, 0};
    e.finish = {colour.r, colour.g, colour.b, 0};
    // Without this the finish would keep falling's variance of 0.4, and ribbons of one colour
    // would drift towards random hues as they fade.
    e.finishVar = {0, 0, 0, 0};
    return e;
}

Emitter petals(Colour colour, double duration) {
    Emitter e = falling("particle_petal.png", duration, 0, 20, 20);
    // A variance of 180 either side of angle 0 covers the full circle, so petals burst out in
    // every direction.
    e.angleVar = 180;
    e.speed = 120;
    e.life = 1.6;
    e.lifeVar = 0.3;
    e.start = colour;
    e.startVar = {0.05, 0.1, 0.1, 0};
    e.finish = {colour.r, colour.g, colour.b, 0};
    e.finishVar = {0, 0, 0, 0};
    return e;
}

// Maps a look to the function that builds it. Names must be unique, since the search stops at the
// first match and a later duplicate would never be reached.
const std::pair<std::string_view, std::function<Emitter()>> kPresets[] = {
    {"fire", [] { return fire(0.6, 60, 28, 10); }},
    {"bigfire", [] { return fire(1.2, 150, 40, 30); }},
    {"koikoi",
     [] {
         Emitter e;
         e.texture = "particle_star.png";
         e.maxParticles = 120;
         e.duration = 0.8;
         e.angleVar = 180;
         e.speed = 170;
         e.speedVar = 50;
         e.gravityY = -120;
         e.life = 1.0;
         e.lifeVar = 0.3;
         e.startSize = 22;
         e.finishSize = 6;
         e.start = {1, 0.84, 0.3, 1};
         e.finish = {1, 0.5, 0.1, 0};
         e.additive = true;
         return e;
     }},
    {"petals_gold",
     [] {
         Emitter e = falling("particle_petal.png", 1.8, 270, 160, 20);
         e.angleVar = 30;
         e.speed = 80;
         e.life = 1.5;
         // Only life was replaced above, so falling's lifeVar of 1 still applies and petals last
         // between 0.5 and 2.5 seconds.
         e.start = {1, 0.84, 0.3, 1};
         e.startVar = {0, 0.1, 0.2, 0};
         e.finish = {1, 0.7, 0.8, 0};
         e.finishVar = {0, 0, 0, 0};
         return e;
     }},
    {"kabuki",
     [] {
         Emitter e;
         e.texture = "particle_paper.png";
         // Type 1 is radial, so this preset sets radii and a turning rate and leaves speed and
         // gravity at their defaults.
         e.emitterType = 1;
         e.maxParticles = 120;
         e.duration = 1.6;
         e.angleVar = 180;
         e.life = 1.4;
         e.lifeVar = 0.2;
         e.startSize = 16;
         e.finishSize = 10;
         e.maxRadius = 170;
         e.maxRadiusVar = 30;
         e.minRadius = 0;
         e.rotatePerSecond = 200;
         e.rotatePerSecondVar = 40;
         e.rotationStartVar = 180;
         e.rotationEnd = 720;
         e.start = {0.85, 0.15, 0.15, 1};
         e.startVar = {0.15, 0.15, 0.15, 0};
         e.finish = {1, 1, 1, 0};
         return e;
     }},
    {"rain",
     [] {
         Emitter e;
         e.texture = "particle_streak.png";
         e.maxParticles = 200;
         e.duration = 1.5;
         e.sourceVarX = 180;
         // 270 is straight down, so 260 slants the rain by 10 degrees. The rotation below holds
         // the streak at the same 10 degrees from start to end, so it lies along its path; change
         // both together.
         e.angle = 260;
         e.angleVar = 3;
         e.speed = 420;
         e.speedVar = 60;
         e.life = 0.8;
         e.lifeVar = 0.2;
         e.startSize = 18;
         e.finishSize = 18;
         e.rotationStart = 10;
         e.rotationEnd = 10;
         e.start = {0.7, 0.85, 1, 0.75};
         e.finish = {0.7, 0.85, 1, 0.3};
         return e;
     }},
    {"leaves",
     [] {
         // The colour given here still decides the finish colour, because only start and startVar
         // are overwritten below. The upward angle with strong gravity throws the leaves up before
         // they drop.
         Emitter e = petals({0.95, 0.45, 0.1, 1}, 1.6);
         e.angle = 90;
         e.angleVar = 60;
         e.gravityY = -150;
         e.start = {0.9, 0.4, 0.1, 1};
         e.startVar = {0.1, 0.2, 0.05, 0};
         return e;
     }},
    {"ribbons_red",
     [] {
         return ribbons({0.85, 0.15, 0.15, 1});
     }},
    {"ribbons_blue",
     [] {
         return ribbons({0.1, 0.35, 0.8, 1});
     }},
    {"sakura",
     [] {
         return petals({1, 0.72, 0.8, 1}, 1.8);
     }},
    {"confetti_down", [] { return falling("particle_paper.png", 2.0, 270, 180, 0); }},
    {"confetti_left",
     [] {
         // No spread across but 300 up and down makes a tall, thin source, from which the pieces
         // fly left (180 degrees).
         Emitter e = falling("particle_paper.png", 2.0, 180, 0, 300);
         e.gravityX = -10;
         e.gravityY = -40;
         return e;
     }},
    {"sakura_endless",
     [] {
         // A duration of -1 never ends by itself, so whatever starts this effect has to stop it.
         Emitter e = falling("particle_petal.png", -1, 270, 180, 300);
         e.maxParticles = 80;
         e.speed = 40;
         e.speedVar = 15;
         e.life = 5;
         e.start = {1, 0.75, 0.85, 1};
         e.startVar = {0, 0.1, 0.1, 0};
         // Replaces falling's finish alpha of 0.8 with 0, so petals fade away rather than
         // disappear while still visible.
         e.finish = {1, 0.75, 0.85, 0};
         e.finishVar = {0, 0, 0, 0};
         return e;
     }},
    // The title removes it when it ends; the ending runs it for a minute and stops it at 60.5 s,
    // so it lasts a little longer than that.
    {"confetti_title",
     [] {
         Emitter e = falling("particle_paper.png", 62, 240, 200, 0);
         e.maxParticles = 120;
         e.angleVar = 20;
         e.speed = 80;
         e.life = 6;
         return e;
     }},
};

} // namespace

std::optional<yume::ValueMap> particlePreset(std::string_view look) {
    // Compares names exactly and calls only the matching builder, so the other presets cost no
    // more than a comparison.
    for (auto& [name, make] : kPresets)
        if (name == look) return toPlist(make());
    return std::nullopt;
}

} // namespace assetgen
