#pragma once

#include <QWidget>
#include <vector>

#include "ui/FittedGrid.h"

namespace lumora::ui {

// Sets each cell widget, filled row by row, to its place in a fitted grid the size of
// `grid`, on whole pixels that meet their neighbours: each edge rounds on its own.
void placeFittedGridCells(const std::vector<QWidget*>& cells, const FittedGridShape& shape,
                          const QSize& grid);

}  // namespace lumora::ui
