/*
 * Checks how JSON text is parsed and read when it comes from a source that may be malformed, oddly
 * typed or hostile in size. Parsing yields a document whose root is always usable: refused text
 * gives an empty object and one log line, so lookups fall back to defaults. Values are then
 * reached by key or index, and a wrong step gives a null value that can be queried further.
 * Generated texts probe the depth and value limits from both sides.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/services/json.h"

using namespace yume;

namespace {
// Each key stands for one conversion: numbers held as strings, a fraction, a number beyond int, an
// exponent, and types that have no integer reading.
constexpr const char* kVersionFile = R"({
  "version": "3",
  "build": 12,
  "ratio": 2.9,
  "negative": "-4",
  "huge": 123456789012345,
  "exp": "1e3",
  "word": "abc",
  "flag": true,
  "none": null,
  "title": "夢語り",
  "seasons": [ {"file": "season_1.plist", "size": 2048}, "plain", 7 ]
})";
} // namespace

TEST(Json, ReadsStringsAndIntegersByKeyLeniently) {
    auto doc = JsonDocument::parse(kVersionFile);
    ASSERT_TRUE(doc.isValid());
    JsonValue root = doc.root();
    EXPECT_EQ(root.getString("title", "-"), "夢語り");
    // A number is readable as text, while arrays and null give the default just as a missing key
    // does.
    EXPECT_EQ(root.getString("build", "-"), "12");
    EXPECT_EQ(root.getString("missing", "-"), "-");
    EXPECT_EQ(root.getString("seasons", "-"), "-");
    EXPECT_EQ(root.getString("none", "-"), "-");

    struct Case {
        const char* key;
        int expected;
    };
    // Fractions are cut toward zero, so 2.9 reads as 2, and 123456789012345 is clamped to the
    // largest int instead of wrapping. The string "1e3" reads as 1000. A default of -1 differs
    // from the results expected of convertible keys, so a fallback cannot pass for a conversion.
    for (auto c : {Case{"version", 3}, Case{"build", 12}, Case{"ratio", 2}, Case{"negative", -4},
                   Case{"huge", std::numeric_limits<int>::max()}, Case{"exp", 1000}, Case{"word", -1},
                   Case{"flag", -1}, Case{"none", -1}, Case{"seasons", -1}, Case{"missing", -1}})
        EXPECT_EQ(root.getInt(c.key, -1), c.expected) << c.key;
}

TEST(Json, NestedItemsAndArrayIndexing) {
    // The temporary document is destroyed at the end of this statement, so the value must keep the
    // parsed data alive by itself.
    JsonValue seasons = JsonDocument::parse(kVersionFile).root().get("seasons"); // outlives its document
    ASSERT_TRUE(seasons.isArray());
    ASSERT_EQ(seasons.size(), 3u);
    EXPECT_EQ(seasons.at(0).getString("file"), "season_1.plist");
    EXPECT_EQ(seasons.at(0).getInt("size"), 2048);
    EXPECT_EQ(seasons.at(1).asString(), "plain");
    EXPECT_EQ(seasons.at(2).asInt(), 7);
    // Covers an index one past the end, the largest size_t, a key asked of an array, a key asked
    // of a string, and an index into a missing member. Lookups can therefore be chained without
    // checking each step.
    for (JsonValue empty : {seasons.at(3), seasons.at(static_cast<size_t>(-1)), seasons.get("file"),
                            seasons.at(1).get("x"), seasons.at(0).get("nothing").at(0)}) {
        EXPECT_TRUE(empty.isNull());
        EXPECT_EQ(empty.size(), 0u);
        EXPECT_EQ(empty.getString("k", "d"), "d");
        EXPECT_EQ(empty.asInt(5), 5);
    }
    EXPECT_EQ(seasons.at(0).size(), 0u); // an object has no array size
}

TEST(Json, MalformedTextReadsAsAnEmptyObject) {
    // Unclosed nesting this deep would threaten the stack of a recursive parser; it has to come
    // back as an ordinary refusal.
    const std::string deep(100000, '[');
    for (const std::string& bad :
         {std::string(), std::string("{"), std::string("[1, 2"), std::string("nul"), std::string("{\"a\":}"),
          std::string("{\"a\":1} trailing"), std::string("\"\xff\xfe\""), deep}) {
        // Shortened so that a failure does not print all 100000 brackets.
        SCOPED_TRACE(bad.substr(0, 20));
        LogCapture log;
        auto doc = JsonDocument::parse(bad);
        EXPECT_FALSE(doc.isValid());
        EXPECT_TRUE(doc.root().isObject());
        EXPECT_FALSE(doc.root().has("a"));
        EXPECT_EQ(doc.root().getInt("a", 9), 9);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(Json, NonObjectRootsAreValidButHaveNoKeys) {
    auto arr = JsonDocument::parse("[1, \"2\"]");
    EXPECT_TRUE(arr.isValid());
    EXPECT_EQ(arr.root().size(), 2u);
    // The element is the string "2"; integer reading is as lenient by index as it is by key.
    EXPECT_EQ(arr.root().at(1).asInt(), 2);
    EXPECT_TRUE(arr.root().get("a").isNull());
    EXPECT_EQ(JsonDocument::parse("42").root().asInt(), 42);
}

namespace {

// `depth` arrays or objects one inside the other, closed, around a number.
std::string nested(int depth, bool objects) {
    // For example, nested(2, true) gives {"a":{"a":1}} and nested(2, false) gives [[1]]. The
    // number inside adds no level of depth.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += objects ? "{\"a\":" : "[";
        close += objects ? "}" : "]";
    }
    return open + "1" + close;
}

// A flat array of `count` values.
std::string flat(size_t count) {
    // The text holds count + 1 values, as the array counts too: flat(3) is [0,0,0], four values.
    std::string text = "[";
    for (size_t i = 0; i < count; ++i) text += i == 0 ? "0" : ",0";
    return text + "]";
}

// An object of `count` members.
std::string members(size_t count) {
    // Keys are the running index and so are distinct. Each member counts twice, as key and value,
    // which gives 2 * count + 1 with the object itself.
    std::string text = "{";
    for (size_t i = 0; i < count; ++i) text += (i == 0 ? "\"" : ",\"") + std::to_string(i) + "\":0";
    return text + "}";
}

} // namespace

// A server's answer is refused whole, before a tree is built, when it nests too deep or holds
// too many values: megabytes of "[[[...]]]" once took gigabytes to parse.
TEST(Json, TextsBeyondTheDepthOrValueBoundsAreRefusedBeforeBuilding) {
    // The limit has to be even for the member cases: members(most / 2) then holds most + 1 values
    // and is refused, while members(most / 2 - 1) holds most - 1. In the string case an escaped
    // quote stands between the brackets and the braces; taking it for the end of the string would
    // make the braces count as nesting.
    const size_t most = JsonDocument::kMaxValues;
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    } cases[] = {
        {"arrays as deep as allowed", nested(JsonDocument::kMaxDepth, false), true},
        {"objects as deep as allowed", nested(JsonDocument::kMaxDepth, true), true},
        {"one array deeper", nested(JsonDocument::kMaxDepth + 1, false), false},
        {"one object deeper", nested(JsonDocument::kMaxDepth + 1, true), false},
        {"megabytes of nesting", nested(2'000'000, false), false},
        {"brackets inside strings do not nest", "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true},
        {"as many values as allowed", flat(most - 1), true}, // the array itself is one
        {"one value more", flat(most), false},
        {"keys count as values", members(most / 2), false}, // with the object, one more than allowed
        {"fewer members", members(most / 2 - 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        const JsonDocument doc = JsonDocument::parse(c.text);
        EXPECT_EQ(doc.isValid(), c.valid);
        // Accepted text logs nothing, and refused text logs one line however large it is.
        EXPECT_EQ(log.lines().size(), c.valid ? 0u : 1u);
        if (!c.valid) {
            EXPECT_TRUE(doc.root().isObject());
            EXPECT_EQ(doc.root().size(), 0u);
        }
    }
    // What is allowed reads back whole.
    JsonValue v = JsonDocument::parse(nested(JsonDocument::kMaxDepth, true)).root();
    // Steps down one object per level; a level lost in parsing would leave a null value here, and
    // asInt() would not give 1.
    for (int i = 0; i < JsonDocument::kMaxDepth; ++i) v = v.get("a");
    EXPECT_EQ(v.asInt(), 1);
}
