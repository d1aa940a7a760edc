#include "engine/nodes/particle_system.h"

#include "engine/assets/inflate.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/core/log.h"
#include "engine/nodes/particle_config_cache.h"
#include "engine/nodes/quad.h"
#include "engine/services/files.h"

namespace yume {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

std::string decodeBase64(const std::string& in) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : in) {
        auto p = chars.find(c);
        if (p == std::string::npos) continue; // whitespace and padding
        buffer = (buffer << 6) | static_cast<unsigned>(p);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

Ptr<Texture> embeddedTexture(const std::string& base64) {
    // Bounded like any picture: its header is checked before anything is decoded.
    PixelImage* s = decodeImage(inflateIfCompressed(decodeBase64(base64)));
    return s ? Texture::createFromSurface(s) : nullptr;
}

// A particle that lives shorter than this dies before any frame could show it.
constexpr float kShortestLife = 1e-4f;
constexpr float kLargestSize = 1e6f;
// Frame steps kept for particles that are not drawn, before they are moved through them anyway.
constexpr size_t kMostPendingSteps = 1024;

Color4F clamp01(Color4F c) {
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)};
}

float clampSize(float size) { return std::clamp(size, 0.0f, kLargestSize); }

// A number in [-1, 1) from one 32-bit draw, bit for bit what std::uniform_real_distribution<float>
// (-1, 1) makes of it, without the library's general loop for engines of any width.
float signedUnit(uint32_t bits) {
    // Draws near the top round up to 1, which the library holds just below it: a min does the same.
    constexpr float kBelowOne = 0x1.fffffep-1f;
    float unit = std::min(static_cast<float>(bits) / 4294967296.0f, kBelowOne);
    return unit * 2.0f + -1.0f;
}

float spreadBy(float value, float variance, uint32_t draw) { return value + variance * signedUnit(draw); }

unsigned nextSeed() {
    static unsigned seed = 20240611;
    return seed += 7919;
}

} // namespace

Ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    auto& files = FileUtils::shared();
    std::string path = files.fullPathForFilename(plistFile);
    if (path.empty()) {
        log("#### particle file %s not found", plistFile.c_str());
        return nullptr;
    }
    const ParticleDescription* d = ParticleConfigCache::shared().get(path);
    if (!d) return nullptr;
    return makeInit<ParticleSystem>(*d);
}

Ptr<ParticleSystem> ParticleSystem::addOneShot(Node* parent, const std::string& plistFile, Vec2 at, int z) {
    if (!parent) return nullptr;
    Ptr<ParticleSystem> particles = create(plistFile);
    if (!particles) return nullptr;
    particles->setPosition(at);
    particles->setAutoRemoveOnFinish(true);
    parent->addChild(particles, z);
    return particles;
}

bool ParticleSystem::init(const ParticleDescription& d) {
    _random.seed(nextSeed());
    _anchor = {0, 0};
    _d = d.numbers;
    // Its life (1), where it starts (2), its start and end colours (8), start size (1) and end size
    // unless it keeps its size, spin (2), angle (1), then speed and accelerations (3) or radius and
    // turn (2).
    _drawsPerParticle = 1 + 2 + 8 + 1 + (_d.endSize < 0 ? 0 : 1) + 2 + 1 + (_d.emitterType == 0 ? 3 : 2);
    if (!d.textureFileName.empty()) {
        _texture = TextureCache::shared().addImage(d.textureBesideFile);
        if (!_texture) _texture = TextureCache::shared().addImage(d.textureFileName);
    }
    if (!_texture && !d.textureImageData.empty()) _texture = embeddedTexture(d.textureImageData);
    if (!_texture) log("#### particle texture %s not found; drawing plain squares", d.textureFileName.c_str());
    // Room for the dead slots beside the living, so packing them is needed only now and then.
    _particles.reserve(2 * static_cast<size_t>(_d.maxParticles));
    return true;
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _d.duration;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _particles.clear();
    _firstLive = 0;
    _liveCount = 0;
    _pendingSteps.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::emit() {
    uint32_t lifeWord;
    _random.takeWords(&lifeWord, 1);
    const float life = spreadBy(_d.life, _d.lifeVar, MersenneTwister32::temper(lifeWord));
    if (life < kShortestLife) return;
    if (_particles.size() == _particles.capacity()) dropDeadParticles();
    Particle& p = _particles.emplace_back();
    ++_liveCount;
    p.life = life;
    p.firstPendingStep = static_cast<uint32_t>(_pendingSteps.size());
    p.startPos = _position;
    // The rest of its draws are taken now, in their order, but made into numbers only once the
    // particle is moved: a system that is never drawn only counts lives down.
    p.draws[0] = lifeWord;
    _random.takeWords(p.draws.data() + 1, _drawsPerParticle - 1);
}

void ParticleSystem::makeParticle(Particle& p) const {
    const uint32_t* draw = p.draws.data();
    auto spread = [&draw](float value, float variance) {
        return spreadBy(value, variance, MersenneTwister32::temper(*draw++));
    };
    // Its life as it was when it was emitted, before any frame counted it down.
    const float life = spread(_d.life, _d.lifeVar);
    p.pos = {spread(0, _d.sourceVar.x), spread(0, _d.sourceVar.y)};
    Color4F start = clamp01({spread(_d.startColor.r, _d.startColorVar.r), spread(_d.startColor.g, _d.startColorVar.g),
                             spread(_d.startColor.b, _d.startColorVar.b), spread(_d.startColor.a, _d.startColorVar.a)});
    Color4F end = clamp01({spread(_d.endColor.r, _d.endColorVar.r), spread(_d.endColor.g, _d.endColorVar.g),
                           spread(_d.endColor.b, _d.endColorVar.b), spread(_d.endColor.a, _d.endColorVar.a)});
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = clampSize(spread(_d.startSize, _d.startSizeVar));
    float endSize = _d.endSize < 0 ? p.size : clampSize(spread(_d.endSize, _d.endSizeVar));
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = spread(_d.startSpin, _d.startSpinVar);
    p.deltaRotation = (spread(_d.endSpin, _d.endSpinVar) - p.rotation) / life;
    float a = spread(_d.angle, _d.angleVar) * kDegToRad;
    if (_d.emitterType == 0) {
        float speed = spread(_d.speed, _d.speedVar);
        p.dir = Vec2{std::cos(a), std::sin(a)} * speed;
        p.radialAccel = spread(_d.radialAccel, _d.radialAccelVar);
        p.tangentialAccel = spread(_d.tangentialAccel, _d.tangentialAccelVar);
    } else {
        p.radius = spread(_d.maxRadius, _d.maxRadiusVar);
        p.deltaRadius = (_d.minRadius - p.radius) / life;
        p.angle = a;
        p.degreesPerSecond = spread(_d.rotatePerSecond, _d.rotatePerSecondVar) * kDegToRad;
    }
    assert(draw == p.draws.data() + _drawsPerParticle);
    p.made = true;
}

void ParticleSystem::emitParticles(float dt) {
    if (!_active) return;
    if (_d.life > 0 && _d.maxParticles > 0) {
        const size_t most = static_cast<size_t>(_d.maxParticles);
        const float rate = static_cast<float>(_d.maxParticles) / _d.life;
        _emitCounter += dt;
        while (_liveCount < most && _emitCounter > 1 / rate) {
            emit();
            _emitCounter -= 1 / rate;
        }
        if (_liveCount >= most) _emitCounter = 0;
    }
    _elapsed += dt;
    if (_d.duration >= 0 && _elapsed >= _d.duration) stopSystem();
}

void ParticleSystem::countDownLives(float dt) {
    for (Particle& p : living()) {
        if (p.life <= 0) continue;
        p.life -= dt;
        if (p.life <= 0) --_liveCount;
    }
    // Particles mostly die in the order they were born: skip the dead ones in front from now on.
    while (_firstLive < _particles.size() && _particles[_firstLive].life <= 0) ++_firstLive;
}

void ParticleSystem::dropDeadParticles() {
    std::erase_if(_particles, [](const Particle& p) { return p.life <= 0; });
    _firstLive = 0;
}

void ParticleSystem::moveParticle(Particle& p, float dt) const {
    if (_d.emitterType == 0) {
        Vec2 radial;
        float len = p.pos.length();
        if (len > 0) radial = p.pos / len;
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _d.gravity;
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = Vec2{-std::cos(p.angle), -std::sin(p.angle)} * p.radius;
    }
    // Held in range at every step, so no frame length can carry them past what drawing takes.
    p.color = clamp01({p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                       p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt});
    p.size = clampSize(p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::catchUpMotion() {
    for (Particle& p : living()) {
        if (p.life <= 0) continue;
        if (!p.made) makeParticle(p);
        for (size_t i = p.firstPendingStep; i < _pendingSteps.size(); ++i) moveParticle(p, _pendingSteps[i]);
        p.firstPendingStep = 0;
    }
    _pendingSteps.clear();
}

void ParticleSystem::update(float dt) {
    emitParticles(dt);
    countDownLives(dt);
    if (_liveCount == 0) {
        _particles.clear();
        _firstLive = 0;
        _pendingSteps.clear();
    } else {
        _pendingSteps.push_back(dt);
        if (_pendingSteps.size() >= kMostPendingSteps) catchUpMotion();
    }
    if (!_active && _liveCount == 0 && _autoRemove) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToScene, uint8_t opacity, Color3B color) {
    if (_liveCount == 0 || opacity == 0) return;
    catchUpMotion();
    _vertices.clear();
    _vertices.reserve(_liveCount * 6);
    for (const Particle& p : living()) {
        if (p.life <= 0) continue;
        // Emitted particles stay where they were let go even when the emitter moves on.
        Vec2 centre = p.pos - (_position - p.startPos);
        float h = p.size / 2, rad = -p.rotation * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
        auto corner = [&](float x, float y) {
            return nodeToScene.apply(Vec2{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs});
        };
        Color4B c = Color4F{p.color.r * color.r / 255.f, p.color.g * color.g / 255.f, p.color.b * color.b / 255.f,
                            p.color.a * opacity / 255.f}
                        .toColor4B();
        Vertex bl{corner(-h, -h), c, {0, 1}}, br{corner(h, -h), c, {1, 1}}, tl{corner(-h, h), c, {0, 0}},
            tr{corner(h, h), c, {1, 0}};
        _vertices.insert(_vertices.end(), {bl, br, tl, tl, br, tr});
    }
    renderer.drawTriangles(_vertices, _texture.get(), _d.blend);
}

} // namespace yume
