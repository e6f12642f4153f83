#include "platform/qt/QtFocusReturn.h"

#include <QApplication>
#include <QTimer>

#include "platform/qt/QtWindowActivation.h"

namespace lumora::platform {

namespace {

bool takesTab(const QWidget& widget) {
    return widget.isVisible() && widget.isEnabled() &&
           (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The widget itself while it shows, else the next control after it in its window's Tab order,
// else the window's own focus widget; where the whole window is gone, the same from the widget
// the window was opened on (a popover's anchor, a dialog's parent). A shown window with no
// control at all answers itself, to be activated.
QWidget* nearestShownControl(QWidget* widget) {
    while (widget != nullptr) {
        QWidget* window = widget->window();
        if (window->isVisible()) {
            QWidget* own = window->focusWidget();
            if (widget == window) {
                widget = own != nullptr && own->isVisible() ? own : window;
            }
            if (widget->isVisible() && widget->isEnabled() &&
                widget->focusPolicy() != Qt::NoFocus) {
                return widget;
            }
            for (QWidget* next = widget->nextInFocusChain(); next != nullptr && next != widget;
                 next = next->nextInFocusChain()) {
                if (next->window() == window && takesTab(*next)) {
                    return next;
                }
            }
            return own != nullptr && own->isVisible() ? own : window;
        }
        widget = window->parentWidget();
    }
    return nullptr;
}

}  // namespace

void QtFocusReturn::remember(QWidget* fallback) {
    focused_ = QApplication::focusWidget();
    fallback_ = fallback;
}

void QtFocusReturn::giveBack() const {
    // On the next turn of the event loop, once Qt is done closing the window: asked for while
    // the closing window still counts as the modal one, the activation reaches the X server
    // but Qt hands it to the closing window (with a screen reader listening, every time), and
    // the keyboard then lands in a window Qt holds inactive, where no key does anything.
    QTimer::singleShot(0, qApp,
                       [focused = focused_, fallback = fallback_] { handBack(focused, fallback); });
}

void QtFocusReturn::handBackNow() const {
    handBack(focused_, fallback_);
}

void QtFocusReturn::handBack(const QPointer<QWidget>& focused, const QPointer<QWidget>& fallback) {
    QWidget* target = nearestShownControl(focused.data());
    if (target == nullptr) {
        target = nearestShownControl(fallback.data());
    }
    // Another modal window opened meanwhile (the next question) keeps the keyboard.
    const QWidget* modal = QApplication::activeModalWidget();
    if (target == nullptr || (modal != nullptr && modal != target->window())) {
        return;
    }
    // Asked of the window outright: with no window manager the X focus stays where the closed
    // window left it (the root) until a window sets it.
    QtWindowActivation::bringToFront(*target->window());
    if (target != target->window()) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace lumora::platform
