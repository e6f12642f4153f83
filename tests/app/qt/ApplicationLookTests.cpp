/*
 * Measures the application's dark look on real widgets, in two ways: by the grey levels of their
 * painted pixels and by the palette colours they hold. Each test first calls describeApplication,
 * which sets up the process-wide state being judged, and only then builds widgets or dialogs.
 * Alerts are reached through the active modal widget, either while present leaves them up or from
 * a timer that fires inside runModal. The last test leaves the look aside and checks the display
 * name.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/qt/QtApplicationShell.h"
#include "app/qt/QtMenus.h"
#include "platform/qt/QtPrompter.h"
#include "ui/kit/ApplicationLook.h"

namespace lumora {
namespace {

// Greys run from 0 for black to 255 for white.
struct Levels {
    double mean = 0;
    int lightest = 0;
};

// Grabbing paints the widget into a picture even if it was never shown, so the callers only have
// to give it a size. The sum is divided by the picture's own pixel count, which stays right on a
// scaled screen where it exceeds the widget's size. A picture half black and half white gives a
// mean of 127.5 and a lightest of 255. An empty one gives 0.0 / 0, which is not a number and fails
// every "less than" check.
Levels levels(QWidget& widget) {
    const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Levels found;
    double total = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int level = qGray(picture.pixel(x, y));
            total += level;
            found.lightest = std::max(found.lightest, level);
        }
    }
    found.mean = total / (picture.width() * picture.height());
    return found;
}

MenuItem choice(const std::string& title, bool current) {
    MenuItem item;
    item.title = title;
    item.command = MenuCommand::setWindowStackingMode;
    item.representedValue = title;
    item.checked = current;
    item.symbol = current ? "checkmark" : "circle";
    return item;
}

// What Qt draws itself (menus, alerts, lists, scroll bars, dialogs' controls) comes up in the
// application's dark look from its start, with the marks of a menu's choices standing out.
TEST(ApplicationLookTest, WhatQtDrawsItselfIsDarkFromTheStart) {
    // No shell object is made: this static call alone has to bring the dark look, before the first
    // widget below exists.
    QtApplicationShell::describeApplication();

    QMenu menu;
    renderMenuItems(menu, {choice("Reserve Area", true), choice("Float Above", false)},
                    [](const MenuItem&) {});
    // The menu is never popped up, which would have sized it, so it takes its hint size before
    // being grabbed.
    menu.resize(menu.sizeHint());
    const Levels menuLevels = levels(menu);
    // The two bounds work together: a mean under 90 keeps the ground dark, and a pixel over 200
    // shows that something light was drawn on it. A menu painted plain black would pass the first
    // with 0 and fail the second.
    EXPECT_LT(menuLevels.mean, 90) << "menu";
    EXPECT_GT(menuLevels.lightest, 200) << "the check mark, the circles and the titles";

    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Couldn't Prepare"),
                      QStringLiteral("The selected images could not be prepared."));
    QListWidget list;
    list.addItems({QStringLiteral("Ada Lovelace"), QStringLiteral("Grace Hopper")});
    list.resize(200, 120);
    QScrollBar bar(Qt::Horizontal);
    bar.resize(200, 14);
    QCheckBox box(QStringLiteral("Studio light"));
    QLineEdit field(QStringLiteral("Preset"));
    for (QWidget* sized : std::initializer_list<QWidget*>{&alert, &box, &field}) {
        sized->resize(sized->sizeHint());
    }
    const std::pair<const char*, QWidget*> widgets[] = {{"alert", &alert},
                                                        {"list", &list},
                                                        {"scroll bar", &bar},
                                                        {"check box", &box},
                                                        {"field", &field}};
    for (const auto& [name, widget] : widgets) {
        EXPECT_LT(levels(*widget).mean, 90) << name;
    }
}

// The alerts are the prompter's own dialogs, windows of their own beside the strip: every part
// of one (its texts, buttons, field and pop-up with its list) takes the application's dark
// colours, not the platform's, whichever window it is asked from.
TEST(ApplicationLookTest, AnAlertAndEveryPartOfItTakeTheDarkLook) {
    QtApplicationShell::describeApplication();
    const QPalette dark = ui::applicationPalette();
    QWidget strip;
    strip.show();
    const auto onStrip = std::make_shared<platform::QtAlertWindow>(&strip);
    const auto onNothing = std::make_shared<platform::QtAlertWindow>(nullptr);
    using Kind = platform::AlertAccessory::Kind;
    // Two windows times three accessory kinds make six dialogs, each from a fresh prompter.
    for (const auto& window : {onStrip, onNothing}) {
        for (const auto kind : {Kind::none, Kind::textField, Kind::popUp}) {
            platform::QtPrompter prompter;
            // Unlike runModal, present returns while the dialog is still up and hands back the
            // call that takes it down, so the dialog can be examined right here.
            const auto dismiss = prompter.present(
                platform::Alert{
                    .style = platform::Alert::Style::warning,
                    .message = "Save a Lumora preset before quitting?",
                    .informativeText = "Save & Quit asks you to name a preset.",
                    .buttons = {"Save & Quit", "Quit Without Saving", "Cancel"},
                    .accessory = {.kind = kind, .text = "Shoot", .items = {"None", "Shoot"}},
                },
                window, [](platform::AlertResponse) {});
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QList<QWidget*> parts = dialog->findChildren<QWidget*>();
            parts.prepend(dialog);
            // A combo box can put off building its list until view() is called, so the search for
            // children above may not have met it.
            for (auto* popUp : dialog->findChildren<QComboBox*>()) {
                parts.append(popUp->view());
            }
            for (QWidget* part : parts) {
                // The Active group is read on both sides, so the result does not depend on which
                // window has the focus. The mean below then checks what is really painted, which a
                // matching palette alone does not prove.
                for (const auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                        QPalette::Text, QPalette::Button, QPalette::ButtonText}) {
                    EXPECT_EQ(part->palette().color(QPalette::Active, role),
                              dark.color(QPalette::Active, role))
                        << part->metaObject()->className() << " role " << role;
                }
            }
            dialog->resize(dialog->sizeHint());
            EXPECT_LT(levels(*dialog).mean, 90);
            dismiss();
            // The test does not return to an event loop between passes, so deletions put off by
            // the dismissal are run here, before the next dialog is looked up.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// The quit question as a quit asks it, from no window of its own; saved as
// <LUMORA_GALLERY_DIR>/quit-alert.png for the gallery (scripts/gallery).
TEST(ApplicationLookTest, TheQuitQuestionIsDarkAsAQuitAsksIt) {
    QtApplicationShell::describeApplication();
    platform::QtPrompter prompter;
    bool shown = false;
    // Queued before runModal, which blocks until the alert is answered; the timer fires once the
    // alert's own loop turns. The locals captured by reference are still alive then.
    QTimer::singleShot(0, [&] {
        auto* dialog = QApplication::activeModalWidget();
        // A failed assertion leaves only this lambda, not the test; shown then stays false and is
        // reported at the end as well.
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_LT(levels(*dialog).mean, 90);
        const char* folder = std::getenv("LUMORA_GALLERY_DIR");
        // Unset or empty, the variable skips just the picture; the darkness check has already run.
        if (folder != nullptr && *folder != '\0') {
            const auto target = std::filesystem::path(folder) / "quit-alert.png";
            EXPECT_TRUE(dialog->grab().save(QString::fromStdString(target.string()))) << target;
        }
        // Closing the alert lets runModal return; otherwise it would go on waiting for an answer.
        dialog->close();
    });
    prompter.runModal(platform::Alert{
        .style = platform::Alert::Style::warning,
        .message = "Save a Lumora preset before quitting?",
        .informativeText = "Save & Quit asks you to name a preset containing the current Slot's "
                           "Sets, camera settings, capture-mode presets and references.",
        .buttons = {"Save & Quit", "Quit Without Saving", "Cancel"},
    });
    EXPECT_TRUE(shown);
}

// The toolkit appends a display name to every window title ("Lumora Preferences — Lumora");
// the application sets none, so titles read as they are given.
TEST(ApplicationLookTest, WindowTitlesCarryNoDisplayName) {
    QtApplicationShell::describeApplication();
    // Qt gives the application name as display name while none is set. Reading Probe back
    // therefore proves that none is; a display name set earlier would come back instead.
    QGuiApplication::setApplicationName(QStringLiteral("Probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Probe"))
        << "a display name of its own is set";
    // The name belongs to the whole process, so later tests would otherwise still see Probe.
    QGuiApplication::setApplicationName(QStringLiteral("Lumora"));
}

}  // namespace
}  // namespace lumora
