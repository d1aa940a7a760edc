#include <gtest/gtest.h>

#include "title/level_layout.h"

// The whole table, row by row (char_no mod 8), as the level panel and the collection lay it out.
TEST(LevelLayout, EveryRowOfTheTable) {
    const int table[8][9] = {
        {5, 1, 8, 3, 6, 9, 2, 7, 4}, {6, 2, 9, 4, 7, 1, 3, 8, 5}, {7, 3, 1, 5, 8, 2, 4, 9, 6},
        {8, 4, 2, 6, 9, 3, 5, 1, 7}, {9, 5, 3, 7, 1, 4, 6, 2, 8}, {1, 6, 4, 8, 2, 5, 7, 3, 9},
        {2, 7, 5, 9, 3, 6, 8, 4, 1}, {3, 8, 6, 1, 4, 7, 9, 5, 2},
    };
    for (int row = 0; row < 8; ++row)
        for (int cell = 0; cell < 9; ++cell) {
            EXPECT_EQ(level_layout::levelAt(800 + row, cell), table[row][cell]) << "row " << row << " cell " << cell;
            EXPECT_EQ(level_layout::cellOf(800 + row, table[row][cell]), cell);
        }
}
