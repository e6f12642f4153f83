#include "ui/kit/PopoverInitialFocusClearer.h"

#include <QPointer>

#include "platform/RunLoop.h"
#include "ui/kit/ReadingOrder.h"

namespace lumora::ui {

PopoverInitialFocusClearer::PopoverInitialFocusClearer(platform::RunLoop& runLoop, QWidget* parent)
    : QWidget(parent), runLoop_(runLoop) {
    setObjectName(QStringLiteral("PopoverInitialFocusClearer"));
    // It takes the focus only when the popover has no control to give it to, and is never a stop
    // of the keyboard's cycle: a reader would land on an element that is nothing.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(1, 1);
}

void PopoverInitialFocusClearer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (didClearInitialFocus_ || window() == nullptr || !window()->isVisible()) {
        return;
    }
    didClearInitialFocus_ = true;
    const QPointer<QWidget> view(this);
    const QPointer<QWidget> window(this->window());
    const auto takeFocus = [view, window] {
        if (view && window) {
            QWidget* first = firstControl(*window);
            (first != nullptr ? first : view.data())->setFocus(Qt::OtherFocusReason);
        }
    };
    runLoop_.post(takeFocus);
    for (const double delay : {0.04, 0.12}) {
        runLoop_.schedule(delay, 0, false, takeFocus);
    }
}

}  // namespace lumora::ui
