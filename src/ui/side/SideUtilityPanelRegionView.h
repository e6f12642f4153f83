#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "model/SettingsEnumerations.h"
#include "ui/kit/OnScreenRefresh.h"

class QVBoxLayout;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class Popover;
class SideAccordionChildren;
class SideAccordionSectionHeader;

// The sidebar's tools region: "TOOLS" above an accordion of Capture, Light, Scripter and Adjust.
// Capture, Scripter and Adjust open in place, one at a time, and opening one also makes it the
// selected utility panel, so the strip shows it after a switch back. Light opens the light table
// beside the sidebar; its open flag is the view model's, shared with the strip. The open section
// is the region's own and starts as given (the sidebar opens Capture); a section's panel is
// built anew each time it opens.
class SideUtilityPanelRegionView final : public QWidget {
    Q_OBJECT

public:
    SideUtilityPanelRegionView(DockViewModel& viewModel, int width,
                               std::optional<UtilityPanel> expandedPanel,
                               QWidget* parent = nullptr);
    ~SideUtilityPanelRegionView() override;

    std::optional<UtilityPanel> expandedPanel() const { return expandedPanel_; }
    SideAccordionSectionHeader* header(UtilityPanel panel) const;
    // The open section's block and the panel in it; null while every section is closed.
    SideAccordionChildren* openChildren() const { return openChildren_; }
    QWidget* openPanel() const { return openPanel_; }
    Popover* lightPopover() const { return lightPopover_; }

private:
    void refresh();
    void click(UtilityPanel panel);
    void showExpandedPanel();

    DockViewModel& viewModel_;
    int width_;
    std::optional<UtilityPanel> expandedPanel_;
    QVBoxLayout* stack_;
    std::array<SideAccordionSectionHeader*, 4> headers_{};
    SideAccordionChildren* openChildren_ = nullptr;
    QWidget* openPanel_ = nullptr;
    Popover* lightPopover_ = nullptr;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
