/*
 * Turns the key/value map of a particle file into a ParticleDescription in one pass. Each float is
 * looked up by num() and held in range by finiteNumber(), and colour() gathers four such floats
 * into one colour; the integers come straight from the map. The texture strings are only copied,
 * so no image is opened here, and the particle system later tries them in turn.
 */
#include "engine/nodes/particle_description.h"

#include <algorithm>
#include <cmath>

namespace yume {

namespace {

// Particle files are edited by hand and may come with downloads: a NaN or an infinity reads as a
// number drawing can use (NaN as 0, the rest held to a range far beyond any real effect).
constexpr double kLargestNumber = 1e6;

float finiteNumber(double v) {
    // NaN has to be caught first: comparisons with it are false, so std::clamp would hand it back
    // unchanged. An infinity does clamp, to 1e6 or -1e6.
    if (std::isnan(v)) return 0;
    return static_cast<float>(std::clamp(v, -kLargestNumber, kLargestNumber));
}

float num(const ValueMap& d, const std::string& key) { return finiteNumber(valueAt(d, key).asDouble()); }

Color4F colour(const ValueMap& d, const std::string& prefix) {
    return {num(d, prefix + "Red"), num(d, prefix + "Green"), num(d, prefix + "Blue"), num(d, prefix + "Alpha")};
}

} // namespace

ParticleDescription readParticleDescription(const ValueMap& d, const std::string& directory) {
    ParticleDescription description;
    ParticleEmitterNumbers& n = description.numbers;
    // The particle system casts this to size_t and reserves twice as many slots, so a negative
    // count would turn into an enormous one.
    n.maxParticles = std::clamp(valueAt(d, "maxParticles").asInt(), 0, 10000);
    n.duration = num(d, "duration");
    n.emitterType = valueAt(d, "emitterType").asInt();
    n.sourceVar = {num(d, "sourcePositionVariancex"), num(d, "sourcePositionVariancey")};
    n.angle = num(d, "angle");
    n.angleVar = num(d, "angleVariance");
    n.speed = num(d, "speed");
    n.speedVar = num(d, "speedVariance");
    n.gravity = {num(d, "gravityx"), num(d, "gravityy")};
    n.radialAccel = num(d, "radialAcceleration");
    n.radialAccelVar = num(d, "radialAccelVariance");
    n.tangentialAccel = num(d, "tangentialAcceleration");
    n.tangentialAccelVar = num(d, "tangentialAccelVariance");
    // A negative lifespan becomes 0, and with a life of 0 emitParticles() emits nothing, which
    // also keeps it from dividing by zero for its rate.
    n.life = std::max(0.0f, num(d, "particleLifespan"));
    n.lifeVar = num(d, "particleLifespanVariance");
    n.startSize = num(d, "startParticleSize");
    n.startSizeVar = num(d, "startParticleSizeVariance");
    // A negative value is kept as it is: the particle system takes it to mean that a particle
    // keeps its start size.
    n.endSize = num(d, "finishParticleSize");
    n.endSizeVar = num(d, "finishParticleSizeVariance");
    n.startSpin = num(d, "rotationStart");
    n.startSpinVar = num(d, "rotationStartVariance");
    n.endSpin = num(d, "rotationEnd");
    n.endSpinVar = num(d, "rotationEndVariance");
    n.startColor = colour(d, "startColor");
    n.startColorVar = colour(d, "startColorVariance");
    n.endColor = colour(d, "finishColor");
    n.endColorVar = colour(d, "finishColorVariance");
    n.maxRadius = num(d, "maxRadius");
    n.maxRadiusVar = num(d, "maxRadiusVariance");
    n.minRadius = num(d, "minRadius");
    n.rotatePerSecond = num(d, "rotatePerSecond");
    n.rotatePerSecondVar = num(d, "rotatePerSecondVariance");
    // GL_ONE as the destination factor means additive blending.
    n.blend = valueAt(d, "blendFuncDestination").asInt() == 1 ? BlendMode::Additive : BlendMode::Alpha;

    description.textureFileName = valueAt(d, "textureFileName").asString();
    // With no name the path stays empty; otherwise "fire.png" in directory "fx" gives
    // "fx/fire.png".
    if (!description.textureFileName.empty())
        description.textureBesideFile = directory + "/" + description.textureFileName;
    if (d.count("textureImageData")) description.textureImageData = valueAt(d, "textureImageData").asString();
    return description;
}

} // namespace yume
