#pragma once

#include <QWidget>
#include <vector>

#include "model/OrvoLightSettingsTable.h"
#include "ui/FittedGrid.h"

namespace lumora::ui {

class LightSettingsCompactCell;

// Up to three equal columns of compact cells, filled row by row, 6 apart; rows of 11, 1 apart,
// where the panel has room, and all of them lower together where it has not.
class LightSettingsCompactGrid final : public QWidget {
    Q_OBJECT

public:
    // Drawn at the strip's scale; texts also grow with the strip's typography.
    LightSettingsCompactGrid(std::vector<OrvoLightGroupSettings> groups, double typographyScale,
                             double stripScale = 1, QWidget* parent = nullptr);

    int columnCount() const { return columnCount_; }
    int rowCount() const { return rowCount_; }
    // The cell in row `row` and column `column`, both from 0.
    LightSettingsCompactCell* cell(int row, int column) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FittedGridShape shape() const;

    int columnCount_;
    int rowCount_;
    double stripScale_;
    std::vector<QWidget*> cells_;
};

}  // namespace lumora::ui
