#include "ui/kit/FocusMark.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "model/OrvoSettings.h"
#include "ui/ThemePalette.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr double focusRingWidth = 2;
constexpr double focusRingLargestRadius = 8;
const char* const focusMarkInsetProperty = "lumoraFocusMarkInset";
const char* const focusMarkRadiusProperty = "lumoraFocusMarkRadius";

// What the ring is drawn on for a focused control: a scrolled control's picture is its
// viewport's, which covers the control's own. None for a menu, whose highlighted item is its
// mark: a ring round the whole menu says nothing more.
QWidget* markedSurface(QWidget* focused) {
    if (qobject_cast<QMenu*>(focused) != nullptr) {
        return nullptr;
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(focused)) {
        return area->viewport();
    }
    return focused;
}

QWidget* controlOf(QWidget* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    auto* area = qobject_cast<QAbstractScrollArea*>(surface->parentWidget());
    return area != nullptr && area->viewport() == surface ? area : surface;
}

void paintFocusRing(QWidget& surface, const QColor& accent) {
    const QWidget* control = controlOf(&surface);
    const QVariant insetValue = control->property(focusMarkInsetProperty);
    const QVariant radiusValue = control->property(focusMarkRadiusProperty);
    const double inset = insetValue.isValid() ? insetValue.toDouble() : 0;
    QRectF surfaceRect = QRectF(surface.rect()).adjusted(inset, inset, -inset, -inset);
    if (surfaceRect.width() < 6 || surfaceRect.height() < 6) {
        return;  // nothing a ring would read on
    }
    const double radius = radiusValue.isValid()
                              ? radiusValue.toDouble()
                              : std::min(focusRingLargestRadius,
                                         std::min(surfaceRect.width(), surfaceRect.height()) / 2);
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const double half = focusRingWidth / 2;
    const QRectF ring = surfaceRect.adjusted(half, half, -half, -half);
    painter.setPen(QPen(accent, focusRingWidth));
    painter.drawRoundedRect(ring, std::max(0.0, radius - half), std::max(0.0, radius - half));
    // The accent ring vanishes on a control filled with the accent (the armed Lock, a selected
    // tile, Start): a light and a dark hairline inside it draw the mark there, one of the two
    // reading on any fill.
    const auto line = [&](double at, const QColor& colour) {
        painter.setPen(QPen(colour, 1));
        painter.drawRoundedRect(surfaceRect.adjusted(at, at, -at, -at), std::max(0.0, radius - at),
                                std::max(0.0, radius - at));
    };
    line(focusRingWidth + 0.5, QColor(255, 255, 255, 235));
    line(focusRingWidth + 1.5, QColor(0, 0, 0, 170));
}

class FocusMarkPainter final : public QObject {
public:
    explicit FocusMarkPainter(QObject* parent) : QObject(parent) {}

    QColor accent = toQColor(accentColor(OrvoSettings{}.themeColor));
    bool byKeyboard = false;

    static void refreshMark() {
        if (QWidget* surface = markedSurface(QApplication::focusWidget())) {
            surface->update();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                // A focus move while this key is handled (Tab, an arrow in a list, Escape
                // closing a popover) is the keyboard's.
                if (!keyPending_) {
                    keyPending_ = true;
                    QMetaObject::invokeMethod(
                        this, [this] { keyPending_ = false; }, Qt::QueuedConnection);
                }
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
                if (byKeyboard) {
                    byKeyboard = false;
                    refreshMark();
                }
                break;
            case QEvent::FocusIn:
                followFocusIn(static_cast<QFocusEvent*>(event)->reason());
                [[fallthrough]];
            case QEvent::FocusOut:
                // Only a shown mark comes or goes with the focus.
                if (QWidget* surface = markedSurface(qobject_cast<QWidget*>(watched));
                    surface != nullptr && byKeyboard) {
                    surface->update();
                }
                break;
            case QEvent::Paint:
                return watched != painting_ && paintWithMark(watched, event);
            default:
                break;
        }
        return false;
    }

private:
    void followFocusIn(Qt::FocusReason reason) {
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || keyPending_) {
            byKeyboard = true;
        } else if (reason == Qt::MouseFocusReason) {
            byKeyboard = false;
        }
        // Otherwise (a window opened or activated, a control handing the focus on) the focus
        // keeps the way it last came.
    }

    // The control paints itself first; the ring goes over its picture.
    bool paintWithMark(QObject* watched, QEvent* event) {
        if (!byKeyboard || !watched->isWidgetType()) {
            return false;
        }
        auto* surface = static_cast<QWidget*>(watched);
        if (surface != markedSurface(QApplication::focusWidget())) {
            return false;
        }
        const QPointer<QWidget> alive(surface);
        painting_ = surface;
        QCoreApplication::sendEvent(surface, event);
        painting_ = nullptr;
        if (alive) {
            paintFocusRing(*surface, accent);
        }
        return true;
    }

    QObject* painting_ = nullptr;
    bool keyPending_ = false;
};

FocusMarkPainter* focusMarkPainter = nullptr;

}  // namespace

void installFocusMark() {
    if (focusMarkPainter == nullptr && qApp != nullptr) {
        focusMarkPainter = new FocusMarkPainter(qApp);
        qApp->installEventFilter(focusMarkPainter);
        QObject::connect(focusMarkPainter, &QObject::destroyed, [] { focusMarkPainter = nullptr; });
    }
}

void setFocusMarkAccent(const QColor& accent) {
    if (focusMarkPainter != nullptr && focusMarkPainter->accent != accent) {
        focusMarkPainter->accent = accent;
        FocusMarkPainter::refreshMark();
    }
}

void setFocusMarkShape(QWidget& control, double inset, double radius) {
    control.setProperty(focusMarkInsetProperty, inset);
    control.setProperty(focusMarkRadiusProperty, radius);
}

bool showsFocusMark(const QWidget& control) {
    return focusMarkPainter != nullptr && focusMarkPainter->byKeyboard &&
           QApplication::focusWidget() == &control &&
           markedSurface(QApplication::focusWidget()) != nullptr;
}

}  // namespace lumora::ui
