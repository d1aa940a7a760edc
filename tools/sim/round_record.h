#pragma once
// One finished round as the simulator reports it: a line of JSON.
#include <string>
#include <vector>

namespace sim {

struct RoundRecord {
    int job = -1; // which of several simulations at once played it; -1: the only one
    int match = 0, round = 0;
    int charNo = 0, level = 0;
    std::string result; // "player", "computer" or "draw"
    std::vector<std::string> yaku;
    int points = 0;
    std::vector<int> captured;
    int exp = 0;
    int heroHp = 0, playerHp = 0, playerLevel = 0, expRemainPt = 0;
    int koikoiPlayer = 0, koikoiComputer = 0;

    std::string toJson() const;
};

} // namespace sim
