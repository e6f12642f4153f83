#include "platform/qt/QtFocusReturn.h"

#include <QApplication>
#include <QEvent>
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

// Follows a window's showing and hiding for `QtFocusReturn::returnAcross`; the window owns it.
class FocusReturnAcross final : public QObject {
public:
    FocusReturnAcross(QWidget& window, QWidget* fallback)
        : QObject(&window), window_(window), fallback_(fallback) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            const QWidget* focused = QApplication::focusWidget();
            if (focused == nullptr || !focused->window()->isVisible()) {
                // Shown as another window closed (a file chooser whose choice this alert
                // refuses): that window gives the keyboard back on the next turn of the event
                // loop, to where this one then gives it back in its turn.
                QTimer::singleShot(0, this, [this] {
                    if (window_.isVisible()) {
                        focus_.remember(fallback_);
                        window_.raise();
                        window_.activateWindow();
                    }
                });
            } else if (focused->window() != &window_) {
                // Shown again while the keyboard is already in it: the earlier place holds.
                focus_.remember(fallback_);
            }
        } else if (watched == &window_ && event->type() == QEvent::Hide) {
            focus_.giveBack();
        }
        return false;
    }

private:
    QWidget& window_;
    QPointer<QWidget> fallback_;
    QtFocusReturn focus_;
};

}  // namespace

void QtFocusReturn::returnAcross(QWidget& window, QWidget* fallback) {
    new FocusReturnAcross(window, fallback);
}

void QtFocusReturn::remember(QWidget* fallback) {
    focused_ = QApplication::focusWidget();
    // The keyboard on its way back to that window (a closed chooser handed it back, the window
    // manager has yet to activate the window): the control it is going back to.
    if (focused_ == nullptr && fallback != nullptr) {
        focused_ = fallback->window()->focusWidget();
    }
    focusedWindow_ = focused_ != nullptr ? focused_->window() : nullptr;
    fallback_ = fallback;
}

void QtFocusReturn::giveBack() const {
    // On the next turn of the event loop, once Qt is done closing the window: asked for while
    // the closing window still counts as the modal one, the activation reaches the X server
    // but Qt hands it to the closing window (with a screen reader listening, every time), and
    // the keyboard then lands in a window Qt holds inactive, where no key does anything.
    QTimer::singleShot(0, qApp,
                       [focused = focused_, window = focusedWindow_, fallback = fallback_] {
                           handBack(focused, window, fallback);
                       });
}

void QtFocusReturn::handBackNow() const {
    handBack(focused_, focusedWindow_, fallback_);
}

void QtFocusReturn::handBack(const QPointer<QWidget>& focused,
                             const QPointer<QWidget>& focusedWindow,
                             const QPointer<QWidget>& fallback) {
    QWidget* target = nearestShownControl(focused.data());
    if (target == nullptr && focusedWindow != nullptr && focusedWindow->isVisible()) {
        target = nearestShownControl(focusedWindow.data());
    }
    if (target == nullptr) {
        target = nearestShownControl(fallback.data());
    }
    // Another modal window opened meanwhile (the next question) keeps the keyboard.
    const QWidget* modal = QApplication::activeModalWidget();
    if (target == nullptr || (modal != nullptr && modal != target->window())) {
        return;
    }
    // Asked of the window outright: with no window manager the X focus stays where the closed
    // window left it (the root) until a window sets it. A popup (a popover shown again) takes the
    // keys by its grab, not by the X focus: the window it belongs to takes the focus, so that
    // the keyboard is still there once the popup closes.
    QWidget* window = target->window();
    while (window->windowType() == Qt::Popup && window->parentWidget() != nullptr) {
        window = window->parentWidget()->window();
    }
    QtWindowActivation::bringToFront(*window);
    if (target != target->window()) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace lumora::platform
