#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "ui/kit/OnScreenRefresh.h"

class QGraphicsOpacityEffect;

namespace lumora {
class DockViewModel;
namespace platform {
class RunLoop;
}
}  // namespace lumora

namespace lumora::ui {

class CameraPopover;
class ConnectionDot;
class FittedLabel;
class Popover;

// The sidebar's camera region: one tile, exactly `width` wide, naming the camera of this
// window's camera slot, its address when it has one, whether the slot is assigned, and its
// connection as a dot. A click opens the camera assignment popover beside the sidebar and, 0.09 s
// later and only if it is still open, asks for the detected cameras. Without a session the tile
// is dimmed and takes no clicks. The popover's open flag is the region's own.
class SideCameraRegionView final : public QWidget {
    Q_OBJECT

public:
    SideCameraRegionView(DockViewModel& viewModel, platform::RunLoop& runLoop, int width,
                         QWidget* parent = nullptr);
    ~SideCameraRegionView() override;

    bool isShowingCameraPopover() const { return isShowingCameraPopover_; }
    QAbstractButton& tile() const { return *tile_; }
    const FittedLabel& nameLine() const { return *nameLine_; }
    const FittedLabel& networkLine() const { return *networkLine_; }
    const FittedLabel& assignmentLine() const { return *assignmentLine_; }
    const FittedLabel& headerLabel() const { return *header_; }
    const ConnectionDot& connectionDot() const { return *connectionDot_; }
    double tileOpacity() const;
    Popover& popover() const { return *popover_; }

private:
    void refresh();
    void layoutContent();
    void togglePopover();

    DockViewModel& viewModel_;
    platform::RunLoop& runLoop_;
    bool isShowingCameraPopover_ = false;
    QAbstractButton* tile_;
    QGraphicsOpacityEffect* dimming_;
    FittedLabel* header_;
    ConnectionDot* connectionDot_;
    FittedLabel* nameLine_;
    FittedLabel* networkLine_;
    FittedLabel* assignmentLine_;
    Popover* popover_;
    CameraPopover* popoverContent_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
