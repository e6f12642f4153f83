/*
 * Turns keys pressed on a focused, unpainted button into signals its owner can act on, and reports
 * focus once the base class has handled it. Keys it does not claim go to QAbstractButton, where
 * Space clicks.
 */
#include "ui/references/HubFileTile.h"

#include <QKeyEvent>

#include "ui/kit/FocusMark.h"
#include "ui/kit/KitAccessibility.h"

namespace lumora::ui {

HubFileTile::HubFileTile(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("HubFileTile"));
    installKitAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    markAsListItem(*this);
    // The card's rounded rectangle.
    setFocusMarkShape(*this, 0, 9);
}

void HubFileTile::paintEvent(QPaintEvent*) {}

void HubFileTile::keyPressEvent(QKeyEvent* event) {
    // Ctrl, Alt and Meta combinations skip the switch, so Ctrl+Left emits nothing here. Shift is
    // not tested, so Shift+Left still emits arrowPressed.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit openRequested();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            emit arrowPressed(event->key());
            return;
        default:
            QAbstractButton::keyPressEvent(event);
    }
}

void HubFileTile::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    emit focused();
}

}  // namespace lumora::ui
