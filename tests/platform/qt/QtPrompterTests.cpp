/*
 * Runs alerts through a live QApplication event loop and checks which control has the keyboard
 * once they have closed. Since runModal blocks, its answer is queued as a zero-delay timer
 * beforehand and fires from inside the alert's loop, where it finds the visible dialog and sends
 * it a key. Each case starts from a new window with the focus on its middle control, lets pending
 * events drain, and then compares the focus widget. The last test does the same for a plain dialog
 * registered with QtFocusReturn.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/QtFocusReturn.h"
#include "platform/qt/QtPrompter.h"

namespace lumora::platform {
namespace {

// Takes the first visible QDialog among the top-level widgets, so it assumes that one dialog shows
// at a time. Null means none is up, which the chains use to check that no alert stayed open.
QDialog* shownAlert() {
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// How a test answers the alert on screen: a key to its focused control, as a user would.
void pressKey(int key) {
    // A fatal assertion leaves this function only; the test that called it goes on with the
    // failure recorded.
    QDialog* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    // focusWidget() on a dialog is the child that holds its focus, even while the window is not
    // active. An alert with no such child gets the key itself.
    QWidget* target = alert->focusWidget() != nullptr ? alert->focusWidget() : alert;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Answers the next alert once it shows, from inside its event loop.
void answerNextAlert(int key) {
    // Has to come before runModal, as nothing after that call runs until the alert is answered.
    // The key is captured by value because the timer fires after this function has returned.
    QTimer::singleShot(0, qApp, [key] { pressKey(key); });
}

// Activation and focus changes can post further events, so one turn may not carry them through.
// The fixed number of turns keeps the wait bounded.
void settle() {
    for (int turn = 0; turn < 5; ++turn) {
        QApplication::processEvents();
    }
}

// The strip stand-in: three controls, the focus on the middle one.
struct AskingWindow {
    // The controls below start without a parent; adding them to the window's layout makes the
    // window their owner, so they go when it does.
    QWidget window;
    QPushButton* first = new QPushButton(QStringLiteral("First"));
    QPushButton* asker = new QPushButton(QStringLiteral("Asker"));
    QLineEdit* last = new QLineEdit;

    AskingWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(asker);
        layout->addWidget(last);
        window.show();
        window.activateWindow();
        asker->setFocus();
        settle();
    }
};

// The position of a button in the list is the buttonIndex the tests compare: with "OK", "Cancel",
// Return gives 0 and Escape gives 1.
Alert question(std::vector<std::string> buttons, AlertAccessory accessory = {}) {
    return Alert{.message = "Question", .buttons = std::move(buttons), .accessory = accessory};
}

// The text is what the box opens with, so saving it with Return and no typing gives back "Shoot".
const AlertAccessory nameBox{.kind = AlertAccessory::Kind::textField, .text = "Shoot"};

// Both functions get the window as an argument because the table is built before the windows: each
// chain runs against one of its own.
struct Chain {
    const char* name;
    // Runs the alerts the chain asks, each answered by the keys the case gives.
    std::function<void(QtPrompter&, AskingWindow&)> ask;
    // The control the keyboard is on afterwards.
    std::function<QWidget*(AskingWindow&)> expected;
};

TEST(QtPrompterTest, EveryRunOfAlertsGivesTheKeyboardBackToTheControlThatAsked) {
    const std::vector<Chain> chains = {
        {"one alert, Escape",
         [](QtPrompter& prompter, AskingWindow&) {
             answerNextAlert(Qt::Key_Escape);
             EXPECT_EQ(prompter.runModal(question({"OK", "Cancel"})).buttonIndex, 1);
         },
         [](AskingWindow& window) -> QWidget* { return window.asker; }},
        {"quit question, name box cancelled, question again, Cancel",
         [](QtPrompter& prompter, AskingWindow&) {
             // Each answer is queued right before its own alert. Queued together, two zero-delay
             // timers could both fire in the first alert's loop and leave the second unanswered.
             answerNextAlert(Qt::Key_Return);
             // Inside a lambda a fatal assertion skips the rest of this chain's alerts, while the
             // focus checks in the loop below still run.
             ASSERT_EQ(
                 prompter.runModal(question({"Save & Quit", "Without", "Cancel"})).buttonIndex, 0);
             answerNextAlert(Qt::Key_Escape);
             ASSERT_EQ(prompter.runModal(question({"Save", "Cancel"}, nameBox)).buttonIndex, 1);
             answerNextAlert(Qt::Key_Escape);
             EXPECT_EQ(
                 prompter.runModal(question({"Save & Quit", "Without", "Cancel"})).buttonIndex, 2);
         },
         [](AskingWindow& window) -> QWidget* { return window.asker; }},
        {"name box saved, overwrite answered",
         [](QtPrompter& prompter, AskingWindow&) {
             answerNextAlert(Qt::Key_Return);
             const auto named = prompter.runModal(question({"Save", "Cancel"}, nameBox));
             ASSERT_EQ(named.buttonIndex, 0);
             EXPECT_EQ(named.text, "Shoot");
             answerNextAlert(Qt::Key_Return);
             EXPECT_EQ(prompter.runModal(question({"Overwrite", "Cancel"})).buttonIndex, 0);
         },
         [](AskingWindow& window) -> QWidget* { return window.asker; }},
        {"a presented alert, then a modal one asked from its answer",
         [](QtPrompter& prompter, AskingWindow& window) {
             auto shownOn = std::make_shared<QtAlertWindow>(&window.window);
             bool answered = false;
             // present returns before the alert is answered, so the key is sent directly further
             // down instead of through a timer. The handler may hold references to locals because
             // the answer arrives during this lambda.
             prompter.present(question({"Allow", "Deny"}), shownOn,
                              [&prompter, &answered](AlertResponse response) {
                                  answered = true;
                                  EXPECT_EQ(response.buttonIndex, 1);
                                  answerNextAlert(Qt::Key_Escape);
                                  prompter.runModal(question({"OK", "Cancel"}));
                              });
             settle();
             pressKey(Qt::Key_Escape);
             settle();
             // The handler's own expectations count for nothing if it is not called, so the call
             // itself is checked.
             EXPECT_TRUE(answered);
         },
         [](AskingWindow& window) -> QWidget* { return window.asker; }},
        {"the asking control went while the alert showed: the next one",
         [](QtPrompter& prompter, AskingWindow& window) {
             // The asker is hidden before the key closes the alert, so by then it can no longer
             // take the focus. The control after it in the window is the last one, not the first.
             QTimer::singleShot(0, qApp, [&window] {
                 window.asker->hide();
                 pressKey(Qt::Key_Escape);
             });
             prompter.runModal(question({"OK", "Cancel"}));
         },
         [](AskingWindow& window) -> QWidget* { return window.last; }},
    };
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain.name);
        AskingWindow window;
        // Without the focus on the asker beforehand, finding it there afterwards would prove
        // nothing.
        ASSERT_EQ(QApplication::focusWidget(), window.asker);
        QtPrompter prompter;
        chain.ask(prompter, window);
        settle();
        EXPECT_EQ(shownAlert(), nullptr);
        EXPECT_EQ(QApplication::activeWindow(), &window.window);
        EXPECT_EQ(QApplication::focusWidget(), chain.expected(window));
    }
}

TEST(QtPrompterTest, AnAlertAskedFromAClosedPopoverGivesTheKeyboardToItsAnchor) {
    AskingWindow window;
    // The anchor is the popover's parent widget. That link is what leads from the vanished button
    // back to the asker.
    auto* popover = new QWidget(window.asker, Qt::Popup);
    auto* remove = new QPushButton(QStringLiteral("Remove"), popover);
    popover->show();
    remove->setFocus();
    settle();
    QtPrompter prompter;
    // The popover closes while the alert is up, so the button that had the focus is hidden when
    // the alert ends.
    QTimer::singleShot(0, qApp, [popover] {
        popover->hide();
        pressKey(Qt::Key_Escape);
    });
    prompter.runModal(question({"Remove", "Cancel"}));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), window.asker);
}

// A sheet of our own outside the prompter (the Scripter's preset name, its error alert): each
// time it hides, the keyboard goes back to where it was as it showed, else to the control that
// opened it.
TEST(QtFocusReturnTest, AWindowThatHidesGivesTheKeyboardBackEachTime) {
    AskingWindow window;
    QDialog sheet;
    auto* field = new QLineEdit(&sheet);
    new QVBoxLayout(&sheet);
    sheet.layout()->addWidget(field);
    // Registered once, ahead of the first show, and expected to work for both rounds. The fallback
    // is a different control from the asker, so the two outcomes can be told apart.
    QtFocusReturn::returnAcross(sheet, window.last);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        sheet.show();
        sheet.activateWindow();
        field->setFocus();
        settle();
        // Proves that the sheet did take the keyboard; otherwise the asker could simply have kept
        // it.
        ASSERT_EQ(QApplication::focusWidget(), field);
        sheet.hide();
        settle();
        EXPECT_EQ(QApplication::activeWindow(), &window.window);
        EXPECT_EQ(QApplication::focusWidget(), window.asker);
    }

    // Shown while nothing had the keyboard (the popover it came from had just closed).
    window.asker->clearFocus();
    sheet.show();
    sheet.activateWindow();
    settle();
    sheet.hide();
    settle();
    // The asker remembered in the two earlier rounds must not be used again here.
    EXPECT_EQ(QApplication::focusWidget(), window.last);
}

}  // namespace
}  // namespace lumora::platform
