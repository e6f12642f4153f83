#include "ui/kit/Popover.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/ThemePalette.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/ReadingOrder.h"

namespace lumora::ui {

namespace {

platform::Rect toRect(const QRect& rect) {
    return {static_cast<double>(rect.x()), static_cast<double>(rect.y()),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

}  // namespace

Popover::Popover(QWidget* anchor, PopoverEdge preferredEdge)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      anchor_(anchor),
      preferredEdge_(preferredEdge),
      layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("Popover"));
    setAttribute(Qt::WA_TranslucentBackground);
    layout_->setSpacing(0);
    installKitAccessibility();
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
        layout_->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = content;
    layout_->addWidget(content_);
    if (isVisible()) {
        place();
    }
}

void Popover::setOpenFlagWriter(std::function<void(bool)> writeOpen) {
    writeOpen_ = std::move(writeOpen);
}

void Popover::setPresented(bool presented) {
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
        // The layout still holds the old content's minimum, which would keep a shrunken
        // popover at its former size; measure the content again first.
        layout_->invalidate();
        layout_->activate();
        place();
        focusFirstControlIfNone();
    }
}

void Popover::place() {
    // The arrow's band is kept free of content on whichever side the popover opens.
    const auto margins = [this](PopoverEdge edge) {
        const int band = static_cast<int>(arrow_.length);
        return QMargins(edge == PopoverEdge::right ? band : 0,
                        edge == PopoverEdge::bottom ? band : 0,
                        edge == PopoverEdge::left ? band : 0, edge == PopoverEdge::top ? band : 0);
    };
    layout_->setContentsMargins(0, 0, 0, 0);
    const QSize body = content_ != nullptr ? content_->sizeHint() : QSize(120, 60);
    const QRect anchor(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    const QScreen* screen = anchor_->screen();
    const QRect available =
        screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 4096, 4096);
    placement_ = placePopover(toRect(anchor), body.width(), body.height(), preferredEdge_,
                              toRect(available), arrow_);
    layout_->setContentsMargins(margins(placement_.edge));
    const auto& frame = placement_.frame;
    setGeometry(static_cast<int>(frame.x), static_cast<int>(frame.y), static_cast<int>(frame.width),
                static_cast<int>(frame.height));
    update();
}

void Popover::paintEvent(QPaintEvent*) {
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

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, toQColor(dockPopoverBackground));
    painter.setPen(QPen(toQColor(dockHairline, 0.7), 1));
    painter.drawPath(shape);
}

void Popover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window takes the focus as it opens; it lands on the first control, not on a text
    // field, which would start editing.
    focusFirstControl();
    announceActiveChange();
}

bool Popover::focusFirstControl() {
    QWidget* first = firstControl(*this);
    if (first != nullptr) {
        first->setFocus(Qt::PopupFocusReason);
    }
    return first != nullptr;
}

bool Popover::hasFocusedControl() const {
    // A container that took the focus (a scroll area) is no control.
    return focusWidget() != nullptr && takesTabFocus(*focusWidget());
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

void Popover::announceActiveChange() {
    // A screen reader announces a window as it becomes active, by its name; its state says
    // which way it changed.
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.active = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void Popover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    announceActiveChange();
    if (!hidingOnRequest_ && writeOpen_) {
        writeOpen_(false);
    }
}

}  // namespace lumora::ui
