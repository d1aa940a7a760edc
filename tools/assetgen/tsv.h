#pragma once
// Tab-separated text as the content sources are written: '#' starts a comment line, blank lines
// are skipped, and a literal "\n" inside a field stands for a line break.
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct TsvRow {
    int line = 0; // 1-based, for messages
    std::vector<std::string> fields;
};

std::vector<TsvRow> parseTsv(std::string_view text);
// Turns the two characters "\n" into a line break.
std::string unescapeField(std::string_view field);
// The whole file; false when it cannot be read.
bool readTextFile(const std::string& path, std::string& out);

} // namespace assetgen
