#pragma once

#include <QWidget>
#include <vector>

#include "model/OrvoLightSettingsTable.h"

namespace lumora::ui {

class LightSettingsCompactCell;

// Up to three equal columns of compact cells, filled row by row, 6 apart; cells 1 apart.
class LightSettingsCompactGrid final : public QWidget {
    Q_OBJECT

public:
    LightSettingsCompactGrid(std::vector<OrvoLightGroupSettings> groups, double typographyScale,
                             QWidget* parent = nullptr);

    int columnCount() const { return columnCount_; }
    int rowCount() const { return rowCount_; }
    // The cell in row `row` and column `column`, both from 0.
    LightSettingsCompactCell* cell(int row, int column) const;

private:
    int columnCount_;
    int rowCount_;
    std::vector<LightSettingsCompactCell*> cells_;
};

}  // namespace lumora::ui
