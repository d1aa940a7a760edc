#include "engine/services/random.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "engine/core/log.h"

namespace yume {

namespace {
// Where draws continue after a script runs out.
constexpr uint64_t kAfterScriptSeed = 0x59756d65u;
} // namespace

Random::Random() {
    // random_device reports a missing entropy source by throwing; fall back to the time then.
    try {
        std::random_device device;
        std::seed_seq seq{device(), device(), device(), device()};
        _generator.seed(seq);
    } catch (const std::exception&) {
        log("#### no random device; seeding from the time");
        seedGenerator(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                      static_cast<uint64_t>(std::time(nullptr)));
    }
}

void Random::seedGenerator(uint64_t value) {
    // Both halves of the seed count: seeds that differ only in the high bits give other sequences.
    std::seed_seq seq{static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
    _generator.seed(seq);
}

uint32_t Random::nextScripted() {
    if (_scriptPos < _script.size()) return _script[_scriptPos++];
    _scripted = false;
    log("#### random script ran out after %zu draws; continuing from a fixed seed", _script.size());
    seedGenerator(kAfterScriptSeed);
    return _generator();
}

void Random::script(std::vector<uint32_t> draws) {
    _script = std::move(draws);
    _scriptPos = 0;
    _scripted = true;
    _drawsTaken = 0;
}

void Random::seed(uint64_t value) {
    _script.clear();
    _scriptPos = 0;
    _scripted = false;
    _drawsTaken = 0;
    seedGenerator(value);
}

} // namespace yume
