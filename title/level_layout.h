#pragma once
// Which level sits in each cell of a character's 3 x 3 picture grid (cells 0..8 row by row from
// the top left). The level panel and the character collection share it.
namespace level_layout {

constexpr int kCells = 9;

// The level (1..9) of `cell` for character `charNo`.
int levelAt(int charNo, int cell);
// The cell (0..8) holding `level` for character `charNo`.
int cellOf(int charNo, int level);

} // namespace level_layout
