/*
 * Turns JSON text into a read-only tree and gives lenient access to it. JsonDocument::parse()
 * first scans the raw bytes with shapeOf() to refuse oversized input, then lets nlohmann::json
 * build the tree, which it stores behind a shared pointer. root(), get() and at() return JsonValue
 * views that share ownership of the whole tree and point at one node in it. A failed lookup gives
 * a view without a node, on which further lookups and reads give empty values or defaults.
 */
#include "engine/services/json.h"

#include <algorithm>
#include <charconv>

#include "engine/core/number_text.h"
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"

namespace yume {

namespace {

using json = nlohmann::json;

// The caller must rule out NaN, which clamp would pass on to a cast with no defined result.
// Clamping comes before the cast because a double outside the int range cannot be cast either:
// -2.7 gives -2 and 3e9 gives 2147483647.
int clampToInt(double d) {
    return static_cast<int>(std::clamp(std::trunc(d), static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// An unsigned type gets just the upper bound, since int's minimum converted to it would become a
// huge number.
template <typename T> int clampToInt(T v) {
    if constexpr (std::is_signed_v<T>) {
        return static_cast<int>(
            std::clamp<T>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    } else {
        return static_cast<int>(std::min<T>(v, static_cast<T>(std::numeric_limits<int>::max())));
    }
}

std::optional<int> integerFromText(const std::string& s) {
    const char* end = s.data() + s.size();
    int64_t whole = 0;
    auto res = std::from_chars(s.data(), end, whole);
    // The whole text must be used up: "42" ends here, while "42.9" stops at the point and goes on
    // to parseReal(), as does a number too long for 64 bits.
    if (res.ec == std::errc() && res.ptr == end) return clampToInt(whole);
    double real = 0;
    if (number_text::parseReal(s, real) && std::isfinite(real)) return clampToInt(real);
    return std::nullopt;
}

// How deep the text nests and how many values it holds at most, from one pass over its bytes
// with nothing built: every '[' and '{' opens a level and a value, every ',' and ':' outside a
// string adds one. For a well-formed text the count is its values and keys, for any other an
// estimate the parser then refuses anyway. Stops as soon as a bound is passed.
struct Shape {
    int depth = 0;
    // Starts at one for the root. A bracket then stands for the first item inside it, so
    // {"a":[1,2]} counts 1 + 2 brackets + 1 colon + 1 comma = 5.
    size_t values = 1;
};

Shape shapeOf(std::string_view text, int maxDepth, size_t maxValues) {
    Shape shape;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        // Brackets and commas inside a string must not count. An unclosed string runs to the end
        // of the text, which ends the outer loop too.
        case '"':
            // To the closing quote, over escaped characters.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            break;
        case '[':
        case '{':
            shape.depth = std::max(shape.depth, ++depth);
            ++shape.values;
            break;
        case ']':
        // Stray closing brackets can take depth below zero; the parser rejects such a text at the
        // first of them.
        case '}': --depth; break;
        case ',':
        case ':': ++shape.values; break;
        default: break;
        }
        if (shape.depth > maxDepth || shape.values > maxValues) break;
    }
    return shape;
}

} // namespace

JsonValue::JsonValue() = default;

// node must lie inside the tree that root owns, or be null for the empty value.
JsonValue::JsonValue(std::shared_ptr<const json> root, const json* node)
    : _root(std::move(root)), _node(node) {}

bool JsonValue::isNull() const {
    return !_node || _node->is_null();
}
bool JsonValue::isObject() const {
    return _node && _node->is_object();
}
bool JsonValue::isArray() const {
    return _node && _node->is_array();
}
bool JsonValue::isString() const {
    return _node && _node->is_string();
}
bool JsonValue::isNumber() const {
    return _node && _node->is_number();
}
bool JsonValue::isBool() const {
    return _node && _node->is_boolean();
}

std::string JsonValue::asString(const std::string& defaultValue) const {
    if (!_node) return defaultValue;
    if (const auto* s = _node->get_ptr<const json::string_t*>()) return *s;
    if (_node->is_number_integer()) return _node->dump();
    if (_node->is_number_float()) return _node->dump();
    return defaultValue;
}

int JsonValue::asInt(int defaultValue) const {
    if (!_node) return defaultValue;
    if (const auto* i = _node->get_ptr<const json::number_integer_t*>()) return clampToInt(*i);
    if (const auto* u = _node->get_ptr<const json::number_unsigned_t*>()) return clampToInt(*u);
    // The finite check keeps NaN and infinities away from clampToInt().
    if (const auto* d = _node->get_ptr<const json::number_float_t*>())
        return std::isfinite(*d) ? clampToInt(*d) : defaultValue;
    if (const auto* s = _node->get_ptr<const json::string_t*>())
        return integerFromText(*s).value_or(defaultValue);
    return defaultValue;
}

bool JsonValue::asBool(bool defaultValue) const {
    if (!_node) return defaultValue;
    if (const auto* b = _node->get_ptr<const json::boolean_t*>()) return *b;
    if (_node->is_number()) return _node->get<double>() != 0.0;
    return defaultValue;
}

// True for a key that holds null as well, which get() followed by isNull() cannot tell from a
// missing key.
bool JsonValue::has(const std::string& key) const {
    return _node && _node->is_object() && _node->contains(key);
}

JsonValue JsonValue::get(const std::string& key) const {
    if (!_node || !_node->is_object()) return {};
    auto it = _node->find(key);
    if (it == _node->end()) return {};
    // The pointer stays good because the tree is const and the new view shares its ownership.
    return JsonValue(_root, &*it);
}

std::string JsonValue::getString(const std::string& key, const std::string& defaultValue) const {
    return get(key).asString(defaultValue);
}

int JsonValue::getInt(const std::string& key, int defaultValue) const {
    return get(key).asInt(defaultValue);
}

size_t JsonValue::size() const {
    return _node && _node->is_array() ? _node->size() : 0;
}

JsonValue JsonValue::at(size_t index) const {
    // size() is 0 for anything but an array, so this one test also covers a missing node and a
    // wrong type.
    if (index >= size()) return {};
    return JsonValue(_root, &(*_node)[index]);
}

JsonDocument JsonDocument::parse(std::string_view text) {
    // Starts as an invalid document with an empty object for its root, which is what a refused
    // text returns.
    JsonDocument doc;
    const Shape shape = shapeOf(text, kMaxDepth, kMaxValues);
    if (shape.depth > kMaxDepth || shape.values > kMaxValues) {
        log("#### JSON of %zu bytes nests deeper than %d or holds more than %zu values; read as an empty object",
            text.size(), kMaxDepth, kMaxValues);
        return doc;
    }
    // The non-throwing parse: errors come back as a "discarded" value.
    json parsed = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // Valid means well-formed, not that the root is an object: a bare 5 or an array passes too.
    doc._valid = !parsed.is_discarded();
    if (!doc._valid) {
        log("#### malformed JSON (%zu bytes); read as an empty object", text.size());
        // Replaces the discarded marker, so root() still gives an object that can be searched.
        parsed = json::object();
    }
    doc._root = std::make_shared<const json>(std::move(parsed));
    return doc;
}

JsonDocument::JsonDocument() : _root(std::make_shared<const json>(json::object())) {}

JsonValue JsonDocument::root() const {
    return JsonValue(_root, _root.get());
}

} // namespace yume
