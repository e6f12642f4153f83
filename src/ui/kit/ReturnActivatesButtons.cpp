#include "ui/kit/ReturnActivatesButtons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "ui/kit/KitAccessibility.h"

namespace lumora::ui {

namespace {

QAbstractButton* drawnButton(QWidget* widget) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button == nullptr || qobject_cast<QPushButton*>(widget) != nullptr ||
        qobject_cast<QCheckBox*>(widget) != nullptr ||
        qobject_cast<QRadioButton*>(widget) != nullptr) {
        return nullptr;
    }
    return button;
}

class ReturnKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat()) {
            return false;
        }
        auto* area = static_cast<QWidget*>(watched);
        QWidget* focused = area->window()->focusWidget();
        QAbstractButton* button = focused != nullptr ? drawnButton(focused) : nullptr;
        // A toggle changes with Space only, as check boxes and switches do: a reader's command
        // key that reaches the strip late (the bridge gave up waiting for the reader) arrives as
        // Enter and must not flip it behind the user's back.
        if (button == nullptr || !button->isEnabled() || !area->isAncestorOf(button) ||
            isToggle(*button)) {
            return false;
        }
        button->click();
        return true;
    }
};

}  // namespace

void pressFocusedButtonOnReturn(QWidget& area) {
    area.installEventFilter(new ReturnKeyFilter(&area));
}

}  // namespace lumora::ui
