#include "engine/services/plist.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

namespace yume::plist {

namespace {

std::optional<Value> readNode(const pugi::xml_node& node, int depth);

std::optional<Value> readDict(const pugi::xml_node& node, int depth) {
    ValueMap map;
    std::string key;
    bool haveKey = false;
    for (auto child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") == 0) {
            if (haveKey) return std::nullopt; // two keys in a row
            key = child.child_value();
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
    if (std::strcmp(name, "string") == 0) return Value(std::string(node.child_value()));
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
        return Value(std::string(node.child_value()));
    return std::nullopt;
}

void writeNode(pugi::xml_node parent, const Value& value) {
    switch (value.getType()) {
    case Value::Type::Map: {
        auto dict = parent.append_child("dict");
        for (auto& [k, v] : value.asValueMap()) {
            dict.append_child("key").text().set(k.c_str());
            writeNode(dict, v);
        }
        break;
    }
    case Value::Type::Vector: {
        auto arr = parent.append_child("array");
        for (auto& v : value.asValueVector()) writeNode(arr, v);
        break;
    }
    case Value::Type::Bool: parent.append_child(value.asBool() ? "true" : "false"); break;
    case Value::Type::Integer: parent.append_child("integer").text().set(value.asString().c_str()); break;
    case Value::Type::Real: {
        double d = value.asDouble();
        parent.append_child("real").text().set(std::isfinite(d) ? value.asString().c_str() : "0");
        break;
    }
    case Value::Type::String: parent.append_child("string").text().set(value.asString().c_str()); break;
    case Value::Type::Null: parent.append_child("string"); break;
    }
}

} // namespace

std::optional<Value> parse(std::string_view xml) {
    pugi::xml_document doc;
    // DOCTYPE and comments are allowed and skipped; entity references are decoded.
    auto result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_doctype);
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
    writeNode(plist, root);
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

} // namespace yume::plist
