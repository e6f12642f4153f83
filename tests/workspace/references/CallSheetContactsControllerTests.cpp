/*
 * Drives the call sheet contacts controller through an opened dock model and checks the state and
 * status lines it publishes. Call sheets are written straight into the library store, and the text
 * of their pages is handed to the image probe, so an analysis finds exactly what a test planted.
 * An analysis ends when the bridge calls are released, while an import into the contacts store
 * ends when the run loop goes idle. Holding the bridge calls before the model opens lets a test
 * act between the request and its result: ask again, switch Sets or add files.
 */
#include <gtest/gtest.h>

#include "references/ReferenceFileLibraryStore.h"
#include "workspace/WorkspaceFixture.h"
#include "workspace/references/ReferenceLibraryController.h"

namespace lumora::testing {
namespace {

class CallSheetContactsControllerTest : public WorkspaceFixture {
protected:
    // A call sheet in the shown Set's list whose pages read as given.
    std::filesystem::path addCallSheet(const std::string& name, std::vector<std::string> pageTexts,
                                       int setSlot = 1) {
        // The page texts come from the probe set up below, not from these bytes; the file has to
        // exist so that the import can take it.
        writeFile(folder / name, "%PDF-1.4 stand-in");
        // This store shares its root and clock with the model but is a separate object, so the
        // model's own file list does not follow the import until it is reloaded. Tests that read
        // that list must reload it first.
        ReferenceFileLibraryStore store(root(), ReferenceFileLibraryNames::callSheets(), clock,
                                        [] { return Uuid::random(); });
        const auto change =
            store.importFiles({folder / name}, ReferenceFileScope::bySet, setSlot, std::nullopt);
        EXPECT_TRUE(change.has_value());
        // The import files a copy, and the analysis reads that copy. The page texts are therefore
        // registered under the stored path rather than the path in the source folder.
        const auto stored = store.fileURL(change->assets.back());
        imageProbe.setPdfPageTexts(stored, std::move(pageTexts));
        return stored;
    }

    // Reads through the model pointer, so a test must have assigned it from open() before calling
    // this.
    const CallSheetContactsState& contacts() { return model->callSheetContacts().state(); }

    // Keeps the published order, so comparing against a list checks the sorting or merging order
    // as well as the names.
    std::vector<std::string> contactNames() {
        std::vector<std::string> names;
        for (const auto& contact : contacts().callSheetContacts) {
            names.push_back(contact.name);
        }
        return names;
    }

    // Requests an analysis and lets it finish, for tests that need the result and not the moment
    // in between. Tests about that moment call the controller and release the bridge calls
    // themselves.
    void analyze() {
        model->callSheetContacts().analyzeCallSheets();
        releaseBridgeCalls();
    }

    // Null until the test body opens a model, because some tests must hold the bridge calls before
    // that. Adding a call sheet does not need it.
    DockViewModel* model = nullptr;
};

// Jane Doe appears in both files and ends up as one contact: her position comes from the first day
// and her phone number from the second. Three planted lines thus give two contacts. The upper-case
// extension of the second file must not keep it out of the analysis.
TEST_F(CallSheetContactsControllerTest, AnalysisPublishesTheMergedContactsOfEveryFile) {
    holdBridgeCalls();
    model = &open();
    addCallSheet("day1.pdf", {"PRODUCER Jane Doe\nKEY GRIP Sam Poe 555-123-4567"});
    addCallSheet("day2.PDF", {"Jane Doe 555-987-6543 jane@example.com"});

    model->callSheetContacts().analyzeCallSheets();
    // The flag can be seen here because the held bridge calls keep the analysis from finishing.
    EXPECT_TRUE(contacts().isAnalyzingCallSheet);
    releaseBridgeCalls();

    EXPECT_FALSE(contacts().isAnalyzingCallSheet);
    EXPECT_EQ(contactNames(), (std::vector<std::string>{"Jane Doe", "Sam Poe"}));
    // The sheet reads PRODUCER in capitals; the published position is in title case.
    EXPECT_EQ(contacts().callSheetContacts.front().position, "Producer");
    EXPECT_EQ(contacts().callSheetContacts.front().phoneNumbers,
              (std::vector<std::string>{"555-987-6543"}));
    EXPECT_EQ(model->state().statusMessage, "Found 2 call sheet contacts");
}

TEST_F(CallSheetContactsControllerTest, AnalysisStatusForNoFilesNothingFoundAndOneContact) {
    model = &open();
    analyze();
    EXPECT_EQ(model->state().statusMessage, "Add a call sheet before analyzing");
    EXPECT_FALSE(contacts().isAnalyzingCallSheet);

    // A file without page texts still counts as a call sheet, so the message says that nothing was
    // found instead of asking for a file.
    addCallSheet("empty.pdf", {});
    analyze();
    EXPECT_EQ(model->state().statusMessage, "No contacts found in call sheet");

    // The empty file is still listed, so this run covers two files. The status counts contacts,
    // which is why it says 1.
    addCallSheet("one.pdf", {"Kim Day 555-123-4567"});
    analyze();
    EXPECT_EQ(model->state().statusMessage, "Found 1 call sheet contact");
    // The plural for a larger number is checked on the function itself, without planting twelve
    // contacts.
    EXPECT_EQ(callSheetAnalysisStatus(12), "Found 12 call sheet contacts");
}

TEST_F(CallSheetContactsControllerTest, ASecondRequestWhileAnalyzingDoesNothing) {
    holdBridgeCalls();
    model = &open();
    addCallSheet("day1.pdf", {"Kim Day 555-123-4567"});

    model->callSheetContacts().analyzeCallSheets();
    model->callSheetContacts().analyzeCallSheets();
    // One pending call after two requests shows that the second was turned away at once, not
    // queued behind the first.
    EXPECT_EQ(queuedExecutor.pendingCount(), 1u);
    releaseBridgeCalls();

    EXPECT_EQ(contactNames(), (std::vector<std::string>{"Kim Day"}));
    // Nothing is left to run: a repeated request is not remembered for later, unlike the addition
    // of files.
    EXPECT_EQ(queuedExecutor.pendingCount(), 0u);
}

// The analysis is fixed to the list shown when it started; another Set selected meanwhile
// shows its own list, which these contacts do not belong to.
TEST_F(CallSheetContactsControllerTest, AResultForAListNoLongerShownIsDropped) {
    holdBridgeCalls();
    model = &open();
    const int shownSet = model->sets().selectedSetSlot();
    const auto otherSet = model->sets().addSet(1);
    ASSERT_TRUE(otherSet.has_value());
    // Selects the first Set again whatever adding a Set did to the selection, so that the analysis
    // starts on the list the file goes into.
    model->sets().selectSet(shownSet);
    ASSERT_EQ(model->sets().selectedSetSlot(), shownSet);
    addCallSheet("day1.pdf", {"Kim Day 555-123-4567"}, shownSet);

    model->callSheetContacts().analyzeCallSheets();
    // The switch falls between the request and the release, so the result arrives while the other
    // Set's list is shown.
    model->sets().selectSet(*otherSet);
    ASSERT_EQ(model->sets().selectedSetSlot(), *otherSet);
    releaseBridgeCalls();

    EXPECT_FALSE(contacts().isAnalyzingCallSheet);
    EXPECT_TRUE(contacts().callSheetContacts.empty());
    // Only the analysis message is ruled out, since switching Sets may leave a status line of its
    // own.
    EXPECT_NE(model->state().statusMessage, "Found 1 call sheet contact");
}

// Files added while an analysis runs make its result out of date; the analysis the addition
// asked for runs once the first is over.
TEST_F(CallSheetContactsControllerTest, FilesAddedDuringAnAnalysisAreAnalyzedAfterIt) {
    holdBridgeCalls();
    model = &open();
    addCallSheet("day1.pdf", {"Kim Day 555-123-4567"});

    model->callSheetContacts().analyzeCallSheets();
    addCallSheet("day2.pdf", {"Sam Poe 555-987-6543"});
    model->callSheetContacts().callSheetFilesAdded(true);
    // Two releases are needed: the first ends the analysis under way, and the second lets through
    // the one that starts after it.
    releaseBridgeCalls();
    releaseBridgeCalls();

    EXPECT_EQ(contactNames(), (std::vector<std::string>{"Kim Day", "Sam Poe"}));
    EXPECT_EQ(model->state().statusMessage, "Found 2 call sheet contacts");
}

TEST_F(CallSheetContactsControllerTest, ListChangesDiscardTheContacts) {
    model = &open();
    addCallSheet("day1.pdf", {"Kim Day 555-123-4567"});
    auto& controller = model->callSheetContacts();

    analyze();
    controller.callSheetListReloaded();
    EXPECT_TRUE(contacts().callSheetContacts.empty());

    analyze();
    // Denied access makes the import leave a message, so the removal below can be seen to clear
    // that message along with the contacts.
    contactsStore.setAccess(platform::FakeContactsStore::Access::denied);
    controller.addSelectedCallSheetContactsToContacts();
    runLoop.runUntilIdle();
    ASSERT_FALSE(contacts().callSheetContactImportMessage.empty());
    controller.callSheetFilesRemoved();
    EXPECT_TRUE(contacts().callSheetContacts.empty());
    EXPECT_EQ(contacts().callSheetContactImportMessage, "");

    // A drop that handed in no file starts nothing.
    analyze();
    // The contacts of the analysis just made are discarded here too, and the empty list after the
    // run loop is idle shows that no new analysis filled it again.
    controller.callSheetFilesAdded(false);
    runLoop.runUntilIdle();
    EXPECT_TRUE(contacts().callSheetContacts.empty());
}

TEST_F(CallSheetContactsControllerTest, OpeningAMissingCallSheetReloadsTheListAndItsContacts) {
    model = &open();
    const auto stored = addCallSheet("day1.pdf", {"Kim Day 555-123-4567"});
    auto& references = model->references();
    // The file went in through a separate store, so the model has to reload before its list has a
    // first entry to open. This comes before the analysis because a reload discards the contacts.
    references.reloadCallSheetLibraryList();
    analyze();
    ASSERT_EQ(contactNames(), std::vector<std::string>{"Kim Day"});

    // Removes the stored copy while the index still lists it, which is the state that opening has
    // to notice.
    std::filesystem::remove(stored);
    references.openLibraryFile(references.state().callSheetFiles.front(),
                               ReferenceLibraryKind::callSheets, "Call sheet file missing");
    EXPECT_EQ(model->state().statusMessage, "Call sheet file missing");
    EXPECT_TRUE(contacts().callSheetContacts.empty());
}

TEST_F(CallSheetContactsControllerTest, SelectionAndEdits) {
    model = &open();
    addCallSheet("day1.pdf", {"Kim Day 555-123-4567\nSam Poe 555-987-6543"});
    analyze();
    auto& controller = model->callSheetContacts();
    // A copy, so its id and values stay as analyzed while the listed contact changes below.
    const auto kim = contacts().callSheetContacts[0];

    controller.setAllCallSheetContactsSelected(false);
    EXPECT_FALSE(contacts().callSheetContacts[0].isSelected);
    EXPECT_FALSE(contacts().callSheetContacts[1].isSelected);
    controller.setCallSheetContactSelected(kim.id, true);
    EXPECT_TRUE(contacts().callSheetContacts[0].isSelected);
    // An id that is not in the list leaves the others as they were.
    controller.setCallSheetContactSelected(Uuid::random(), false);
    EXPECT_TRUE(contacts().callSheetContacts[0].isSelected);

    auto edited = kim;
    edited.name = "Kimberly Day";
    // The listed contact is selected at this point, so the comparison below shows that an edit
    // replaces the whole contact, selection included.
    edited.isSelected = false;
    controller.updateCallSheetContact(edited);
    EXPECT_EQ(contacts().callSheetContacts[0], edited);
    EXPECT_EQ(model->state().statusMessage, "Updated call sheet contact");

    // An edit of a contact no longer listed changes nothing, not even the messages.
    controller.setAllCallSheetContactsSelected(false);
    // With nothing selected this sets both messages to known texts, which the edit of an unknown
    // contact must then leave alone.
    controller.addSelectedCallSheetContactsToContacts();
    controller.updateCallSheetContact(CallSheetContactCandidate{.id = Uuid::random()});
    EXPECT_EQ(contacts().callSheetContacts.size(), 2u);
    EXPECT_EQ(model->state().statusMessage, "Select call sheet contacts to add");
    EXPECT_EQ(contacts().callSheetContactImportMessage, "Select call sheet contacts to add.");
}

TEST_F(CallSheetContactsControllerTest, ImportOutcomes) {
    model = &open();
    addCallSheet("day1.pdf", {"Kim Day 555-123-4567\nSam Poe 555-987-6543 sam@example.com"});
    analyze();
    auto& controller = model->callSheetContacts();
    contactsStore.setDestinationName("~/.local/share/Lumora Contacts");

    // No selection is made first: contacts come out of an analysis already selected.
    controller.addSelectedCallSheetContactsToContacts();
    EXPECT_TRUE(contacts().isAddingCallSheetContacts);
    // The first import is still waiting for the run loop, so this request is ignored; the single
    // save below proves it.
    controller.addSelectedCallSheetContactsToContacts();
    runLoop.runUntilIdle();
    EXPECT_FALSE(contacts().isAddingCallSheetContacts);
    ASSERT_EQ(contactsStore.saves().size(), 1u);
    // One save carries both contacts, and Sam is second, as in the list. His name is split into a
    // first and a last name.
    EXPECT_EQ(contactsStore.saves().front()[1],
              (platform::NewContact{"Sam", "Poe", "", {"555-987-6543"}, {"sam@example.com"}}));
    EXPECT_TRUE(contacts().callSheetContactImportSucceeded);
    // Named after where the contacts went: there is no address book application to name.
    EXPECT_EQ(contacts().callSheetContactImportMessage,
              "Added 2 contacts to ~/.local/share/Lumora Contacts.");
    EXPECT_EQ(model->state().statusMessage, "Added 2 contacts to ~/.local/share/Lumora Contacts.");
    EXPECT_EQ(callSheetImportMessage(1, "Contacts"), "Added 1 contact to Contacts.");
    // The list and its selections stay.
    EXPECT_EQ(contacts().callSheetContacts.size(), 2u);

    // In the first two rows the access request fails before any save, while the last row gets
    // access and fails on saving. The store's own failure text is then shown unchanged.
    const struct {
        platform::FakeContactsStore::Access access;
        const char* saveFailure;
        const char* message;
    } failures[] = {
        {platform::FakeContactsStore::Access::denied, "", "Contacts access was not allowed."},
        {platform::FakeContactsStore::Access::error, "", "Contacts are unavailable."},
        {platform::FakeContactsStore::Access::granted, "The disk is full.", "The disk is full."},
    };
    for (const auto& failure : failures) {
        contactsStore.setAccess(failure.access);
        contactsStore.setSaveFailure(failure.saveFailure);
        controller.addSelectedCallSheetContactsToContacts();
        runLoop.runUntilIdle();
        EXPECT_FALSE(contacts().callSheetContactImportSucceeded) << failure.message;
        EXPECT_EQ(contacts().callSheetContactImportMessage, failure.message);
        EXPECT_EQ(model->state().statusMessage, failure.message);
    }
    // Still the one save of the successful import: none of the three failures added another.
    EXPECT_EQ(contactsStore.saves().size(), 1u);
}

TEST_F(CallSheetContactsControllerTest, ImportWithNothingSelected) {
    model = &open();
    addCallSheet("day1.pdf", {"Kim Day 555-123-4567"});
    analyze();
    auto& controller = model->callSheetContacts();

    controller.setAllCallSheetContactsSelected(false);
    controller.addSelectedCallSheetContactsToContacts();
    // An empty selection is refused at the request itself, so the import does not even begin.
    EXPECT_FALSE(contacts().isAddingCallSheetContacts);
    EXPECT_EQ(model->state().statusMessage, "Select call sheet contacts to add");
    EXPECT_EQ(contacts().callSheetContactImportMessage, "Select call sheet contacts to add.");

    // The selection emptied after the request, before the import ran.
    controller.setAllCallSheetContactsSelected(true);
    // The selection is read again when the import runs, not fixed at the request. Emptying it in
    // between gives a different message from asking with nothing selected.
    controller.addSelectedCallSheetContactsToContacts();
    controller.setAllCallSheetContactsSelected(false);
    runLoop.runUntilIdle();
    EXPECT_EQ(contacts().callSheetContactImportMessage, "No call sheet contacts were selected.");
    // Neither attempt had a contact to add, so access to the contacts was not requested.
    EXPECT_EQ(contactsStore.accessRequests(), 0);
}

}  // namespace
}  // namespace lumora::testing
