/*
 * Converts the fractional cells of a fitted grid into whole-pixel widget geometry; a null entry is
 * skipped but keeps its place.
 */
#include "ui/kit/FittedGridCells.h"

#include <cmath>

namespace lumora::ui {

void placeFittedGridCells(const std::vector<QWidget*>& cells, const FittedGridShape& shape,
                          const QSize& grid) {
    for (std::size_t index = 0; index < cells.size(); ++index) {
        if (cells[index] == nullptr) {
            continue;
        }
        const auto cell =
            fittedGridCell(shape, static_cast<int>(index), grid.width(), grid.height());
        // Sizes come from rounded edges: x 10.4 and width 10.4 give left 10, right 21 and width
        // 11, so a cell starting at 20.8 meets it at 21.
        const int left = static_cast<int>(std::lround(cell.x));
        const int top = static_cast<int>(std::lround(cell.y));
        cells[index]->setGeometry(left, top,
                                  static_cast<int>(std::lround(cell.x + cell.width)) - left,
                                  static_cast<int>(std::lround(cell.y + cell.height)) - top);
    }
}

}  // namespace lumora::ui
