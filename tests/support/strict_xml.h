#pragma once
// What a strict XML 1.0 reader (the kind other plist tools use) refuses in a document: bytes that
// are not UTF-8, characters XML cannot hold, and character references to them. Empty when the
// text passes; otherwise the first problem.
#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/utf8.h"

namespace fixture {

inline bool xmlAllows(char32_t cp) {
    if (cp < 0x20) return cp == '\t' || cp == '\n' || cp == '\r';
    return cp != 0xFFFE && cp != 0xFFFF;
}

inline std::string strictXmlProblem(std::string_view doc) {
    for (size_t i = 0; i < doc.size();) {
        const yume::utf8::Decoded d = yume::utf8::decode(doc, i);
        if (!d.valid) return "ill-formed UTF-8 at byte " + std::to_string(i);
        if (!xmlAllows(d.codePoint)) return "character " + std::to_string(d.codePoint) + " at byte " + std::to_string(i);
        i += d.length;
    }
    for (size_t at = doc.find("&#"); at != std::string_view::npos; at = doc.find("&#", at + 2)) {
        const bool hex = at + 2 < doc.size() && doc[at + 2] == 'x';
        const char* first = doc.data() + at + (hex ? 3 : 2);
        unsigned long cp = 0;
        auto res = std::from_chars(first, doc.data() + doc.size(), cp, hex ? 16 : 10);
        if (res.ec != std::errc() || res.ptr == doc.data() + doc.size() || *res.ptr != ';')
            return "bad character reference at byte " + std::to_string(at);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || !xmlAllows(static_cast<char32_t>(cp)))
            return "reference to character " + std::to_string(cp) + " at byte " + std::to_string(at);
    }
    return {};
}

} // namespace fixture
