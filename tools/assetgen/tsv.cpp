/*
 * Splits tab-separated text into numbered rows, decodes line breaks in fields and reads whole
 * files. parseTsv leaves escapes as they are, so callers run unescapeField on the fields that need
 * it.
 */
#include "tools/assetgen/tsv.h"

#include <fstream>
#include <sstream>

namespace assetgen {

std::vector<TsvRow> parseTsv(std::string_view text) {
    std::vector<TsvRow> rows;
    int lineNo = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Counted before lines are skipped, so numbers match the file even after comments and
        // blanks.
        ++lineNo;
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        TsvRow row;
        row.line = lineNo;
        size_t from = 0;
        while (true) {
            // Empty fields are kept: two tabs in a row give an empty string between them, so
            // columns do not shift.
            size_t tab = line.find('\t', from);
            row.fields.emplace_back(
                line.substr(from, tab == std::string_view::npos ? line.npos : tab - from));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string unescapeField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool readTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    // An empty file sets failbit on `buffer`, not badbit on `in`, so it counts as read.
    return !in.bad();
}

} // namespace assetgen
