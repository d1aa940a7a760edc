/*
 * Maps a requested store address to one a browser can open. Web addresses pass through unchanged;
 * a market address is rebuilt as a web address, but only after isPackageName has accepted its ID.
 */
#include "platform/store_address.h"

namespace yume {

namespace {

constexpr const char* kMarketDetails = "market://details?id=";
constexpr const char* kStoreWebDetails = "https://play.google.com/store/apps/details?id=";

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool isPackageName(const std::string& name) {
    // Far longer than any real package name; keeps a data file from building a huge address.
    constexpr size_t kMaxLength = 255;
    if (name.empty() || name.size() > kMaxLength) return false;
    // For "ab.c1" the letter a opens part one, the dot ends it and c opens part two, so parts is 2
    // and the name passes.
    int parts = 0;
    bool partStart = true;
    for (char c : name) {
        if (c == '.') {
            if (partStart) return false; // empty part
            partStart = true;
            continue;
        }
        if (partStart) {
            if (!isLetter(c)) return false;
            partStart = false;
            ++parts;
        } else if (!isLetter(c) && !isDigit(c) && c != '_') {
            return false;
        }
    }
    // partStart is still true after a trailing dot, so "ab.cd." fails here.
    return !partStart && parts >= 2;
}

std::optional<std::string> storeBrowserAddress(const std::string& storeUrl) {
    if (storeUrl.starts_with("https://") || storeUrl.starts_with("http://")) return storeUrl;
    if (storeUrl.starts_with(kMarketDetails)) {
        std::string id = storeUrl.substr(std::char_traits<char>::length(kMarketDetails));
        // The check admits only letters, digits, underscores and dots, so an ID cannot add further
        // query parameters to the address.
        if (isPackageName(id)) return kStoreWebDetails + id;
    }
    return std::nullopt;
}

} // namespace yume
