#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/QtPrompter.h"

namespace lumora::platform {
namespace {

// What Qt draws for a button title: the title without its mnemonic markers.
QString shownTitle(const QString& title) {
    return QAction(title).iconText();
}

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

}  // namespace
}  // namespace lumora::platform
