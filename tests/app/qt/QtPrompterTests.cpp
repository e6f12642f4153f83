#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <optional>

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
        plainTexts = true;
        for (auto* label : dialog->findChildren<QLabel*>()) {
            plainTexts =
                plainTexts && (label->text().isEmpty() || label->textFormat() == Qt::PlainText);
        }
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
    buttonTitles.sort();
    EXPECT_EQ(buttonTitles,
              (QStringList{QStringLiteral("Cancel"), QStringLiteral("Quit Without Saving"),
                           QStringLiteral("Save & Quit")}));
    EXPECT_TRUE(plainTexts);
}

QPushButton* buttonTitled(QWidget& dialog, const QString& title) {
    for (auto* button : dialog.findChildren<QPushButton*>()) {
        if (shownTitle(button->text()) == title) {
            return button;
        }
    }
    return nullptr;
}

const Alert kAccessAlert{.message = "Phone Wants to Connect",
                         .buttons = {"Allow View Only", "Allow Control", "Don't Allow"},
                         .disabledButtons = {1},
                         .escapeButton = 2};

TEST(QtPrompterTest, APresentedAlertSitsOnTheVisibleWindowAndEscapeAnswersItsEscapeButton) {
    QtPrompter prompter;
    QWidget strip;
    strip.show();
    const auto window = std::make_shared<QtAlertWindow>(&strip);
    std::optional<AlertResponse> answer;
    prompter.present(kAccessAlert, window, [&](AlertResponse response) { answer = response; });

    // It returned at once: the dialog is open, modal to the strip only, and waits.
    auto dialogs = strip.findChildren<QDialog*>();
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
    QPointer<QWidget> dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->parentWidget(), nullptr);

    dismiss();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(answer.has_value());
    dismiss();  // a second time changes nothing
}

}  // namespace
}  // namespace lumora::platform
