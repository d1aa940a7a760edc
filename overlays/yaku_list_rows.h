#pragma once
// The rows of the in-match yaku list, in the list's order: each yaku's name and value as its row
// of the yaku table gives them, with an example of its cards or, for a counting yaku, a note of
// how it counts.
#include <string>
#include <vector>

struct YakuListExample {
    const char* cardFrame; // null for a note
    std::string note;
    float offset;          // from the row's example start
};

struct YakuListRow {
    int yaku; // the row of the yaku table
    std::string name;
    std::string value;
    std::vector<YakuListExample> examples;
};

const std::vector<YakuListRow>& yakuListRows();
