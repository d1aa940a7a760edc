#include "engine/services/plist.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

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

std::optional<Value> readNode(const pugi::xml_node& node, int depth);

std::optional<Value> readDict(const pugi::xml_node& node, int depth) {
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

std::optional<Value> readNode(const pugi::xml_node& node, int depth) {
    if (depth > 256) return std::nullopt; // refuse absurd nesting rather than overflow the stack
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return readDict(node, depth);
    if (std::strcmp(name, "array") == 0) {
        ValueVector vec;
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            auto value = readNode(child, depth + 1);
            if (!value) return std::nullopt;
            vec.push_back(std::move(*value));
        }
        return Value(std::move(vec));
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

// Writes the document text straight into one string, in the layout an XML printer gives it:
// one element a line, indented by tabs, `<tag />` for an element with nothing inside.
class Writer {
public:
    std::string out;
    int replaced = 0;

    void value(const Value& value, int depth) {
        switch (value.getType()) {
        case Value::Type::Map: {
            const ValueMap& map = value.asValueMap();
            if (map.empty()) return line(depth, "<dict />");
            line(depth, "<dict>");
            for (auto& [k, v] : map) {
                textElement(depth + 1, "key", k);
                this->value(v, depth + 1);
            }
            return line(depth, "</dict>");
        }
        case Value::Type::Vector: {
            const ValueVector& vec = value.asValueVector();
            if (vec.empty()) return line(depth, "<array />");
            line(depth, "<array>");
            for (auto& v : vec) this->value(v, depth + 1);
            return line(depth, "</array>");
        }
        case Value::Type::Bool: return line(depth, value.asBool() ? "<true />" : "<false />");
        case Value::Type::Integer: return plainElement(depth, "integer", value.asString());
        case Value::Type::Real: {
            const double d = value.asDouble();
            return plainElement(depth, "real", std::isfinite(d) ? value.asString() : std::string("0"));
        }
        case Value::Type::String: return textElement(depth, "string", value.asString());
        case Value::Type::Null: return line(depth, "<string />");
        }
    }

private:
    void indent(int depth) { out.append(static_cast<size_t>(depth), '\t'); }

    void line(int depth, std::string_view text) {
        indent(depth);
        out += text;
        out += '\n';
    }

    void open(int depth, std::string_view tag) {
        indent(depth);
        out += '<';
        out += tag;
        out += '>';
    }

    void close(std::string_view tag) {
        out += "</";
        out += tag;
        out += ">\n";
    }

    // Numbers need no escaping.
    void plainElement(int depth, std::string_view tag, const std::string& text) {
        open(depth, tag);
        out += text;
        close(tag);
    }

    void textElement(int depth, std::string_view tag, std::string_view text) {
        open(depth, tag);
        escaped(text);
        close(tag);
    }

    // Markup characters as entities; a raw carriage return comes back as a line feed from any
    // XML reader, so it is written as a character reference. Ill-formed UTF-8, control characters
    // other than tab, line feed and carriage return, and U+FFFE/U+FFFF have no place in an XML
    // file: other plist readers refuse the whole file for one of them. Each becomes U+FFFD;
    // `replaced` counts the strings that changed.
    void escaped(std::string_view text) {
        bool changed = false;
        size_t plain = 0; // start of the run of bytes copied as they are
        for (size_t i = 0; i < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>') {
                ++i;
                continue;
            }
            out.append(text.substr(plain, i - plain));
            const utf8::Decoded d = utf8::decode(text, i);
            if (!d.valid || !allowedInXml(d.codePoint)) {
                utf8::append(out, utf8::kReplacement);
                changed = true;
            } else {
                switch (d.codePoint) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '\r': out += "&#13;"; break;
                default: out.append(text.substr(i, d.length));
                }
            }
            i += d.length;
            plain = i;
        }
        out.append(text.substr(plain));
        if (changed) ++replaced;
    }
};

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
    for (auto child : root.children())
        if (child.type() == pugi::node_element) return readNode(child, 0);
    return std::nullopt;
}

std::string serialize(const Value& root) {
    Writer writer;
    writer.out.reserve(256);
    writer.out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                  "<plist version=\"1.0\">\n";
    writer.value(root, 1);
    writer.out += "</plist>\n";
    if (writer.replaced > 0)
        log("#### plist: %d strings had characters an XML file cannot hold; written as U+FFFD", writer.replaced);
    return std::move(writer.out);
}

} // namespace yume::plist
