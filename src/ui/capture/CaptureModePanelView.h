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

class CaptureModeButton;
class CaptureModeDetailPopover;
class Popover;

// The capture-mode panel of the utility region: one button per mode (focus bracket, exposure
// bracket, plates), 7 apart and equally wide, showing a spinner while its bracket runs and the
// accent while the mode is active. A press reads the mode presets again, then opens that mode's
// popover; at most one is open.
class CaptureModePanelView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int buttonSpacing = 7;

    explicit CaptureModePanelView(DockViewModel& viewModel, QWidget* parent = nullptr);
    ~CaptureModePanelView() override;

    // The strip draws the panel at its scale; titles also grow with the strip's typography.
    void setScales(double stripScale, double typographyScale);

    // The mode whose popover is open.
    std::optional<CaptureMode> selectedMode() const { return popovers_.chosen(); }
    CaptureModeButton* button(CaptureMode mode) const;
    Popover* popover(CaptureMode mode) const;
    // The popover's content while it is open.
    CaptureModeDetailPopover* popoverContent(CaptureMode mode) const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void setSelectedMode(std::optional<CaptureMode> mode);

    DockViewModel& viewModel_;
    double stripScale_ = 1;
    bool hasRefreshed_ = false;
    std::array<CaptureModeButton*, 3> buttons_{};
    CaptureModePopovers popovers_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
