#include "app/qt/QtApplicationHost.h"

#include <QAction>
#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include "platform/qt/QtLiteralText.h"
#include "platform/qt/QtWindowActivation.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/shell/DockShellView.h"

namespace lumora {

QtApplicationHost::QtApplicationHost(MenuPerformer perform) : perform_(std::move(perform)) {}

QtApplicationHost::~QtApplicationHost() {
    for (auto* action : shortcutActions_) {
        delete action;
    }
}

void QtApplicationHost::addShortcutWindow(QWidget* window) {
    shortcutWindows_.append(window);
    for (auto* action : shortcutActions_) {
        window->addAction(action);
    }
}

void QtApplicationHost::addStripContextMenu(ui::DockShellView& shell,
                                            std::function<std::vector<MenuItem>()> items) {
    shell.setContextMenuExtension([perform = perform_, items = std::move(items)](QMenu& menu) {
        appendMenuSection(menu, items(), perform);
    });
}

void QtApplicationHost::setMainMenu(const std::vector<MenuItem>& menus) {
    mainMenu_ = menus;
    rebuildShortcuts();
    rebuildTrayMenu();
}

void QtApplicationHost::rebuildShortcuts() {
    // A shortcut's own action may be what rebuilt the menu: it goes once its signal is done.
    for (auto* action : shortcutActions_) {
        for (const auto& window : shortcutWindows_) {
            if (window) {
                window->removeAction(action);
            }
        }
        action->deleteLater();
    }
    shortcutActions_.clear();
    for (const auto& item : shortcutItems(mainMenu_)) {
        auto* action = new QAction(platform::literalTitle(item.title));
        action->setShortcut(keySequence(item));
        action->setShortcutContext(Qt::ApplicationShortcut);
        QObject::connect(action, &QAction::triggered,
                         [perform = perform_, item] { perform(item); });
        shortcutActions_.append(action);
        for (const auto& window : shortcutWindows_) {
            if (window) {
                window->addAction(action);
            }
        }
    }
}

bool QtApplicationHost::isStatusItemAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtApplicationHost::installStatusItem(const std::vector<MenuItem>& menu) {
    statusMenu_ = menu;
    if (!trayIcon_) {
        trayIcon_ = std::make_unique<QSystemTrayIcon>(ui::applicationIcon());
        trayIcon_->setToolTip(QStringLiteral("Lumora Helper Active"));
    }
    rebuildTrayMenu();
    trayIcon_->show();
}

void QtApplicationHost::rebuildTrayMenu() {
    if (!trayIcon_) {
        return;
    }
    auto menu = std::make_unique<QMenu>();
    renderMenuItems(*menu, statusMenu_, perform_);
    // The desktop has no global menu bar: the main menu lives under the helper's items.
    appendMenuSection(*menu, mainMenu_, perform_);
    trayIcon_->setContextMenu(menu.get());
    // Choosing an item of the old menu is what rebuilds it, so it is deleted once that choice
    // has been handled.
    if (trayMenu_) {
        trayMenu_.release()->deleteLater();
    }
    trayMenu_ = std::move(menu);
}

void QtApplicationHost::removeStatusItem() {
    if (trayIcon_) {
        trayIcon_->hide();
        trayIcon_.reset();
    }
    if (trayMenu_) {
        trayMenu_.release()->deleteLater();
    }
}

void QtApplicationHost::activateApplication() {
    if (hidden_) {
        hidden_ = false;
        for (const auto& window : hiddenWindows_) {
            if (window) {
                window->show();
            }
        }
        hiddenWindows_.clear();
        if (onUnhide) {
            onUnhide();
        }
    }
    // A window just brought forward (the preferences, the guide) gets the keyboard from the
    // window manager in a moment: the one Qt still counts as active must not take it back.
    if (platform::QtWindowActivation::awaitedWindow() != nullptr) {
        return;
    }
    if (auto* active = QApplication::activeWindow()) {
        platform::QtWindowActivation::bringToFront(*active);
        return;
    }
    for (auto* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QStringLiteral("DockWindow")) {
            platform::QtWindowActivation::bringToFront(*window);
            return;
        }
    }
}

void QtApplicationHost::hideApplication() {
    hidden_ = true;
    hiddenWindows_.clear();
    // Only Lumora's own windows: on a tray of the XEmbed kind the tray icon is a top-level
    // window of this process too, and hiding it would leave nothing to show Lumora again with.
    for (const auto& window : shortcutWindows_) {
        if (window && window->isVisible()) {
            hiddenWindows_.append(window);
            window->hide();
        }
    }
}

void QtApplicationHost::beep() {
    QApplication::beep();
}

FrontWindow QtApplicationHost::frontWindow() const {
    const auto* active = QApplication::activeWindow();
    if (!active) {
        return FrontWindow::none;
    }
    return active->objectName() == QStringLiteral("DockWindow") ? FrontWindow::strip
                                                                : FrontWindow::other;
}

void QtApplicationHost::closeFrontWindow() {
    if (auto* active = QApplication::activeWindow()) {
        active->close();
    }
}

void QtApplicationHost::sendEditCommand(MenuCommand command) {
    auto* focus = QApplication::focusWidget();
    if (!focus) {
        return;
    }
    const char* slot = nullptr;
    switch (command) {
        case MenuCommand::undo:
            slot = "undo";
            break;
        case MenuCommand::redo:
            slot = "redo";
            break;
        case MenuCommand::cut:
            slot = "cut";
            break;
        case MenuCommand::copy:
            slot = "copy";
            break;
        case MenuCommand::paste:
            slot = "paste";
            break;
        case MenuCommand::selectAll:
            slot = "selectAll";
            break;
        default:
            return;
    }
    // Text fields and editors have these slots; other widgets ignore the command.
    if (focus->metaObject()->indexOfSlot((QByteArray(slot) + "()").constData()) >= 0) {
        QMetaObject::invokeMethod(focus, slot);
    }
}

void QtApplicationHost::terminate() {
    // The decision to quit is already taken: Qt's quit() would first ask every window to close
    // and give up when one refuses (a tool window shown beside the strip can), leaving Lumora
    // running after it said it was quitting. The windows close at termination instead.
    QCoreApplication::exit(0);
}

}  // namespace lumora
