#include "engine/nodes/particle_system.h"

#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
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

// Embedded images are usually gzip-compressed; plain image bytes pass through.
std::string inflateIfCompressed(const std::string& data) {
    if (data.size() < 2 || static_cast<unsigned char>(data[0]) != 0x1f || static_cast<unsigned char>(data[1]) != 0x8b)
        return data;
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return {};
    std::string out;
    char buf[16384];
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    int ret = Z_OK;
    while (ret == Z_OK && out.size() < (64u << 20)) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        ret = inflate(&zs, Z_NO_FLUSH);
        out.append(buf, sizeof buf - zs.avail_out);
    }
    inflateEnd(&zs);
    return ret == Z_STREAM_END ? out : std::string();
}

Ptr<Texture> embeddedTexture(const std::string& base64) {
    std::string bytes = inflateIfCompressed(decodeBase64(base64));
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    return s ? Texture::createFromSurface(s) : nullptr;
}

// Particle files are edited by hand and may come with downloads: a NaN or an infinity reads as a
// number drawing can use (NaN as 0, the rest held to a range far beyond any real effect).
constexpr double kLargestNumber = 1e6;
constexpr float kLargestSize = 1e6f;
// A particle that lives shorter than this dies before any frame could show it.
constexpr float kShortestLife = 1e-4f;

float finiteNumber(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<float>(std::clamp(v, -kLargestNumber, kLargestNumber));
}

float num(const ValueMap& d, const char* key) { return finiteNumber(valueAt(d, key).asDouble()); }

Color4F clamp01(Color4F c) {
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)};
}

float clampSize(float size) { return std::clamp(size, 0.0f, kLargestSize); }

Color4F colour(const ValueMap& d, const std::string& prefix) {
    return {num(d, (prefix + "Red").c_str()), num(d, (prefix + "Green").c_str()), num(d, (prefix + "Blue").c_str()),
            num(d, (prefix + "Alpha").c_str())};
}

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
    const ValueMap* d = ParticleConfigCache::shared().get(path);
    if (!d) return nullptr;
    return makeInit<ParticleSystem>(*d, std::filesystem::path(path).parent_path().string());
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

bool ParticleSystem::init(const ValueMap& d, const std::string& directory) {
    _random.seed(nextSeed());
    _anchor = {0, 0};
    _maxParticles = std::clamp(valueAt(d, "maxParticles").asInt(), 0, 10000);
    _duration = num(d, "duration");
    _emitterType = valueAt(d, "emitterType").asInt();
    _sourceVar = {num(d, "sourcePositionVariancex"), num(d, "sourcePositionVariancey")};
    _angle = num(d, "angle");
    _angleVar = num(d, "angleVariance");
    _speed = num(d, "speed");
    _speedVar = num(d, "speedVariance");
    _gravity = {num(d, "gravityx"), num(d, "gravityy")};
    _radialAccel = num(d, "radialAcceleration");
    _radialAccelVar = num(d, "radialAccelVariance");
    _tangentialAccel = num(d, "tangentialAcceleration");
    _tangentialAccelVar = num(d, "tangentialAccelVariance");
    _life = std::max(0.0f, num(d, "particleLifespan"));
    _lifeVar = num(d, "particleLifespanVariance");
    _startSize = num(d, "startParticleSize");
    _startSizeVar = num(d, "startParticleSizeVariance");
    _endSize = num(d, "finishParticleSize");
    _endSizeVar = num(d, "finishParticleSizeVariance");
    _startSpin = num(d, "rotationStart");
    _startSpinVar = num(d, "rotationStartVariance");
    _endSpin = num(d, "rotationEnd");
    _endSpinVar = num(d, "rotationEndVariance");
    _startColor = colour(d, "startColor");
    _startColorVar = colour(d, "startColorVariance");
    _endColor = colour(d, "finishColor");
    _endColorVar = colour(d, "finishColorVariance");
    _maxRadius = num(d, "maxRadius");
    _maxRadiusVar = num(d, "maxRadiusVariance");
    _minRadius = num(d, "minRadius");
    _rotatePerSecond = num(d, "rotatePerSecond");
    _rotatePerSecondVar = num(d, "rotatePerSecondVariance");
    // GL_ONE as the destination factor means additive blending.
    _blend = valueAt(d, "blendFuncDestination").asInt() == 1 ? BlendMode::Additive : BlendMode::Alpha;

    std::string textureName = valueAt(d, "textureFileName").asString();
    if (!textureName.empty()) {
        _texture = TextureCache::shared().addImage(directory + "/" + textureName);
        if (!_texture) _texture = TextureCache::shared().addImage(textureName);
    }
    if (!_texture && d.count("textureImageData"))
        _texture = embeddedTexture(valueAt(d, "textureImageData").asString());
    if (!_texture) log("#### particle texture %s not found; drawing plain squares", textureName.c_str());
    _particles.reserve(static_cast<size_t>(_maxParticles));
    return true;
}

float ParticleSystem::spread(float value, float variance) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    return value + variance * unit(_random);
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _particles.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::emit() {
    Particle p;
    p.life = spread(_life, _lifeVar);
    if (p.life < kShortestLife) return;
    p.pos = {spread(0, _sourceVar.x), spread(0, _sourceVar.y)};
    p.startPos = _position;
    Color4F start = clamp01({spread(_startColor.r, _startColorVar.r), spread(_startColor.g, _startColorVar.g),
                             spread(_startColor.b, _startColorVar.b), spread(_startColor.a, _startColorVar.a)});
    Color4F end = clamp01({spread(_endColor.r, _endColorVar.r), spread(_endColor.g, _endColorVar.g),
                           spread(_endColor.b, _endColorVar.b), spread(_endColor.a, _endColorVar.a)});
    p.color = start;
    p.deltaColor = {(end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                    (end.a - start.a) / p.life};
    p.size = clampSize(spread(_startSize, _startSizeVar));
    float endSize = _endSize < 0 ? p.size : clampSize(spread(_endSize, _endSizeVar));
    p.deltaSize = (endSize - p.size) / p.life;
    p.rotation = spread(_startSpin, _startSpinVar);
    p.deltaRotation = (spread(_endSpin, _endSpinVar) - p.rotation) / p.life;
    float a = spread(_angle, _angleVar) * kDegToRad;
    if (_emitterType == 0) {
        float speed = spread(_speed, _speedVar);
        p.dir = Vec2{std::cos(a), std::sin(a)} * speed;
        p.radialAccel = spread(_radialAccel, _radialAccelVar);
        p.tangentialAccel = spread(_tangentialAccel, _tangentialAccelVar);
    } else {
        p.radius = spread(_maxRadius, _maxRadiusVar);
        p.deltaRadius = (_minRadius - p.radius) / p.life;
        p.angle = a;
        p.degreesPerSecond = spread(_rotatePerSecond, _rotatePerSecondVar) * kDegToRad;
    }
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (_active && _life > 0 && _maxParticles > 0) {
        const float rate = static_cast<float>(_maxParticles) / _life;
        _emitCounter += dt;
        while (_particles.size() < static_cast<size_t>(_maxParticles) && _emitCounter > 1 / rate) {
            emit();
            _emitCounter -= 1 / rate;
        }
        if (_particles.size() >= static_cast<size_t>(_maxParticles)) _emitCounter = 0;
        _elapsed += dt;
        if (_duration >= 0 && _elapsed >= _duration) stopSystem();
    } else if (_active && (_life <= 0 || _maxParticles == 0)) {
        _elapsed += dt;
        if (_duration >= 0 && _elapsed >= _duration) stopSystem();
    }
    for (auto& p : _particles) {
        p.life -= dt;
        if (p.life <= 0) continue;
        if (_emitterType == 0) {
            Vec2 radial;
            float len = p.pos.length();
            if (len > 0) radial = p.pos / len;
            Vec2 tangential{-radial.y, radial.x};
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _gravity;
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
    std::erase_if(_particles, [](const Particle& p) { return p.life <= 0; });
    if (!_active && _particles.empty() && _autoRemove) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToScene, uint8_t opacity, Color3B color) {
    if (_particles.empty() || opacity == 0) return;
    std::vector<Vertex> out;
    out.reserve(_particles.size() * 6);
    for (auto& p : _particles) {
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
        out.insert(out.end(), {bl, br, tl, tl, br, tr});
    }
    renderer.drawTriangles(out, _texture.get(), _blend);
}

} // namespace yume
