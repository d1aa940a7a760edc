/*
 * Builds every level's experience requirement at compile time, so levelRequirement is only a clamp
 * and an array read, with no arithmetic during play.
 */
#include "progress/level_table.h"

#include <array>

namespace progress {
namespace {

constexpr int kTableSize = 500; // entries 1..499; above that a fixed value
constexpr int kAboveTable = 200000;

constexpr int entryFor(int level) {
    if (level <= 8) {
        constexpr int low[] = {200, 300, 500, 700, 1000, 1200, 1500, 2000};
        return low[level - 1];
    }
    // Steps of 500 from 2500 at level 9 to 10000 at level 24; level 25 then starts at 11000.
    if (level <= 24) return 2500 + 500 * (level - 9);
    if (level <= 33) return 11000 + 1000 * (level - 25);
    if (level <= 199) return 20000;
    if (level <= 299) return 30000;
    if (level <= 399) return 40000;
    return 50000;
}

constexpr std::array<int, kTableSize> buildTable() {
    std::array<int, kTableSize> t{};
    for (int level = 1; level < kTableSize; ++level)
        t[level] = entryFor(level);
    return t;
}

constexpr std::array<int, kTableSize> kTable = buildTable();

} // namespace

int levelRequirement(int level) {
    // Index 0 of the table stays 0, so this clamp keeps it from being returned.
    if (level < 1) level = 1;
    if (level >= kTableSize) return kAboveTable;
    return kTable[level];
}

} // namespace progress
