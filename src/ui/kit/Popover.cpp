#include "ui/kit/Popover.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/qt/X11Desktop.h"
#include "ui/ThemePalette.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/QtGeometry.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/kit/ReturnActivatesButtons.h"

namespace lumora::ui {

namespace {

constexpr const char* popoverFooterProperty = "lumoraPopoverFooter";

// The alert that covers the application now, if one does: Qt closes open popups as a modal
// window shows, before it counts as the active modal one.
QWidget* shownModalWindow(const QWidget& besides) {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != &besides) {
        return modal;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &besides && window->isVisible() && window->isModal()) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

void markAsPopoverFooter(QWidget& row) {
    row.setProperty(popoverFooterProperty, true);
}

Popover::Popover(QWidget* anchor, PopoverEdge preferredEdge)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      anchor_(anchor),
      preferredEdge_(preferredEdge),
      layout_(new QVBoxLayout(this)),
      scroll_(new QScrollArea(this)),
      footerBox_(new QWidget(this)),
      fill_(toQColor(dockPopoverBackground)) {
    setObjectName(QStringLiteral("Popover"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The window takes the size `place` gives it: a layout would hold it at least as large as
    // the content, past the screen's edge where the screen is smaller.
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The content keeps its own size inside; the area only scrolls where the window is smaller.
    scroll_->setObjectName(QStringLiteral("PopoverScrollArea"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content's own fields take the focus, never the area around them.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(false);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->viewport()->installEventFilter(this);
    layout_->addWidget(scroll_);
    footerBox_->setObjectName(QStringLiteral("PopoverFooter"));
    auto* footerLayout = new QVBoxLayout(footerBox_);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerBox_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    footerBox_->hide();
    layout_->addWidget(footerBox_);
    installKitAccessibility();
    // The anchor deletes its children, this among them, after it said it goes: a reader asking
    // in between finds no opener.
    connect(anchor_, &QObject::destroyed, this, [this] { openerGoing_ = true; });
    pressFocusedButtonOnReturn(*this);
    // A control that goes while it has the focus (a list refreshed under it) hands it on to the
    // first control, not out of the popover.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (isVisible() && old != nullptr && isAncestorOf(old) &&
            (now == nullptr || !isAncestorOf(now))) {
            focusFirstControlIfNone();
        }
    });
}

void Popover::setContent(QWidget* content) {
    if (content_ != nullptr) {
        content_->removeEventFilter(this);
        scroll_->takeWidget();
        content_->deleteLater();
    }
    if (footer_ != nullptr) {
        // It goes with the content it came from.
        footer_->removeEventFilter(this);
        footer_->deleteLater();
        footer_ = nullptr;
        footerBox_->hide();
    }
    content_ = content;
    if (content_ != nullptr) {
        // The body behind the content is the popover's own painting.
        const bool fillsItself = content_->autoFillBackground();
        takeFooter();
        scroll_->setWidget(content_);
        content_->setAutoFillBackground(fillsItself);
        content_->installEventFilter(this);
    }
    if (isVisible()) {
        place();
    }
}

void Popover::setFill(const QColor& fill) {
    fill_ = fill;
    update();
}

void Popover::setOpenFlagWriter(std::function<void(bool)> writeOpen) {
    writeOpen_ = std::move(writeOpen);
}

void Popover::setStartingControl(std::function<QWidget*()> startingControl) {
    startingControl_ = std::move(startingControl);
}

void Popover::setPresented(bool presented) {
    // Opened or closed by its owner while an alert covers it: the owner's word holds.
    stopReturning();
    if (presented == isVisible()) {
        return;
    }
    if (presented) {
        // The strip and the sidebar share some open flags (the notes, the light table); the
        // layout the window hides keeps its regions but opens no popover of its own. An anchor
        // may itself be a hidden marker of a painted part of a shown view.
        const QWidget* surroundings = anchor_->parentWidget();
        if (surroundings != nullptr && anchor_->window()->isVisible() &&
            !surroundings->isVisible()) {
            return;
        }
        // Content that waited while the popover was closed is measured as it is now.
        refreshWaitingViews(*this);
        place();
        show();
    } else {
        hidingOnRequest_ = true;
        hide();
        hidingOnRequest_ = false;
    }
}

void Popover::refit() {
    if (isVisible()) {
        place();
        focusFirstControlIfNone();
    }
}

void Popover::takeFooter() {
    QWidget* footer = nullptr;
    // A popover inside the content keeps its own footer.
    const auto inNestedPopover = [this](const QWidget* widget) {
        for (; widget != nullptr && widget != content_; widget = widget->parentWidget()) {
            if (qobject_cast<const Popover*>(widget) != nullptr) {
                return true;
            }
        }
        return false;
    };
    for (auto* child : content_->findChildren<QWidget*>()) {
        if (child->property(popoverFooterProperty).toBool() && !inNestedPopover(child)) {
            footer = child;
            break;
        }
    }
    if (footer == nullptr) {
        return;
    }
    // The footer keeps the insets the layouts around it gave it at the sides and the bottom.
    QMargins insets;
    for (QWidget* widget = footer->parentWidget(); widget != nullptr;
         widget = widget == content_ ? nullptr : widget->parentWidget()) {
        if (widget->layout() != nullptr) {
            insets += widget->layout()->contentsMargins();
        }
    }
    footerBox_->layout()->setContentsMargins(insets.left(), 0, insets.right(), insets.bottom());
    footer->setParent(footerBox_);
    footerBox_->layout()->addWidget(footer);
    footer->show();
    footerBox_->show();
    footer->installEventFilter(this);
    footer_ = footer;
    // Content deleted by its owner takes its footer with it.
    connect(content_, &QObject::destroyed, footer, [footer] { footer->deleteLater(); });
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == awaitedAlert_ && event->type() == QEvent::Hide) {
        awaitedAlert_->removeEventFilter(this);
        awaitedAlert_ = nullptr;
        // Once the alert is done closing; the next alert of a run may have opened by then.
        QMetaObject::invokeMethod(
            this, [this] { returnAfterAlerts(); }, Qt::QueuedConnection);
    }
    if (awaitingActivation_ && watched == anchor_->window() &&
        event->type() == QEvent::WindowActivate) {
        // Once Qt has given the window its focus widget back.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (awaitingActivation_) {
                    showAgain();
                }
            },
            Qt::QueuedConnection);
    }
    // The content asks for another size while shown (rows loaded, a section opened): the
    // window follows it, placed again so it stays on the screen.
    if (event->type() == QEvent::LayoutRequest && isVisible() &&
        (watched == content_ || watched == scroll_->viewport() || watched == footer_)) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

QSize Popover::footerSize() const {
    return footer_ != nullptr ? footerBox_->sizeHint() : QSize(0, 0);
}

QSize Popover::contentSize() const {
    if (content_ == nullptr) {
        return {120, 60};
    }
    QSize size = content_->sizeHint()
                     .expandedTo(content_->minimumSizeHint())
                     .expandedTo(content_->minimumSize())
                     .boundedTo(content_->maximumSize());
    if (content_->hasHeightForWidth()) {
        const int height = content_->heightForWidth(size.width());
        if (height > 0) {
            size.setHeight(
                std::clamp(height, content_->minimumHeight(), content_->maximumHeight()));
        }
    }
    return size;
}

QSize Popover::sizeHint() const {
    const int band = static_cast<int>(arrow_.length);
    const bool vertical =
        placement_.edge == PopoverEdge::top || placement_.edge == PopoverEdge::bottom;
    const QSize footer = footerSize();
    const QSize content = contentSize();
    const QSize whole(std::max(content.width(), footer.width()),
                      content.height() + footer.height());
    return whole + (vertical ? QSize(0, band) : QSize(band, 0));
}

const QScreen* Popover::anchorScreen(const QRect& anchor) const {
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    return screen != nullptr ? screen : anchor_->screen();
}

void Popover::place() {
    if (placing_) {
        return;
    }
    placing_ = true;
    ensurePolished();
    const QSize natural = contentSize();
    const QRect anchor(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    const QScreen* screen = anchorScreen(anchor);
    const platform::Rect usable =
        platformRect(screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 4096, 4096));
    const auto placeBody = [&](int width, int height) {
        return placePopover(platformRect(anchor), width, height, preferredEdge_, usable, arrow_);
    };
    const auto bodyOf = [this](const PopoverPlacement& placement) {
        const bool vertical =
            placement.edge == PopoverEdge::top || placement.edge == PopoverEdge::bottom;
        return QSizeF(placement.frame.width - (vertical ? 0 : arrow_.length),
                      placement.frame.height - (vertical ? arrow_.length : 0));
    };
    // The footer stands below the scrolling part, as wide as the content.
    const QSize footer = footerSize();
    const int wholeWidth = std::max(natural.width(), footer.width());
    const int wholeHeight = natural.height() + footer.height();
    placement_ = placeBody(wholeWidth, wholeHeight);
    if (bodyOf(placement_).height() < wholeHeight) {
        // A shortened body scrolls up and down; it widens by the scroll bar where the screen
        // leaves room, so that the content need not scroll sideways too.
        placement_ =
            placeBody(wholeWidth + scroll_->verticalScrollBar()->sizeHint().width(), wholeHeight);
    }
    if (content_ != nullptr) {
        content_->resize(natural);
    }
    // The arrow's band is kept free of content on whichever side the popover opens.
    const int band = static_cast<int>(arrow_.length);
    const PopoverEdge edge = placement_.edge;
    layout_->setContentsMargins(
        edge == PopoverEdge::right ? band : 0, edge == PopoverEdge::bottom ? band : 0,
        edge == PopoverEdge::left ? band : 0, edge == PopoverEdge::top ? band : 0);
    const PixelFrame frame = windowFrameOnScreen(
        placement_.frame, usable, screen != nullptr ? screen->devicePixelRatio() : 1);
    const QRect geometry(frame.x, frame.y, frame.width, frame.height);
    if (geometry != this->geometry()) {
        setGeometry(geometry);
    }
    update();
    placing_ = false;
}

QPainterPath Popover::outline() const {
    const double length = arrow_.length;
    QRectF bodyRect(rect());
    QPolygonF arrow;
    const double tip = placement_.arrowOffset;
    const double half = arrow_.halfWidth;
    switch (placement_.edge) {
        case PopoverEdge::bottom:
            bodyRect.setTop(length);
            arrow << QPointF(tip - half, length) << QPointF(tip, 0) << QPointF(tip + half, length);
            break;
        case PopoverEdge::top:
            bodyRect.setBottom(height() - length);
            arrow << QPointF(tip - half, height() - length) << QPointF(tip, height())
                  << QPointF(tip + half, height() - length);
            break;
        case PopoverEdge::right:
            bodyRect.setLeft(length);
            arrow << QPointF(length, tip - half) << QPointF(0, tip) << QPointF(length, tip + half);
            break;
        case PopoverEdge::left:
            bodyRect.setRight(width() - length);
            arrow << QPointF(width() - length, tip - half) << QPointF(width(), tip)
                  << QPointF(width() - length, tip + half);
            break;
    }
    QPainterPath shape;
    shape.addRoundedRect(bodyRect, arrow_.cornerRadius, arrow_.cornerRadius);
    QPainterPath arrowPath;
    arrowPath.addPolygon(arrow);
    arrowPath.closeSubpath();
    shape = shape.united(arrowPath);
    return shape;
}

void Popover::paintEvent(QPaintEvent*) {
    const QPainterPath shape = outline();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, fill_);
    painter.setPen(QPen(toQColor(dockHairline, 0.7), 1));
    painter.drawPath(shape);
}

void Popover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window takes the focus as it opens; it lands on the starting control or the first
    // control, not on a text field, which would start editing. A reader hears the focus move
    // into the control that opened it, no new window.
    focusFirstControl();
}

bool Popover::focusFirstControl() {
    QWidget* first = startingControl_ ? startingControl_() : nullptr;
    if (first == nullptr || !isAncestorOf(first) || first->isHidden() || !first->isEnabled()) {
        first = firstControl(*this);
    }
    if (first != nullptr) {
        first->setFocus(Qt::PopupFocusReason);
    }
    return first != nullptr;
}

bool Popover::hasFocusedControl() const {
    // A container that took the focus (a scroll area) is no control. A control disabled for a
    // moment keeps it (Start while a refused run begins and ends): moving it to the first
    // control would throw the user back to the top.
    const QWidget* focused = focusWidget();
    return focused != nullptr && (takesTabFocus(*focused) || isDisabledControl(*focused));
}

void Popover::focusFirstControlIfNone() {
    if (!isVisible() || hasFocusedControl() || focusFirstControl()) {
        return;
    }
    // Controls just added to a shown popover show on the next turn of the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible() && !hasFocusedControl()) {
                focusFirstControl();
            }
        },
        Qt::QueuedConnection);
}

bool Popover::focusNextPrevChild(bool next) {
    return moveFocusInReadingOrder(*this, next);
}

void Popover::mousePressEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    const bool outside = !rect().contains(event->position().toPoint());
    // A press outside closes the popover here.
    QWidget::mousePressEvent(event);
    // The popover held the pointer, so a press meant for another application's window only
    // closed it: that window at least gets the keyboard, as the click would have given it.
    if (outside && QApplication::widgetAt(global) == nullptr) {
        platform::X11Desktop::activateWindowAt(global);
    }
}

void Popover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (hidingOnRequest_) {
        return;
    }
    QWidget* modal = shownModalWindow(*this);
    if (modal != nullptr && anchor_->window()->isVisible()) {
        focusBeforeAlert_ = focusWidget();
        returnAfter(modal);
        return;
    }
    if (writeOpen_) {
        writeOpen_(false);
    }
}

void Popover::returnAfter(QWidget* modal) {
    awaitedAlert_ = modal;
    modal->installEventFilter(this);
}

void Popover::returnAfterAlerts() {
    if (QWidget* next = shownModalWindow(*this); next != nullptr) {
        returnAfter(next);
        return;
    }
    QWidget* asking = anchor_->window();
    if (!asking->isVisible()) {
        if (writeOpen_) {
            writeOpen_(false);
        }
        return;
    }
    // Qt hands the keyboard back as a popup closes only to the window that was active as it
    // opened, and an activation while it shows counts for nothing: the anchor's window takes
    // the keyboard first (with no window manager the closed alert left it nowhere), so that
    // Escape in the popover later leaves it there.
    if (!asking->isActiveWindow()) {
        awaitingActivation_ = true;
        asking->installEventFilter(this);
        asking->activateWindow();
        // A window manager that keeps the activation to itself: the popover shows all the same.
        QTimer::singleShot(400, this, [this] {
            if (awaitingActivation_) {
                showAgain();
            }
        });
        return;
    }
    showAgain();
}

void Popover::showAgain() {
    stopReturning();
    if (!anchor_->window()->isVisible()) {
        if (writeOpen_) {
            writeOpen_(false);
        }
        return;
    }
    place();
    show();
    QWidget* before = focusBeforeAlert_;
    if (before != nullptr && isAncestorOf(before) && before->isVisible() && before->isEnabled()) {
        before->setFocus(Qt::OtherFocusReason);
    }
}

void Popover::stopReturning() {
    if (awaitedAlert_) {
        awaitedAlert_->removeEventFilter(this);
        awaitedAlert_ = nullptr;
    }
    if (awaitingActivation_) {
        awaitingActivation_ = false;
        anchor_->window()->removeEventFilter(this);
    }
}

}  // namespace lumora::ui
