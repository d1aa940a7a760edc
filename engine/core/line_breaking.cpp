/*
 * Wraps text greedily. wrap() decodes the paragraph into code points with byte offsets, lengthens
 * the current line until the measure exceeds the box, then searches backwards for a break.
 * breakBetween() grades the gap between two characters, and wrap() tries the better grades first.
 * Indices count characters; offset() turns them into byte positions for cutting the original text.
 */
#include "engine/core/line_breaking.h"

#include <algorithm>
#include <optional>

#include "engine/core/utf8.h"

namespace yume::line_breaking {

namespace {

constexpr std::u32string_view kNoStart =
    U"。、，．」』）】！？ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
    U"〕］｝〉》〙〗〟’”｠»・：；…‥々ゝゞヽヾ〜～ｰｧｨｩｪｫｯｬｭｮ｡､｣"
    U".,!?)]}:;%";
constexpr std::u32string_view kNoEnd = U"「『（【〔［｛〈《〘〖〝‘“｟«([{｢";

bool isSpace(char32_t c) { return c == U' ' || c == U'\u3000' || c == U'\t'; }

// Characters that run together into one word, by kind: a break between two of the same kind
// splits the word.
enum class Kind { Other, Latin, Kanji, Katakana };

// Digits and the apostrophe count as Latin, so "don't" and "3rd" are single words. The two
// excluded codes are the multiplication and division signs, which sit among the accented letters.
// Hiragana falls to Other and may break between any two characters the rules allow.
Kind kindOf(char32_t c) {
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'\'' ||
        (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0xFF10 && c <= 0xFF19) ||
        (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A))
        return Kind::Latin;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0x20000 && c <= 0x2FFFF) || c == U'々' || c == U'〆')
        return Kind::Kanji;
    if ((c >= 0x30A1 && c <= 0x30FA) || c == U'ー' || (c >= 0xFF66 && c <= 0xFF9F)) return Kind::Katakana;
    return Kind::Other;
}

// How readily a line may end between two characters: the lower, the better.
enum class Break { Free, InsideWord, AgainstTheRules };

// The order of tests matters: a space frees the gap even beside a bracket, and the punctuation
// rules outrank words. In カード the gap before ー is AgainstTheRules, the one after it InsideWord.
Break breakBetween(char32_t before, char32_t after) {
    if (isSpace(before) || isSpace(after)) return Break::Free;
    if (mayNotStartLine(after) || mayNotEndLine(before)) return Break::AgainstTheRules;
    const Kind kind = kindOf(before);
    if (kind != Kind::Other && kind == kindOf(after)) return Break::InsideWord;
    return Break::Free;
}

struct Character {
    char32_t code;
    size_t offset; // in bytes
};

} // namespace

bool mayNotStartLine(char32_t c) { return kNoStart.find(c) != std::u32string_view::npos; }
bool mayNotEndLine(char32_t c) { return kNoEnd.find(c) != std::u32string_view::npos; }

std::vector<std::string> wrap(std::string_view paragraph, float boxWidth, const Measure& width) {
    std::vector<Character> chars;
    for (size_t at = 0; at < paragraph.size();) {
        const utf8::Decoded d = utf8::decode(paragraph, at);
        chars.push_back({d.codePoint, at});
        at += d.length;
    }
    const size_t n = chars.size();
    // Index n maps to the end of the paragraph, so a range may run to the last character.
    auto offset = [&](size_t k) { return k < n ? chars[k].offset : paragraph.size(); };
    auto text = [&](size_t from, size_t to) {
        return std::string(paragraph.substr(offset(from), offset(to) - offset(from)));
    };
    auto skipSpaces = [&](size_t k) {
        while (k < n && isSpace(chars[k].code)) ++k;
        return k;
    };
    auto trimmed = [&](size_t from, size_t to) {
        while (to > from && isSpace(chars[to - 1].code)) --to;
        return text(from, to);
    };
    // The last place in (start, end] where a line may end, no worse than `worst`.
    auto lastBreak = [&](size_t start, size_t end, Break worst) -> std::optional<size_t> {
        // Reads chars[p], so `end` must be below n. Stopping above `start` leaves at least one
        // character on the line.
        for (size_t p = end; p > start; --p)
            if (breakBetween(chars[p - 1].code, chars[p].code) <= worst) return p;
        return std::nullopt;
    };

    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < n;) {
        // Characters start..i-1 fit; does the next one?
        if (i == start || width(text(start, i + 1)) <= boxWidth || isSpace(chars[i].code)) {
            // A line's first character is taken whatever its width, which guarantees progress; a
            // space is taken even past the edge, since trimmed() drops it at a break.
            ++i;
            continue;
        }
        std::optional<size_t> p = lastBreak(start, i, Break::Free);
        if (!p) p = lastBreak(start, i, Break::InsideWord);
        if (!p) p = i;
        lines.push_back(trimmed(start, *p));
        // Characters from here to i-1 carry over to the new line. With a box of 5 and one unit per
        // character, "ab cdef" overflows at e, gives "ab", and goes on with "cd" already placed.
        start = skipSpaces(*p);
        i = std::max(i, start);
    }
    // Runs even when nothing is left, so an empty paragraph yields one empty line.
    lines.push_back(trimmed(start, n));
    return lines;
}

} // namespace yume::line_breaking
