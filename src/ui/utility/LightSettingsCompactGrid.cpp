#include "ui/utility/LightSettingsCompactGrid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/utility/LightSettingsCompactCell.h"
#include "ui/utility/LightSettingsGridLayout.h"

namespace lumora::ui {

LightSettingsCompactGrid::LightSettingsCompactGrid(std::vector<OrvoLightGroupSettings> groups,
                                                   double typographyScale, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("LightSettingsCompactGrid"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int count = static_cast<int>(groups.size());
    const auto shape = compactGridShape(count);
    columnCount_ = shape.columnCount;
    rowCount_ = shape.rowCount;
    cells_.resize(static_cast<std::size_t>(columnCount_ * rowCount_));

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(6);
    for (int column = 0; column < columnCount_; ++column) {
        auto* cellsOfColumn = new QVBoxLayout;
        cellsOfColumn->setSpacing(1);
        for (int row = 0; row < rowCount_; ++row) {
            std::optional<OrvoLightGroupSettings> group;
            if (auto index = compactGridGroupIndex(count, row, column)) {
                group = groups[static_cast<std::size_t>(*index)];
            }
            auto* slot = new LightSettingsCompactCell(group, typographyScale, this);
            cells_[static_cast<std::size_t>(row * columnCount_ + column)] = slot;
            cellsOfColumn->addWidget(slot);
        }
        columns->addLayout(cellsOfColumn, 1);
    }
}

LightSettingsCompactCell* LightSettingsCompactGrid::cell(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount_ || column >= columnCount_) {
        return nullptr;
    }
    return cells_[static_cast<std::size_t>(row * columnCount_ + column)];
}

}  // namespace lumora::ui
