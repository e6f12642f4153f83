#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "ui/kit/OnScreenRefresh.h"

class QBoxLayout;
class QGraphicsOpacityEffect;
class QLabel;

namespace lumora {
class DockViewModel;
namespace platform {
class RunLoop;
}
}  // namespace lumora

namespace lumora::ui {

class CameraLinkHealthMeter;
class CameraPopover;
class ConnectionDot;
class DockRegion;
class FittedLabel;
class Popover;

// The strip's camera region: the name of the camera assigned to this strip's workspace, its
// address, whether it is reachable and how healthy its wired link is. A press opens the camera
// assignment popover, which asks for the detected cameras 0.09 s after it opened, if it is still
// open then. Without a session the region cannot open it.
class CameraRegionView final : public QWidget {
    Q_OBJECT

public:
    CameraRegionView(DockViewModel& viewModel, platform::RunLoop& runLoop,
                     QWidget* parent = nullptr);
    ~CameraRegionView() override;

    // The strip draws the region at its scale (the sidebar at 1); texts also grow with the
    // strip's typography.
    void setScales(double stripScale, double typographyScale);
    // The region's one button, which opens the popover.
    QAbstractButton& button() const { return *button_; }
    bool isShowingCameraPopover() const { return isShowingCameraPopover_; }
    Popover& popover() const { return *popover_; }
    CameraPopover& popoverContent() const { return *popoverContent_; }

private:
    void refresh();
    void applyScales();
    void togglePopover();
    void setShowingCameraPopover(bool showing);

    DockViewModel& viewModel_;
    platform::RunLoop& runLoop_;
    double stripScale_ = 1;
    double typographyScale_ = 1;
    bool isShowingCameraPopover_ = false;

    DockRegion* region_;
    QAbstractButton* button_;
    QGraphicsOpacityEffect* dimming_;
    QLabel* chevron_;
    QBoxLayout* names_;
    QBoxLayout* firstRow_;
    QBoxLayout* secondRow_;
    QBoxLayout* label_;
    FittedLabel* nameLine_;
    FittedLabel* addressLine_;
    FittedLabel* assignHint_;
    ConnectionDot* connectionDot_;
    FittedLabel* statusWord_;
    CameraLinkHealthMeter* meter_;
    Popover* popover_;
    CameraPopover* popoverContent_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
