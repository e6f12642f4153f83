/*
 * These tests check how the hub's popovers behave for someone using the keyboard. The first works
 * the add buttons of the call sheet and shot list popovers with Space and answers the file chooser
 * with a cancel, a file, or nothing before the popover goes. The second checks that the first
 * control of a popover is not one that adds or clears files at once. Both run a table of popovers
 * against one model, so counts are compared with their value at the start of a case.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>

#include "ReferenceHubFixture.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/references/ReferenceHubCallSheetPopover.h"
#include "ui/references/ReferenceHubReferencePopover.h"
#include "ui/references/ReferenceHubShotListPopover.h"

namespace lumora::testing {
namespace {

class HubAddFileButtonTest : public ReferenceHubFixture {
protected:
    // Searches the whole widget tree below the popover, not just its direct children, and returns
    // the first button whose accessible name matches exactly. The result is null if there is none,
    // so callers check it before use.
    QAbstractButton* addButtonOf(QWidget& popover, const QString& name) {
        for (auto* button : popover.findChildren<QAbstractButton*>()) {
            if (button->accessibleName() == name) {
                return button;
            }
        }
        return nullptr;
    }

    // A Qt button clicks when Space is released, so the press alone would do nothing. sendEvent
    // delivers at once and takes no ownership, which is why both events can live on the stack.
    void pressSpace(QWidget& control) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(&control, &press);
        QApplication::sendEvent(&control, &release);
    }
};

TEST_F(HubAddFileButtonTest, CallSheetAndShotListAddAChosenFileByKeysAsADropWould) {
    // The factory and the counter take the model as an argument, so one loop can run the same
    // steps on different popover types and lists.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QWidget>(DockViewModel&)> make;
        QString button;
        std::string title;
        std::function<std::size_t(DockViewModel&)> count;
    };
    const std::vector<Case> cases = {
        {"call sheet",
         [](DockViewModel& model) {
             return std::make_unique<ui::ReferenceHubCallSheetPopover>(model);
         },
         "Add Call Sheet", "Add Call Sheet",
         [](DockViewModel& model) { return model.references().state().callSheetFiles.size(); }},
        {"shot list",
         [](DockViewModel& model) {
             return std::make_unique<ui::ReferenceHubShotListPopover>(model);
         },
         "Add Shot List", "Add Shot List",
         [](DockViewModel& model) { return model.references().state().shotListFiles.size(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto popover = c.make(model());
        popover->show();
        auto* add = addButtonOf(*popover, c.button);
        ASSERT_NE(add, nullptr);
        // TabFocus is compared as a whole mask, so a policy that shares only some of its bits does
        // not pass.
        EXPECT_EQ(add->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "Tab reaches it";
        EXPECT_TRUE(add->isVisible()) << "also while the list is empty";

        const auto before = c.count(model());
        // The chooser is shared by both cases, so only the difference from here says whether this
        // key press opened a panel.
        const auto shownBefore = fileChooser.shown().size();
        pressSpace(*add);
        ASSERT_EQ(fileChooser.shown().size(), shownBefore + 1);
        const auto& request = fileChooser.shown().back()->request;
        EXPECT_EQ(request.kind, platform::FileChooserRequest::Kind::file);
        EXPECT_EQ(request.title, c.title);

        // Cancelled: nothing added.
        ASSERT_TRUE(fileChooser.answerOpen(std::nullopt));
        // The answer is handled on the run loop, so the count is read only once the loop is idle.
        runLoop.runUntilIdle();
        EXPECT_EQ(c.count(model()), before);

        // The file is written before it is chosen, and its name comes from the case, for example
        // "call sheet.pdf", so the two cases do not use the same path.
        writeFile(folder / (std::string(c.name) + ".pdf"), "%PDF stand-in");
        pressSpace(*add);
        ASSERT_TRUE(fileChooser.answerOpen(folder / (std::string(c.name) + ".pdf")));
        runLoop.runUntilIdle();
        EXPECT_EQ(c.count(model()), before + 1);

        // A panel still open as the popover goes is closed with it.
        pressSpace(*add);
        // Exactly one open panel shows that the two answered ones are gone, so the zero after the
        // reset is due to the popover's destruction.
        ASSERT_EQ(fileChooser.openCount(), 1u);
        popover.reset();
        EXPECT_EQ(fileChooser.openCount(), 0u);
    }
}

TEST_F(HubAddFileButtonTest, APopoverNeverStartsOnAControlThatActsAtOnce) {
    // Files in every list, so each popover shows its clearing button.
    addFiles(ReferenceLibraryKind::referenceFiles, {"a.jpg"});
    // The call sheet and reference cases expect their clearing buttons to be among the possible
    // first controls, which needs files in those lists before the popovers are built.
    addFiles(ReferenceLibraryKind::callSheets, {"sheet.pdf"});
    addFiles(ReferenceLibraryKind::shotLists, {"shots.pdf"});
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QWidget>(DockViewModel&)> make;
        // Button titles that must not belong to the first control, since pressing Space there
        // would change the library straight away.
        std::vector<QString> acting;
    };
    const std::vector<Case> cases = {
        {"Call Sheet",
         [](DockViewModel& model) {
             return std::make_unique<ui::ReferenceHubCallSheetPopover>(model);
         },
         {"Clear"}},
        {"References",
         [](DockViewModel& model) {
             return std::make_unique<ui::ReferenceHubReferencePopover>(model);
         },
         {"Add from C1", "Clear References"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto popover = c.make(model());
        popover->show();
        // Lets work queued by showing the popover finish, so the controls are in their settled
        // state when the first one is looked up.
        runLoop.runUntilIdle();
        QWidget* first = ui::firstControl(*popover);
        ASSERT_NE(first, nullptr);
        const auto* button = qobject_cast<QAbstractButton*>(first);
        // The first control need not be a button. The title is then empty and the accessible name
        // is left to decide.
        const QString title = button != nullptr ? button->text() : QString();
        for (const auto& acting : c.acting) {
            EXPECT_NE(title, acting) << "starts on " << title.toStdString();
            EXPECT_NE(first->accessibleName(), acting);
        }
    }
}

}  // namespace
}  // namespace lumora::testing
