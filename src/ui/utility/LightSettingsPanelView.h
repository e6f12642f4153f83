#pragma once

#include <QAbstractButton>
#include <optional>

#include "model/OrvoLightSettingsTable.h"
#include "ui/kit/OnScreenRefresh.h"

class QLabel;
class QVBoxLayout;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class LightSettingsCompactGrid;

// The light table at a glance: the table symbol and the group count above a compact grid of
// the first six groups, on a control surface 46 high (lower where the region is lower). The whole
// panel is one button that opens and closes the table's editing popover; it edits nothing itself.
class LightSettingsPanelView final : public QAbstractButton {
    Q_OBJECT

public:
    explicit LightSettingsPanelView(DockViewModel& viewModel, QWidget* parent = nullptr);

    // The strip draws the panel at its scale; texts also grow with the strip's typography.
    void setScales(double stripScale, double typographyScale);

    QString countText() const;
    QColor symbolColour() const { return symbolColour_; }
    LightSettingsCompactGrid* grid() const { return grid_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int panelHeight = 46;

    void refresh();

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    double stripScale_ = 1;
    double typographyScale_ = 1;
    QLabel* symbol_;
    QLabel* count_;
    QVBoxLayout* stack_;
    LightSettingsCompactGrid* grid_ = nullptr;
    QColor symbolColour_;
    std::optional<std::vector<OrvoLightGroupSettings>> shownGroups_;
};

}  // namespace lumora::ui
