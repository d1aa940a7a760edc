/*
 * Reads a leading number and ignores what follows it: "12a" gives 12, while "0", "100" and "abc"
 * give nothing.
 */
#include "online/season_number.h"

#include <cerrno>
#include <cstdlib>

namespace online {

std::optional<int> seasonNumberOf(const std::string& text) {
    // strtoll sets errno on overflow but does not clear it on success.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE) return std::nullopt;
    if (value < 1 || value > kLastSeason) return std::nullopt;
    return static_cast<int>(value);
}

} // namespace online
