/*
 * Exercises the reference libraries (reference files, shot lists and call sheets) through one
 * controller: dropping, importing, opening, dragging, clearing and exporting from Capture One.
 * Drops wait for a later turn of the run loop and, for reference files, for the name of the open
 * session, which becomes part of the stored path. Direct imports take effect at once. The tests
 * compare the shown lists with the stores behind them and with the simulated desktop, and hold the
 * bridge calls where the order of answers or a change of Set matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "workspace/references/ReferenceLibraryController.h"
#include "workspace/references/ReferencesFixture.h"

namespace lumora {
namespace {

using testing::readFile;
using Kind = ReferenceLibraryKind;

using ReferenceLibraryControllerTest = testing::ReferencesFixture;

TEST_F(ReferenceLibraryControllerTest, DropsTakeLocalFilesOnALaterTurnInDropOrder) {
    auto& model = openInSession();
    auto& references = model.references();
    const auto brief = droppable("brief one.pdf");
    const auto mood = droppable("mood.jpg");

    // Refused although the first link ends in the path of an existing file: the web scheme rules
    // it out, and plain text is no link at all. The return value tells whether the drop held a
    // local file.
    EXPECT_FALSE(references.dropFiles(Kind::referenceFiles,
                                      {"https://example.com" + brief.string(), "just text"}));
    EXPECT_TRUE(references.dropFiles(Kind::referenceFiles, {fileURL(brief), fileURL(brief)}));
    // The web link is passed over while the local file beside it is taken. A file link that names
    // localhost as its host counts as local.
    EXPECT_TRUE(references.dropFiles(
        Kind::referenceFiles, {"https://example.com/x.pdf", "file://localhost" + mood.string()}));
    // Accepting a drop does not import it yet; the list fills once the run loop has turned.
    EXPECT_TRUE(references.state().referenceFiles.empty());

    runLoop.runUntilIdle();

    // Filed under the session Capture One has open; one entry for a file dropped twice at once.
    const auto& listed = references.state().referenceFiles;
    EXPECT_EQ(originalNames(listed), (std::vector<std::string>{"brief one.pdf", "mood.jpg"}));
    // The path is built from the session's name and the Set's slot, here Shoot and slot1.
    EXPECT_TRUE(listed[0].storedRelativePath.starts_with("ReferenceFileLibrary/Shoot/slot1/"));
    // This is the status of the second drop, which brought in one file; the two drops are not
    // added up.
    EXPECT_EQ(model.state().statusMessage, "Added 1 reference file");
}

TEST_F(ReferenceLibraryControllerTest, DropsImportInDropOrderEachWhenItsSessionNameArrives) {
    holdBridgeCalls();
    auto& model = openInSession();
    auto& references = model.references();
    testing::StatusHistory statuses(model);
    const auto namesOf = [&](Kind kind) {
        return originalNames(kind == Kind::referenceFiles ? references.state().referenceFiles
                                                          : references.state().shotListFiles);
    };

    // The shot list needs no session name, yet waits for the reference drop before it.
    EXPECT_TRUE(references.dropFiles(Kind::referenceFiles, {fileURL(droppable("first.pdf"))}));
    EXPECT_TRUE(references.dropFiles(Kind::shotLists, {fileURL(droppable("plan.pdf"))}));
    runLoop.runUntilIdle();
    // The one pending call belongs to the reference drop. The shot list has queued nothing and
    // waits in line.
    EXPECT_EQ(queuedExecutor.pendingCount(), 1u);
    EXPECT_TRUE(namesOf(Kind::referenceFiles).empty());
    EXPECT_TRUE(namesOf(Kind::shotLists).empty());

    releaseBridgeCalls();
    EXPECT_EQ(namesOf(Kind::referenceFiles), std::vector<std::string>{"first.pdf"});
    EXPECT_EQ(namesOf(Kind::shotLists), std::vector<std::string>{"plan.pdf"});
    ASSERT_GE(statuses.lines.size(), 2u);
    // Only the last two lines are compared, as opening the model may have written others. Their
    // order shows that the reference file went in first.
    EXPECT_EQ(std::vector(statuses.lines.end() - 2, statuses.lines.end()),
              (std::vector<std::string>{"Added 1 reference file", "Added 1 shot list file"}));

    // A later drop is filed under the session Capture One names when its answer comes.
    const auto later = openSession("Later");
    // Another session becomes the current one after the first drop was filed and before the next
    // asks for the name.
    captureOne.withState(
        [&](sim::SimulatedCaptureOneState& state) { state.currentDocumentID = later.sessionID; });
    EXPECT_TRUE(references.dropFiles(Kind::referenceFiles, {fileURL(droppable("second.pdf"))}));
    runLoop.runUntilIdle();
    EXPECT_EQ(namesOf(Kind::referenceFiles), std::vector<std::string>{"first.pdf"});
    releaseBridgeCalls();
    const auto& listed = references.state().referenceFiles;
    ASSERT_EQ(namesOf(Kind::referenceFiles), (std::vector<std::string>{"first.pdf", "second.pdf"}));
    // The first file keeps its folder: a change of session affects later drops and moves nothing
    // already stored.
    EXPECT_TRUE(listed[0].storedRelativePath.starts_with("ReferenceFileLibrary/Shoot/slot1/"));
    EXPECT_TRUE(listed[1].storedRelativePath.starts_with("ReferenceFileLibrary/Later/slot1/"));
}

TEST_F(ReferenceLibraryControllerTest, ImportStatusCountsOnlyEntriesAdded) {
    auto& model = open();
    auto& references = model.references();
    // Taking the parent of a dropped file's path gives a folder that really exists, so the import
    // has to refuse it for being a folder.
    const auto folder = droppable("folder/inside.pdf").parent_path();

    // The local name hides the fixture's folder, hence the explicit this. Neither the folder nor
    // the missing file is imported, so the status reports none.
    references.importFiles(Kind::shotLists, {folder, this->folder / "gone.pdf"});
    EXPECT_EQ(model.state().statusMessage, "No shot list files imported");

    // Three paths are given and two exist, so the status says 2 rather than 3.
    references.importFiles(Kind::callSheets,
                           {droppable("a.pdf"), droppable("b.pdf"), this->folder / "gone.pdf"});
    EXPECT_EQ(model.state().statusMessage, "Added 2 call sheet files");
    EXPECT_EQ(references.state().callSheetFiles.size(), 2u);
}

TEST_F(ReferenceLibraryControllerTest, ScopeChoosesTheListsOfAllLibraries) {
    auto& model = open();
    auto& references = model.references();
    // The scope is still by Set here, so this file belongs to Set 1 and must be absent from the
    // new Set's list.
    references.importFiles(Kind::shotLists, {droppable("set1.pdf")});
    const int second = *model.sets().addSet(1);
    model.sets().selectSet(second);
    EXPECT_TRUE(references.state().shotListFiles.empty());

    references.setReferenceFileScope(ReferenceFileScope::general);
    EXPECT_EQ(model.state().statusMessage, "References: General");
    EXPECT_EQ(storedSettings().referenceFileScope, ReferenceFileScope::general);
    references.importFiles(Kind::shotLists, {droppable("shared.pdf")});
    // Under the general scope Set 1 shows the shared file and not its own set1.pdf, which shows
    // that the list no longer depends on the Set.
    model.sets().selectSet(1);
    EXPECT_EQ(originalNames(references.state().shotListFiles),
              std::vector<std::string>{"shared.pdf"});

    model.sets().selectSet(second);
    // The scope is general already, so choosing it again announces nothing; selecting the Set has
    // replaced the earlier message.
    references.setReferenceFileScope(ReferenceFileScope::general);
    EXPECT_NE(model.state().statusMessage, "References: General");
    references.setReferenceFileScope(ReferenceFileScope::bySet);
    EXPECT_EQ(model.state().statusMessage, "References: By Set");
    // Back to lists by Set, the second Set has none of its own, and the shared file is out of
    // sight.
    EXPECT_TRUE(references.state().shotListFiles.empty());
}

TEST_F(ReferenceLibraryControllerTest, OpeningLaunchesOnlyDocumentsAndViewableFiles) {
    auto& model = open();
    auto& references = model.references();
    // The upper-case extension checks that file types are told apart without regard to case. The
    // last two files can run something when launched.
    references.importFiles(Kind::shotLists,
                           {droppable("plan.DOCX"), droppable("frame.png"), droppable("notes.txt"),
                            droppable("run.sh"), droppable("app.desktop")});
    // A copy of the list, so the entries can be opened and compared by position whatever the state
    // does meanwhile.
    const auto listed = references.state().shotListFiles;
    for (const auto& asset : listed) {
        references.openLibraryFile(asset, Kind::shotLists, "Shot list file missing");
    }
    const auto& store = references.store(Kind::shotLists);
    EXPECT_EQ(desktop.openedFiles(),
              (std::vector<std::filesystem::path>{
                  store.fileURL(listed[0]), store.fileURL(listed[1]), store.fileURL(listed[2])}));
    // The script and the desktop entry are shown in the file manager instead of being launched,
    // each in a request of its own.
    EXPECT_EQ(desktop.revealedItems(),
              (std::vector<std::vector<std::filesystem::path>>{{store.fileURL(listed[3])},
                                                               {store.fileURL(listed[4])}}));

    std::filesystem::remove(store.fileURL(listed[0]));
    references.openLibraryFile(listed[0], Kind::shotLists, "Shot list file missing");
    EXPECT_EQ(model.state().statusMessage, "Shot list file missing");
    // Still three: the missing file is noticed before the desktop is asked to open it.
    EXPECT_EQ(desktop.openedFiles().size(), 3u);
}

TEST_F(ReferenceLibraryControllerTest, RemoveAndClearShowWhatTheIndexHolds) {
    auto& model = open();
    auto& references = model.references();
    references.importFiles(Kind::callSheets, {droppable("a.pdf"), droppable("b.pdf")});
    const auto first = references.state().callSheetFiles.front();

    references.removeLibraryFile(Kind::callSheets, first.id);
    EXPECT_EQ(model.state().statusMessage, "Removed call sheet file");
    EXPECT_EQ(originalNames(references.state().callSheetFiles), std::vector<std::string>{"b.pdf"});

    // The index cannot be replaced: the clear is reported as failed and the list stays shown
    // as stored.
    const auto index = references.store(Kind::callSheets).indexURL();
    // The index is moved aside and a folder with something in it takes its place. A file cannot
    // replace a folder that is not empty, so saving fails even for a user with full rights.
    std::filesystem::rename(index, folder / "saved.json");
    std::filesystem::create_directories(index / "blocked");
    references.clearLibraryFiles(Kind::callSheets);
    // Only the beginning is compared, because the reason that follows depends on the error the
    // system gives.
    EXPECT_TRUE(model.state().statusMessage.starts_with("Couldn't save the call sheet files: "))
        << model.state().statusMessage;
    EXPECT_EQ(model.state().statusStamp.kind, StatusKind::failure);

    // The blocking folder must go before the saved index can return to its path. The reload then
    // makes the controller read it again before the second clear.
    std::filesystem::remove_all(index);
    std::filesystem::rename(folder / "saved.json", index);
    references.reloadCallSheetLibraryList();
    references.clearLibraryFiles(Kind::callSheets);
    EXPECT_EQ(model.state().statusMessage, "Cleared call sheet files");
    EXPECT_TRUE(references.state().callSheetFiles.empty());
}

TEST_F(ReferenceLibraryControllerTest, DragCopiesGoInOnePrivateFolderUnderTheHandedInName) {
    auto& model = open();
    auto& references = model.references();
    // The session name is passed in directly, so no answer from Capture One is needed.
    references.importFiles(Kind::referenceFiles, {droppable("brief.pdf", "v1")}, "Shoot");
    auto asset = references.state().referenceFiles.front();

    const auto dragged = references.referenceDragFile(asset);
    EXPECT_EQ(dragged.filename(), "brief.pdf");
    EXPECT_EQ(readFile(dragged), "v1");
    const auto privateFolder = *processState.referenceDragFolder().folder();
    // The copy lies two levels down: the private folder holds a subfolder, and the file in it
    // keeps its plain name for the receiving program.
    EXPECT_EQ(dragged.parent_path().parent_path(), privateFolder);
    struct stat status {};
    ASSERT_EQ(::stat(privateFolder.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: the owner may do everything,
    // group and others nothing.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // A name that climbs out of the folder is reduced to its last component.
    asset.originalFilename = "../../escape.pdf";
    // It is the same entry under another name, so it uses the same subfolder, and the copy made
    // under the earlier name is removed.
    EXPECT_EQ(references.referenceDragFile(asset), dragged.parent_path() / "escape.pdf");
    EXPECT_FALSE(std::filesystem::exists(dragged));
}

TEST_F(ReferenceLibraryControllerTest, HelperStateReadsTheSlotListButReportsTheSlotAsked) {
    auto& model = open();
    auto& references = model.references();
    references.importFiles(Kind::referenceFiles, {droppable("a.pdf")}, "Shoot");

    // Slot 0 comes back as asked, while the ids are those of the list shown for the selected Set.
    // A caller can thus match the reply to its request and still get a usable list.
    const auto state = references.makeHelperReferenceLibraryState(0);
    EXPECT_EQ(state.scope, "bySet");
    EXPECT_EQ(state.setSlot, 0);
    EXPECT_EQ(state.assetIDs, std::vector<Uuid>{references.state().referenceFiles[0].id});
}

TEST_F(ReferenceLibraryControllerTest, AirDropRevealsTheExportedImagesOrExplainsWhyNot) {
    auto& model = openInSession();
    auto& references = model.references();

    references.airDropCaptureOneSelection();
    drain();
    EXPECT_EQ(model.state().statusMessage, "Ready to share 2 images from the file manager");
    ASSERT_EQ(desktop.revealedItems().size(), 1u);
    EXPECT_EQ(desktop.revealedItems()[0].size(), 2u);
    EXPECT_TRUE(desktop.revealedItems()[0][0].string().starts_with((root() / "AirDrop").string()));
    EXPECT_FALSE(references.state().isAirDroppingCaptureOneSelection);

    // The export itself still works; what fails is the request to the desktop to show the files.
    desktop.setRequestsFail(true);
    references.airDropCaptureOneSelection();
    drain();
    // The folder is taken from the first reveal, so the second export must have gone to the same
    // one.
    EXPECT_EQ(model.state().statusMessage,
              "Exported 2 files to " + desktop.revealedItems()[0][0].parent_path().string() +
                  "; no sharing service is available")
        << "the files were exported: the message says where, and names no other platform";
    EXPECT_EQ(model.state().statusStamp.kind, StatusKind::failure);
    // A failure after the export is told in the status line alone. An alert is kept for the case
    // below, where there was nothing to export.
    EXPECT_TRUE(prompter.shown().empty());

    withDocument([](sim::SimulatedDocument& document) {
        for (auto& image : document.captureState.images) {
            image.variants.front().selected = false;
        }
    });
    // The answer is set up before the request, because the alert appears while the calls are being
    // drained.
    prompter.pressButton(0);
    references.airDropCaptureOneSelection();
    drain();
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].message, "Couldn’t Prepare Images to Share");
    EXPECT_EQ(prompter.shown()[0].informativeText,
              "Select one or more images in Capture One first");
    EXPECT_EQ(prompter.shown()[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(model.state().statusMessage, "Select one or more images in Capture One first");
}

TEST_F(ReferenceLibraryControllerTest, AddFromCaptureOneLandsInTheSetOfItsStart) {
    holdBridgeCalls();
    auto& model = openInSession();
    auto& references = model.references();
    const int second = *model.sets().addSet(1);
    model.sets().selectSet(1);
    // Lets the work started by the Set switches finish, so that the export below is not mixed up
    // with it.
    drain();
    const auto started = clock.now();
    // Read before the export starts, while the clock stands at the same time, to foretell the name
    // of the export folder.
    const auto stamp = references.exportTimestamp();

    references.addCaptureOneSelectionToReferences();
    EXPECT_TRUE(references.state().isRenderingReferenceFilesFromCaptureOne);
    // The first export is still rendering, so this request is ignored: the result is two
    // references and not four.
    references.addCaptureOneSelectionToReferences();
    model.sets().selectSet(second);
    drain();

    EXPECT_EQ(model.state().statusMessage, "Added 2 Capture One references");
    EXPECT_TRUE(references.state().referenceFiles.empty());
    // The second Set is on screen, so the store is asked directly for slot 1, where the export was
    // started.
    const auto stored = references.referenceFileStore().assets(ReferenceFileScope::bySet, 1);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored[0].storedRelativePath.starts_with("ReferenceFileLibrary/Shoot/Capture One " +
                                                         stamp + "/"));

    // A second export in the same second gets a folder of its own; the first one's files stay.
    model.sets().selectSet(1);
    drain();
    // Puts the clock back to the first export's time so that both get the same timestamp and their
    // folder names collide.
    clock.setNow(started);
    references.addCaptureOneSelectionToReferences();
    drain();
    const auto both = references.state().referenceFiles;
    ASSERT_EQ(both.size(), 4u);
    // The new entries follow the two old ones, so the third is the first of the second export. Its
    // folder name is the same timestamp with -2 added.
    EXPECT_TRUE(both[2].storedRelativePath.starts_with("ReferenceFileLibrary/Shoot/Capture One " +
                                                       stamp + "-2/"));
    for (const auto& asset : both) {
        EXPECT_TRUE(std::filesystem::exists(references.referenceFileStore().fileURL(asset)))
            << asset.storedRelativePath;
    }
}

TEST_F(ReferenceLibraryControllerTest, RecipesArePreparedOnceWhenPollingFindsASession) {
    // Counts over the whole test, as the script record is not cleared, so the expected numbers
    // below are running totals.
    const auto preparations = [&] {
        return std::ranges::count(captureOne.templateNamesRun(), "prepareManagedRecipes");
    };
    auto& model = open();
    model.polling().startPolling();
    runLoop.runUntilIdle();
    // Polling without an assigned session prepares nothing.
    EXPECT_EQ(preparations(), 0);

    model.polling().stopPolling();
    session = openSession("Shoot");
    model.sessions().assignSession(session);
    model.polling().startPolling();
    // Starting twice must not prepare twice: the count goes from 0 to 1.
    model.polling().startPolling();
    runLoop.runUntilIdle();
    EXPECT_EQ(preparations(), 1);
    model.polling().stopPolling();

    // A second strip prepares its own only once it is the primary one.
    auto& second = open(DockViewModelRole::secondaryWindow);
    second.sessions().assignSession(session);
    second.sessions().assignSession(openSession("Other"), 1);
    second.polling().startPolling();
    runLoop.runUntilIdle();
    // The total stays at 1 although this strip is polling and has a session.
    EXPECT_EQ(preparations(), 1);
    second.polling().promoteToPrimary();
    runLoop.runUntilIdle();
    // Promotion alone brings the second preparation, without polling being started anew.
    EXPECT_EQ(preparations(), 2);
    second.polling().stopPolling();
}

}  // namespace
}  // namespace lumora
