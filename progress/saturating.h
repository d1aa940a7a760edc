#pragma once
// Stored counters, purses and levels never wrap around: a sum or difference that leaves the range
// of an int stops at its end. Every value read from the settings store may be anything a hand-
// edited or damaged file holds, so each addition to one goes through here.
#include <cstdint>
#include <limits>

namespace progress {

// The value clamped into the range of an int.
constexpr int saturated(int64_t value) {
    constexpr int64_t lowest = std::numeric_limits<int>::min();
    constexpr int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(value < lowest ? lowest : value > highest ? highest : value);
}

// a + b, stopping at the ends of the int range.
constexpr int saturatingAdd(int a, int b) {
    return saturated(int64_t{a} + int64_t{b});
}

} // namespace progress
