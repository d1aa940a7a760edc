#pragma once
// The random source. Every probability in the game is written as below(n), one fresh uniform
// 32-bit draw taken modulo n, so tests can script the exact draws and the simulator can seed them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace yume {

// std::mt19937's very numbers, with one 32-bit word per state entry (std::mt19937 keeps its state
// in uint_fast32_t, 64 bits here): half the memory for the same sequence. Written out rather than
// taken from <random> so the state is refilled in loops of a fixed length that the compiler turns
// into vector code; seeding follows the standard engine step for step.
class MersenneTwister32 {
  public:
    using result_type = uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~0u; }
    static constexpr result_type default_seed = 5489u;

    MersenneTwister32() { seed(default_seed); }
    explicit MersenneTwister32(result_type value) { seed(value); }

    void seed(result_type value);
    // As std::mersenne_twister_engine::seed(std::seed_seq&).
    void seed(std::seed_seq& seq);

    result_type operator()() {
        if (_next >= kSize) refill();
        return temper(_state[_next++]);
    }

    // The next `n` draws as the state words they are made from: temper(word) is the draw. Taking
    // them so costs next to nothing, for callers that keep draws they may never use.
    void takeWords(uint32_t* out, size_t n) {
        while (n > 0) {
            if (_next >= kSize) refill();
            size_t run = std::min<size_t>(n, kSize - _next);
            std::copy_n(_state + _next, run, out);
            _next += static_cast<uint32_t>(run);
            out += run;
            n -= run;
        }
    }
    static uint32_t temper(uint32_t z) {
        z ^= z >> 11;
        z ^= (z << 7) & 0x9d2c5680u;
        z ^= (z << 15) & 0xefc60000u;
        return z ^ (z >> 18);
    }

  private:
    static constexpr uint32_t kSize = 624, kShift = 397, kUpper = 0x80000000u;

    // Out of line, so that a draw stays small enough to inline where it is taken.
    void refill();

    uint32_t _state[kSize];
    uint32_t _next = kSize;

  public:
    bool operator==(const MersenneTwister32&) const = default;
};

class Random {
  public:
    static Random& shared() {
        static Random instance;
        return instance;
    }

    // A std::random_device-seeded generator.
    Random();

    // Inline, as the deals and every rule of play draw many times a round.
    uint32_t next() {
        ++_drawsTaken;
        return _scripted ? nextScripted() : _generator();
    }
    // next() % n; n == 0 gives 0 and still takes a draw, so scripts stay aligned.
    uint32_t below(uint32_t n) {
        uint32_t draw = next();
        return n == 0 ? 0 : draw % n;
    }

    // The next draws are exactly these values. When they run out the draws continue from a
    // fixed-seed generator (so a test that draws too far stays repeatable) and one line is logged.
    void script(std::vector<uint32_t> draws);
    size_t remainingScripted() const { return _script.size() - _scriptPos; }
    // Draws since the last script() or seed() (or since construction).
    uint64_t drawsTaken() const { return _drawsTaken; }

    // Same seed, same sequence. Drops any script.
    void seed(uint64_t value);

  private:
    uint32_t nextScripted();
    void seedGenerator(uint64_t value);

    MersenneTwister32 _generator;
    std::vector<uint32_t> _script;
    size_t _scriptPos = 0;
    bool _scripted = false;
    uint64_t _drawsTaken = 0;

  public:
    // Two generators are equal when they will give the same draws from here on.
    bool operator==(const Random&) const = default;
};

} // namespace yume
