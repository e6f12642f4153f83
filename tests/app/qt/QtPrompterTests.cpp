/*
 * Answers the dialogs QtPrompter opens, in both of its ways of asking. runModal() blocks in an
 * event loop of its own, so those tests queue a zero timer first, and its callback finds the
 * dialog as the active modal widget and presses something. present() returns at once, so those
 * tests work on the open dialog directly and read the answer from the callback. An answer is the
 * index of a button in the alert's own list, counted from 0.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/QtPrompter.h"
#include "support/qt/ShownTitle.h"

namespace lumora::platform {
namespace {

using testing::shownTitle;

TEST(QtPrompterTest, ButtonsAndTextsShowAmpersandsAndAngleBracketsAsTheyAre) {
    QtPrompter prompter;
    QStringList buttonTitles;
    bool plainTexts = false;
    // Runs inside the dialog's own event loop, as the user would: read the dialog, then press
    // "Save & Quit".
    QTimer::singleShot(0, [&] {
        auto* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QPushButton* saveAndQuit = nullptr;
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            buttonTitles.append(shownTitle(button->text()));
            EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty());
            if (buttonTitles.back() == QStringLiteral("Save & Quit")) {
                saveAndQuit = button;
            }
        }
        // Set only once the dialog has been reached, so the check at the end also fails if the
        // callback never got this far. A single label in another format then turns it false for
        // good.
        plainTexts = true;
        for (auto* label : dialog->findChildren<QLabel*>()) {
            // A label left on Qt's automatic format would render the <b> in the message as bold
            // instead of showing it. Empty labels have nothing to render and are let through.
            plainTexts =
                plainTexts && (label->text().isEmpty() || label->textFormat() == Qt::PlainText);
        }
        // The dialog has to end on either path, because runModal() does not return while it is
        // open.
        if (saveAndQuit) {
            saveAndQuit->click();
        } else {
            dialog->close();
        }
    });
    const auto response = prompter.runModal(Alert{
        .message = "Save <b>Studio & Co</b> before quitting?",
        .informativeText = "R&D <i>folder</i>",
        .buttons = {"Save & Quit", "Quit Without Saving", "Cancel"},
    });
    EXPECT_EQ(response.buttonIndex, 0);
    // The order in which findChildren() meets the buttons is not the alert's order, so both sides
    // are compared sorted.
    buttonTitles.sort();
    EXPECT_EQ(buttonTitles,
              (QStringList{QStringLiteral("Cancel"), QStringLiteral("Quit Without Saving"),
                           QStringLiteral("Save & Quit")}));
    EXPECT_TRUE(plainTexts);
}

// Compares the title as shown, since the raw button text holds its ampersands in escaped form.
// Gives null when no button matches.
QPushButton* buttonTitled(QWidget& dialog, const QString& title) {
    for (auto* button : dialog.findChildren<QPushButton*>()) {
        if (shownTitle(button->text()) == title) {
            return button;
        }
    }
    return nullptr;
}

// The indexes count from 0: the disabled button 1 is "Allow Control" and the escape button 2 is
// "Don't Allow".
const Alert kAccessAlert{.message = "Phone Wants to Connect",
                         .buttons = {"Allow View Only", "Allow Control", "Don't Allow"},
                         .disabledButtons = {1},
                         .escapeButton = 2};

TEST(QtPrompterTest, APresentedAlertSitsOnTheVisibleWindowAndEscapeAnswersItsEscapeButton) {
    QtPrompter prompter;
    QWidget strip;
    // The strip must be visible before the alert is presented, or the alert would have no window
    // to sit on.
    strip.show();
    const auto window = std::make_shared<QtAlertWindow>(&strip);
    std::optional<AlertResponse> answer;
    prompter.present(kAccessAlert, window, [&](AlertResponse response) { answer = response; });

    // It returned at once: the dialog is open, modal to the strip only, and waits.
    auto dialogs = strip.findChildren<QDialog*>();
    // The dialog is found as a child of the strip, which is what ties it to that window.
    ASSERT_EQ(dialogs.size(), 1);
    QDialog& dialog = *dialogs.front();
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_FALSE(answer.has_value());
    EXPECT_FALSE(buttonTitled(dialog, QStringLiteral("Allow Control"))->isEnabled());
    EXPECT_TRUE(buttonTitled(dialog, QStringLiteral("Allow View Only"))->isEnabled());

    dialog.reject();  // what Escape does
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->buttonIndex, 2);
}

TEST(QtPrompterTest, WithoutAVisibleWindowTheAlertIsApplicationModalAndDismissingItAnswersNothing) {
    QtPrompter prompter;
    std::optional<AlertResponse> answer;
    auto hidden = std::make_shared<QtAlertWindow>(nullptr);
    const auto dismiss =
        prompter.present(kAccessAlert, hidden, [&](AlertResponse response) { answer = response; });
    // A QPointer turns null when its widget is destroyed, so the deletion can be checked without
    // touching a dead object.
    QPointer<QWidget> dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->parentWidget(), nullptr);

    dismiss();
    // Dismissing leaves the deletion to the event loop, so the pending deletion is carried out
    // here before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(answer.has_value());
    dismiss();  // a second time changes nothing
}

// Sends both halves of a keystroke, because a Qt button answers Space on the release and not on
// the press.
void typeKey(QWidget& target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
}

// The keys press what the keyboard is on: the focused button, else (a text field focused) the
// default one, which still shows as default; Escape the escape button.
TEST(QtPrompterTest, KeysPressTheFocusedButtonAndReturnInTheFieldPressesTheDefault) {
    const Alert alert{.message = "Save Lumora Preset",
                      .buttons = {"Save & Quit", "Quit Without Saving", "Cancel"},
                      .accessory = {.kind = AlertAccessory::Kind::textField,
                                    .text = "Shoot",
                                    .placeholder = "Preset name"},
                      .escapeButton = 1};
    struct Case {
        std::string focused;  // a button's title, or "field"
        int key;
        // The index runModal() should return. Escape gives 1 even with "Cancel" (index 2) focused,
        // because the alert names button 1 as its escape button, while Return in the field gives
        // 0, the default button.
        int pressed;
    };
    const std::vector<Case> cases = {
        {"Save & Quit", Qt::Key_Return, 0},
        {"Quit Without Saving", Qt::Key_Return, 1},
        {"Cancel", Qt::Key_Return, 2},
        {"Save & Quit", Qt::Key_Space, 0},
        {"Quit Without Saving", Qt::Key_Space, 1},
        {"Cancel", Qt::Key_Space, 2},
        {"Quit Without Saving", Qt::Key_Enter, 1},
        {"field", Qt::Key_Return, 0},
        {"field", Qt::Key_Escape, 1},
        {"Cancel", Qt::Key_Escape, 1},
    };
    QtPrompter prompter;
    for (const auto& [focused, keyCode, pressed] : cases) {
        SCOPED_TRACE(focused + " with key " + std::to_string(keyCode));
        bool defaultShown = false;
        QString fieldName;
        QTimer::singleShot(0, [&, focused = focused, keyCode = keyCode] {
            auto* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto* field = dialog->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            fieldName = field->accessibleName();
            // The keyboard passes over another button first, as a user tabbing does.
            buttonTitled(*dialog, QStringLiteral("Cancel"))->setFocus(Qt::TabFocusReason);
            QWidget* target = focused == "field"
                                  ? static_cast<QWidget*>(field)
                                  : buttonTitled(*dialog, QString::fromStdString(focused));
            ASSERT_NE(target, nullptr);
            target->setFocus(Qt::TabFocusReason);
            if (focused == "field") {
                // "Cancel" had the focus a moment ago, so this checks that the default mark is on
                // "Save & Quit" once the field has the keyboard.
                defaultShown = buttonTitled(*dialog, QStringLiteral("Save & Quit"))->isDefault();
            }
            typeKey(*target, keyCode);
            // A key that pressed nothing leaves the dialog open. Closing it here lets runModal()
            // return, so the remaining cases still run.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the key pressed no button";
                dialog->close();
            }
        });
        EXPECT_EQ(prompter.runModal(alert).buttonIndex, pressed);
        // The field's placeholder also serves as its accessible name.
        EXPECT_EQ(fieldName, QStringLiteral("Preset name"));
        if (focused == "field") {
            EXPECT_TRUE(defaultShown);
        }
    }
}

}  // namespace
}  // namespace lumora::platform
