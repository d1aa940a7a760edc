#pragma once
// Reading JSON texts (version files, server answers). Lookups never fail: a missing key, a value
// of another type or an index out of range reads as an empty value or the given default.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace yume {

// A view of one value inside a parsed document; it keeps the document alive, so it may outlive
// the JsonDocument it came from.
class JsonValue {
  public:
    JsonValue(); // the empty value (null)

    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isNumber() const;
    bool isBool() const;

    // Scalars. A number reads as its text; a numeric string or a real reads as an integer
    // (truncated towards zero and clamped to the int range).
    std::string asString(const std::string& defaultValue = {}) const;
    int asInt(int defaultValue = 0) const;
    bool asBool(bool defaultValue = false) const;

    // Objects.
    bool has(const std::string& key) const;
    JsonValue get(const std::string& key) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    int getInt(const std::string& key, int defaultValue = 0) const;

    // Arrays (size 0 for anything else).
    size_t size() const;
    JsonValue at(size_t index) const;

  private:
    friend class JsonDocument;
    JsonValue(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node);

    std::shared_ptr<const nlohmann::json> _root;
    const nlohmann::json* _node = nullptr;
};

class JsonDocument {
  public:
    // What a document may build. The texts read (a version file, a season's file list) hold a few
    // hundred values a few levels deep; a text beyond either bound is refused before anything is
    // built, so what parsing takes stays a small multiple of the text whatever a server sends.
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxValues = 1u << 17; // keys count as values

    JsonDocument(); // an empty object
    // Malformed text, or text beyond the bounds, gives a document whose root is an empty object
    // (and a log line).
    static JsonDocument parse(std::string_view text);

    bool isValid() const { return _valid; }
    JsonValue root() const;

  private:
    std::shared_ptr<const nlohmann::json> _root;
    bool _valid = false;
};

} // namespace yume
