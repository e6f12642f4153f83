#include "ui/kit/MenuKeyboardFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace lumora::ui {

namespace {

const char* const installedName = "lumoraMenuKeyboardFocus";

// The shown menu a submenu opened from, if any.
QMenu* openingMenuOf(const QMenu& menu) {
    for (QObject* object : menu.menuAction()->associatedObjects()) {
        auto* opening = qobject_cast<QMenu*>(object);
        if (opening != nullptr && opening != &menu && opening->isVisible()) {
            return opening;
        }
    }
    return nullptr;
}

void sendFocusOnActiveItem(QMenu& menu) {
    QAction* action = menu.activeAction();
    if (action == nullptr || !menu.isVisible()) {
        return;
    }
    QAccessibleEvent focus(&menu, QAccessible::Focus);
    focus.setChild(static_cast<int>(menu.actions().indexOf(action)));
    QAccessible::updateAccessibility(&focus);
}

class SubmenuCloseWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide) {
            return false;
        }
        auto* menu = qobject_cast<QMenu*>(watched);
        QMenu* opening = menu != nullptr ? openingMenuOf(*menu) : nullptr;
        // Back on the submenu's own item: a pointer that moved on to another item has had
        // that item said already. A choice closes every menu, and then nothing is said.
        if (opening != nullptr && opening->activeAction() == menu->menuAction()) {
            QTimer::singleShot(0, opening, [opening = QPointer<QMenu>(opening)] {
                if (opening) {
                    sendFocusOnActiveItem(*opening);
                }
            });
        }
        return false;
    }
};

}  // namespace

void activateFirstItem(QMenu& menu) {
    // As the Down key does on a menu with no item yet: making the item the menu's active action
    // instead would open its submenu at once, and the keys would then go there.
    if (menu.activeAction() == nullptr) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(&menu, &down);
    }
}

void installMenuKeyboardFocus() {
    if (qApp != nullptr &&
        qApp->findChild<SubmenuCloseWatch*>(QLatin1String(installedName),
                                            Qt::FindDirectChildrenOnly) == nullptr) {
        auto* watch = new SubmenuCloseWatch(qApp);
        watch->setObjectName(QLatin1String(installedName));
        qApp->installEventFilter(watch);
    }
}

}  // namespace lumora::ui
