// The file list's name rules: a name that is kept is written inside the writable directory under
// itself, its address asks for exactly that name, and a season's own file is recognised only by
// its exact name.
#include <filesystem>

#include "engine/services/http_client.h"
#include "fuzz/fuzz_support.h"
#include "online/content_file_name.h"
#include "online/season_data.h"

namespace fs = std::filesystem;

namespace {

// Value of one hex digit, or -1 for any other character. Lowercase a to f gives -1 too, so an
// escape written %2f breaks the property checked in the loop below, while %2F passes.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string name(fuzz::asText(data, size));

    if (online::isPlainFileName(name)) {
        // The path is worked out as text only and nothing is written. A name such as "a/b" would
        // give the parent /writable/a, and ".." would normalise to the root, so either one breaks
        // the property if the rule lets it through.
        const fs::path inside = fs::path("/writable") / name;
        fuzz::require(inside.lexically_normal().parent_path() == "/writable", "a plain name stays in its directory");
        fuzz::require(inside.filename() == name, "a plain name is written under itself");
    }
    if (std::optional<int> season = online::seasonOfOwnFile(name)) {
        fuzz::require(*season >= 1 && *season <= 99, "a season's own file is of a season from 1 to 99");
        fuzz::require(name == season_data::seasonFileName(*season) || name == season_data::seasonWordFileName(*season),
                      "a season's own file has exactly its name");
    }

    const std::string encoded = yume::percentEncoded(name);
    std::string decoded;
    // Undoes the escapes by hand, so the encoder is held to a second reading of its output: "a b"
    // has to arrive as "a%20b" and come back as "a b".
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            decoded += c;
            continue;
        }
        // The length test stands before the two digit reads, so an escape cut short at the end,
        // such as "%4", ends the run without reading past the text.
        fuzz::require(c == '%' && i + 2 < encoded.size() && hexDigit(encoded[i + 1]) >= 0 && hexDigit(encoded[i + 2]) >= 0,
                      "an address step holds only unreserved characters and escapes");
        decoded += static_cast<char>(hexDigit(encoded[i + 1]) * 16 + hexDigit(encoded[i + 2]));
        // Skips the two digits; the loop's own step moves past the percent sign.
        i += 2;
    }
    fuzz::require(decoded == name, "an encoded name asks for exactly that name");
    return 0;
}
