#pragma once
// Reading UTF-8 text one code point at a time, for code that must pass text on to stricter
// readers (XML files, Java strings) or cut it without splitting a character.
#include <cstddef>
#include <string_view>

namespace yume::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

struct Decoded {
    char32_t codePoint = kReplacement; // kReplacement for an ill-formed sequence
    std::size_t length = 1;            // bytes taken, at least 1
    bool valid = false;
};

// The code point that starts at `at` (which must be inside `text`). An ill-formed sequence
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF)
// takes the bytes up to where it broke, so decoding goes on at the next possible character.
Decoded decode(std::string_view text, std::size_t at);

// Characters in the text, each ill-formed sequence counted as the one U+FFFD it stands for.
std::size_t length(std::string_view text);

// Appends the UTF-8 form of a code point.
void append(std::string& out, char32_t codePoint);

// The longest prefix of at most `maxBytes` bytes that ends on a character boundary.
std::string_view prefix(std::string_view text, std::size_t maxBytes);

} // namespace yume::utf8
