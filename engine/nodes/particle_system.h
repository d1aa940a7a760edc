#pragma once
// Particle systems described by Particle Designer property lists (gravity and radial emitters).
// Particles draw their own random numbers, so effects never disturb the game's random draws.
//
// Every frame counts down each particle's life, so a system empties and removes itself on the
// same frame whether it is drawn or not. Where the particles are, their colour, size and spin
// only matter once they are drawn: the frame lengths since the last drawing are kept, and the
// particles are moved through exactly those steps when they are next drawn (or when that list
// grows long), giving the very same numbers as moving them every frame. In the same way a new
// particle takes all its draws when it is emitted but makes them into numbers only when it is
// first moved.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/nodes/node.h"
#include "engine/nodes/particle_description.h"
#include "engine/nodes/renderer.h"
#include "engine/services/random.h"

namespace yume {

class ParticleSystem : public Node {
public:
    // Null when the file is missing or is not a particle description.
    static Ptr<ParticleSystem> create(const std::string& plistFile);
    bool init(const ParticleDescription& description);
    // A one-shot effect: made from the file, placed on `parent` and removed when it has finished.
    // Null (and nothing added) when the file is missing.
    static Ptr<ParticleSystem> addOneShot(Node* parent, const std::string& plistFile, Vec2 at, int z);

    // Removes itself from its parent once it has stopped emitting and its last particle died.
    void setAutoRemoveOnFinish(bool on) { _autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }
    bool isActive() const { return _active; }
    void stopSystem();
    void resetSystem();
    size_t getParticleCount() const { return _liveCount; }
    int getTotalParticles() const { return _d.maxParticles; }
    float getDuration() const { return _d.duration; }
    // The particles' own draws start again from `seed` (every system gets a seed of its own).
    void setRandomSeed(uint32_t seed) { _random.seed(seed); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToScene, uint8_t opacity, Color3B color) override;

private:
    // The draws a particle takes: its life, where it starts, its colours, size, spin and way.
    static constexpr size_t kMostDrawsPerParticle = 19;
    struct Particle {
        float life = 0; // a slot whose life ran out is dead and waits to be reused
        // The first of the kept frame steps this particle has not been moved through.
        uint32_t firstPendingStep = 0;
        // Its draws (as generator words), taken when it was emitted and made into the numbers
        // below when it is first moved: until then only its life counts.
        bool made = false;
        std::array<uint32_t, kMostDrawsPerParticle> draws{};
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    void emitParticles(float dt);
    void emit();
    void makeParticle(Particle& p) const;
    void countDownLives(float dt);
    void dropDeadParticles();
    void moveParticle(Particle& p, float dt) const;
    // Moves every particle through the kept steps and forgets them.
    void catchUpMotion();

    MersenneTwister32 _random;
    // From the first slot that may hold a living particle on.
    std::span<Particle> living() { return std::span(_particles).subspan(_firstLive); }

    // Emission order, with dead slots among the living until dropDeadParticles() packs them.
    std::vector<Particle> _particles;
    size_t _firstLive = 0, _liveCount = 0;
    // The frame lengths the particles have not been moved through yet.
    std::vector<float> _pendingSteps;
    std::vector<Vertex> _vertices;
    // How many of Particle::draws this system's particles take: fixed by its numbers.
    size_t _drawsPerParticle = 0;
    Ptr<Texture> _texture;
    bool _active = true, _autoRemove = false;
    float _elapsed = 0, _emitCounter = 0;
    ParticleEmitterNumbers _d;
};

} // namespace yume
