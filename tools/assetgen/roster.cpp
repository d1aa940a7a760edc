/*
 * Loads the tab-separated text files into plain records and looks records up by number. Each
 * loader hands readRows a path, a column count and a callback that turns one row into one record;
 * readRows does the reading, the checks and the error messages. Loaders append to their output, so
 * rows accepted before or after a bad one are still there when the result is false. The lookups
 * search from the start and return pointers into the roster's vectors, which stay valid only while
 * those vectors are unchanged.
 */
#include "tools/assetgen/roster.h"

#include <cctype>
#include <charconv>
#include <functional>

#include "tools/assetgen/tsv.h"

namespace assetgen {

namespace {

// Accepts only a whole field that is a positive int. "12a" fails because parsing stops before the
// end, "0" and "-3" fail the range check, and a number too large for int sets ec.
bool parseNumber(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

// Reads rows of exactly `columns` non-empty fields and hands each to `take`.
bool readRows(const std::string& path, size_t columns, std::vector<std::string>& errors,
              const std::function<bool(const std::vector<std::string>&)>& take) {
    std::string text;
    if (!readTextFile(path, text)) {
        errors.push_back("cannot read " + path);
        return false;
    }
    // A bad row clears this flag but doesn't end the loop, so one run reports every faulty line.
    bool ok = true;
    for (const TsvRow& row : parseTsv(text)) {
        // The size is checked first, so the loop below never indexes past the end of a short row.
        bool filled = row.fields.size() == columns;
        for (size_t i = 0; filled && i < columns; ++i)
            filled = !row.fields[i].empty();
        // `take` runs only on rows that passed the check, so callbacks can index their columns
        // freely.
        if (!filled || !take(row.fields)) {
            errors.push_back(path + " line " + std::to_string(row.line) + ": expected " +
                             std::to_string(columns) + " filled fields");
            ok = false;
        }
    }
    return ok;
}

} // namespace

// The first match wins if a number occurs twice. Callers must handle null, the result for an
// unknown number.
const Character* Roster::character(int no) const {
    for (auto& c : characters)
        if (c.no == no) return &c;
    return nullptr;
}

const Item* Roster::item(int no) const {
    for (auto& i : items)
        if (i.no == no) return &i;
    return nullptr;
}

// Guide and page must both match, since the page number alone doesn't identify a page.
const HelpPage* Roster::helpPage(int guide, int page) const {
    for (auto& p : helpPages)
        if (p.guide == guide && p.page == page) return &p;
    return nullptr;
}

bool loadTerms(const std::string& path, std::vector<Term>& out, std::vector<std::string>& errors) {
    return readRows(path, 2, errors, [&](const std::vector<std::string>& f) {
        out.push_back({unescapeField(f[0]), unescapeField(f[1])});
        return true;
    });
}

bool loadSettings(const std::string& path, std::vector<Setting>& out, std::vector<std::string>& errors) {
    return readRows(path, 2, errors, [&](const std::vector<std::string>& f) {
        // The key is kept exactly as written; only the value has its escapes resolved.
        out.push_back({f[0], unescapeField(f[1])});
        return true;
    });
}

bool loadCharacters(const std::string& path, std::vector<Character>& out, std::vector<std::string>& errors) {
    return readRows(path, 4, errors, [&](const std::vector<std::string>& f) {
        Character c;
        // Returning false before the push keeps a row with a bad number out of the list and makes
        // readRows report its line.
        if (!parseNumber(f[0], c.no)) return false;
        c.name = unescapeField(f[1]);
        c.desc = unescapeField(f[2]);
        c.profile = unescapeField(f[3]);
        out.push_back(std::move(c));
        return true;
    });
}

bool loadItems(const std::string& path, std::vector<Item>& out, std::vector<std::string>& errors) {
    return readRows(path, 3, errors, [&](const std::vector<std::string>& f) {
        Item i;
        if (!parseNumber(f[0], i.no)) return false;
        i.name = unescapeField(f[1]);
        i.desc = unescapeField(f[2]);
        out.push_back(std::move(i));
        return true;
    });
}

bool loadHelpPages(const std::string& path, std::vector<HelpPage>& out, std::vector<std::string>& errors) {
    return readRows(path, 4, errors, [&](const std::vector<std::string>& f) {
        HelpPage p;
        if (!parseNumber(f[0], p.guide) || !parseNumber(f[1], p.page)) return false;
        p.heading = unescapeField(f[2]);
        p.text = unescapeField(f[3]);
        out.push_back(std::move(p));
        return true;
    });
}

// Walks back over the digits just before the last dot. For "char_img_101.png" the dot is at 12 and
// the walk stops at 9, giving 101; "help_2_3.jpg" gives 3, as only the last group counts.
int numberInName(const std::string& name) {
    size_t dot = name.rfind('.');
    size_t end = dot == std::string::npos ? name.size() : dot;
    size_t start = end;
    // The cast matters because isdigit is undefined for negative values, which the bytes of
    // non-ASCII names can be where char is signed.
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1])))
        --start;
    int value = 0;
    if (start == end) return 0;
    // If the digits overflow an int, from_chars leaves value untouched and the result is 0, the
    // same as for a name without a number.
    std::from_chars(name.data() + start, name.data() + end, value);
    return value;
}

} // namespace assetgen
