/*
 * Turns doubles into text and back with the standard charconv calls where the library has them for
 * reals, and elsewhere with snprintf and strtod, screened to keep charconv's rules.
 */
#include "engine/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace yume::number_text {

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GNUC__ >= 11)
std::string shortest(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

bool parseReal(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, out);
    // The parse must also reach the end of the text: "1.5kg" reads as 1.5 but stops at the k and
    // is refused, with 1.5 already stored in `out`.
    return res.ec == std::errc() && res.ptr == end;
}
#else
// The library has no floating-point charconv: the fewest digits that read back the same.
std::string shortest(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[64];
    // Seventeen significant digits read any double back exactly, so the last try succeeds. 0.1
    // stops at one digit; 0.1 + 0.2 needs all 17 and gives 0.30000000000000004.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

bool parseReal(std::string_view text, double& out) {
    // from_chars takes no leading whitespace, no '+' and no hexadecimal prefix.
    if (text.empty() || text.size() > 512) return false;
    const char first = text[0];
    if (first == '+' || first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == '\f' ||
        first == '\v')
        return false;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    const size_t digitsAt = copy[0] == '-' ? 1 : 0;
    if (copy.size() > digitsAt + 1 && copy[digitsAt] == '0' && (copy[digitsAt + 1] == 'x' || copy[digitsAt + 1] == 'X'))
        return false;
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    if (std::isinf(v) && !std::isinf(std::strtod(copy.c_str(), nullptr))) return false;
    out = v;
    return true;
}
#endif

} // namespace yume::number_text
