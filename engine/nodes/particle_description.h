#pragma once
// What a Particle Designer property list says, read once into plain numbers: every number is
// finite and held to a range drawing can use, so emitting a particle never looks a key up.
#include <string>

#include "engine/core/geometry.h"
#include "engine/core/value.h"
#include "engine/nodes/renderer.h"

namespace yume {

// The numbers of an effect: copied into every system made from it.
struct ParticleEmitterNumbers {
    int maxParticles = 0, emitterType = 0;
    float duration = -1, life = 1, lifeVar = 0, angle = 0, angleVar = 0, speed = 0, speedVar = 0;
    Vec2 gravity, sourceVar;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar, endColor, endColorVar;
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
    BlendMode blend = BlendMode::Alpha;
};

struct ParticleDescription {
    ParticleEmitterNumbers numbers;
    // "textureFileName" as written, and the same name beside the particle file.
    std::string textureFileName, textureBesideFile;
    // "textureImageData": a base64 (usually gzipped) image, for files that carry their texture.
    std::string textureImageData;
};

// `directory` is the folder of the particle file.
ParticleDescription readParticleDescription(const ValueMap& file, const std::string& directory);

} // namespace yume
