#include "engine/services/plist.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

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

// Ill-formed UTF-8, control characters other than tab, line feed and carriage return, and
// U+FFFE/U+FFFF have no place in an XML file: other plist readers refuse the whole file for one
// of them. Each becomes U+FFFD; `replaced` counts the strings that changed.
std::string xmlText(std::string_view text, int& replaced) {
    std::string out;
    out.reserve(text.size());
    bool changed = false;
    for (size_t i = 0; i < text.size();) {
        const utf8::Decoded d = utf8::decode(text, i);
        if (d.valid && allowedInXml(d.codePoint)) {
            out.append(text.substr(i, d.length));
        } else {
            utf8::append(out, utf8::kReplacement);
            changed = true;
        }
        i += d.length;
    }
    if (changed) ++replaced;
    return out;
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

void writeNode(pugi::xml_node parent, const Value& value, int& replaced) {
    switch (value.getType()) {
    case Value::Type::Map: {
        auto dict = parent.append_child("dict");
        for (auto& [k, v] : value.asValueMap()) {
            dict.append_child("key").text().set(xmlText(k, replaced).c_str());
            writeNode(dict, v, replaced);
        }
        break;
    }
    case Value::Type::Vector: {
        auto arr = parent.append_child("array");
        for (auto& v : value.asValueVector()) writeNode(arr, v, replaced);
        break;
    }
    case Value::Type::Bool: parent.append_child(value.asBool() ? "true" : "false"); break;
    case Value::Type::Integer: parent.append_child("integer").text().set(value.asString().c_str()); break;
    case Value::Type::Real: {
        double d = value.asDouble();
        parent.append_child("real").text().set(std::isfinite(d) ? value.asString().c_str() : "0");
        break;
    }
    case Value::Type::String:
        parent.append_child("string").text().set(xmlText(value.asString(), replaced).c_str());
        break;
    case Value::Type::Null: parent.append_child("string"); break;
    }
}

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
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    auto plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    int replaced = 0;
    writeNode(plist, root, replaced);
    if (replaced > 0) log("#### plist: %d strings had characters an XML file cannot hold; written as U+FFFD", replaced);
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    // A raw carriage return comes back as a line feed from any XML reader, so it is written as a
    // character reference. Only text can hold one: the layout uses tabs and line feeds.
    std::string xml = out.str();
    std::string escaped;
    escaped.reserve(xml.size());
    for (char c : xml) {
        if (c == '\r')
            escaped += "&#13;";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace yume::plist
