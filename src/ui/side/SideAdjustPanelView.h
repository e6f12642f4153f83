#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "model/CaptureOneAdjustState.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/PopoverChoice.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class CaptureOneAdjustPopover;
class Popover;
class SideAdjustActionRow;
class SideToolTile;

// The open Adjust section of the sidebar's tools: a column of the four Adjust tool tiles (style,
// guides, overlay, export recipes), 5 apart, each lit while the selected Set has a preset of that
// tool selected, above the Clear row. A tile opens its tool's popover beside the sidebar; one
// value, the panel's own, says which, so at most one is open.
class SideAdjustPanelView final : public QWidget {
    Q_OBJECT

public:
    SideAdjustPanelView(DockViewModel& viewModel, int width,
                        std::optional<CaptureOneAdjustTool> selectedTool = std::nullopt,
                        QWidget* parent = nullptr);
    ~SideAdjustPanelView() override;

    std::optional<CaptureOneAdjustTool> selectedTool() const { return popovers_.chosen(); }
    SideToolTile* tile(CaptureOneAdjustTool tool) const;
    Popover* popover(CaptureOneAdjustTool tool) const;
    // The content of the tool's popover while it is open.
    CaptureOneAdjustPopover* popoverContent(CaptureOneAdjustTool tool) const;
    SideAdjustActionRow* actionRow() const { return actionRow_; }

private:
    void refresh();
    void setSelectedTool(std::optional<CaptureOneAdjustTool> tool);

    DockViewModel& viewModel_;
    std::array<SideToolTile*, 4> tiles_{};
    PopoverChoice<CaptureOneAdjustTool> popovers_;
    SideAdjustActionRow* actionRow_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
