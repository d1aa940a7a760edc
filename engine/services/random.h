#pragma once
// The random source. Every probability in the game is written as below(n), one fresh uniform
// 32-bit draw taken modulo n, so tests can script the exact draws and the simulator can seed them.
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace yume {

// std::mt19937's very numbers, with one 32-bit word per state entry (std::mt19937 keeps its state
// in uint_fast32_t, 64 bits here): half the memory for the same sequence.
using MersenneTwister32 = std::mersenne_twister_engine<uint32_t, 32, 624, 397, 31, 0x9908b0df, 11, 0xffffffff, 7,
                                                       0x9d2c5680, 15, 0xefc60000, 18, 1812433253>;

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
};

} // namespace yume
