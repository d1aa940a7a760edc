#include "title/level_layout.h"

namespace level_layout {

namespace {
// Every other row is this one with each level raised by the row number (char_no mod 8), 9
// wrapping to 1.
constexpr int kFirstRow[kCells] = {5, 1, 8, 3, 6, 9, 2, 7, 4};

int positiveMod(int a, int n) { return ((a % n) + n) % n; }
} // namespace

int levelAt(int charNo, int cell) {
    if (cell < 0 || cell >= kCells) return 0;
    return positiveMod(kFirstRow[cell] - 1 + positiveMod(charNo, 8), 9) + 1;
}

int cellOf(int charNo, int level) {
    for (int cell = 0; cell < kCells; ++cell)
        if (levelAt(charNo, cell) == level) return cell;
    return -1;
}

} // namespace level_layout
