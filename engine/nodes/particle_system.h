#pragma once
// Particle systems described by Particle Designer property lists (gravity and radial emitters).
// Particles draw their own random numbers, so effects never disturb the game's random draws.
#include <random>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/value.h"
#include "engine/nodes/node.h"
#include "engine/nodes/renderer.h"

namespace yume {

class ParticleSystem : public Node {
public:
    // Null when the file is missing or is not a particle description.
    static Ptr<ParticleSystem> create(const std::string& plistFile);
    bool init(const ValueMap& description, const std::string& directory);
    // A one-shot effect: made from the file, placed on `parent` and removed when it has finished.
    // Null (and nothing added) when the file is missing.
    static Ptr<ParticleSystem> addOneShot(Node* parent, const std::string& plistFile, Vec2 at, int z);

    // Removes itself from its parent once it has stopped emitting and its last particle died.
    void setAutoRemoveOnFinish(bool on) { _autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }
    bool isActive() const { return _active; }
    void stopSystem();
    void resetSystem();
    size_t getParticleCount() const { return _particles.size(); }
    int getTotalParticles() const { return _maxParticles; }
    float getDuration() const { return _duration; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToScene, uint8_t opacity, Color3B color) override;

private:
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0, life = 0;
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    float spread(float value, float variance);
    void emit();

    std::mt19937 _random;
    std::vector<Particle> _particles;
    Ptr<Texture> _texture;
    bool _active = true, _autoRemove = false;
    float _elapsed = 0, _emitCounter = 0;
    // The description.
    int _maxParticles = 0, _emitterType = 0;
    float _duration = -1, _life = 1, _lifeVar = 0, _angle = 0, _angleVar = 0, _speed = 0, _speedVar = 0;
    Vec2 _gravity, _sourceVar;
    float _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0, _tangentialAccelVar = 0;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    float _maxRadius = 0, _maxRadiusVar = 0, _minRadius = 0, _rotatePerSecond = 0, _rotatePerSecondVar = 0;
    BlendMode _blend = BlendMode::Alpha;
};

} // namespace yume
