/*
 * Drives the dialog in which a user picks the folders a mobile device may browse, with a scripted
 * file chooser in place of a real picker. The fixture queues a chooser answer, clicks the dialog's
 * add button and collects the reported outcomes in one vector, so a test can check both what the
 * dialog lists and what it finally answers. The last test goes through the presentation object
 * instead and has to find the dialog among the application's top-level widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <filesystem>
#include <optional>
#include <vector>

#include "support/ScriptedFileChooser.h"
#include "ui/mobile/HelperFolderApprovalDialog.h"

namespace lumora::ui {
namespace {

namespace fs = std::filesystem;
using Outcome = mobile::HelperFolderApprovalCoordinator::Outcome;

class HelperFolderApprovalDialogTest : public ::testing::Test {
protected:
    HelperFolderApprovalDialog& makeDialog() {
        dialog = new HelperFolderApprovalDialog(
            "Studio iPhone", chooser, "/home/studio",
            [this](Outcome outcome) { answers.push_back(std::move(outcome)); });
        // Qt deletes the dialog after it closes, which is why the fixture holds it in a QPointer:
        // that turns null instead of dangling.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return *dialog;
    }

    void addFolder(const fs::path& folder) {
        // The answer has to be queued before the click that asks for it. A click with no answer
        // queued leaves the picker open, which the closing test below makes use of.
        chooser.answer(folder);
        dialog->addButton()->click();
    }

    platform::ScriptedFileChooser chooser;
    QPointer<HelperFolderApprovalDialog> dialog;
    // Filled by the dialog's callback alone, so an empty vector shows that nothing has been
    // answered yet.
    std::vector<Outcome> answers;
};

TEST_F(HelperFolderApprovalDialogTest, NamesTheDeviceAndSaysWhatApprovalAllows) {
    auto& shown = makeDialog();
    EXPECT_EQ(shown.windowTitle(), "File & Folder Access for Studio iPhone");
    EXPECT_EQ(shown.messageLabel()->text(),
              "Choose the folders or drives this device may browse and compare. This does not "
              "allow deleting or moving files. This selection replaces any previous folder "
              "approval for this device.");
    EXPECT_EQ(shown.allowButton()->text(), "Allow Selected Folders");
    EXPECT_EQ(shown.parentWidget(), nullptr) << "free-standing";
    // The line break comes out as a space, so a device's name cannot spread the title over two
    // lines.
    EXPECT_EQ(helperFolderApprovalTitle("Evil\nOK to allow"),
              "File & Folder Access for Evil OK to allow")
        << "a device's name is shown on one line";
}

TEST_F(HelperFolderApprovalDialogTest, BuildsTheListAndAllowsItInTheOrderChosen) {
    auto& shown = makeDialog();
    EXPECT_FALSE(shown.allowButton()->isEnabled()) << "nothing chosen yet";
    EXPECT_FALSE(shown.removeButton()->isEnabled());

    addFolder("/Shoots/Day 2");
    ASSERT_EQ(chooser.shown().size(), 1u);
    const auto& request = chooser.shown()[0]->request;
    EXPECT_EQ(request.kind, platform::FileChooserRequest::Kind::folder);
    EXPECT_EQ(request.startFolder, fs::path("/home/studio"));
    addFolder("/Shoots/Day 1");
    // Day 2 is picked a second time here; the list below must keep it once, at its first place.
    addFolder("/Shoots/Day 2");
    addFolder("/Archive");
    chooser.answer(std::nullopt);
    shown.addButton()->click();
    // Request 1 is the second pick, made when /Shoots/Day 2 was the last folder added, so it
    // starts in that folder's parent.
    EXPECT_EQ(chooser.shown()[1]->request.startFolder, fs::path("/Shoots"))
        << "the next pick starts beside the last";
    EXPECT_EQ(shown.chosenFolders(),
              (std::vector<fs::path>{"/Shoots/Day 2", "/Shoots/Day 1", "/Archive"}))
        << "a folder once, a cancelled pick adds nothing";

    // Item 1 is /Shoots/Day 1, so taking it out leaves Day 2 and Archive in their order.
    shown.folderList()->item(1)->setSelected(true);
    EXPECT_TRUE(shown.removeButton()->isEnabled());
    shown.removeButton()->click();
    // Removing a folder only edits the list; an outcome comes with the Allow button.
    EXPECT_TRUE(answers.empty());
    shown.allowButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(answers, std::vector{Outcome::selected({"/Shoots/Day 2", "/Archive"})});
    // Qt defers the deletion, so after closing the dialog may be gone or merely hidden, and both
    // count as closed.
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
}

TEST_F(HelperFolderApprovalDialogTest, CancelEscapeAndDismissal) {
    struct Case {
        const char* name;
        std::function<void(HelperFolderApprovalDialog&)> close;
        std::vector<Outcome> answers;
    };
    const std::vector<Case> cases{
        {"Cancel", [](auto& shown) { shown.cancelButton()->click(); }, {Outcome::cancelled()}},
        {"Escape",
         [](auto& shown) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&shown, &escape);
         },
         {Outcome::cancelled()}},
        {"dismissed", [](auto& shown) { shown.dismiss(); }, {}},
    };
    for (const auto& current : cases) {
        SCOPED_TRACE(current.name);
        // The cases share one fixture, so an answer left from the case before would spoil the
        // comparison.
        answers.clear();
        auto& shown = makeDialog();
        addFolder("/Shoots");
        // A picker still up goes with the chooser.
        shown.addButton()->click();
        ASSERT_EQ(chooser.openCount(), 1u);
        current.close(shown);
        QApplication::processEvents();
        EXPECT_EQ(answers, current.answers);
        EXPECT_EQ(chooser.openCount(), 0u);
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    }
}

TEST_F(HelperFolderApprovalDialogTest, ThePresentationShowsRaisesAndDismissesTheDialog) {
    auto presentation = helperFolderApprovalDialogPresentation("Studio iPad", chooser);
    presentation.show([this](Outcome outcome) { answers.push_back(std::move(outcome)); });
    // The presentation does not hand out its dialog, so this looks for one. Asking for visibility
    // skips a dialog that has closed but is not deleted yet.
    const auto findShown = [] {
        for (auto* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<HelperFolderApprovalDialog*>(widget);
                found != nullptr && found->isVisible()) {
                return QPointer(found);
            }
        }
        return QPointer<HelperFolderApprovalDialog>();
    };
    const auto shown = findShown();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown->windowTitle(), "File & Folder Access for Studio iPad");
    shown->addButton()->click();
    EXPECT_EQ(chooser.shown().back()->request.startFolder, helperFolderApprovalStartFolder());

    presentation.bringForward();
    EXPECT_TRUE(shown->isVisible());
    presentation.dismiss();
    QApplication::processEvents();
    EXPECT_TRUE(findShown().isNull());
    EXPECT_TRUE(answers.empty()) << "a dismissed chooser does not answer";
    // Both calls must do no harm once the dialog has been dismissed.
    presentation.dismiss();
    presentation.bringForward();
}

}  // namespace
}  // namespace lumora::ui
