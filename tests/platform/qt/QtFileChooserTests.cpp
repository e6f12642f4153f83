/*
 * Checks the file chooser by driving the real Qt dialog it shows. Each test calls choose, finds
 * the visible dialog among the application's windows, then accepts, rejects or dismisses it and
 * runs the event loop once. The answers collect in a list, so the tests see both what was answered
 * and how often.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>

#include "platform/qt/QtFileChooser.h"
#include "support/TemporaryDirectory.h"

namespace lumora::platform {
namespace {

using testing::TemporaryDirectory;

// Only visible dialogs count, because a closed one may still exist until Qt deletes it. Null means
// that no panel is open.
QFileDialog* shownFileDialog() {
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

TEST(QtFileChooserTest, AFolderPanelShowsItsTextsAndAnswersOnceWithTheChoice) {
    TemporaryDirectory folder;
    std::filesystem::create_directories(folder / "Capture");
    QtFileChooser chooser;
    // An entry without a path is a cancelled panel; an empty list means no answer yet.
    std::vector<std::optional<std::filesystem::path>> answers;
    chooser.choose(FileChooserRequest{.title = "Folder 1",
                                      .message = "Choose the capture folder to compare.",
                                      .prompt = "Use Folder",
                                      .startFolder = folder.path()},
                   [&](auto path) { answers.push_back(path); });

    // Becomes null by itself if the dialog is deleted, so the test never holds a dangling pointer.
    QPointer<QFileDialog> dialog = shownFileDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Use Folder");
    EXPECT_EQ(dialog->windowTitle(), "Folder 1");
    bool messageShown = false;
    for (auto* label : dialog->findChildren<QLabel*>()) {
        // The message may be in any of the dialog's labels, so one match is enough.
        messageShown |= label->text() == "Choose the capture folder to compare.";
    }
    EXPECT_TRUE(messageShown);
    // choose returns while the panel is still open; the answer comes later through the callback.
    EXPECT_TRUE(answers.empty());

    dialog->selectFile(QString::fromStdString((folder / "Capture").string()));
    // Through the dialog base, as the accept button does.
    static_cast<QDialog*>(dialog.data())->accept();
    // Lets queued events run, so a late or second answer would show in the count.
    QApplication::processEvents();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(answers[0]->filename(), "Capture");
}

TEST(QtFileChooserTest, CancelAnswersNothingAndADismissedPanelNeverAnswers) {
    QtFileChooser chooser;
    std::vector<std::optional<std::filesystem::path>> answers;
    chooser.choose(FileChooserRequest{.kind = FileChooserRequest::Kind::file,
                                      .allowedExtensions = {"scpt", "applescript"}},
                   [&](auto path) { answers.push_back(path); });
    auto* dialog = shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    // Both patterns must share one filter, so files of either kind show together. Two filters
    // would be joined by a semicolon here.
    EXPECT_EQ(dialog->nameFilters().join(";"), "*.scpt *.applescript");
    dialog->reject();
    QApplication::processEvents();
    ASSERT_EQ(answers.size(), 1u);
    // Cancelling does call back, once, with no path.
    EXPECT_FALSE(answers[0].has_value());

    // choose returns a function that closes its panel.
    const auto dismiss =
        chooser.choose(FileChooserRequest{}, [&](auto path) { answers.push_back(path); });
    ASSERT_NE(shownFileDialog(), nullptr);
    dismiss();
    QApplication::processEvents();
    EXPECT_EQ(shownFileDialog(), nullptr);
    // The one entry is still the cancelled panel's; dismissing added none.
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
}  // namespace lumora::platform
