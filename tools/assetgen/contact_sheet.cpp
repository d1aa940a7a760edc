/*
 * Lays pictures out in a grid of equal cells, each column filled downwards before the next begins.
 */
#include "tools/assetgen/contact_sheet.h"

#include <algorithm>

namespace assetgen {

Canvas contactSheet(const std::vector<std::shared_ptr<const Canvas>>& pictures) {
    constexpr int kRows = 4, kGap = 8;
    int cellW = 0, cellH = 0;
    for (const auto& p : pictures) {
        cellW = std::max(cellW, p->width());
        cellH = std::max(cellH, p->height());
    }
    // Rounds up, so 9 pictures give (9 + 3) / 4 = 3 columns.
    int columns = (static_cast<int>(pictures.size()) + kRows - 1) / kRows;
    int rows = std::min<int>(kRows, static_cast<int>(pictures.size()));
    Canvas sheet(kGap + columns * (cellW + kGap), kGap + rows * (cellH + kGap));
    sheet.fill({34, 48, 40, 255});
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Index 6 goes to column 1, row 2.
        int column = static_cast<int>(i) / kRows, row = static_cast<int>(i) % kRows;
        sheet.draw(*pictures[i], kGap + column * (cellW + kGap), kGap + row * (cellH + kGap));
    }
    return sheet;
}

} // namespace assetgen
