// Property lists read with pugixml.
#include <pugixml.hpp>

#include "engine/core/log.h"
#include "engine/services/plist.h"
#include "engine/services/plist_converter.h"

namespace yume::plist {

namespace {

struct PugiXml {
    static const char* name(const pugi::xml_node& node) { return node.name(); }
    template <class F>
    static void eachElement(const pugi::xml_node& node, F&& visit) {
        for (auto child : node.children())
            if (child.type() == pugi::node_element && !visit(child)) return;
    }
    static std::string text(const pugi::xml_node& node) {
        std::string out;
        for (auto child : node.children())
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
        return out;
    }
    static std::string firstText(const pugi::xml_node& node) { return node.child_value(); }
};

} // namespace

std::optional<Value> parse(std::string_view xml) {
    pugi::xml_document doc;
    // DOCTYPE and comments are allowed and skipped; entity references are decoded. A string of
    // nothing but spaces keeps them. pugixml's own tree is bounded by the bytes of the file,
    // which every caller limits.
    auto result = doc.load_buffer(xml.data(), xml.size(),
                                  pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single);
    if (!result) return std::nullopt;
    auto root = doc.child("plist");
    if (!root) return std::nullopt;
    for (auto child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        Converter<PugiXml, pugi::xml_node> converter;
        std::optional<Value> value = converter.read(child);
        if (converter.tooDeep())
            log("#### plist of %zu bytes nests deeper than %d levels; refused", xml.size(), kMaxDepth);
        return value;
    }
    return std::nullopt;
}

} // namespace yume::plist
