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

void MersenneTwister32::seed(result_type value) {
    _state[0] = value;
    for (uint32_t i = 1; i < kSize; ++i) _state[i] = 1812433253u * (_state[i - 1] ^ (_state[i - 1] >> 30)) + i;
    _next = kSize;
}

void MersenneTwister32::seed(std::seed_seq& seq) {
    seq.generate(_state, _state + kSize);
    // A state of zeros (of the first word only the top bit counts) would only ever give zeros.
    bool zero = (_state[0] & kUpper) == 0;
    for (uint32_t i = 1; zero && i < kSize; ++i) zero = _state[i] == 0;
    if (zero) _state[0] = kUpper;
    _next = kSize;
}

void MersenneTwister32::refill() {
    constexpr uint32_t kMatrix = 0x9908b0dfu;
    auto twist = [this](uint32_t i, uint32_t next, uint32_t from) {
        uint32_t y = (_state[i] & kUpper) | (_state[next] & ~kUpper);
        _state[i] = _state[from] ^ (y >> 1) ^ ((0u - (y & 1)) & kMatrix);
    };
    // The first 227 words mix with words not refilled yet, the rest with refilled ones. Loops of a
    // length that is a whole number of vector widths become vector code; the few left go one by one.
    constexpr uint32_t kFirst = kSize - kShift;
    uint32_t i = 0;
    for (; i < kFirst - kFirst % 8; ++i) twist(i, i + 1, i + kShift);
    for (; i < kFirst; ++i) twist(i, i + 1, i + kShift);
    for (; i < kSize - 1; ++i) twist(i, i + 1, i - kFirst);
    twist(kSize - 1, 0, kShift - 1);
    _next = 0;
}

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
