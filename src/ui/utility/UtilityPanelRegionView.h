#pragma once

#include <QWidget>
#include <optional>

#include "model/SettingsEnumerations.h"
#include "ui/kit/OnScreenRefresh.h"

class QVBoxLayout;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class UtilityPanelTitleSelector;

// The strip's utility region: the panel title row above the selected panel, 5 apart, 8 in from
// both sides and centred in the strip's height. Another choice of panel, wherever it comes
// from, swaps the panel at once, and the panel starts afresh each time it is shown.
class UtilityPanelRegionView final : public QWidget {
    Q_OBJECT

public:
    explicit UtilityPanelRegionView(DockViewModel& viewModel, QWidget* parent = nullptr);

    // The strip draws the compact form below 1800 of logical width.
    void setCompact(bool compact);
    bool isCompact() const { return compact_; }
    // The strip draws the region at its scale; texts also grow with the strip's typography.
    void setScales(double stripScale, double typographyScale);

    UtilityPanelTitleSelector* selector() const { return selector_; }
    QWidget* panel() const { return panel_; }

private:
    void refresh();
    QWidget* makePanel(UtilityPanel panel);
    // The shown panel at the region's scales.
    void scalePanel();

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    bool compact_ = false;
    double stripScale_ = 1;
    double typographyScale_ = 1;
    QVBoxLayout* stack_;
    UtilityPanelTitleSelector* selector_;
    QWidget* panel_ = nullptr;
    std::optional<UtilityPanel> shownPanel_;
};

}  // namespace lumora::ui
