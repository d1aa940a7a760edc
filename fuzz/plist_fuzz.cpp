// Property lists: whatever parses is written as a file every XML reader takes, and that file
// reads back as the same values (exactly, when nothing in them needed replacing).
#include <cmath>

#include "engine/services/plist.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/strict_xml.h"

using namespace yume;

namespace {

// True when writing cannot change the value: every text is XML text and every real finite.
bool writesExactly(const Value& v) {
    switch (v.getType()) {
    case Value::Type::Real: return std::isfinite(v.asDouble());
    case Value::Type::String: {
        const std::string s = v.asString();
        for (size_t i = 0; i < s.size();) {
            const utf8::Decoded d = utf8::decode(s, i);
            if (!d.valid || !fixture::xmlAllows(d.codePoint)) return false;
            i += d.length;
        }
        return true;
    }
    case Value::Type::Map:
        for (auto& [k, item] : v.asValueMap())
            if (!writesExactly(Value(k)) || !writesExactly(item)) return false;
        return true;
    case Value::Type::Vector:
        for (auto& item : v.asValueVector())
            if (!writesExactly(item)) return false;
        return true;
    default: return true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::optional<Value> read = plist::parse(fuzz::asText(data, size));
    if (!read) return 0;
    const std::string written = plist::serialize(*read);
    fuzz::require(fixture::strictXmlProblem(written).empty(), "a written plist is strict XML 1.0");
    const std::optional<Value> back = plist::parse(written);
    fuzz::require(back.has_value(), "a written plist parses");
    if (writesExactly(*read)) fuzz::require(*back == *read, "a plist survives write and read");
    // Replacing text may reorder keys, so the second round is compared as values.
    fuzz::require(plist::parse(plist::serialize(*back)) == back, "what was written once round-trips exactly");
    return 0;
}
