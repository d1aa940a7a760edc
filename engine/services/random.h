#pragma once
// The random source. Every probability in the game is written as below(n), one fresh uniform
// 32-bit draw taken modulo n, so tests can script the exact draws and the simulator can seed them.
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace yume {

class Random {
  public:
    static Random& shared();

    // A std::random_device-seeded generator.
    Random();

    uint32_t next();
    // next() % n; n == 0 gives 0 and still takes a draw, so scripts stay aligned.
    uint32_t below(uint32_t n);

    // The next draws are exactly these values. When they run out the draws continue from a
    // fixed-seed generator (so a test that draws too far stays repeatable) and one line is logged.
    void script(std::vector<uint32_t> draws);
    size_t remainingScripted() const { return _script.size() - _scriptPos; }
    // Draws since the last script() or seed() (or since construction).
    uint64_t drawsTaken() const { return _drawsTaken; }

    // Same seed, same sequence. Drops any script.
    void seed(uint64_t value);

  private:
    void seedGenerator(uint64_t value);

    std::mt19937 _generator;
    std::vector<uint32_t> _script;
    size_t _scriptPos = 0;
    bool _scripted = false;
    uint64_t _drawsTaken = 0;
};

} // namespace yume
