#include "platform/qt/QtFocusReturn.h"

#include <QApplication>
#include <QTimer>

namespace lumora::platform {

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

void QtFocusReturn::handBack(const QPointer<QWidget>& focused, const QPointer<QWidget>& fallback) {
    QWidget* target = focused != nullptr && focused->isVisible() ? focused.data() : nullptr;
    if (target == nullptr && fallback != nullptr && fallback->isVisible()) {
        // The window's own focus widget, else the opener where it takes the focus.
        target = fallback->window()->focusWidget();
        if (target == nullptr && (fallback->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            target = fallback;
        }
        if (target == nullptr) {
            fallback->window()->activateWindow();
            return;
        }
    }
    // Another modal window opened meanwhile (the next question) keeps the keyboard.
    const QWidget* modal = QApplication::activeModalWidget();
    if (target == nullptr || (modal != nullptr && modal != target->window())) {
        return;
    }
    target->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

}  // namespace lumora::platform
