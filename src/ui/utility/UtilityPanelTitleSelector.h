#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "model/SettingsEnumerations.h"
#include "ui/kit/OnScreenRefresh.h"

class QHBoxLayout;
class QLabel;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class Popover;
class UtilityPanelHamburgerButton;
class UtilityPanelTitleButton;

// The utility region's title row: the panel titles in display order with a faint "|" between
// neighbours, then the selected panel's accessory at the end: the light-table button with its
// popover for the light settings panel, the Scripter preset menu for the Scripter panel.
class UtilityPanelTitleSelector final : public QWidget {
    Q_OBJECT

public:
    explicit UtilityPanelTitleSelector(DockViewModel& viewModel, QWidget* parent = nullptr);

    void setCompact(bool compact);
    void setScales(double stripScale, double typographyScale);

    std::optional<UtilityPanel> hoveredPanel() const { return hoveredPanel_; }
    // The titles in the order shown.
    const std::vector<UtilityPanelTitleButton*>& titleButtons() const { return titles_; }
    UtilityPanelTitleButton* titleButton(UtilityPanel panel) const;
    const std::vector<QLabel*>& separators() const { return separators_; }
    // The accessory at the row's end, none for the capture mode and Adjust panels.
    QWidget* accessory() const { return accessory_; }
    // Shown with the light settings panel only.
    UtilityPanelHamburgerButton* lightTableButton() const { return lightTableButton_; }
    Popover* lightTablePopover() const { return lightTablePopover_; }

private:
    void refresh();
    void rebuildAccessory(UtilityPanel panel);
    void hover(UtilityPanel panel, bool entered);
    void restyleTitles();

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    bool compact_ = false;
    double stripScale_ = 1;
    double typographyScale_ = 1;
    std::optional<UtilityPanel> hoveredPanel_;
    std::optional<UtilityPanel> accessoryPanel_;
    QHBoxLayout* row_;
    std::vector<UtilityPanelTitleButton*> titles_;
    std::vector<QLabel*> separators_;
    QWidget* accessory_ = nullptr;
    UtilityPanelHamburgerButton* lightTableButton_ = nullptr;
    Popover* lightTablePopover_ = nullptr;
};

}  // namespace lumora::ui
