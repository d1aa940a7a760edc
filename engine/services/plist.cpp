#include "engine/services/plist.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace yume::plist {

namespace {

// The text of an element, all its character data and CDATA sections together.
std::string textOf(const pugi::xml_node& node) {
    std::string out;
    for (auto child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
    return out;
}

bool allowedInXml(char32_t cp) {
    if (cp < 0x20) return cp == '\t' || cp == '\n' || cp == '\r';
    return cp != 0xFFFE && cp != 0xFFFF;
}

// Turns the document's elements into values. Containers nest kMaxDepth levels at most: a
// deeper document is refused whole rather than read in part (pugixml's own tree is bounded by
// the bytes of the file, which every caller limits).
class Converter {
public:
    std::optional<Value> read(const pugi::xml_node& node) { return readNode(node, 1); }
    bool tooDeep() const { return _tooDeep; }

private:
    std::optional<Value> readNode(const pugi::xml_node& node, int depth);
    std::optional<Value> readDict(const pugi::xml_node& node, int depth);
    std::optional<Value> readArray(const pugi::xml_node& node, int depth);
    bool _tooDeep = false;
};

std::optional<Value> Converter::readDict(const pugi::xml_node& node, int depth) {
    ValueMap map;
    std::string key;
    bool haveKey = false;
    for (auto child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") == 0) {
            if (haveKey) return std::nullopt; // two keys in a row
            key = textOf(child);
            haveKey = true;
            continue;
        }
        if (!haveKey) return std::nullopt; // a value without its key
        auto value = readNode(child, depth + 1);
        if (!value) return std::nullopt;
        map[key] = std::move(*value);
        haveKey = false;
    }
    if (haveKey) return std::nullopt;
    return Value(std::move(map));
}

std::optional<Value> Converter::readArray(const pugi::xml_node& node, int depth) {
    ValueVector vec;
    for (auto child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        auto value = readNode(child, depth + 1);
        if (!value) return std::nullopt;
        vec.push_back(std::move(*value));
    }
    return Value(std::move(vec));
}

std::optional<Value> Converter::readNode(const pugi::xml_node& node, int depth) {
    const char* name = node.name();
    const bool dict = std::strcmp(name, "dict") == 0;
    if (dict || std::strcmp(name, "array") == 0) {
        if (depth > kMaxDepth) {
            _tooDeep = true;
            return std::nullopt;
        }
        return dict ? readDict(node, depth) : readArray(node, depth);
    }
    if (std::strcmp(name, "string") == 0) return Value(textOf(node));
    if (std::strcmp(name, "integer") == 0) {
        std::string_view text = node.child_value();
        int64_t v = 0;
        auto res = std::from_chars(text.data(), text.data() + text.size(), v);
        if (res.ec != std::errc()) return std::nullopt;
        return Value(v);
    }
    if (std::strcmp(name, "real") == 0) {
        std::string text = node.child_value();
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str()) return std::nullopt;
        return Value(v);
    }
    if (std::strcmp(name, "true") == 0) return Value(true);
    if (std::strcmp(name, "false") == 0) return Value(false);
    // <data> and <date> are kept as their text; nothing in the game reads them.
    if (std::strcmp(name, "data") == 0 || std::strcmp(name, "date") == 0)
        return Value(textOf(node));
    return std::nullopt;
}

// The bytes a text keeps as they are: printable ASCII other than markup.
constexpr std::array<bool, 256> kCopiedAsItIs = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '&' && c != '<' && c != '>';
    return plain;
}();
constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

size_t writtenSizeAtMost(std::string_view text) {
    size_t bytes = 0;
    for (size_t i = 0; i < text.size();) {
        const utf8::Decoded d = utf8::decode(text, i);
        i += d.length;
        if (!d.valid || !allowedInXml(d.codePoint)) {
            bytes += 3; // U+FFFD
            continue;
        }
        switch (d.codePoint) {
        case '&': bytes += 5; break;  // &amp;
        case '\r': bytes += 5; break; // &#13;
        case '<':
        case '>': bytes += 4; break;
        case '"':
        case '\'': bytes += 6; break;
        default: bytes += d.length;
        }
    }
    return bytes;
}

std::optional<Value> parse(std::string_view xml) {
    pugi::xml_document doc;
    // DOCTYPE and comments are allowed and skipped; entity references are decoded. A string of
    // nothing but spaces keeps them.
    auto result = doc.load_buffer(xml.data(), xml.size(),
                                  pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single);
    if (!result) return std::nullopt;
    auto root = doc.child("plist");
    if (!root) return std::nullopt;
    for (auto child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        Converter converter;
        std::optional<Value> value = converter.read(child);
        if (converter.tooDeep())
            log("#### plist of %zu bytes nests deeper than %d levels; refused", xml.size(), kMaxDepth);
        return value;
    }
    return std::nullopt;
}

namespace {

// The room of the last writer on this thread, for the next one. Documents are written often (the
// settings at every flush), and taking a fresh block of a few kilobytes from the heap each time
// costs more than most of the writing.
struct SpareRoom {
    std::unique_ptr<char[]> text;
    size_t capacity = 0;
};
thread_local SpareRoom tSpareRoom;

} // namespace

DocumentWriter::DocumentWriter() {
    if (tSpareRoom.text) {
        _text = std::move(tSpareRoom.text);
        _capacity = std::exchange(tSpareRoom.capacity, 0);
    } else {
        grow(4096);
    }
    put(kDocumentStart);
}

DocumentWriter::~DocumentWriter() {
    // A writer inside another leaves the spare to the larger of the two.
    if (_capacity > tSpareRoom.capacity) {
        tSpareRoom.text = std::move(_text);
        tSpareRoom.capacity = _capacity;
    }
}

void DocumentWriter::grow(size_t bytes) {
    _capacity = std::max(_capacity * 2, _size + bytes);
    std::unique_ptr<char[]> larger(new char[_capacity]);
    if (_size > 0) std::memcpy(larger.get(), _text.get(), _size);
    _text = std::move(larger);
}

void DocumentWriter::close(std::string_view endTag) {
    --_depth;
    if (_openPending) {
        put(" />\n");
        _openPending = false;
        return;
    }
    line(endTag);
}

void DocumentWriter::textElement(std::string_view openTag, std::string_view text, std::string_view closeTag) {
    indent();
    put(openTag);
    escaped(text);
    put(closeTag);
}

void DocumentWriter::integer(int64_t value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    plainElement("<integer>", std::string_view(text, static_cast<size_t>(end - text)), "</integer>\n");
}

void DocumentWriter::real(double value) {
    char text[64];
    const char* end = text;
    if (std::isfinite(value))
        end = std::to_chars(text, text + sizeof text, value).ptr;
    else
        *text = '0', end = text + 1;
    plainElement("<real>", std::string_view(text, static_cast<size_t>(end - text)), "</real>\n");
}

void DocumentWriter::value(const Value& value) {
    switch (value.getType()) {
    case Value::Type::Map: return dictionary(value.asValueMap());
    case Value::Type::Vector:
        beginArray();
        for (auto& v : value.asValueVector()) this->value(v);
        return endArray();
    case Value::Type::Bool: return boolean(value.asBool());
    case Value::Type::Integer: return integer(value.asInt64());
    case Value::Type::Real: return real(value.asDouble());
    case Value::Type::String: return string(value.stringView());
    case Value::Type::Null: return null();
    }
}

void DocumentWriter::dictionary(const ValueMap& map) {
    beginDict();
    for (auto& [k, v] : map) {
        key(k);
        value(v);
    }
    endDict();
}

// Markup characters as entities; a raw carriage return comes back as a line feed from any XML
// reader, so it is written as a character reference. Ill-formed UTF-8, control characters other
// than tab, line feed and carriage return, and U+FFFE/U+FFFF have no place in an XML file: other
// plist readers refuse the whole file for one of them. Each becomes U+FFFD; `_replaced` counts
// the strings that changed.
void DocumentWriter::escaped(std::string_view text) {
    bool changed = false;
    size_t plain = 0; // start of the run of bytes copied as they are
    for (size_t i = 0; i < text.size();) {
        if (kCopiedAsItIs[static_cast<unsigned char>(text[i])]) {
            ++i;
            continue;
        }
        put(text.substr(plain, i - plain));
        const utf8::Decoded d = utf8::decode(text, i);
        if (!d.valid || !allowedInXml(d.codePoint)) {
            put(kReplacementBytes);
            changed = true;
        } else {
            switch (d.codePoint) {
            case '&': put("&amp;"); break;
            case '<': put("&lt;"); break;
            case '>': put("&gt;"); break;
            case '\r': put("&#13;"); break;
            default: put(text.substr(i, d.length));
            }
        }
        i += d.length;
        plain = i;
    }
    put(text.substr(plain));
    if (changed) ++_replaced;
}

std::string DocumentWriter::finish() {
    std::string text;
    finishInto(text);
    return text;
}

void DocumentWriter::finishInto(std::string& text) {
    put(kDocumentEnd);
    if (_replaced > 0)
        log("#### plist: %d strings had characters an XML file cannot hold; written as U+FFFD", _replaced);
    text.assign(_text.get(), _size);
}

std::string serialize(const Value& root) {
    DocumentWriter writer;
    writer.value(root);
    return writer.finish();
}

std::string serialize(const ValueMap& root) {
    std::string text;
    serializeInto(root, text);
    return text;
}

void serializeInto(const ValueMap& root, std::string& text) {
    DocumentWriter writer;
    writer.dictionary(root);
    writer.finishInto(text);
}

} // namespace yume::plist
