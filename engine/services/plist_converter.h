#pragma once
// Turns a parsed XML property list into values, over whichever XML reader the build has. `Xml`
// says how to walk its nodes:
//   static const char* name(N);                    element name
//   template <class F> static void eachElement(N, F);   child elements in order; F returns false to stop
//   static std::string text(N);                    all character data and CDATA of the element
//   static std::string firstText(N);               its first run of character data only
// Containers nest kMaxDepth levels at most: a deeper document is refused whole rather than read
// in part.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/value.h"
#include "engine/services/plist.h"

namespace yume::plist {

template <class Xml, class N>
class Converter {
public:
    std::optional<Value> read(N node) { return readNode(node, 1); }
    bool tooDeep() const { return _tooDeep; }

private:
    std::optional<Value> readDict(N node, int depth) {
        ValueMap map;
        std::string key;
        bool haveKey = false, bad = false;
        Xml::eachElement(node, [&](N child) {
            if (std::strcmp(Xml::name(child), "key") == 0) {
                if (haveKey) return !(bad = true); // two keys in a row
                key = Xml::text(child);
                haveKey = true;
                return true;
            }
            if (!haveKey) return !(bad = true); // a value without its key
            auto value = readNode(child, depth + 1);
            if (!value) return !(bad = true);
            map[key] = std::move(*value);
            haveKey = false;
            return true;
        });
        if (bad || haveKey) return std::nullopt;
        return Value(std::move(map));
    }

    std::optional<Value> readArray(N node, int depth) {
        ValueVector vec;
        bool bad = false;
        Xml::eachElement(node, [&](N child) {
            auto value = readNode(child, depth + 1);
            if (!value) return !(bad = true);
            vec.push_back(std::move(*value));
            return true;
        });
        if (bad) return std::nullopt;
        return Value(std::move(vec));
    }

    std::optional<Value> readNode(N node, int depth) {
        const char* name = Xml::name(node);
        const bool dict = std::strcmp(name, "dict") == 0;
        if (dict || std::strcmp(name, "array") == 0) {
            if (depth > kMaxDepth) {
                _tooDeep = true;
                return std::nullopt;
            }
            return dict ? readDict(node, depth) : readArray(node, depth);
        }
        if (std::strcmp(name, "string") == 0) return Value(Xml::text(node));
        if (std::strcmp(name, "integer") == 0) {
            const std::string text = Xml::firstText(node);
            int64_t v = 0;
            auto res = std::from_chars(text.data(), text.data() + text.size(), v);
            if (res.ec != std::errc()) return std::nullopt;
            return Value(v);
        }
        if (std::strcmp(name, "real") == 0) {
            const std::string text = Xml::firstText(node);
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            if (end == text.c_str()) return std::nullopt;
            return Value(v);
        }
        if (std::strcmp(name, "true") == 0) return Value(true);
        if (std::strcmp(name, "false") == 0) return Value(false);
        // <data> and <date> are kept as their text; nothing in the game reads them.
        if (std::strcmp(name, "data") == 0 || std::strcmp(name, "date") == 0) return Value(Xml::text(node));
        return std::nullopt;
    }

    bool _tooDeep = false;
};

} // namespace yume::plist
