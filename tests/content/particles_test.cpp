// Particle files: every key the engine reads, a texture beside them, and an end for the effects
// the game removes once they finish.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/nodes/particle_system.h"
#include "engine/services/files.h"
#include "tests/content/content_pack.h"

namespace {

using assetgen::AssetKind;

const char* const kKeys[] = {
    "maxParticles",
    "duration",
    "emitterType",
    "sourcePositionx",
    "sourcePositiony",
    "sourcePositionVariancex",
    "sourcePositionVariancey",
    "angle",
    "angleVariance",
    "speed",
    "speedVariance",
    "gravityx",
    "gravityy",
    "radialAcceleration",
    "radialAccelVariance",
    "tangentialAcceleration",
    "tangentialAccelVariance",
    "particleLifespan",
    "particleLifespanVariance",
    "startParticleSize",
    "startParticleSizeVariance",
    "finishParticleSize",
    "finishParticleSizeVariance",
    "rotationStart",
    "rotationStartVariance",
    "rotationEnd",
    "rotationEndVariance",
    "startColorRed",
    "startColorGreen",
    "startColorBlue",
    "startColorAlpha",
    "startColorVarianceRed",
    "startColorVarianceGreen",
    "startColorVarianceBlue",
    "startColorVarianceAlpha",
    "finishColorRed",
    "finishColorGreen",
    "finishColorBlue",
    "finishColorAlpha",
    "finishColorVarianceRed",
    "finishColorVarianceGreen",
    "finishColorVarianceBlue",
    "finishColorVarianceAlpha",
    "maxRadius",
    "maxRadiusVariance",
    "minRadius",
    "rotatePerSecond",
    "rotatePerSecondVariance",
    "blendFuncSource",
    "blendFuncDestination",
    "textureFileName",
};

TEST(ContentParticles, EveryFileHasAllKeysAndItsTexture) {
    content::useGameSearchPaths();
    auto particles = content::manifest().ofKind(AssetKind::Particle);
    ASSERT_EQ(particles.size(), 14u);
    for (const auto* e : particles) {
        SCOPED_TRACE(e->name);
        yume::ValueMap d = content::readPlist(e->name);
        for (const char* key : kKeys)
            EXPECT_TRUE(d.count(key)) << key;
        for (const char* colour : {"startColorRed", "finishColorAlpha", "startColorVarianceGreen"}) {
            EXPECT_GE(yume::valueAt(d, colour).asDouble(), 0.0);
            EXPECT_LE(yume::valueAt(d, colour).asDouble(), 1.0);
        }
        std::string dir =
            std::filesystem::path(yume::FileUtils::shared().fullPathForFilename(e->name)).parent_path();
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + yume::valueAt(d, "textureFileName").asString()));
        yume::LogCapture log;
        EXPECT_NE(yume::ParticleSystem::create(e->name), nullptr);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
}

// How long each effect may run: the ones removed when finished must end (and soon, since the
// screens that add them move on), the final result's petals never stop.
TEST(ContentParticles, DurationsSuitHowTheGameUsesEachEffect) {
    struct Case {
        const char* name;
        double atLeast, atMost; // -1 for "for ever"
    } cases[] = {
        {"fire.plist", 0.1, 2.0},
        {"koikoi.plist", 0.1, 2.0},
        {"bigfire2.plist", 0.1, 2.0},
        {"gokou_hanabira.plist", 0.1, 2.0},
        {"kabuki.plist", 0.1, 2.0},
        {"rain.plist", 0.1, 2.0},
        {"inoshikachou.plist", 0.1, 2.0},
        {"akafuda.plist", 0.1, 2.0},
        {"aofuda.plist", 0.1, 2.0},
        {"sakura_fubuki.plist", 0.1, 2.0},
        {"kamifubuki_x.plist", 0.1, 2.0},
        {"kamifubuki_y.plist", 0.1, 2.0},
        // The ending stops it itself at 60.5 s; the title removes it when it ends.
        {"kamifubuki_x_title.plist", 60.5, 70.0},
        {"sakura_fubuki_win.plist", -1, -1},
    };
    for (const Case& c : cases) {
        double duration = yume::valueAt(content::readPlist(c.name), "duration").asDouble();
        EXPECT_GE(duration, c.atLeast) << c.name;
        EXPECT_LE(duration, c.atMost) << c.name;
    }
}

} // namespace
