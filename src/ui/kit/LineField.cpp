#include "ui/kit/LineField.h"

#include <QAccessible>
#include <QFocusEvent>

#include "ui/kit/KitAccessibility.h"

namespace lumora::ui {

LineField::LineField(QWidget* parent) : LineField(QString(), parent) {}

LineField::LineField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    installKitAccessibility();
}

void LineField::focusInEvent(QFocusEvent* event) {
    // Qt tells a reader of the focus only after the field has taken it, and a Tab into the field
    // moves its caret and selects its text on the way: those reach the reader first. A reader
    // takes a caret moving in another control for the focus going there without a word, and then
    // hears nothing of the field, empty or not. It hears of the focus first.
    if (QAccessible::isActive() && hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
    QLineEdit::focusInEvent(event);
}

}  // namespace lumora::ui
