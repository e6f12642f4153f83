#include "platform/qt/QtFocusReturn.h"

#include <QApplication>

namespace lumora::platform {

void QtFocusReturn::remember(QWidget* fallback) {
    focused_ = QApplication::focusWidget();
    fallback_ = fallback;
}

void QtFocusReturn::giveBack() const {
    QWidget* target = focused_ != nullptr && focused_->isVisible() ? focused_.data() : nullptr;
    if (target == nullptr && fallback_ != nullptr && fallback_->isVisible()) {
        // The window's own focus widget, else the opener where it takes the focus.
        target = fallback_->window()->focusWidget();
        if (target == nullptr && (fallback_->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            target = fallback_;
        }
        if (target == nullptr) {
            fallback_->window()->activateWindow();
            return;
        }
    }
    if (target == nullptr) {
        return;
    }
    target->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

}  // namespace lumora::platform
