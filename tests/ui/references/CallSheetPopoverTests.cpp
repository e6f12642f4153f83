/*
 * These tests drive the call sheet popover and the analysis popover against one shared model, then
 * read the results from the widgets and from the model's contact state. A test puts call sheet
 * text into the library, has it parsed into contacts and checks which contacts are shown,
 * selected, edited or imported. Where a busy state matters, bridge calls are held before the work
 * starts and released once the state in between has been checked. Both popovers start with an
 * empty contact list, and their other states follow from what the parse finds.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>

#include "ReferenceHubFixture.h"
#include "ui/kit/Popover.h"
#include "ui/references/CallSheetAnalysisPopover.h"
#include "ui/references/CallSheetContactEditPopover.h"
#include "ui/references/CallSheetContactPicker.h"
#include "ui/references/CallSheetContactRow.h"
#include "ui/references/CallSheetOrderPicker.h"
#include "ui/references/HubCapsuleButton.h"
#include "ui/references/HubCountBadge.h"
#include "ui/references/HubFileGrid.h"
#include "ui/references/ReferenceHubCallSheetPopover.h"
#include "ui/references/ReferenceHubFileBrowser.h"

namespace lumora::testing {
namespace {

// One contact per line, written as role, name and phone number, with no email. The file order
// (Jane, Sam, Ann) differs from both the name order and the role order, so a list left unsorted
// fails the order checks.
constexpr const char* crewSheet =
    "PRODUCER Jane Doe 555-111-0000\nKEY GRIP Sam Poe 555-123-4567\nGAFFER Ann Lee 555-222-3333";

// Keeps the popovers as members so that the references handed to a test stay valid between calls.
// As members of the derived class they are destroyed before anything the base fixture holds, so
// they go before the state they were built on.
class CallSheetPopoverTest : public ReferenceHubFixture {
protected:
    // Each call counts as a new appearance: a fresh popover is built and shown on the same model,
    // and assigning it destroys the one before. A reference from an earlier call must not be used
    // afterwards.
    ui::ReferenceHubCallSheetPopover& callSheetPopover() {
        popover = std::make_unique<ui::ReferenceHubCallSheetPopover>(model());
        popover->show();
        return *popover;
    }

    // Must run before shownNames() is used, because that helper reads through the view set here.
    ui::CallSheetAnalysisPopover& analysis() {
        view = std::make_unique<ui::CallSheetAnalysisPopover>(model());
        view->show();
        return *view;
    }

    // Asks the model again on each call, so an expectation reads the state of that moment. A test
    // that needs the earlier contacts has to copy them.
    const CallSheetContactsState& contacts() { return model().callSheetContacts().state(); }

    // Collects the names in the order rows() gives them, so one comparison covers both the filter
    // and the sort order.
    std::vector<std::string> shownNames() {
        std::vector<std::string> names;
        for (auto* row : view->rows()) {
            names.push_back(row->contact().name);
        }
        return names;
    }

    std::unique_ptr<ui::ReferenceHubCallSheetPopover> popover;
    std::unique_ptr<ui::CallSheetAnalysisPopover> view;
};

// Appearing starts a parse only if there is a call sheet to read and no contacts exist yet. The
// three popovers built here cover no file, a file without contacts, and a file with contacts.
TEST_F(CallSheetPopoverTest, AppearAnalyzesOnlyWithFilesAndNoContacts) {
    // Held from the start, so the parse that the second popover begins is still running when its
    // busy state is read.
    holdBridgeCalls();
    auto& empty = callSheetPopover();
    EXPECT_FALSE(contacts().isAnalyzingCallSheet);
    EXPECT_FALSE(empty.buttonRow().isVisible());
    EXPECT_EQ(empty.countBadge().text(), "0");
    EXPECT_EQ(empty.width(), 310);

    addCallSheet("day1.pdf", crewSheet);
    // The file is already in the library when this popover appears, and appearing is what starts
    // the parse.
    auto& filled = callSheetPopover();
    EXPECT_TRUE(contacts().isAnalyzingCallSheet);
    EXPECT_TRUE(filled.buttonRow().isVisible());
    EXPECT_EQ(filled.buttonRow().width(), 168);
    EXPECT_TRUE(filled.analyzeButton().isBusy());
    EXPECT_FALSE(filled.analyzeButton().isEnabled());
    releaseBridgeCalls();
    EXPECT_FALSE(filled.analyzeButton().isBusy());
    // The sheet's three lines give three contacts, which also sets up the last case below.
    ASSERT_EQ(contacts().callSheetContacts.size(), 3u);

    callSheetPopover();
    EXPECT_FALSE(contacts().isAnalyzingCallSheet) << "contacts exist";
}

// The same button does two things: without contacts it parses the sheets again, and with contacts
// it opens the analysis.
TEST_F(CallSheetPopoverTest, AnalyzeParsesFirstThenOpensTheAnalysis) {
    holdBridgeCalls();
    // Text without any contact lets the parse on appearance finish and still leave the list empty,
    // which is the state the first click needs.
    addCallSheet("day1.pdf", "nothing to find here");
    auto& sheet = callSheetPopover();
    releaseBridgeCalls();
    EXPECT_TRUE(contacts().callSheetContacts.empty());

    sheet.analyzeButton().click();
    EXPECT_TRUE(contacts().isAnalyzingCallSheet) << "no contacts: parse again";
    EXPECT_FALSE(sheet.isShowingAnalysis());
    releaseBridgeCalls();

    addCallSheet("day2.pdf", crewSheet);
    // The contacts come from the fixture's helper and not from the button, so the next click
    // already finds them and opens the analysis without a parse.
    analyzeCallSheets();
    sheet.analyzeButton().click();
    EXPECT_FALSE(contacts().isAnalyzingCallSheet);
    EXPECT_TRUE(sheet.isShowingAnalysis());
    EXPECT_TRUE(sheet.analysisPopover().isPresented());
}

TEST_F(CallSheetPopoverTest, DeleteRemovesTheSelectedCallSheet) {
    const auto files = addFiles(ReferenceLibraryKind::callSheets, {"a.pdf", "b.pdf"});
    auto& sheet = callSheetPopover();
    // Showing the popover with files and no contacts has started a parse, which is let through
    // before the grid is used.
    releaseBridgeCalls();
    auto& grid = sheet.browser().grid();
    // The click selects b.pdf, the tile that Backspace then removes. One file remains and the
    // selection is empty, so no ID of a removed file is kept.
    click(grid, grid.cellFrame(files[1].id)->center());
    press(grid, Qt::Key_Backspace);
    EXPECT_EQ(model().references().state().callSheetFiles.size(), 1u);
    EXPECT_EQ(sheet.browser().selectedAssetID(), std::nullopt);
    EXPECT_FALSE(grid.items().front().dragItemProvider) << "call sheets stay put";
}

// Takes one open popover through three bodies (no contacts, reading, list) and checks that the
// height, subtitle and buttons follow each change without the popover being rebuilt.
TEST_F(CallSheetPopoverTest, SubtitleButtonsAndBodies) {
    auto& popover = analysis();
    EXPECT_EQ(popover.width(), 560);
    EXPECT_EQ(popover.subtitle().text(), "Choose which parsed contacts to add.");
    EXPECT_FALSE(popover.selectAllButton().isEnabled());
    EXPECT_FALSE(popover.selectNoneButton().isEnabled());
    EXPECT_FALSE(popover.addButton().isEnabled());
    EXPECT_EQ(popover.addButton().drawnOpacity(), 0.45);
    EXPECT_FALSE(popover.filterRow().isVisible());
    EXPECT_EQ(popover.body(), CallSheetAnalysisBody::noContacts);
    EXPECT_EQ(popover.bodyWidget().height(), 112);

    holdBridgeCalls();
    addCallSheet("day1.pdf", crewSheet);
    // Started on the model directly while the popover is open, so the popover has to pick up the
    // change from the state.
    model().callSheetContacts().analyzeCallSheets();
    EXPECT_EQ(popover.body(), CallSheetAnalysisBody::reading);
    EXPECT_EQ(popover.bodyWidget().height(), 92);
    releaseBridgeCalls();

    EXPECT_EQ(popover.body(), CallSheetAnalysisBody::list);
    // Each row takes 34, each gap between rows 5, and 4 is added once: three rows give 102 + 10 +
    // 4 = 116.
    EXPECT_EQ(popover.bodyWidget().height(), 34 * 3 + 5 * 2 + 4);
    // Parsed contacts start out selected, so the Add button is usable without a click.
    EXPECT_EQ(popover.subtitle().text(), "3 selected of 3");
    EXPECT_TRUE(popover.filterRow().isVisible());
    EXPECT_EQ(popover.addButton().drawnOpacity(), 1);

    popover.selectNoneButton().click();
    EXPECT_EQ(popover.subtitle().text(), "0 selected of 3");
    EXPECT_FALSE(popover.addButton().isEnabled());
    EXPECT_EQ(popover.addButton().drawnOpacity(), 0.45);
    EXPECT_TRUE(popover.selectAllButton().isEnabled());
}

// The filter and the order change only which rows are shown and in what sequence, while Select All
// and Select None act on every contact.
TEST_F(CallSheetPopoverTest, FilterOrderAndSelectNoneOverHiddenContacts) {
    addCallSheet("day1.pdf", crewSheet);
    analyzeCallSheets();
    auto& popover = analysis();
    // The order before any choice is by name, although the sheet lists Jane first.
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Ann Lee", "Jane Doe", "Sam Poe"}));
    auto& picker = popover.rolePicker();
    QStringList options;
    for (auto* action : picker.menu().actions()) {
        options << action->text();
    }
    // Three contacts give only two roles to choose from, because the gaffer and the key grip both
    // fall under Lighting.
    EXPECT_EQ(options, (QStringList{"All Roles", "Producers", "Lighting"}));
    EXPECT_FALSE(picker.menu().actions().front()->icon().isNull()) << "the chosen one is ticked";

    popover.orderPicker().segment(references::CallSheetContactOrderMode::role).click();
    EXPECT_EQ(popover.orderMode(), references::CallSheetContactOrderMode::role);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Jane Doe", "Ann Lee", "Sam Poe"}))
        << "producers first, then Gaffer before Key Grip";
    // Index 2 is Lighting, after All Roles and Producers.
    picker.menu().actions()[2]->trigger();
    EXPECT_EQ(popover.roleFilter(), "Lighting");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Ann Lee", "Sam Poe"}));
    // Two rows with one gap: 68 + 5 + 4 = 77.
    EXPECT_EQ(popover.bodyWidget().height(), 34 * 2 + 5 + 4);

    popover.selectNoneButton().click();
    EXPECT_EQ(popover.subtitle().text(), "0 selected of 3") << "hidden contacts too";
    popover.selectAllButton().click();
    EXPECT_EQ(popover.subtitle().text(), "3 selected of 3");

    // A filter nobody matches after the contacts changed.
    model().references().clearLibraryFiles(ReferenceLibraryKind::callSheets);
    // Only a producer is left while the filter still says Lighting. The body must then report no
    // match and not an empty list, and the filter row has to stay so that another role can be
    // chosen.
    addCallSheet("day2.pdf", "PRODUCER Jane Doe 555-111-0000");
    analyzeCallSheets();
    EXPECT_EQ(popover.body(), CallSheetAnalysisBody::noMatch);
    EXPECT_TRUE(popover.filterRow().isVisible());
    EXPECT_EQ(picker.button().text(), "Lighting") << "shown though no longer an option";
}

TEST_F(CallSheetPopoverTest, DrawingTheRolePickerLogsNoQtWarning) {
    addCallSheet("day1.pdf", crewSheet);
    analyzeCallSheets();
    auto& popover = analysis();
    // Created after the popover is shown and before the grabs, which force the widgets to paint,
    // so it covers the drawing below.
    QtWarningLog log;
    (void)popover.grab();
    // A choice too long for the button shrinks before it is cut.
    popover.rolePicker().button().setText(QString(40, u'W'));
    (void)popover.rolePicker().button().grab();
    EXPECT_TRUE(log.isEmpty()) << log.text();
}

// Colours are judged by comparing two channels of one pixel near the left edge at half height, so
// the test does not depend on exact shades.
TEST_F(CallSheetPopoverTest, ImportBannerColoursAndTheTwoLineCut) {
    addCallSheet("day1.pdf", crewSheet);
    analyzeCallSheets();
    auto& popover = analysis();
    EXPECT_FALSE(popover.banner().isVisible());
    popover.addButton().click();
    releaseBridgeCalls();
    ASSERT_TRUE(popover.banner().isVisible());
    EXPECT_TRUE(contacts().callSheetContactImportSucceeded);
    const QImage success = popover.banner().grab().toImage();
    EXPECT_GT(qGreen(success.pixel(5, success.height() / 2)),
              qRed(success.pixel(5, success.height() / 2)));

    // More than 600 characters of reason would need far more than two lines, so the height check
    // below fails if the text is not cut.
    contactsStore.setSaveFailure(std::string(600, 'x') + " a very long reason");
    popover.addButton().click();
    releaseBridgeCalls();
    EXPECT_FALSE(contacts().callSheetContactImportSucceeded);
    const QImage failure = popover.banner().grab().toImage();
    EXPECT_GT(qRed(failure.pixel(5, failure.height() / 2)),
              qBlue(failure.pixel(5, failure.height() / 2)));
    const auto lineHeight = QFontMetricsF(popover.banner().font()).lineSpacing();
    // Two line spacings plus 14, rounded up because font metrics are fractional: a spacing of 15.5
    // allows 45.
    EXPECT_LE(popover.banner().height(), std::ceil(14 + 2 * lineHeight)) << "two lines at most";
}

TEST_F(CallSheetPopoverTest, EditorSavesCancelsAndUnselects) {
    addCallSheet("day1.pdf", crewSheet);
    analyzeCallSheets();
    auto& popover = analysis();
    // A copy and not a reference, since it has to keep the old values for the comparison after
    // Cancel.
    const auto before = contacts().callSheetContacts;
    auto* row = popover.rows().front();
    // Taken by ID because the edit changes the name. Ann is the front row through the name order.
    const Uuid annId = row->contact().id;
    ASSERT_EQ(row->contextActions().size(), 1);
    EXPECT_EQ(row->contextActions().front()->text(), "Edit Contact Details");
    row->contextActions().front()->trigger();
    ASSERT_TRUE(popover.editingContact().has_value());
    auto* editor = popover.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->nameField().text(), "Ann Lee");

    // A name of blanks alone counts as empty and blocks saving, while a name with blanks around it
    // is accepted and trimmed on saving.
    editor->nameField().setText(QStringLiteral("   "));
    EXPECT_FALSE(editor->saveButton().isEnabled());
    EXPECT_EQ(editor->saveButton().drawnOpacity(), 0.45);
    editor->nameField().setText(QStringLiteral(" Ann Lee-Smith "));
    EXPECT_TRUE(editor->saveButton().isEnabled());
    editor->cancelButton().click();
    EXPECT_FALSE(popover.editingContact().has_value());
    EXPECT_EQ(contacts().callSheetContacts, before) << "Cancel changes nothing";

    // The row and the editor are fetched again, because Cancel ended the first edit and the
    // earlier pointers may no longer be the current ones.
    popover.rows().front()->contextActions().front()->trigger();
    editor = popover.editor();
    editor->nameField().setText(QStringLiteral(" Ann Lee-Smith "));
    // Semicolons and commas both separate numbers, and empty pieces are dropped. Duplicates are
    // kept, so this text gives two equal entries.
    editor->phonesField().setText(QStringLiteral("555 0100; 555 0100,,"));
    editor->emailsField().setText(QStringLiteral("   "));
    editor->selectedBox().setChecked(false);
    editor->saveButton().click();
    EXPECT_FALSE(popover.editingContact().has_value());
    const auto& saved =
        *std::find_if(contacts().callSheetContacts.begin(), contacts().callSheetContacts.end(),
                      [&](const auto& contact) { return contact.id == annId; });
    EXPECT_EQ(saved.name, "Ann Lee-Smith");
    EXPECT_EQ(saved.phoneNumbers, (std::vector<std::string>{"555 0100", "555 0100"}));
    EXPECT_TRUE(saved.emails.empty());
    EXPECT_FALSE(saved.isSelected);
    // Ann Lee-Smith still sorts first, so the front row is the edited contact.
    EXPECT_FALSE(popover.rows().front()->checkBox().isChecked());
}

TEST_F(CallSheetPopoverTest, RowShowsItsDetailsOrTheRedWarning) {
    // Jane's line has neither a phone number nor an email, which brings up the warning text, while
    // Sam's phone number becomes his detail line.
    addCallSheet("day1.pdf", "PRODUCER Jane Doe\nKEY GRIP Sam Poe 555-123-4567");
    analyzeCallSheets();
    auto& popover = analysis();
    for (auto* row : popover.rows()) {
        if (row->contact().name == "Jane Doe") {
            EXPECT_EQ(row->detailLabel().text(), "No phone or email found");
            EXPECT_EQ(row->positionLabel().text(), "Producer");
        } else {
            EXPECT_EQ(row->detailLabel().text(), "555-123-4567");
        }
    }
    auto* first = popover.rows().front();
    // Contacts start selected, so a single click clears the flag, and the change has to reach the
    // contact in the model, not just the box.
    first->checkBox().click();
    const auto id = first->contact().id;
    EXPECT_FALSE(std::find_if(contacts().callSheetContacts.begin(),
                              contacts().callSheetContacts.end(),
                              [&](const auto& contact) { return contact.id == id; })
                     ->isSelected);
}

}  // namespace
}  // namespace lumora::testing
