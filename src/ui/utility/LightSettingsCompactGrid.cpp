/*
 * Lays light groups out as a fixed grid of cells, one per slot, including slots without a group.
 * The constructor settles the grid's shape from the group count and creates the cells; shape()
 * then feeds both the size limits and the placement on each resize, so the two agree.
 */
#include "ui/utility/LightSettingsCompactGrid.h"

#include <QResizeEvent>
#include <cmath>

#include "ui/kit/FittedGridCells.h"
#include "ui/utility/LightSettingsCompactCell.h"
#include "ui/utility/LightSettingsGridLayout.h"

namespace lumora::ui {

LightSettingsCompactGrid::LightSettingsCompactGrid(std::vector<OrvoLightGroupSettings> groups,
                                                   double typographyScale, double stripScale,
                                                   QWidget* parent)
    : QWidget(parent), stripScale_(stripScale) {
    setObjectName(QStringLiteral("LightSettingsCompactGrid"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int count = static_cast<int>(groups.size());
    const auto gridShape = compactGridShape(count);
    columnCount_ = gridShape.columnCount;
    rowCount_ = gridShape.rowCount;
    // Cells are stored row by row: with 2 columns, row 1 column 0 is index 2.
    cells_.resize(static_cast<std::size_t>(columnCount_ * rowCount_));

    for (int row = 0; row < rowCount_; ++row) {
        for (int column = 0; column < columnCount_; ++column) {
            std::optional<OrvoLightGroupSettings> group;
            // A slot with no group index leaves the optional empty but still gets a cell, so no
            // entry in cells_ stays null.
            if (auto index = compactGridGroupIndex(count, row, column)) {
                group = groups[static_cast<std::size_t>(*index)];
            }
            auto* slot = new LightSettingsCompactCell(group, typographyScale, stripScale, this);
            cells_[static_cast<std::size_t>(row * columnCount_ + column)] = slot;
        }
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // This reads the row and column counts through shape(), so it must come after they are set.
    // Scaled heights can be fractional, such as 9.9 for a row at scale 0.9, hence the rounding up.
    setMaximumHeight(static_cast<int>(std::ceil(shape().naturalHeight())));
}

FittedGridShape LightSettingsCompactGrid::shape() const {
    // The row gap stays at 1 whatever the scale, unlike the column gap and row height.
    return {.columnCount = columnCount_,
            .rowCount = rowCount_,
            .columnSpacing = 6 * stripScale_,
            .rowSpacing = 1,
            .rowHeight = LightSettingsCompactCell::rowHeight * stripScale_};
}

QSize LightSettingsCompactGrid::sizeHint() const {
    return {120, static_cast<int>(std::ceil(shape().naturalHeight()))};
}

QSize LightSettingsCompactGrid::minimumSizeHint() const {
    // A zero minimum lets the surrounding layout squeeze the grid below its natural height.
    return {0, 0};
}

void LightSettingsCompactGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the cells, so they get their positions here.
    placeFittedGridCells({cells_.begin(), cells_.end()}, shape(), size());
}

LightSettingsCompactCell* LightSettingsCompactGrid::cell(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount_ || column >= columnCount_) {
        return nullptr;
    }
    // The cast holds because the constructor stores only this cell type.
    return static_cast<LightSettingsCompactCell*>(
        cells_[static_cast<std::size_t>(row * columnCount_ + column)]);
}

}  // namespace lumora::ui
