// Property lists read with rapidxml in the browser (pugixml is not built for it). rapidxml
// parses in place, recursing once per level, and reports errors by a call that must not return;
// so the nesting is bounded before it parses, and an error jumps back out of the parse.
#include <csetjmp>
#include <string>
#include <vector>

#define RAPIDXML_NO_EXCEPTIONS
#include <rapidxml/rapidxml.hpp>

#include "engine/core/log.h"
#include "engine/services/plist.h"
#include "engine/services/plist_converter.h"

namespace {
thread_local std::jmp_buf* tParseFailed = nullptr;
}

namespace rapidxml {
void parse_error_handler(const char*, void*) { std::longjmp(*tParseFailed, 1); }
} // namespace rapidxml

namespace yume::plist {

namespace {

using XmlNode = rapidxml::xml_node<char>*;

struct RapidXml {
    static const char* name(XmlNode node) { return node->name(); }
    template <class F>
    static void eachElement(XmlNode node, F&& visit) {
        for (XmlNode child = node->first_node(); child; child = child->next_sibling())
            if (child->type() == rapidxml::node_element && !visit(child)) return;
    }
    static std::string text(XmlNode node) {
        std::string out;
        for (XmlNode child = node->first_node(); child; child = child->next_sibling())
            if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata)
                out.append(child->value(), child->value_size());
        return out;
    }
    static std::string firstText(XmlNode node) {
        for (XmlNode child = node->first_node(); child; child = child->next_sibling())
            if (child->type() == rapidxml::node_data) return std::string(child->value(), child->value_size());
        return {};
    }
};

// How deeply the elements of `xml` nest, from its tags alone; comments, declarations and CDATA
// are stepped over.
int tagDepth(std::string_view xml) {
    int depth = 0, deepest = 0;
    for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        if (xml.compare(at, 4, "<!--") == 0) {
            at = xml.find("-->", at);
        } else if (xml.compare(at, 9, "<![CDATA[") == 0) {
            at = xml.find("]]>", at);
        } else if (at + 1 < xml.size() && xml[at + 1] == '/') {
            --depth;
        } else if (at + 1 < xml.size() && xml[at + 1] != '?' && xml[at + 1] != '!') {
            const size_t end = xml.find('>', at);
            if (end == std::string_view::npos) break;
            if (xml[end - 1] != '/') deepest = std::max(deepest, ++depth);
            at = end;
        }
        if (at == std::string_view::npos) break;
    }
    return deepest;
}

} // namespace

std::optional<Value> parse(std::string_view xml) {
    // The plist element and the dict or array inside it come on top of the containers' levels.
    if (tagDepth(xml) > kMaxDepth + 2) {
        log("#### plist of %zu bytes nests deeper than %d levels; refused", xml.size(), kMaxDepth);
        return std::nullopt;
    }
    std::vector<char> text(xml.begin(), xml.end());
    text.push_back('\0');
    rapidxml::xml_document<char> doc;
    std::jmp_buf failed;
    tParseFailed = &failed;
    if (setjmp(failed) != 0) return std::nullopt;
    // Entity references are decoded; DOCTYPE and comments are skipped; spaces are kept.
    doc.parse<rapidxml::parse_validate_closing_tags>(text.data());
    XmlNode root = doc.first_node("plist");
    if (!root) return std::nullopt;
    for (XmlNode child = root->first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element) continue;
        Converter<RapidXml, XmlNode> converter;
        std::optional<Value> value = converter.read(child);
        if (converter.tooDeep())
            log("#### plist of %zu bytes nests deeper than %d levels; refused", xml.size(), kMaxDepth);
        return value;
    }
    return std::nullopt;
}

} // namespace yume::plist
