/*
 * Converts between UTF-8 bytes and code points. decode() reads one sequence and reports how many
 * bytes to step over, and length() and prefix() walk the text by that step, so it must never be
 * zero. Malformed input counts as characters too.
 */
#include "engine/core/utf8.h"

#include <string>

namespace yume::utf8 {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

// `at` must lie inside the text; the lead byte is read unchecked.
Decoded decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    char32_t cp = 0, minimum = 0;
    std::size_t length = 0;
    if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F, length = 2, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F, length = 3, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07, length = 4, minimum = 0x10000;
    } else {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size() || !isContinuation(static_cast<unsigned char>(text[at + k])))
            return {kReplacement, k, false}; // resume at the byte that broke the sequence
        // Each byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
        cp = (cp << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    // Rejects overlong forms (C0 80 gives 0, below the minimum 0x80), values past Unicode's end
    // and surrogates, skipping the whole sequence.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kReplacement, length, false};
    return {cp, length, true};
}

std::size_t length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += decode(text, i).length) ++n;
    return n;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Cuts only between characters: two 3-byte kana with maxBytes 4 give the first kana, 3 bytes.
std::string_view prefix(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + decode(text, end).length;
        if (next > maxBytes) break;
        end = next;
    }
    return text.substr(0, end);
}

} // namespace yume::utf8
