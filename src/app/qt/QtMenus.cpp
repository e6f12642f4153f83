#include "app/qt/QtMenus.h"

#include <QCoreApplication>

#include "platform/qt/QtLiteralText.h"
#include "platform/qt/QtText.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora {

namespace {

bool isCheckable(const MenuItem& item) {
    return item.checked || !item.representedValue.empty() ||
           item.command == MenuCommand::toggleAutomaticUpdateChecks;
}

void collectShortcuts(const std::vector<MenuItem>& items, std::vector<MenuItem>& found) {
    for (const auto& item : items) {
        if (item.kind == MenuItem::Kind::submenu) {
            collectShortcuts(item.items, found);
        } else if (item.kind == MenuItem::Kind::command && item.enabled && !item.shortcut.empty()) {
            // A greyed-out item's key does what it would with no shortcut: nothing of ours.
            found.push_back(item);
        }
    }
}

}  // namespace

QKeySequence keySequence(const MenuItem& item) {
    return QKeySequence(qt(item.shortcut), QKeySequence::PortableText);
}

std::vector<MenuItem> shortcutItems(const std::vector<MenuItem>& menus) {
    std::vector<MenuItem> found;
    collectShortcuts(menus, found);
    return found;
}

void renderMenuItems(QMenu& menu, const std::vector<MenuItem>& items,
                     const MenuPerformer& perform) {
    for (const auto& item : items) {
        switch (item.kind) {
            case MenuItem::Kind::separator:
                menu.addSeparator();
                break;
            case MenuItem::Kind::submenu: {
                auto* submenu = menu.addMenu(platform::literalTitle(item.title));
                if (!item.symbol.empty()) {
                    submenu->setIcon(ui::symbolIcon(item.symbol));
                }
                if (!item.accessibilityDescription.empty()) {
                    submenu->menuAction()->setToolTip(qt(item.accessibilityDescription));
                }
                renderMenuItems(*submenu, item.items, perform);
                break;
            }
            case MenuItem::Kind::command: {
                auto* action = menu.addAction(platform::literalTitle(item.title));
                if (!item.symbol.empty()) {
                    action->setIcon(ui::symbolIcon(item.symbol));
                }
                if (!item.shortcut.empty()) {
                    action->setShortcut(keySequence(item));
                    // The application-wide shortcuts are registered on their own; here the key is
                    // only shown.
                    action->setShortcutContext(Qt::WidgetShortcut);
                }
                action->setCheckable(isCheckable(item));
                action->setChecked(item.checked);
                action->setEnabled(item.enabled);
                if (item.command != MenuCommand::none) {
                    // The command runs once the menu is done with the choice: one that asks (an
                    // alert) runs a loop of its own, which inside a reader's press of the item
                    // would keep the reader without an answer. The menu may be gone by then.
                    QObject::connect(action, &QAction::triggered, &menu, [perform, item] {
                        QMetaObject::invokeMethod(
                            qApp, [perform, item] { perform(item); }, Qt::QueuedConnection);
                    });
                }
                break;
            }
        }
    }
}

void appendMenuSection(QMenu& menu, const std::vector<MenuItem>& items,
                       const MenuPerformer& perform) {
    if (items.empty()) {
        return;
    }
    menu.addSeparator();
    renderMenuItems(menu, items, perform);
}

}  // namespace lumora
