/*
 * Checks how a loosely typed value reads as each basic type, and that log lines are captured as
 * formatted. Conversions never fail: unsuitable content gives zero, false, an empty result or the
 * nearest number in range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/value.h"

using namespace yume;

TEST(Value, LenientConversionsTable) {
    // The expected string also labels a failed row.
    struct Case { Value v; int i; double d; bool b; std::string s; };
    const Case cases[] = {
        {Value(7), 7, 7.0, true, "7"},
        {Value(std::string("12")), 12, 12.0, true, "12"},
        {Value(2.5), 2, 2.5, true, "2.5"},
        {Value(true), 1, 1.0, true, "true"},
        {Value(std::string("abc")), 0, 0.0, false, "abc"},
        {Value(), 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.asInt(), c.i) << c.s;
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d) << c.s;
        EXPECT_EQ(c.v.asBool(), c.b) << c.s;
        EXPECT_EQ(c.v.asString(), c.s);
    }
    // A number read as a map gives an empty one, and a missing key reads as null, so lookups can
    // be chained without checks.
    EXPECT_TRUE(Value(3).asValueMap().empty());
    EXPECT_TRUE(valueAt(ValueMap{}, "nothing").isNull());
}

// Reals that do not fit an integer (from hand-edited files) read as the nearest one, NaN as 0.
TEST(Value, RealsBeyondTheIntegerRangeReadClamped) {
    // Both widths are checked because 1 << 40 is too large for 32 bits but fits 64: only the
    // narrower read is clamped.
    struct Case { Value v; int i; int64_t i64; };
    const Case cases[] = {
        {Value(1e300), INT32_MAX, INT64_MAX},
        {Value(-1e300), INT32_MIN, INT64_MIN},
        {Value(std::nan("")), 0, 0},
        {Value(std::string("inf")), INT32_MAX, INT64_MAX},
        {Value(int64_t{1} << 40), INT32_MAX, int64_t{1} << 40},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.asInt(), c.i) << c.v.asString();
        EXPECT_EQ(c.v.asInt64(), c.i64) << c.v.asString();
    }
}

TEST(Log, CaptureRecordsFormattedLines) {
    // The capture must exist before the lines are logged.
    LogCapture capture;
    log("PL:%d %s", 3, "cards");
    log("#### done");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"PL:3 cards", "#### done"}));
}
