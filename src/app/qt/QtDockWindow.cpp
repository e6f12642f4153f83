/*
 * Gives the strip a frameless top-level Qt window and reports what happens to it to a delegate.
 * Frames come in the application's coordinates and pass through screens_ into the window system's;
 * requestedGeometry_ keeps the last one set from code, so a move or resize that ends elsewhere
 * counts as coming from outside. A filter on the application catches the mouse: a press is offered
 * to the delegate first, and if left over on a drag handle it starts a move or a lengthwise
 * resize. The panel edge is remembered and sent to X11 again after shows, moves, resizes and
 * screen changes.
 */
#include "app/qt/QtDockWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <limits>

#include "platform/qt/QtCompositor.h"
#include "platform/qt/QtScreens.h"
#include "platform/qt/QtWindowActivation.h"
#include "platform/qt/X11Desktop.h"
#include "window/DesktopPanelStrut.h"

namespace lumora {

namespace {

// How close to an end of the strip a press starts resizing it along its length.
constexpr int resizeGrip = 5;
// How long a change into or out of a panel must last before the strip is mapped afresh for it.
constexpr int switcherRemapDelayMs = 1000;

// Caps a size limit at the largest size Qt gives a widget, then rounds it: 47.6 becomes 48, and an
// infinite maximum becomes QWIDGETSIZE_MAX. The cap comes before the rounding because lround has
// no defined result for infinity. There is no lower bound, so a negative value stays negative.
int clampedInt(double value) {
    constexpr double largest = QWIDGETSIZE_MAX;
    return static_cast<int>(std::lround(std::min(value, largest)));
}

}  // namespace

QtDockWindow::QtDockWindow(platform::QtScreens& screens, const Rect& frame)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), screens_(screens) {
    setObjectName(QStringLiteral("DockWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Rounded corners need a compositing desktop; without one the strip is drawn opaque.
    if (platform::QtCompositor().isRunning()) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        setAutoFillBackground(true);
        QPalette shade = palette();
        shade.setColor(QPalette::Window, QColor::fromRgbF(0.125f, 0.125f, 0.125f));
        setPalette(shade);
    }
    const QRect geometry = screens_.toWindowSystem(frame);
    // Recorded before the geometry is set, so that the move and resize events it causes compare
    // equal in isOurGeometry and are not reported to the delegate.
    requestedGeometry_ = geometry;
    setGeometry(geometry);
    // Installed on the application, not on this window, because presses land on child widgets and
    // a release may land in another window; eventFilter sorts out which ones concern the strip.
    qApp->installEventFilter(this);
    switcherRemap_.setSingleShot(true);
    switcherRemap_.setInterval(switcherRemapDelayMs);
    connect(&switcherRemap_, &QTimer::timeout, this, [this] { remapForSwitcher(); });
    // Whether the band can be reserved depends on the other monitors too: one added beside the
    // strip's edge, removed, or resized changes it while the strip stays where it is.
    const auto watchScreen = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { schedulePanelUpdate(); });
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watchScreen(screen);
    }
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen* screen) {
        watchScreen(screen);
        schedulePanelUpdate();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { schedulePanelUpdate(); });
}

QtDockWindow::~QtDockWindow() {
    qApp->removeEventFilter(this);
}

void QtDockWindow::setContentView(QWidget* content) {
    content_ = content;
    // Reparenting makes the strip the content's owner: Qt deletes it together with this window. It
    // also hides the content, hence the show below.
    content_->setParent(this);
    content_->setGeometry(rect());
    content_->show();
}

Rect QtDockWindow::frame() const {
    return screens_.fromWindowSystem(geometry());
}

void QtDockWindow::setFrame(const Rect& frame, bool) {
    // Frames are set at once: an animated frame would report every step as a user's move.
    const QRect target = screens_.toWindowSystem(frame);
    // Must precede setGeometry: on a visible window the move and resize events can arrive inside
    // that call and are checked against this value.
    requestedGeometry_ = target;
    setGeometry(target);
}

std::optional<Screen> QtDockWindow::screen() const {
    const QScreen* current = QWidget::screen();
    if (!current) {
        return std::nullopt;
    }
    return screens_.screenOf(current);
}

void QtDockWindow::setSizeLimits(const SizeLimits& limits) {
    setMinimumSize(clampedInt(limits.minimum.width), clampedInt(limits.minimum.height));
    setMaximumSize(clampedInt(limits.maximum.width), clampedInt(limits.maximum.height));
}

void QtDockWindow::show() {
    QWidget::show();
    platform::QtWindowActivation::bringToFront(*this);
}

void QtDockWindow::makeKeyAndOrderFront() {
    platform::QtWindowActivation::bringToFront(*this);
}

void QtDockWindow::close() {
    // Set before the delegate is told, so that a close event arriving later is accepted without
    // asking windowShouldClose or announcing the close a second time. The window is only hidden
    // here; deleting it is left to its owner.
    closing_ = true;
    if (delegate_) {
        delegate_->windowWillClose();
    }
    QWidget::hide();
}

void QtDockWindow::setTitle(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
}

void QtDockWindow::setLevel(WindowLevel level) {
    if (level_ == level) {
        return;
    }
    level_ = level;
    // Changing a window flag takes the window off the screen; a shown strip is shown again.
    const bool wasVisible = QWidget::isVisible();
    const QRect keep = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, level == WindowLevel::floating);
    setGeometry(keep);
    if (wasVisible) {
        QWidget::show();
    }
}

void QtDockWindow::setOnAllWorkspaces(bool onAll) {
    onAllWorkspaces_ = onAll;
    applyStickiness();
}

// Needs a native window to act on. Before the first show the wish stays in onAllWorkspaces_, and
// showEvent calls this again once the window exists.
void QtDockWindow::applyStickiness() {
    if (onAllWorkspaces_ && testAttribute(Qt::WA_WState_Created)) {
        platform::X11Desktop::setOnAllWorkspaces(*this, true);
    }
}

void QtDockWindow::setDesktopPanel(std::optional<DockEdge> edge) {
    if (panelEdge_ == edge) {
        return;
    }
    panelEdge_ = edge;
    updatePanel();
    // icewm reads a window's switcher options as it maps it: shown again, the strip leaves its
    // Alt+Tab and window list as a panel, and comes back to them as an ordinary window. Once the
    // change has settled: an edge change gives the band back and takes it again at once.
    if (panelEdge_.has_value() == isOutOfSwitcher_) {
        // The strip is already mapped the way the new state needs, so a waiting remap is dropped.
        // For example, going from the left edge to none starts the timer, and taking the right
        // edge within the second stops it here, with no flicker.
        switcherRemap_.stop();
    } else if (isVisible() && platform::X11Desktop::takesIcewmWindowOptions()) {
        switcherRemap_.start();
    }
}

void QtDockWindow::remapForSwitcher() {
    // Checked again because the strip may have been hidden during the delay; the next show then
    // passes the options itself.
    if (!isVisible() || panelEdge_.has_value() == isOutOfSwitcher_) {
        return;
    }
    const QRect keep = geometry();
    QWidget::hide();
    setGeometry(keep);
    // The base class's show is used so that the strip is mapped without being activated, as the
    // class's own show would do. It runs showEvent, which brings isOutOfSwitcher_ up to date.
    QWidget::show();
    raise();
    // The window manager takes a shown window's states only once it maps it.
    updatePanel();
}

// Gathers a burst of moves, resizes and screen changes into one update, run from the event loop
// once the current handlers have returned. The flag is cleared before updatePanel so that a change
// during the update can schedule another. Without a panel edge there is no band to refresh.
void QtDockWindow::schedulePanelUpdate() {
    if (!panelEdge_ || isPanelUpdateScheduled_) {
        return;
    }
    isPanelUpdateScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            isPanelUpdateScheduled_ = false;
            updatePanel();
        },
        Qt::QueuedConnection);
}

void QtDockWindow::updatePanel() {
    if (!testAttribute(Qt::WA_WState_Created)) {
        return;  // the first show sets it
    }
    // Stays empty without an edge, a screen or a root size, and is still passed on below, so that
    // a band reserved earlier is replaced and not left behind. Leaving the task list depends on
    // the edge alone.
    std::optional<DesktopPanelStrut> strut;
    const QScreen* current = QWidget::screen();
    const auto root =
        panelEdge_ && current != nullptr ? platform::X11Desktop::rootSize() : std::nullopt;
    if (root) {
        const auto pixels = [](const QRect& rect) {
            return Rect{double(rect.x()), double(rect.y()), double(rect.width()),
                        double(rect.height())};
        };
        const auto native = [&](const QScreen* screen, const QRect& rect) {
            return pixels(platform::X11Desktop::nativeRect(screen, rect));
        };
        PanelDesktop desktop;
        // Every rectangle given to desktopPanelStrut is first turned into native X11 coordinates,
        // like the root size; mixing in Qt's own, which can be scaled per screen, would put the
        // band in the wrong place.
        desktop.monitor = native(current, current->geometry());
        // What the other panels leave free: the strip docks beside them.
        if (const auto screen = screens_.screenOf(current)) {
            desktop.usable = native(current, screens_.toWindowSystem(screen->visibleFrame));
        }
        for (const QScreen* each : QGuiApplication::screens()) {
            desktop.monitors.push_back(native(each, each->geometry()));
        }
        desktop.root = {double(root->width()), double(root->height())};
        strut = desktopPanelStrut(*panelEdge_, pixels(platform::X11Desktop::nativeGeometry(*this)),
                                  desktop);
    }
    platform::X11Desktop::setStrut(*this, strut);
    platform::X11Desktop::setOutOfTaskList(*this, panelEdge_.has_value());
}

void QtDockWindow::setContentHidden(bool hidden) {
    if (content_) {
        content_->setHidden(hidden);
    }
}

Rect QtDockWindow::contentBounds() const {
    return {0, 0, static_cast<double>(width()), static_cast<double>(height())};
}

void QtDockWindow::redrawContent() {
    if (content_) {
        content_->updateGeometry();
        content_->update();
    }
    update();
}

// True when the window sits exactly where code last put it. During a drag requestedGeometry_ is
// empty, so this is false and each step reaches the delegate as the user's; a window manager that
// places the strip elsewhere is reported too.
bool QtDockWindow::isOurGeometry() const {
    return requestedGeometry_ && *requestedGeometry_ == geometry();
}

void QtDockWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Before the window is mapped, which follows this event.
    isOutOfSwitcher_ =
        panelEdge_.has_value() && platform::X11Desktop::passOutOfSwitcherOptions(*this);
    applyStickiness();
    // The window manager drops a window's states when it is hidden.
    updatePanel();
    // While lastScreen_ is set, later shows do not connect again, which would otherwise pile up
    // handlers. The lambda compares with it so that a repeated signal for the same screen is not
    // passed on.
    if (auto* handle = windowHandle(); handle && !lastScreen_) {
        lastScreen_ = handle->screen();
        connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
            if (screen != lastScreen_) {
                lastScreen_ = screen;
                if (delegate_) {
                    delegate_->windowDidChangeScreen();
                }
            }
        });
    }
}

void QtDockWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    schedulePanelUpdate();
    if (delegate_ && !isOurGeometry()) {
        delegate_->windowDidMove();
    }
}

void QtDockWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) {
        // No layout manages the content, so it is fitted by hand, and before the delegate hears of
        // the resize.
        content_->setGeometry(rect());
    }
    schedulePanelUpdate();
    if (delegate_ && !isOurGeometry()) {
        delegate_->windowDidResize();
    }
}

void QtDockWindow::closeEvent(QCloseEvent* event) {
    // Reached after close() has already told the delegate; accepting at once keeps windowWillClose
    // from being sent twice.
    if (closing_) {
        event->accept();
        return;
    }
    if (delegate_ && !delegate_->windowShouldClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    if (delegate_) {
        delegate_->windowWillClose();
    }
    event->accept();
}

// Walks from the widget under the pointer up to the strip. Each widget on the way must carry a
// true windowDragHandle property, so one unmarked button inside a marked bar keeps its presses.
// The strip itself always counts; an object outside it, or one that is no widget, never does.
bool QtDockWindow::isDragHandle(QObject* object) const {
    for (auto* widget = qobject_cast<QWidget*>(object); widget; widget = widget->parentWidget()) {
        if (widget == this) {
            return true;
        }
        if (!widget->property("windowDragHandle").toBool()) {
            return false;
        }
    }
    return false;
}

// Measures along the longer side, a square strip counting as horizontal. With a length of 400,
// positions 0 to 4 resize the start, 395 to 399 the end, and 5 to 394 move the strip. On a strip
// too short for both grips the start wins.
QtDockWindow::Gesture QtDockWindow::gestureAt(const QPoint& local, QObject* target) const {
    if (!isDragHandle(target)) {
        return Gesture::none;
    }
    const bool vertical = height() > width();
    const int position = vertical ? local.y() : local.x();
    const int length = vertical ? height() : width();
    if (position < resizeGrip) {
        return Gesture::resizeStart;
    }
    if (position >= length - resizeGrip) {
        return Gesture::resizeEnd;
    }
    return Gesture::move;
}

void QtDockWindow::followGesture(const QPoint& globalPosition) {
    // Taken from the press and not from the previous event, so rounding and size limits do not add
    // up over a long drag. Global coordinates are needed because the window moves under the
    // pointer.
    const QPoint delta = globalPosition - gestureStart_;
    QRect next = geometryAtGestureStart_;
    const bool vertical = height() > width();
    switch (gesture_) {
        case Gesture::none:
            return;
        case Gesture::move:
            next.moveTopLeft(geometryAtGestureStart_.topLeft() + delta);
            break;
        case Gesture::resizeStart:
            if (vertical) {
                next.setTop(std::min(next.bottom() - minimumHeight() + 1, next.top() + delta.y()));
            } else {
                // Holds the far end still and stops at the minimum width. QRect's right() is left
                // plus width minus one, hence the + 1: with left 100, width 300 and minimum 200,
                // right is 399 and left may reach 200; a drag of 150 asks for 250 and gets 200.
                next.setLeft(std::min(next.right() - minimumWidth() + 1, next.left() + delta.x()));
            }
            break;
        case Gesture::resizeEnd:
            if (vertical) {
                next.setHeight(std::max(minimumHeight(), next.height() + delta.y()));
            } else {
                next.setWidth(std::max(minimumWidth(), next.width() + delta.x()));
            }
            break;
    }
    // Marks the coming geometry as the user's; with the old request still in place, dragging back
    // onto it would go unreported.
    requestedGeometry_.reset();
    setGeometry(next);
}

bool QtDockWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (widget->window() != this) {
        // A release in another window of ours ends a press that began in the strip.
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && delegate_ &&
            widget->isWindow()) {
            // Only a release that arrives at the top-level widget itself is passed on, not one
            // seen on a child on its way up.
            delegate_->handleGlobalMouseUp();
        }
        return false;
    }
    // An event a child ignores comes round again for its parent; it is handled once.
    const auto key = std::make_pair(static_cast<int>(type), mouse->timestamp());
    if (key == lastHandledEvent_) {
        return false;
    }
    lastHandledEvent_ = key;
    const QPoint local = mapFromGlobal(mouse->globalPosition().toPoint());
    // The delegate gets y counted upward from the bottom edge: in a strip 60 high, Qt's y of 10
    // becomes 50.
    const Point inWindow{static_cast<double>(local.x()), static_cast<double>(height() - local.y())};
    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton)) {
            return false;
        }
        if (delegate_) {
            delegate_->handleLocalMouseEvent({MouseEventType::leftMouseDragged, 1, inWindow, this});
        }
        if (gesture_ != Gesture::none) {
            followGesture(mouse->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        const auto finished = gesture_;
        // Cleared before the delegate is called, so the drag is already over if a callback changes
        // the frame. The end of a resize is announced before the mouse-up.
        gesture_ = Gesture::none;
        if ((finished == Gesture::resizeStart || finished == Gesture::resizeEnd) && delegate_) {
            delegate_->windowDidEndLiveResize();
        }
        if (delegate_) {
            delegate_->handleLocalMouseEvent({MouseEventType::leftMouseUp, 1, inWindow, this});
        }
        return finished != Gesture::none;
    }
    const int clicks = type == QEvent::MouseButtonDblClick ? 2 : 1;
    if (delegate_ &&
        delegate_->handleLocalMouseEvent({MouseEventType::leftMouseDown, clicks, inWindow, this})) {
        // The delegate claimed the press: no gesture starts, and the widget under the pointer does
        // not receive it.
        return true;
    }
    gesture_ = gestureAt(widget->mapTo(this, mouse->position().toPoint()), watched);
    if (gesture_ == Gesture::none) {
        return false;
    }
    // The fixed reference for followGesture, taken before the delegate hears that a resize starts.
    gestureStart_ = mouse->globalPosition().toPoint();
    geometryAtGestureStart_ = geometry();
    if ((gesture_ == Gesture::resizeStart || gesture_ == Gesture::resizeEnd) && delegate_) {
        delegate_->windowWillStartLiveResize();
    }
    return true;
}

}  // namespace lumora
