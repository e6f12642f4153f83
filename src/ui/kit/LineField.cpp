#include "ui/kit/LineField.h"

#include <QFocusEvent>

#include "ui/kit/KitAccessibility.h"

namespace lumora::ui {

LineField::LineField(QWidget* parent) : LineField(QString(), parent) {}

LineField::LineField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    installKitAccessibility();
}

void LineField::focusInEvent(QFocusEvent* event) {
    // Qt tells a reader of the focus once the field has taken it, and a Tab selects the field's
    // text on the way in: the selection and the caret's move reach the reader first, which takes
    // them for the focus arriving without a word and says nothing of the field. The text is
    // selected once the focus has been told.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
        reason != Qt::ShortcutFocusReason) {
        QLineEdit::focusInEvent(event);
        return;
    }
    QFocusEvent told(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&told);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && !hasSelectedText() && inputMask().isEmpty()) {
                selectAll();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace lumora::ui
