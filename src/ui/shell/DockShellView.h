#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/Observable.h"
#include "platform/RunLoop.h"
#include "ui/StripLayout.h"

class QGraphicsOpacityEffect;
class QMenu;
class QPropertyAnimation;
class QScrollArea;

namespace lumora {
class DockViewModel;
namespace platform {
class NotificationCenter;
}
}  // namespace lumora

namespace lumora::ui {

class DockBannerBackground;
class DockDivider;
class SideDockDivider;
class LaunchEstablishmentOverlay;
class StripRegionPlace;
class SidebarScrollIndicator;
class CameraNoticeBanner;
class StatusLineView;
class CameraRegionView;
class UtilityPanelRegionView;

// The root view of a strip window. On a top or bottom edge it lays the five regions out in one
// row with the widths of the strip's width tiers, drawn scaled so that the row always fits the
// window; on a left or right edge it stacks them in a scrolling column. The launch overlay
// covers it while the launch sequence runs, and a camera notice shows at the bottom for
// 6 seconds; the status line shows its messages just outside the strip while neither of them
// shows. Its context menu
// moves the strip, switches the window behaviour, closes the strip or quits, and holds below that
// what the application adds to it.
class DockShellView final : public QWidget {
    Q_OBJECT

public:
    DockShellView(DockViewModel& viewModel, platform::RunLoop& runLoop,
                  platform::NotificationCenter& notificationCenter,
                  std::function<void()> requestQuit, double dockHeight = 82,
                  QWidget* parent = nullptr);
    ~DockShellView() override;

    DockViewModel& viewModel() { return viewModel_; }
    // The geometry of the last layout pass of the horizontal strip.
    const StripGeometry& stripGeometry() const { return geometry_; }
    bool isOverlayShown() const;
    bool isNoticeShown() const;
    StatusLineView* statusLine() const { return statusLine_; }
    LaunchEstablishmentOverlay* overlay() const { return overlay_; }
    StripRegionPlace* region(int index) const {
        return stripRegions_.at(static_cast<std::size_t>(index));
    }
    UtilityPanelRegionView* utilityRegion() const { return utilityRegion_; }
    // The context menu as it would open now; the caller owns it.
    QMenu* makeContextMenu(QWidget* parent);
    // Called each time the context menu is made, after the strip's own items, to add the
    // application's.
    void setContextMenuExtension(std::function<void(QMenu&)> extend) {
        extendContextMenu_ = std::move(extend);
    }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Shift+F10 opens the context menu as the Menu key does, beside the focused control.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The regions are made in another order than the strip shows them: Tab follows the screen.
    bool focusNextPrevChild(bool next) override;

private:
    void refresh();
    void layoutStrip();
    void layoutSidebar();
    // The sidebar's own regions live while the dock is upright and are made anew, in their
    // first state, each time it turns upright or its column changes width.
    void makeSidebarRegions(int columnWidth);
    void dropSidebarRegions();
    // Forgets a wait for the sidebar's shape, as regions are made or dropped.
    void stopSidebarShapeWait();
    // A re-dock shows the other layout's controls: the focus goes to the one of the same name.
    void takeRedockFocus();
    void placeRedockFocus(int passesLeft);
    // Where region `index` of the strip or of the sidebar lies.
    QWidget* regionPlace(std::size_t index, bool sidebar) const;
    void updateOverlay();
    void updateNotice();

    DockViewModel& viewModel_;
    platform::RunLoop& runLoop_;
    platform::NotificationCenter& notificationCenter_;
    std::function<void()> requestQuit_;
    std::function<void(QMenu&)> extendContextMenu_;
    double dockHeight_;
    platform::Observable::Subscription subscription_;
    // Held by the posted launch start, so it does nothing once this view is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool hasStartedLaunch_ = false;
    StripGeometry geometry_;

    DockBannerBackground* background_;
    QWidget* strip_;
    std::array<StripRegionPlace*, 5> stripRegions_{};
    std::array<DockDivider*, 4> stripDividers_{};
    QScrollArea* sidebar_;
    QWidget* sidebarColumn_;
    // Over the sidebar, under the overlay and the notice.
    SidebarScrollIndicator* sidebarIndicator_;
    std::array<StripRegionPlace*, 5> sidebarRegions_{};
    std::array<SideDockDivider*, 4> sidebarDividers_{};
    std::optional<int> sidebarRegionsWidth_;
    // Runs while a sidebar waits for its window's upright shape.
    platform::TimerHandle sidebarShapeTimer_;
    bool sidebarShapeWaited_ = false;
    // The name of the control that had the focus when the layout switched, until the new
    // layout's control of that name takes it.
    QString redockFocus_;
    // The region it lay in.
    std::optional<std::size_t> redockRegion_;
    LaunchEstablishmentOverlay* overlay_;
    QGraphicsOpacityEffect* overlayOpacity_;
    QPropertyAnimation* overlayFade_;
    bool overlayWanted_ = true;
    CameraNoticeBanner* notice_;
    std::optional<std::string> shownNotice_;
    platform::TimerHandle noticeTimer_;
    // A window of its own beside the strip; it waits while the overlay or the notice shows.
    StatusLineView* statusLine_;
    CameraRegionView* cameraRegion_;
    // Drawn over the utility place, which keeps its geometry and the values it is built with.
    UtilityPanelRegionView* utilityRegion_;
};

}  // namespace lumora::ui
