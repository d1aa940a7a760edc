// JSON texts from the server: parsing and every lookup a caller makes never crash, and every
// document reads the same twice.
#include "engine/services/json.h"
#include "fuzz/fuzz_support.h"

using namespace yume;

namespace {

// Every read a caller can make, down the whole tree.
void walk(const JsonValue& v, int depth) {
    if (depth > 64) return;
    (void)v.asString("x");
    (void)v.asInt(-7);
    (void)v.asBool(true);
    (void)v.isNull(), (void)v.isObject(), (void)v.isString(), (void)v.isNumber(), (void)v.isBool();
    for (const char* key : {"version", "season", "url", "list", ""}) {
        (void)v.has(key);
        (void)v.getString(key, "d");
        (void)v.getInt(key, 3);
        if (v.has(key)) walk(v.get(key), depth + 1);
    }
    const size_t n = v.size();
    for (size_t i = 0; i < n && i < 64; ++i) walk(v.at(i), depth + 1);
    fuzz::require(v.at(n).isNull(), "an index past the end reads as null");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const JsonDocument doc = JsonDocument::parse(fuzz::asText(data, size));
    walk(doc.root(), 0);
    const JsonDocument again = JsonDocument::parse(fuzz::asText(data, size));
    fuzz::require(doc.isValid() == again.isValid(), "parsing is repeatable");
    fuzz::require(doc.root().asString() == again.root().asString(), "parsing is repeatable");
    return 0;
}
