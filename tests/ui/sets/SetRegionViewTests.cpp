/*
 * Exercises the region where a workspace picks its Sets, edits their names and notes and chooses
 * its session. The fixture's model() opens the view model and region() puts the view in a window
 * of its own, so a test can prepare state before the view exists; openSetPopover() and row() lead
 * on to the controls in the popover. Input goes in as clicks, key events and model calls, and
 * results are read from the model's state as well as from the widgets. Where a test depends on
 * background reads, it holds, counts and releases them through the fixture.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/kit/FittedLabel.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverInitialFocusClearer.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/sets/SetNotesPopover.h"
#include "ui/sets/SetPopover.h"
#include "ui/sets/SetRegionView.h"
#include "ui/sets/SetSlotRow.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

const QString softHyphen = QStringLiteral("\u00ad");

// Types as the keyboard would, so the widgets see user edits.
void typeInto(QWidget* widget, const QString& text) {
    // Sends one press for each UTF-16 unit with key code 0, so the widget has nothing but the text
    // to act on. The presses go straight to the given widget, whether or not it has focus.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
    }
}

void pressKey(QWidget* widget, Qt::Key key) {
    // The event carries no text, and no release follows it.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

class SetRegionViewTest : public WorkspaceFixture {
protected:
    DockViewModel& model() {
        if (viewModel == nullptr) {
            viewModel = &open();
        }
        return *viewModel;
    }

    // Builds the window and the view on the first call. The view is a child of the window, which
    // deletes it, so the fixture keeps a plain pointer.
    ui::SetRegionView& region() {
        if (!view) {
            window = std::make_unique<QWidget>();
            window->resize(220, 66);
            view = new ui::SetRegionView(model(), runLoop, window.get());
            view->setGeometry(0, 0, 220, 66);
            window->show();
        }
        return *view;
    }

    ui::SetPopover& openSetPopover() {
        region().sessionButton().click();
        // Non-fatal checks, because the ASSERT_ macros return without a value and do not compile
        // in a function that returns a reference.
        EXPECT_TRUE(region().isShowingSetPopover());
        auto* popover = region().setPopover();
        EXPECT_NE(popover, nullptr);
        return *popover;
    }

    // Looks a row up by its slot, not by its position. When no row fits it records a failure and
    // returns the first row, because a reference needs an object; the list must not be empty.
    ui::SetSlotRow& row(ui::SetPopover& popover, int slot) {
        for (auto* row : popover.rows()) {
            if (row->slot() == slot) {
                return *row;
            }
        }
        ADD_FAILURE() << "no row for Set " << slot;
        return *popover.rows().front();
    }

    static void dropRemovedRows() {
        // Widgets released with deleteLater() live until a DeferredDelete event is handled.
        // Sending those events here deletes such rows at once, so the checks that follow see the
        // final state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    DockViewModel* viewModel = nullptr;
    std::unique_ptr<QWidget> window;
    ui::SetRegionView* view = nullptr;
};

TEST_F(SetRegionViewTest, SessionButtonShowsTheAssignedSessionReadyToWrap) {
    EXPECT_EQ(region().sessionLabel().text(), QStringLiteral("SELECT\nSESSION"));
    model().sessions().assignSession(openSession("Ab Cd.cosessiondb"));
    EXPECT_EQ(region().sessionLabel().text(), QStringLiteral("A") + softHyphen + "b" + softHyphen +
                                                  QStringLiteral("\u00a0C") + softHyphen + "d");
}

TEST_F(SetRegionViewTest, NotesMarkerFollowsTheSelectedSetsNotes) {
    auto& notes = region().notesButton();
    // Renders the button anew at each call, so the marker is compared by its pixels and not
    // through a property.
    const auto colour = [&] { return notes.grab().toImage(); };
    const QImage unmarked = colour();
    model().setTexts().setNotes(" \n ", model().sets().selectedSetSlot());
    EXPECT_EQ(colour(), unmarked) << "blank notes leave the label grey";

    model().setTexts().setNotes("Fan left", model().sets().selectedSetSlot());
    const QImage marked = colour();
    EXPECT_NE(marked, unmarked);

    // The new Set becomes the selected one, so the marker disappears without the first Set's notes
    // being touched.
    const auto second = model().sets().addSet(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(colour(), unmarked) << "a Set without notes";
    model().sets().selectSet(1);
    EXPECT_EQ(colour(), marked);
}

TEST_F(SetRegionViewTest, NotesPopoverSharesTheViewModelsOpenFlag) {
    auto& texts = model().setTexts();
    region().notesButton().click();
    EXPECT_TRUE(texts.state().isSetNotesPopoverOpen);
    EXPECT_TRUE(region().notesPopoverWindow().isPresented());

    region().notesButton().click();
    EXPECT_FALSE(texts.state().isSetNotesPopoverOpen);
    EXPECT_FALSE(region().notesPopoverWindow().isPresented());

    // Another view opening it shows it here; Done and a dismissal write false back.
    texts.setSetNotesPopoverOpen(true);
    EXPECT_TRUE(region().notesPopoverWindow().isPresented());
    region().notesPopover()->doneButton().click();
    EXPECT_FALSE(texts.state().isSetNotesPopoverOpen);
    EXPECT_FALSE(region().notesPopoverWindow().isPresented());

    texts.setSetNotesPopoverOpen(true);
    region().notesPopoverWindow().hide();
    EXPECT_FALSE(texts.state().isSetNotesPopoverOpen);
}

TEST_F(SetRegionViewTest, NotesPopoverWritesEveryKeystrokeOfTheSelectedSet) {
    model().settings().modifySettings([](OrvoSettings& settings) {
        // Gives slot 1 the display number 3: the heading shows 3, while the notes below are still
        // stored under key 1.
        settings.setDisplayNumbersBySession[1] = {{1, 3}};
    });
    // Typed into while open: a closed popover's content catches up only as it opens.
    region().notesButton().click();
    ASSERT_TRUE(region().notesPopoverWindow().isPresented());
    auto& popover = *region().notesPopover();
    EXPECT_EQ(popover.header().text(), QStringLiteral("SET 3 NOTES"));
    EXPECT_FALSE(popover.clearButton().isEnabled());

    typeInto(&popover.cameraHeightField(), QStringLiteral("1.4"));
    EXPECT_EQ(model().setTexts().state().setNotesMeasurements.at(1).cameraHeight, "1.4");
    popover.notesEditor().setFocus();
    // The editor keeps the blanks though nothing is stored, so the letters typed next follow them
    // and the stored text becomes two blanks and Fan.
    typeInto(&popover.notesEditor(), QStringLiteral("  "));
    EXPECT_FALSE(model().setTexts().state().setNotes.contains(1)) << "blanks alone store nothing";
    EXPECT_EQ(popover.notesEditor().toPlainText(), QStringLiteral("  "));
    typeInto(&popover.notesEditor(), QStringLiteral("Fan"));
    EXPECT_EQ(model().setTexts().state().setNotes.at(1), "  Fan");
    EXPECT_TRUE(popover.clearButton().isEnabled());

    // Clear removes the notes but leaves the camera height, which is stored apart from them.
    popover.clearButton().click();
    EXPECT_FALSE(model().setTexts().state().setNotes.contains(1));
    EXPECT_EQ(model().setTexts().state().setNotesMeasurements.at(1).cameraHeight, "1.4");

    // Adding a Set selects it, so the open popover has to empty its fields for the new one.
    const auto other = model().sets().addSet(1);
    ASSERT_TRUE(other);
    EXPECT_TRUE(popover.cameraHeightField().text().isEmpty()) << "follows the selected Set";
    EXPECT_TRUE(popover.notesEditor().toPlainText().isEmpty());
}

TEST_F(SetRegionViewTest, ChoosingASetClosesThePopoverWhileAddingAndRemovingKeepIt) {
    auto& popover = openSetPopover();
    ASSERT_EQ(popover.rows().size(), 1u);
    // The last remaining Set cannot be removed.
    EXPECT_FALSE(row(popover, 1).removeButton().isEnabled());
    EXPECT_EQ(popover.addRow().title(), QStringLiteral("1 set"));

    popover.addRow().addButton().click();
    ASSERT_EQ(popover.rows().size(), 2u);
    EXPECT_TRUE(region().isShowingSetPopover());
    EXPECT_EQ(popover.addRow().title(), QStringLiteral("2 sets"));
    const int added = popover.rows().back()->slot();

    row(popover, added).removeButton().click();
    dropRemovedRows();
    EXPECT_EQ(model().sets().setSlots(), (std::vector<int>{1}));
    EXPECT_TRUE(region().isShowingSetPopover());
    EXPECT_TRUE(prompter.shown().empty()) << "an empty Set goes without asking";

    popover.addRow().addButton().click();
    row(popover, 1).selectButton().click();
    EXPECT_EQ(model().sets().selectedSetSlot(), 1);
    EXPECT_FALSE(region().isShowingSetPopover());
    EXPECT_FALSE(region().setPopoverWindow().isPresented());
}

TEST_F(SetRegionViewTest, AddingStopsAtTenSets) {
    // One Set exists from the start, so counting from 1 adds one fewer than maxSetSlots.
    for (int count = 1; count < DockViewModel::maxSetSlots; ++count) {
        model().sets().addSet(1);
    }
    auto& popover = openSetPopover();
    EXPECT_EQ(popover.addRow().title(), QStringLiteral("10 sets"));
    EXPECT_FALSE(popover.addRow().addButton().isEnabled());
}

TEST_F(SetRegionViewTest, RemovingASetWithSavedInformationAsksFirst) {
    const auto noted = model().sets().addSet(1);
    ASSERT_TRUE(noted);
    model().setTexts().setNotes("Fan left", *noted);
    auto& popover = openSetPopover();

    // The answer is set before the click, because the prompt is asked and answered while the click
    // runs.
    prompter.pressButton(1);  // Cancel
    row(popover, *noted).removeButton().click();
    ASSERT_EQ(prompter.shown().size(), 1u);
    const auto& asked = prompter.shown().front();
    EXPECT_EQ(asked.message, "Delete SET 2?");
    EXPECT_EQ(asked.informativeText, "There is information saved on this set");
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    EXPECT_EQ(model().sets().setSlots().size(), 2u);
    EXPECT_EQ(model().setTexts().state().setNotes.at(*noted), "Fan left");

    prompter.pressButton(0);  // Delete
    row(popover, *noted).removeButton().click();
    dropRemovedRows();
    EXPECT_EQ(model().sets().setSlots(), (std::vector<int>{1}));
    EXPECT_FALSE(model().setTexts().state().setNotes.contains(*noted));
}

TEST_F(SetRegionViewTest, FieldsAndTheSessionButtonSayWhatTheyAre) {
    const auto nameOf = [](QWidget& widget) {
        return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name);
    };
    auto& setPopover = openSetPopover();
    EXPECT_EQ(nameOf(row(setPopover, 1).nameField()), QStringLiteral("Set name"));
    region().notesButton().click();
    auto& notes = *region().notesPopover();
    EXPECT_EQ(nameOf(notes.cameraHeightField()), QStringLiteral("Camera Height"));
    EXPECT_EQ(nameOf(notes.distanceField()), QStringLiteral("Distance to Subject"));
    EXPECT_EQ(nameOf(notes.notesEditor()), QStringLiteral("Additional notes"));

    // The SESSION heading is the session button's label.
    auto* button = QAccessible::queryAccessibleInterface(&region().sessionButton());
    // Each relation pairs the related interface with its kind, so first is the heading's
    // interface. The size is asserted before front(), which needs a list that is not empty.
    const auto labels = button->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), QStringLiteral("SESSION"));
}

TEST_F(SetRegionViewTest, RenameFieldStoresEveryKeystroke) {
    auto& popover = openSetPopover();
    auto& field = row(popover, 1).nameField();
    field.setFocus();
    // The whole text is selected so that the first key replaces what the field already shows.
    field.selectAll();
    typeInto(&field, QStringLiteral("Ab"));
    EXPECT_EQ(model().setTexts().state().setNames.at(1), "Ab");
    pressKey(&field, Qt::Key_Backspace);
    EXPECT_EQ(model().setTexts().state().setNames.at(1), "A");
    field.selectAll();
    typeInto(&field, QStringLiteral(" "));
    EXPECT_FALSE(model().setTexts().state().setNames.contains(1)) << "blank removes the name";
    EXPECT_EQ(field.text(), QStringLiteral(" ")) << "the field keeps what is being typed";
}

TEST_F(SetRegionViewTest, OpeningAsksForTheOpenSessionsOnceAtATime) {
    // Held before the view model opens, then released, so the calls from opening are done and the
    // count below covers the popover's read alone.
    holdBridgeCalls();
    model();
    releaseBridgeCalls();
    auto& popover = openSetPopover();
    runLoop.runUntilIdle();
    EXPECT_TRUE(model().sessions().isRefreshingOpenCaptureOneSessions());
    const auto pending = queuedExecutor.pendingCount();
    EXPECT_EQ(pending, 1u);

    // Three more occasions to read: the refresh button and two further clicks on the session
    // button. The count of 1 must not grow.
    popover.refreshButton().click();
    region().sessionButton().click();
    region().sessionButton().click();
    runLoop.runUntilIdle();
    EXPECT_EQ(queuedExecutor.pendingCount(), pending) << "no second read while one runs";

    // Opened while the read is still waiting, and found by it, since the read runs at the release.
    openSession("Beauty");
    releaseBridgeCalls();
    EXPECT_FALSE(model().sessions().isRefreshingOpenCaptureOneSessions());
    EXPECT_EQ(model().sessions().state().openCaptureOneSessions.size(), 1u);
}

TEST_F(SetRegionViewTest, ChooserNotesWhereSessionsAreAssignedAndReassigns) {
    // A second workspace, which the notes below call Slot 2, holds one of the two open sessions.
    auto& second = open(DockViewModelRole::secondaryWindow);
    const auto held = openSession("Held");
    const auto free = openSession("Free");
    second.sessions().assignSession(held);
    model().sessions().setOpenCaptureOneSessions({held, free});
    auto& popover = openSetPopover();
    runLoop.runUntilIdle();
    popover.sessionButton().click();
    ASSERT_TRUE(popover.isSessionSelectorExpanded());
    // The attribute keeps mouse events from the panel and its children, so a click on the
    // chooser's page cannot press a Set under it.
    EXPECT_TRUE(popover.setsPanel().testAttribute(Qt::WA_TransparentForMouseEvents));

    auto rows = popover.chooser().rows();
    // Row 0 unassigns, and the sessions follow in the order of the open list.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0]->isChecked()) << "no session here: the unassign row is checked";
    EXPECT_EQ(rows[1]->text(), QStringLiteral("Held"));
    const auto detail = [](QAbstractButton* row) { return row->property("detail").toString(); };
    EXPECT_EQ(detail(rows[1]), QStringLiteral("Assigned to Slot 2 - selecting will reassign"));
    EXPECT_EQ(detail(rows[2]), QStringLiteral("Free"));

    // A session belongs to one slot at a time here, so choosing it for slot 1 takes it away from
    // slot 2.
    rows[1]->click();
    EXPECT_EQ(model().sessions().currentSessionAssignment()->sessionID, held.sessionID);
    EXPECT_FALSE(model().sessions().state().sessionAssignments.contains(2))
        << "taken from workspace 2";
    EXPECT_FALSE(popover.isSessionSelectorExpanded());
    EXPECT_TRUE(region().isShowingSetPopover()) << "the chooser closes, not the popover";

    popover.sessionButton().click();
    rows = popover.chooser().rows();
    EXPECT_TRUE(rows[1]->isChecked());
    EXPECT_EQ(detail(rows[1]), QStringLiteral("Assigned to this slot"));
    rows[0]->click();
    EXPECT_FALSE(model().sessions().currentSessionAssignment());
}

TEST_F(SetRegionViewTest, ChooserSaysWhenNoSessionIsOpen) {
    auto& popover = openSetPopover();
    runLoop.runUntilIdle();
    popover.setSessionSelectorExpanded(true);
    EXPECT_TRUE(popover.chooser().showsNoSessionsNote());
    EXPECT_EQ(popover.chooser().rows().size(), 1u);
    popover.chooser().backButton().click();
    EXPECT_FALSE(popover.isSessionSelectorExpanded());
}

TEST_F(SetRegionViewTest, FocusClearerMovesTheFocusFromTheRenameFieldToTheFirstControlOnce) {
    auto& popover = openSetPopover();
    auto* clearer = popover.findChild<ui::PopoverInitialFocusClearer*>();
    ASSERT_NE(clearer, nullptr);
    // The first try has already happened at this point, and more follow for a short while. Focus
    // given to the name field is therefore taken back within 0.2 seconds of the run loop's time.
    EXPECT_TRUE(clearer->didClearInitialFocus());
    auto& field = row(popover, 1).nameField();
    field.setFocus();
    runLoop.advance(0.2);
    auto* first = ui::firstControl(*popover.window());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, clearer) << "a control, not the unnamed filler";
    EXPECT_TRUE(first->hasFocus()) << "the later tries take the focus back";
    EXPECT_FALSE(field.hasFocus());

    // Once its tries are over, a field the user clicks keeps the focus.
    field.setFocus();
    // A full second passes without the focus moving, which shows that no tries are left.
    runLoop.advance(1);
    EXPECT_TRUE(field.hasFocus());
}

TEST_F(SetRegionViewTest, NotesOpenOnCameraHeightSoAValueTypedAtOnceLandsThere) {
    region().window()->activateWindow();
    region().notesButton().setFocus(Qt::TabFocusReason);
    pressKey(&region().notesButton(), Qt::Key_Space);
    // pressKey() sends the press alone, and the button opens its popover on the release.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&region().notesButton(), &release);
    ASSERT_TRUE(region().notesPopoverWindow().isPresented());
    auto& popover = *region().notesPopover();
    // The popover has to put the focus there by itself, since the test has typed and clicked
    // nothing in it.
    ASSERT_EQ(QApplication::focusWidget(), &popover.cameraHeightField());

    typeInto(QApplication::focusWidget(), QStringLiteral("5 ft"));
    EXPECT_EQ(model().setTexts().state().setNotesMeasurements.at(1).cameraHeight, "5 ft");
    EXPECT_TRUE(region().notesPopoverWindow().isPresented()) << "the space pressed nothing";
}

TEST_F(SetRegionViewTest, TabMovesOnFromTheNotesWhileCtrlTabTypesATab) {
    region().notesButton().click();
    auto& popover = *region().notesPopover();
    auto& notes = popover.notesEditor();
    notes.setFocus(Qt::TabFocusReason);
    typeInto(&notes, QStringLiteral("Fan"));
    // This event carries a tab as its text and the Ctrl modifier, unlike the plain Tab from
    // pressKey(). The editor must insert the first and leave the second to move the focus.
    QKeyEvent controlTab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier, QStringLiteral("\t"));
    QApplication::sendEvent(&notes, &controlTab);
    EXPECT_EQ(model().setTexts().state().setNotes.at(1), "Fan\t");
    EXPECT_TRUE(notes.hasFocus());

    pressKey(&notes, Qt::Key_Tab);
    EXPECT_TRUE(popover.clearButton().hasFocus()) << "Clear is reached forward";
    pressKey(&popover.clearButton(), Qt::Key_Tab);
    EXPECT_TRUE(popover.doneButton().hasFocus()) << "and Done after it, round the cycle";
}

TEST_F(SetRegionViewTest, TheChooserTakesTheKeyboardAndTheSetsUnderItTakeNoFocus) {
    auto& popover = openSetPopover();
    popover.sessionButton().setFocus(Qt::TabFocusReason);
    pressKey(&popover.sessionButton(), Qt::Key_Return);
    ASSERT_TRUE(popover.isSessionSelectorExpanded());
    // Asks the popover's window for its focus widget, which is known even while that window is not
    // active, unlike QApplication::focusWidget().
    QWidget* focused = popover.window()->focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(popover.chooser().isAncestorOf(focused)) << "the keyboard follows the page";

    // Every stop of the cycle is on the shown page.
    for (QWidget* stop : ui::inReadingOrder(*popover.window(), ui::takesTabFocus)) {
        EXPECT_TRUE(popover.chooser().isAncestorOf(stop)) << stop->objectName().toStdString();
    }
    EXPECT_FALSE(row(popover, 1).nameField().isVisible());

    // Closing the chooser must undo both effects: the focus returns and the Sets page is visible
    // again.
    popover.setSessionSelectorExpanded(false);
    EXPECT_TRUE(popover.sessionButton().hasFocus()) << "back on the button that opened it";
    EXPECT_TRUE(row(popover, 1).nameField().isVisible());
}

}  // namespace
}  // namespace lumora::testing
