/*
 * Computes cell rectangles for a grid whose rows shrink, but never grow, to fit the height.
 */
#include "ui/FittedGrid.h"

#include <algorithm>

namespace lumora {

double FittedGridShape::naturalHeight() const {
    return rowCount * rowHeight + std::max(0, rowCount - 1) * rowSpacing;
}

platform::Rect fittedGridCell(const FittedGridShape& shape, int index, double width,
                              double height) {
    const double natural = shape.naturalHeight();
    // Three rows of 20 with gaps of 10 need 80; in a height of 40 the scale is 0.5, so rows start
    // at 0, 15 and 30 and the last ends at 40.
    const double scale = natural > 0 ? std::clamp(height / natural, 0.0, 1.0) : 0.0;
    const int columns = std::max(1, shape.columnCount);
    const double cellWidth = std::max(0.0, (width - (columns - 1) * shape.columnSpacing) / columns);
    const double top = std::max(0.0, (height - natural) / 2);
    const int column = index % columns;
    const int row = index / columns;
    return {.x = column * (cellWidth + shape.columnSpacing),
            .y = top + row * (shape.rowHeight + shape.rowSpacing) * scale,
            .width = cellWidth,
            .height = shape.rowHeight * scale};
}

}  // namespace lumora
