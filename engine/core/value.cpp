/*
 * Converts a value to the type the caller asks for by switching on the type it holds, with 0,
 * false or empty text where no conversion applies. Reals, and text that is not a plain integer,
 * pass through realToInt64 on their way to an integer. The const container getters and valueAt
 * answer a mismatch with references to the shared constants below, while the non-const getters
 * change the value itself.
 */
#include "engine/core/value.h"

#include <algorithm>
#include <charconv>

#include "engine/core/number_text.h"
#include <cmath>
#include <cstdlib>
#include <limits>

namespace yume {

namespace {
const Value kNull;

// A real that does not fit (NaN, an infinity, 1e300 in a hand-edited file) must not be
// converted as it is: NaN reads as 0, the rest is held to the integer range.
int64_t realToInt64(double d) {
    if (std::isnan(d)) return 0;
    // The bounds lie just inside 2^63 (about 9.223e18), so the cast below cannot overflow; 9.21e18
    // already reads as the maximum.
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

const ValueMap kEmptyMap;
const ValueVector kEmptyVector;
} // namespace

bool Value::asBool() const {
    switch (getType()) {
    case Type::Bool: return std::get<bool>(_v);
    case Type::Integer: return std::get<int64_t>(_v) != 0;
    case Type::Real: return std::get<double>(_v) != 0.0;
    case Type::String: {
        const auto& s = std::get<std::string>(_v);
        // Other text counts by its leading number: "2" is true, while "0.0" and the lower-case
        // "yes" read as 0 and are false.
        return s == "true" || s == "YES" || (s != "0" && s != "false" && s != "NO" && !s.empty() &&
                                             std::atof(s.c_str()) != 0.0);
    }
    default: return false;
    }
}

int64_t Value::asInt64() const {
    switch (getType()) {
    case Type::Bool: return std::get<bool>(_v) ? 1 : 0;
    case Type::Integer: return std::get<int64_t>(_v);
    case Type::Real: return realToInt64(std::get<double>(_v));
    case Type::String: {
        const auto& s = std::get<std::string>(_v);
        int64_t out = 0;
        // Whole integers are read directly, as a double would round 9007199254740993 to an even
        // neighbour. "12.7" and "+5" are not taken whole, so they go through atof and give 12 and
        // 5.
        auto res = std::from_chars(s.data(), s.data() + s.size(), out);
        if (res.ec == std::errc() && res.ptr == s.data() + s.size()) return out;
        return realToInt64(std::atof(s.c_str()));
    }
    default: return 0;
    }
}

int Value::asInt() const {
    return static_cast<int>(std::clamp<int64_t>(asInt64(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::Bool: return std::get<bool>(_v) ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(std::get<int64_t>(_v));
    case Type::Real: return std::get<double>(_v);
    case Type::String: return std::atof(std::get<std::string>(_v).c_str());
    default: return 0.0;
    }
}

std::string Value::asString() const {
    switch (getType()) {
    case Type::Bool: return std::get<bool>(_v) ? "true" : "false";
    case Type::Integer: return std::to_string(std::get<int64_t>(_v));
    case Type::Real: {
        return number_text::shortest(std::get<double>(_v));
    }
    case Type::String: return std::get<std::string>(_v);
    default: return {};
    }
}

std::string_view Value::stringView() const {
    if (auto* s = std::get_if<std::string>(&_v)) return *s;
    return {};
}

const ValueMap& Value::asValueMap() const {
    if (auto* m = std::get_if<ValueMap>(&_v)) return *m;
    return kEmptyMap;
}

const ValueVector& Value::asValueVector() const {
    if (auto* v = std::get_if<ValueVector>(&_v)) return *v;
    return kEmptyVector;
}

ValueMap& Value::asValueMap() {
    // Discards a value of another type. A non-const Value picks this overload even for a mere
    // read, so a held 12 becomes an empty map.
    if (!std::holds_alternative<ValueMap>(_v)) _v = ValueMap{};
    return std::get<ValueMap>(_v);
}

ValueVector& Value::asValueVector() {
    if (!std::holds_alternative<ValueVector>(_v)) _v = ValueVector{};
    return std::get<ValueVector>(_v);
}

const Value& valueAt(const ValueMap& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? kNull : it->second;
}

} // namespace yume
