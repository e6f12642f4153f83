#pragma once

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <utility>

#include "window/DockWindow.h"

namespace lumora::platform {
class QtScreens;
}

namespace lumora {

// The strip window on the desktop: a frameless top-level widget that holds the strip's root
// view, converts frames between our bottom-up coordinates and the window system's, reports the
// user's moves, resizes and clicks to its controller, and can be dragged by its background and
// resized at its two ends.
class QtDockWindow final : public QWidget, public DockWindow {
    Q_OBJECT

public:
    QtDockWindow(platform::QtScreens& screens, const Rect& frame);
    ~QtDockWindow() override;

    // The strip's root view, filling the window.
    void setContentView(QWidget* content);
    QWidget* contentView() const { return content_; }

    void setDelegate(DockWindowDelegate* delegate) override { delegate_ = delegate; }
    Rect frame() const override;
    void setFrame(const Rect& frame, bool animate) override;
    std::optional<Screen> screen() const override;
    void setSizeLimits(const SizeLimits& limits) override;
    bool isVisible() const override { return QWidget::isVisible(); }
    void show() override;
    void orderOut() override { QWidget::hide(); }
    void orderFront() override { raise(); }
    void makeKeyAndOrderFront() override;
    bool isKeyWindow() const override { return isActiveWindow(); }
    void close() override;
    void setTitle(const std::string& title) override;
    WindowLevel level() const override { return level_; }
    void setLevel(WindowLevel level) override;
    void setOnAllWorkspaces(bool onAll) override;
    void setDesktopPanel(std::optional<DockEdge> edge) override;
    bool hasContentView() const override { return content_ != nullptr; }
    bool isContentHidden() const override { return content_ && content_->isHidden(); }
    void setContentHidden(bool hidden) override;
    Rect contentBounds() const override;
    void redrawContent() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Gesture { none, move, resizeStart, resizeEnd };

    bool isOurGeometry() const;
    bool isDragHandle(QObject* object) const;
    Gesture gestureAt(const QPoint& local, QObject* target) const;
    void applyStickiness();
    // Brings the reserved band and the task-list state in line with the panel edge and the
    // window's place; once per turn of the event loop however often the window moves.
    void schedulePanelUpdate();
    void updatePanel();
    void followGesture(const QPoint& globalPosition);
    // Maps the strip afresh where the desktop reads its switcher options only then (icewm).
    void remapForSwitcher();

    platform::QtScreens& screens_;
    DockWindowDelegate* delegate_ = nullptr;
    QWidget* content_ = nullptr;
    WindowLevel level_ = WindowLevel::normal;
    bool onAllWorkspaces_ = false;
    std::optional<DockEdge> panelEdge_;
    bool isPanelUpdateScheduled_ = false;
    // Mapped with the options that keep it out of the desktop's window switcher (icewm).
    bool isOutOfSwitcher_ = false;
    QTimer switcherRemap_;
    // The geometry the controller last set: the window system's reports of it are not the
    // user's changes.
    std::optional<QRect> requestedGeometry_;
    bool closing_ = false;
    Gesture gesture_ = Gesture::none;
    QPoint gestureStart_;
    QRect geometryAtGestureStart_;
    QScreen* lastScreen_ = nullptr;
    std::pair<int, quint64> lastHandledEvent_{-1, 0};
};

}  // namespace lumora
