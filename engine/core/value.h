#pragma once
// A property-list value: the contents of dictionary files, atlases and particle files.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace yume {

class Value;
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Map, Vector };

    Value() = default;
    Value(bool v) : _v(v) {}
    Value(int v) : _v(static_cast<int64_t>(v)) {}
    Value(int64_t v) : _v(v) {}
    Value(double v) : _v(v) {}
    Value(const char* v) : _v(std::string(v)) {}
    Value(std::string v) : _v(std::move(v)) {}
    Value(ValueMap v) : _v(std::move(v)) {}
    Value(ValueVector v) : _v(std::move(v)) {}

    Type getType() const { return static_cast<Type>(_v.index()); }
    bool isNull() const { return getType() == Type::Null; }

    // Lenient conversions, as property lists written by hand mix "12" and 12.
    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    std::string asString() const;
    // The text of a string value without copying it; empty for every other type.
    std::string_view stringView() const;

    // Empty containers for values of another type.
    const ValueMap& asValueMap() const;
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    ValueVector& asValueVector();

    bool operator==(const Value& o) const { return _v == o._v; }

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, ValueMap, ValueVector> _v;
};

// Lookup helpers that read as the default when the key is absent.
const Value& valueAt(const ValueMap& m, const std::string& key);

} // namespace yume
