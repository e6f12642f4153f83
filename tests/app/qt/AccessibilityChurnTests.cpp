#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "app/qt/QtPreferencesWindowController.h"
#include "loginitem/LoginItemManager.h"
#include "support/FakeLoginItem.h"
#include "support/MemoryDefaults.h"
#include "support/qt/InProcessReader.h"
#include "ui/kit/Popover.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/shell/DockShellView.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

// Controls the churn leaves alone: they end the strip or the application.
const std::set<QString> leftAlone = {QStringLiteral("Quit"), QStringLiteral("Quit Lumora"),
                                     QStringLiteral("Close Strip")};

// A screen reader's client reads the whole tree without pause while a user goes through the
// strip or the sidebar: every control pressed as a reader presses it, every page shown, every
// popover opened and closed by Escape, by a click outside it and by its own buttons, light groups
// added and removed in the light table, the preferences window opened and closed. Nothing the
// reader asks may reach an object that is gone.
class AccessibilityChurnTest : public WorkspaceFixture {
protected:
    AccessibilityChurnTest() { accessibilityOn = switchAccessibilityOn(); }

    ui::DockShellView& makeShell(bool sidebar) {
        model = &open();
        if (sidebar) {
            model->settings().modifySettings(
                [](OrvoSettings& settings) { settings.dockEdge = DockEdge::left; });
        }
        shell = std::make_unique<ui::DockShellView>(*model, runLoop, notifications, [] {});
        shell->resize(sidebar ? 82 : 1560, sidebar ? 1200 : 82);
        shell->show();
        shell->activateWindow();
        settle();
        return *shell;
    }

    // Lets what the last step set going run, deferred deletions included, then reads.
    void step() {
        settle();
        reader.readAll();
    }
    void settle() {
        for (int pass = 0; pass < 3; ++pass) {
            runLoop.runUntilIdle();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    static QString nameOf(QWidget& control) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
        return face != nullptr ? face->text(QAccessible::Name) : QString();
    }

    // The named controls a reader can press in `root`, in the order a reader meets them.
    static std::vector<QPointer<QAbstractButton>> pressable(const QWidget& root) {
        std::vector<QPointer<QAbstractButton>> found;
        for (QWidget* widget : ui::inReadingOrder(root, [](const QWidget& child) {
                 return qobject_cast<const QAbstractButton*>(&child) != nullptr &&
                        child.isVisible() && child.isEnabled();
             })) {
            found.emplace_back(static_cast<QAbstractButton*>(widget));
        }
        return found;
    }

    static bool isPageTab(QAbstractButton& control) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
        return face != nullptr && face->role() == QAccessible::PageTab;
    }

    // Presses as a reader does, through the control's press action.
    void pressAsReader(QAbstractButton& control) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
        ASSERT_NE(face, nullptr);
        if (auto* actions = face->actionInterface()) {
            const QStringList names = actions->actionNames();
            if (!names.isEmpty()) {
                actions->doAction(names.front());
                return;
            }
        }
        control.click();
    }

    static QWidget* shownPopup() { return QApplication::activePopupWidget(); }

    // Closes the popup on top the way `way` says: 0 Escape, 1 a click outside, 2 its own
    // button (Close, Cancel, Done) where it has one.
    void closePopup(QWidget& popup, int way) {
        if (way == 2) {
            for (const auto& button : pressable(popup)) {
                const QString name = nameOf(*button);
                if (name == QStringLiteral("Close") || name == QStringLiteral("Cancel") ||
                    name == QStringLiteral("Done")) {
                    pressAsReader(*button);
                    step();
                    if (shownPopup() != &popup) {
                        return;
                    }
                    break;
                }
            }
            way = 0;
        }
        if (way == 0) {
            QWidget* target = popup.focusWidget() != nullptr ? popup.focusWidget() : &popup;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &escape);
        } else {
            const QPointF outside(-30, -30);
            QMouseEvent press(QEvent::MouseButtonPress, outside, popup.mapToGlobal(outside),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&popup, &press);
        }
        step();
        if (shownPopup() == &popup) {
            popup.close();
            step();
        }
    }

    // Inside a popover: what adds and removes rows, and the pickers it opens in turn.
    void churnInside(QWidget& popup, int depth) {
        openRowMenusAsReader();
        std::set<QString> pressed;
        for (int turn = 0; turn < 12 && shownPopup() == &popup; ++turn) {
            QPointer<QAbstractButton> next;
            for (const auto& button : pressable(popup)) {
                const QString name = nameOf(*button);
                const bool adds = name.startsWith(QStringLiteral("Add"));
                const bool removes = name.startsWith(QStringLiteral("Remove"));
                const bool opens =
                    depth == 0 && button->property("lumoraAccessiblePicker").toBool();
                if ((adds || removes || opens) && !pressed.contains(name)) {
                    next = button;
                    pressed.insert(name);
                    break;
                }
            }
            if (next.isNull()) {
                return;
            }
            pressAsReader(*next);
            step();
            if (QWidget* inner = shownPopup(); inner != nullptr && inner != &popup) {
                closePopup(*inner, ++closings % 3);
            }
        }
    }

    // Presses every control of the window in turn, controls that come into view as pages
    // change included, and goes into each popover that opens.
    void churnWindow(QWidget& window) {
        std::set<QString> pressed;
        for (int turn = 0; turn < 400; ++turn) {
            // The controls of the page shown first, then the next page.
            QPointer<QAbstractButton> next;
            QString nextName;
            for (const bool pages : {false, true}) {
                for (const auto& button : pressable(window)) {
                    const QString name = nameOf(*button);
                    const QString key = name + QLatin1Char('/') + button->objectName();
                    if (!name.isEmpty() && !leftAlone.contains(name) && !pressed.contains(key) &&
                        isPageTab(*button) == pages) {
                        next = button;
                        nextName = key;
                        break;
                    }
                }
                if (!next.isNull()) {
                    break;
                }
            }
            if (next.isNull()) {
                return;
            }
            pressed.insert(nextName);
            if (std::getenv("LUMORA_CHURN_VERBOSE") != nullptr) {
                std::fprintf(stderr, "press %s\n", qPrintable(nextName));
            }
            pressAsReader(*next);
            step();
            ++presses;
            if (QWidget* popup = shownPopup()) {
                if (std::getenv("LUMORA_CHURN_VERBOSE") != nullptr) {
                    std::fprintf(stderr, "  opened %s\n", qPrintable(popup->objectName()));
                }
                churnInside(*popup, 0);
                while (QWidget* top = shownPopup()) {
                    closePopup(*top, ++closings % 3);
                    if (top == shownPopup()) {
                        break;
                    }
                }
                // Open again and close at once: a second showing of the same popover.
                if (!next.isNull() && next->isVisible() && next->isEnabled()) {
                    pressAsReader(*next);
                    step();
                    if (QWidget* again = shownPopup()) {
                        closePopup(*again, ++closings % 3);
                    }
                }
            }
            // A dialog or window the press opened goes again.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top != shell.get() && top->isVisible() && top->isWindow() &&
                    shownPopup() == nullptr && !top->inherits("QMenu")) {
                    top->close();
                }
            }
            step();
        }
    }

    // A reader's "show menu" on each row that has one: the menu runs a loop of its own, and the
    // reader walks the tree while it shows before it closes.
    void openRowMenusAsReader() {
        std::vector<QAccessible::Id> withMenus;
        const std::function<void(QAccessibleInterface*, int)> find = [&](QAccessibleInterface* face,
                                                                         int depth) {
            if (face == nullptr || !face->isValid() || depth > 80) {
                return;
            }
            if (auto* actions = face->actionInterface();
                actions != nullptr &&
                actions->actionNames().contains(QAccessibleActionInterface::showMenuAction())) {
                withMenus.push_back(QAccessible::uniqueId(face));
            }
            for (int index = 0; index < face->childCount(); ++index) {
                find(face->child(index), depth + 1);
            }
        };
        find(QAccessible::queryAccessibleInterface(qApp), 0);
        for (const QAccessible::Id id : withMenus) {
            QAccessibleInterface* face = QAccessible::accessibleInterface(id);
            if (face == nullptr || !face->isValid()) {
                continue;
            }
            QTimer closer;
            closer.setInterval(0);
            QObject::connect(&closer, &QTimer::timeout, [this, &closer] {
                if (QWidget* menu = shownPopup(); menu != nullptr && menu->inherits("QMenu")) {
                    closer.stop();
                    reader.readAll();
                    menu->close();
                }
            });
            closer.start();
            // The menu opens once the reader's request is answered, and runs its loop then.
            face->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            closer.stop();
            ++menus;
            step();
        }
    }

    void openAndClosePreferences() {
        platform::FakeLoginItem loginItem;
        LoginItemManager loginItems{loginItem};
        platform::MemoryDefaults defaults;
        QtPreferencesWindowController preferences(*model, loginItems, defaults,
                                                  PreferencesWindowController::frameAutosaveName);
        for (int round = 0; round < 2; ++round) {
            preferences.showWindow();
            step();
            for (const auto& button : pressable(*preferences.window())) {
                if (!button.isNull() && button->isVisible()) {
                    pressAsReader(*button);
                    step();
                    if (QWidget* popup = shownPopup()) {
                        closePopup(*popup, ++closings % 3);
                    }
                }
                if (!preferences.window()->isVisible()) {
                    break;
                }
            }
            preferences.close();
            step();
        }
    }

    void churn(bool sidebar) {
        ASSERT_TRUE(accessibilityOn) << "accessibility could not be switched on";
        auto& view = makeShell(sidebar);
        // A session with captures in a dated folder: its folder rows come and go below.
        const auto captures = folder / "Sessions" / "Shoot" / "Capture" / "Day 1";
        std::filesystem::create_directories(captures);
        std::filesystem::create_directories(folder / "Sessions" / "Shoot" / "Selects");
        const auto shoot = [&captures](int round) {
            for (int index = 0; index < 3; ++index) {
                std::ofstream(captures / ("A_" + std::to_string(round * 10 + index) + ".IIQ"))
                    << "raw";
            }
            if (round > 0) {
                std::filesystem::remove(captures /
                                        ("A_" + std::to_string(round * 10 - 10) + ".IIQ"));
            }
        };
        shoot(0);
        model->sessions().assignSession(openSession("Shoot"));
        step();
        const int rounds = std::getenv("LUMORA_CHURN_ROUNDS") != nullptr
                               ? std::atoi(std::getenv("LUMORA_CHURN_ROUNDS"))
                               : 1;
        for (int round = 0; round < rounds; ++round) {
            churnWindow(view);
            shoot(round + 1);
            model->folders().refreshSessionFolders(false);
            step();
            openAndClosePreferences();
        }
        shell.reset();
        step();
        EXPECT_GT(presses, 30) << "the churn reached the strip's controls";
        EXPECT_GT(reader.events, 0) << "the views told the reader of their changes";
        if (!sidebar) {
            EXPECT_GT(menus, 0) << "a reader opened the folder rows' menus";
        }
    }

    bool accessibilityOn = false;
    InProcessReader reader;
    DockViewModel* model = nullptr;
    std::unique_ptr<ui::DockShellView> shell;
    int presses = 0;
    int closings = 0;
    int menus = 0;
};

TEST_F(AccessibilityChurnTest, AReaderNeverReachesAGoneObjectWhileTheStripChurns) {
    churn(false);
}

TEST_F(AccessibilityChurnTest, AReaderNeverReachesAGoneObjectWhileTheSidebarChurns) {
    churn(true);
}

}  // namespace
}  // namespace lumora::testing
