#pragma once
// One finished round as the simulator reports it: a line of JSON.
#include <string>
#include <vector>

#include "match/round/round_state.h"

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
    // The deal's rigging: brights handed to the player, the computer's handicap (cards handed to
    // it: rigged when above 0), the set kind it was given and how its hand was ordered.
    int dealPlayerBrights = 0, dealComputerHandicap = 0, dealSetKind = 0;
    std::string dealHandOrder; // "dealt", "yaku_first" or "set_first"
    int favouredDrawsComputer = 0, favouredDrawsPlayer = 0;
    // The yaku each side holds in its captured cards when the round ends.
    std::vector<std::string> yakuPlayer, yakuComputer;

    std::string toJson() const;
    // A line toJson wrote, read back; false for anything else.
    static bool fromJson(const std::string& line, RoundRecord& out);
};

// What a finished round's line says of its table, its deal and its tallies, and of the settings
// store as the round left it. `result`: 1 the player won, 2 the computer, 0 a draw.
RoundRecord recordRound(const match::RoundState& state, int result);

} // namespace sim
