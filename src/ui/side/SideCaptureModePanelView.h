#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "model/SettingsEnumerations.h"
#include "ui/capture/CaptureModePopovers.h"
#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class CaptureModeDetailPopover;
class Popover;
class SideCaptureModeButton;

// The open Capture section of the sidebar's tools: a column of the three mode tiles, 5 apart,
// each lit while its mode runs or is active. A click reads the mode presets again, then opens
// that mode's popover beside the sidebar; at most one is open, and it is the panel's own state.
class SideCaptureModePanelView final : public QWidget {
    Q_OBJECT

public:
    SideCaptureModePanelView(DockViewModel& viewModel, int width,
                             std::optional<CaptureMode> selectedMode = std::nullopt,
                             QWidget* parent = nullptr);
    ~SideCaptureModePanelView() override;

    std::optional<CaptureMode> selectedMode() const { return popovers_.chosen(); }
    SideCaptureModeButton* button(CaptureMode mode) const;
    Popover* popover(CaptureMode mode) const;
    // The popover's content while it is open.
    CaptureModeDetailPopover* popoverContent(CaptureMode mode) const;

private:
    void refresh();
    void setSelectedMode(std::optional<CaptureMode> mode);

    DockViewModel& viewModel_;
    std::array<SideCaptureModeButton*, 3> buttons_{};
    CaptureModePopovers popovers_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
