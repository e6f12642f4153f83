/*
 * Renders the layers under a widget into an image and marks the widget opaque while that image
 * stands in for them. refresh() queues take(), which renders the window while an application-wide
 * event filter swallows the paints of the owner and whatever lies over it. The same filter
 * function, in its other mode, watches the ancestors for moves, resizes and the like and asks for
 * a new picture. isTaking_ tells the two modes apart.
 */
#include "ui/kit/WidgetBackdrop.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include "ui/kit/AncestorWatch.h"

namespace lumora::ui {

namespace {

// The widget on `widget`'s way up whose parent is `ancestor`; null when there is none.
const QWidget* childOnTheWay(const QWidget& widget, const QWidget& ancestor) {
    for (const QWidget* current = &widget; current != nullptr; current = current->parentWidget()) {
        if (current->parentWidget() == &ancestor) {
            return current;
        }
    }
    return nullptr;
}

}  // namespace

WidgetBackdrop::WidgetBackdrop(QWidget& owner, QWidget* filledParent)
    : owner_(&owner), filledParent_(filledParent) {
    watchAncestors(owner_, *this);
    refresh();
}

WidgetBackdrop::~WidgetBackdrop() {
    // Without the picture nothing covers the lower layers, so they must be painted again from the
    // update below on.
    setOpaque(false);
    if (owner_ != nullptr) {
        unwatchAncestors(owner_, *this);
        owner_->update();
    }
}

void WidgetBackdrop::setOpaque(bool opaque) {
    for (QWidget* widget : {owner_.data(), filledParent_.data()}) {
        if (widget != nullptr) {
            widget->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        }
    }
}

bool WidgetBackdrop::paintsOver(const QWidget& widget, const QWidget& reference) {
    if (&widget == &reference || reference.isAncestorOf(&widget)) {
        return true;
    }
    if (widget.isAncestorOf(&reference) || widget.window() != reference.window()) {
        return false;
    }
    // Siblings paint in the order of their parent's children: find where the two branches part.
    for (const QWidget* ancestor = reference.parentWidget(); ancestor != nullptr;
         ancestor = ancestor->parentWidget()) {
        if (ancestor->isAncestorOf(&widget)) {
            const QList<QObject*>& children = ancestor->children();
            const qsizetype widgetBranch =
                children.indexOf(const_cast<QWidget*>(childOnTheWay(widget, *ancestor)));
            const qsizetype referenceBranch =
                children.indexOf(const_cast<QWidget*>(childOnTheWay(reference, *ancestor)));
            // Later children are painted over earlier ones: with branches at 4 and 2, the widget
            // lies above the reference.
            return widgetBranch > referenceBranch;
        }
    }
    return false;
}

void WidgetBackdrop::paint(QPainter& painter) const {
    if (!picture_.isNull()) {
        painter.drawImage(QPointF(), picture_);
    }
}

void WidgetBackdrop::refresh() {
    // A burst of moves and resizes in one turn of the event loop leads to a single take().
    if (isScheduled_) {
        return;
    }
    isScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            isScheduled_ = false;
            take();
        },
        Qt::QueuedConnection);
}

bool WidgetBackdrop::eventFilter(QObject* watched, QEvent* event) {
    if (isTaking_) {
        // While the picture is taken, the owner and whatever is drawn over it stay out of it.
        const auto* widget = qobject_cast<const QWidget*>(watched);
        // Returning true stops the paint event, which leaves that widget out of the render; other
        // events pass on.
        return event->type() == QEvent::Paint && widget != nullptr && owner_ != nullptr &&
               paintsOver(*widget, *owner_);
    }
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ScreenChangeInternal:
            refresh();
            break;
        case QEvent::ParentChange:
            watchAncestors(owner_, *this);
            refresh();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void WidgetBackdrop::take() {
    if (owner_ == nullptr || !owner_->isVisible() || owner_->size().isEmpty()) {
        return;
    }
    QWidget* window = owner_->window();
    const QRect area(owner_->mapTo(window, QPoint()), owner_->size());
    const qreal ratio = owner_->devicePixelRatioF();
    // The image is sized in device pixels but painted in logical ones: 100 x 40 at a ratio of 1.5
    // gives 150 x 60 pixels.
    QImage picture(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // An opaque owner would be cut out of the layers under it.
    setOpaque(false);
    isTaking_ = true;
    // Children and higher siblings must be stopped too, and they are not among the ancestors
    // already watched.
    qApp->installEventFilter(this);
    window->render(&picture, QPoint(), QRegion(area),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    qApp->removeEventFilter(this);
    isTaking_ = false;
    picture_ = std::move(picture);
    // Opaque again only once picture_ holds the new image, which the repaint asked for next can
    // draw.
    setOpaque(true);
    owner_->update();
}

}  // namespace lumora::ui
