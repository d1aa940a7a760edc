#pragma once
// The reference rows of the in-match yaku list: name, value and an example of cards or a note.
#include <array>
#include <vector>

struct YakuListExample {
    const char* cardFrame; // null for a note
    const char* note;
    float offset;          // from the row's example start
};

struct YakuListRow {
    const char* name;
    const char* value;
    std::vector<YakuListExample> examples;
};

const std::array<YakuListRow, 12>& yakuListRows();
