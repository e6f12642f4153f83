#pragma once

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <vector>

#include "app/ApplicationHost.h"
#include "app/qt/QtMenus.h"

class QAction;

namespace lumora {

namespace ui {
class DockShellView;
}

// The desktop side of the application delegate on Qt: the tray icon with the helper's menu and
// the main menu below it, the main menu's shortcuts on every strip window, what the strips'
// context menus carry below their own items, hiding and showing the application, and the
// focused field for the Edit commands.
class QtApplicationHost final : public ApplicationHost {
public:
    explicit QtApplicationHost(MenuPerformer perform);
    ~QtApplicationHost() override;

    // One of Lumora's own windows (the strips): its shortcuts follow the main menu, and "Hide
    // Lumora" hides it. Other top-level windows of the process, such as the tray icon's, stay.
    void addShortcutWindow(QWidget* window);
    // A strip's context menu: what `items` gives each time it opens goes below the strip's own
    // items, and choosing one of them is carried out as from the tray.
    void addStripContextMenu(ui::DockShellView& shell,
                             std::function<std::vector<MenuItem>()> items);
    // Called when activating the application shows what "Hide Lumora" hid.
    std::function<void()> onUnhide;

    void setMainMenu(const std::vector<MenuItem>& menus) override;
    bool isStatusItemAvailable() const override;
    void installStatusItem(const std::vector<MenuItem>& menu) override;
    void removeStatusItem() override;
    void activateApplication() override;
    void hideApplication() override;
    bool isApplicationHidden() const override { return hidden_; }
    FrontWindow frontWindow() const override;
    void closeFrontWindow() override;
    void sendEditCommand(MenuCommand command) override;
    void terminate() override;
    void beep() override;

    QSystemTrayIcon* trayIcon() const { return trayIcon_.get(); }
    QMenu* trayMenu() const { return trayMenu_.get(); }
    const QList<QAction*>& shortcutActions() const { return shortcutActions_; }

private:
    void rebuildTrayMenu();
    void rebuildShortcuts();

    MenuPerformer perform_;
    std::vector<MenuItem> mainMenu_;
    std::vector<MenuItem> statusMenu_;
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    std::unique_ptr<QMenu> trayMenu_;
    QList<QPointer<QWidget>> shortcutWindows_;
    QList<QAction*> shortcutActions_;
    QList<QPointer<QWidget>> hiddenWindows_;
    bool hidden_ = false;
};

}  // namespace lumora
