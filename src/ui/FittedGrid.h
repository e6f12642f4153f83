#pragma once

#include "platform/Screens.h"

// A small grid of equal cells that keeps its rows inside whatever height its panel is given:
// pure arithmetic, so the fit is tested without a display.
namespace lumora {

struct FittedGridShape {
    int columnCount = 1;
    int rowCount = 1;
    double columnSpacing = 0;
    double rowSpacing = 0;
    // The height of a row where the grid has room for it.
    double rowHeight = 0;

    // The rows and the gaps between them at full size.
    double naturalHeight() const;
};

// Where cell `index` (filled row by row) sits in a grid `width` x `height`: the columns share
// the width; the rows keep their height and are centred in a taller grid, and in a lower one the
// rows and their gaps shrink together, so the last row's border stays inside it.
platform::Rect fittedGridCell(const FittedGridShape& shape, int index, double width, double height);

}  // namespace lumora
