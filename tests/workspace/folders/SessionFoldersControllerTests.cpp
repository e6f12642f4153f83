/*
 * Exercises the folder side of a strip: scans of the session's folders, the refresh timer, stored
 * folder choices and filters, folder compares, showing items in Capture One, and the launch's wait
 * for the first scan. Background jobs stay queued until a test runs them, and their results reach
 * the state through the run loop, so a test can look at the state between a request and its
 * result. Most tests begin with assign(). Some then change fixture fields such as primary,
 * lockEnabled or assigned directly, to alter the conditions under which the controller works.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/PercentEncoding.h"
#include "sim/documents/SimulatedBrowsing.h"
#include "storage/OrvoStorageValues.h"
#include "workspace/folders/SessionFoldersFixture.h"
#include "workspace/launch/LaunchController.h"

namespace lumora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SessionFoldersControllerTest : public SessionFoldersFixture {
protected:
    // The descriptor is set before the sync, so that the controller finds a session when it brings
    // its folder state in line.
    void assign() {
        assigned = descriptor;
        folders().syncFolderStateWithSession();
    }
};

TEST_F(SessionFoldersControllerTest, ARefreshScansInTheBackgroundAndAppliesOnTheMainLoop) {
    assign();
    // No refresh is requested here: changing the filter starts the scan by itself.
    folders().applySelectFilter(SelectFilter{.ratings = {5}});
    EXPECT_TRUE(state().isRefreshingSessionFolders);
    // Nothing is read before the background work runs.
    EXPECT_EQ(state().sessionSummary.capture.imageCount, 0);

    EXPECT_EQ(finishBackgroundWork(), 1u);
    EXPECT_FALSE(state().isRefreshingSessionFolders);
    EXPECT_EQ(state().sessionSummary.capture.imageCount, 2);
    EXPECT_EQ(state().sessionSummary.selects.imageCount, 1);
    EXPECT_EQ(state().captureTree.size(), 1u);
    EXPECT_TRUE(state().sessionFolderLastRefreshedAt);
    EXPECT_THAT(aliasNames, ElementsAre("Shoot"));
    EXPECT_THAT(watchReadouts, ElementsAre(ElementsAre(path("Capture/a.CR3"))));
    // The two capture images are rated 2 and 5, so the filter on 5 matches one of them. The counts
    // by rating still list both, which shows that they are taken without regard to the filter.
    EXPECT_EQ(folders().captureSelectsTotal(), 1);
    EXPECT_EQ(folders().selectFilterMetadataCount().ratingCounts,
              (std::map<int, int>{{2, 1}, {5, 1}}));
}

TEST_F(SessionFoldersControllerTest, WithoutASessionARequestChangesNothing) {
    folders().refreshSessionFolders(true);
    EXPECT_FALSE(state().isRefreshingSessionFolders);
    EXPECT_EQ(executor.pendingCount(), 0u);
    // The two queries answer differently without a session: the total is absent, while the
    // metadata count is an empty value that can be read without a check.
    EXPECT_EQ(folders().captureSelectsTotal(), std::nullopt);
    EXPECT_EQ(folders().selectFilterMetadataCount(), FolderCount::empty());
}

// Five calls could mean five scans, but only two run: the one under way and a single rerun that
// stands for the requests made meanwhile. The mixed true and false arguments do not split that
// rerun.
TEST_F(SessionFoldersControllerTest, RequestsDuringAScanFoldIntoOneRerun) {
    assign();
    folders().refreshSessionFolders(false);
    for (int request = 0; request < 3; ++request) {
        folders().refreshSessionFolders(request == 1);
    }
    // The job and the loop are run as separate steps here, so the state can be checked after the
    // first result is applied and before the rerun has been carried out.
    EXPECT_EQ(executor.runAll(), 1u);
    runLoop.runUntilIdle();
    // The first result applied; one rerun is on its way.
    EXPECT_EQ(state().sessionSummary.capture.imageCount, 2);
    EXPECT_TRUE(state().isRefreshingSessionFolders);
    // One more job and the flag goes down, so the rerun does not start another in turn.
    EXPECT_EQ(finishBackgroundWork(), 1u);
    EXPECT_FALSE(state().isRefreshingSessionFolders);
}

TEST_F(SessionFoldersControllerTest, AWaitingResultKeepsTheCountsUntilAFreshOne) {
    assign();
    folders().refreshSessionFolders(true);
    finishBackgroundWork();
    // The counts and the time of a good scan are kept for comparison, because the next scan must
    // leave both as they are.
    const auto fresh = state().sessionSummary;
    const auto refreshedAt = state().sessionFolderLastRefreshedAt;

    lockEnabled = true;
    // Moving the catalogue out of the session folder makes the next scan end in the waiting
    // result.
    std::filesystem::rename(session / "Shoot.cosessiondb", folder / "away.cosessiondb");
    // Forgets the scripts run by the first refresh, so the empty lists below speak only for the
    // time under the Lock.
    bridge.captureOne.clearScriptsRun();
    folders().refreshSessionFolders(true);
    finishBackgroundWork();
    EXPECT_THAT(bridge.captureOne.templateNamesRun(), IsEmpty());
    EXPECT_EQ(state().sessionSummary, fresh);
    EXPECT_EQ(state().sessionFolderRefreshWarning, waitingForSessionDataMessage);
    EXPECT_EQ(statusMessage, waitingForSessionDataMessage);
    EXPECT_EQ(state().sessionFolderLastRefreshedAt, refreshedAt);

    // With the catalogue back the Lock still asks Capture One nothing.
    std::filesystem::rename(folder / "away.cosessiondb", session / "Shoot.cosessiondb");
    // Time has to move on, or a new refresh time could equal the saved one and the last check
    // would fail.
    bridge.clock.advance(3);
    folders().refreshSessionFolders(true);
    finishBackgroundWork();
    EXPECT_THAT(bridge.captureOne.templateNamesRun(), IsEmpty());
    EXPECT_EQ(state().sessionFolderRefreshWarning, std::nullopt);
    EXPECT_EQ(statusMessage, "Folders updated");
    EXPECT_NE(state().sessionFolderLastRefreshedAt, refreshedAt);
}

TEST_F(SessionFoldersControllerTest, ADifferentSessionNameClearsTheCompareRoots) {
    // The strip still shows the name the session had when it was assigned.
    assigned = descriptor;
    assigned->sessionName = "Shoot before renaming";
    folders().syncFolderStateWithSession();
    folders().setCompareOutputRootPath(path("Output"));
    folders().refreshSessionFolders(true);
    finishBackgroundWork();
    EXPECT_EQ(state().compareCaptureRootPath, std::nullopt);
    // Set after the first result has been applied. It survives the second refresh, so the roots
    // are cleared when the name differs and not on each scan.
    folders().setCompareCaptureRootPath(path("Capture"));
    folders().refreshSessionFolders(true);
    finishBackgroundWork();
    EXPECT_EQ(state().compareCaptureRootPath, path("Capture"));
}

TEST_F(SessionFoldersControllerTest, OnlyThePollingPrimaryStripWithASessionHasACadenceTimer) {
    // Restarting is allowed without a session and simply leaves no timer running.
    folders().restartFolderRefreshTimer();
    EXPECT_THAT(runLoop.activeTimerIntervals(), IsEmpty());
    assign();
    folders().restartFolderRefreshTimer();
    EXPECT_THAT(runLoop.activeTimerIntervals(), ElementsAre(20.0));

    folders().setFolderRefreshCadence(FolderRefreshCadence::sixtySeconds);
    EXPECT_THAT(runLoop.activeTimerIntervals(), ElementsAre(60.0));
    EXPECT_EQ(statusMessage, "Folder refresh: 60 sec");
    // The status is overwritten first so that silence can be seen: choosing the cadence already in
    // use announces nothing.
    statusMessage = "Ready";
    folders().setFolderRefreshCadence(FolderRefreshCadence::sixtySeconds);
    EXPECT_EQ(statusMessage, "Ready");

    folders().setFolderRefreshCadence(FolderRefreshCadence::manual);
    EXPECT_THAT(runLoop.activeTimerIntervals(), IsEmpty());
    EXPECT_EQ(statusMessage, "Folder refresh: Manual");

    // Written to the fixture's fields and not through the setter, so restartFolderRefreshTimer has
    // to pick up both values. With a polling cadence in place, the missing primary role is the one
    // reason for having no timer.
    cadence = FolderRefreshCadence::twentySeconds;
    primary = false;
    folders().restartFolderRefreshTimer();
    EXPECT_THAT(runLoop.activeTimerIntervals(), IsEmpty());
    primary = true;
    folders().restartFolderRefreshTimer();
    // One full interval of 20 seconds passes, and the timer firing is what starts the refresh.
    runLoop.advance(20);
    EXPECT_TRUE(state().isRefreshingSessionFolders);
    folders().stopFolderRefreshTimer();
    EXPECT_THAT(runLoop.activeTimerIntervals(), IsEmpty());
}

TEST_F(SessionFoldersControllerTest, FolderChoiceAndFilterAreStoredAndAnnounced) {
    assign();
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string status;
    };
    // The rows run in order on one controller, so each reset follows the choice it undoes. In the
    // last row rating 9 and colour tag 8 are both discarded, which leaves an empty filter, and the
    // status therefore reads as cleared although values were passed.
    for (const auto& row : std::vector<Case>{
             {"capture chosen", [&] { folders().setCaptureFolderPath(path("Capture/Day 2")); },
              "Capture folder changed"},
             {"capture reset", [&] { folders().setCaptureFolderPath(std::nullopt); },
              "Capture folder reset to default"},
             {"output chosen", [&] { folders().setOutputFolderPath(path("Output")); },
              "Output folder changed"},
             {"output reset", [&] { folders().setOutputFolderPath(std::nullopt); },
              "Output folder reset to default"},
             {"colour tags only", [&] { folders().applySelectFilter({.colorTags = {3}}); },
              "Filter applied"},
             {"out of range",
              [&] { folders().applySelectFilter({.ratings = {9}, .colorTags = {8}}); },
              "Filter cleared"},
         }) {
        SCOPED_TRACE(row.name);
        row.act();
        EXPECT_EQ(statusMessage, row.status);
        // The file is read back independently, so the edit must be on disk as well as in the state
        // by the time the call returns.
        EXPECT_EQ(storage.readStoredValue<FolderConfig>(storage.folderConfigURL()),
                  state().folderConfig);
        EXPECT_TRUE(state().isRefreshingSessionFolders);
        // Finishes this row's scan, so the refreshing flag seen in the next row comes from that
        // row's own edit.
        finishBackgroundWork();
    }
    folders().applySelectFilter({.scope = SelectFilterScope::captureFolder, .ratings = {4}});
    // The first call empties the ratings but keeps the scope, and returns true because the
    // configuration changed. The second finds nothing left to change and returns false.
    EXPECT_TRUE(folders().updateFolderConfigForAssignedSession());
    EXPECT_EQ(state().folderConfig.selectFilter,
              (SelectFilter{.scope = SelectFilterScope::captureFolder}));
    EXPECT_FALSE(folders().updateFolderConfigForAssignedSession());
}

TEST_F(SessionFoldersControllerTest, ACompareRunsInTheBackgroundAndGivesItsVerdict) {
    assign();
    // Copy is filled to match Capture, which gives the perfect verdict. The extra file written
    // later is enough to turn it into issues.
    writeFile(session / "Copy" / "a.CR3", "aaaa");
    writeFile(session / "Copy" / "b.CR3", "bb");
    std::optional<FolderCompareReport> applied;
    // The spaces around the capture path are trimmed before it is stored as the compare root, as
    // the check on the state shows.
    folders().compareFolders(" " + path("Capture") + " ", path("Copy"), true, std::nullopt,
                             [&](auto report) { applied = report; });
    EXPECT_TRUE(state().isComparingFolders);
    EXPECT_EQ(statusMessage, "Comparing folders...");
    EXPECT_EQ(state().compareCaptureRootPath, path("Capture"));
    // Clearing is refused while a compare is running.
    EXPECT_FALSE(folders().clearFolderCompare());

    finishBackgroundWork();
    ASSERT_TRUE(applied);
    EXPECT_EQ(state().folderCompareReport, applied);
    EXPECT_FALSE(state().isComparingFolders);
    EXPECT_TRUE(state().isFolderComparePopoverOpen);
    EXPECT_EQ(statusMessage, "Folder compare: Perfect Match");

    writeFile(session / "Copy" / "extra.CR3", "e");
    folders().compareFolders(path("Capture"), path("Copy"), false);
    finishBackgroundWork();
    EXPECT_EQ(statusMessage, "Folder compare: Issues Detected");

    // A path of blanks counts as no folder. The answer comes at once, without background work, and
    // replaces the earlier report with one that has no rows.
    folders().compareFolders(path("Capture"), std::string(" "), false);
    EXPECT_EQ(statusMessage, "Choose Capture and Output folders before comparing");
    EXPECT_THAT(state().folderCompareReport->rows, IsEmpty());
    EXPECT_FALSE(state().isComparingFolders);

    ASSERT_TRUE(folders().clearFolderCompare());
    const auto firstReset = state().folderCompareSelectionResetID;
    EXPECT_EQ(state().compareCaptureRootPath, session.string());
    EXPECT_EQ(state().folderCompareReport, std::nullopt);
    // Clearing again succeeds with nothing left to clear, and still hands out a new reset ID.
    ASSERT_TRUE(folders().clearFolderCompare());
    EXPECT_NE(state().folderCompareSelectionResetID, firstReset);
}

TEST_F(SessionFoldersControllerTest, ACompareIsDroppedWhenItsSessionOrRootsChange) {
    assign();
    folders().compareFolders(path("Capture"), path("Output"), false);
    // The root changes while the compare is still queued. Its result no longer fits the chosen
    // roots, so it is discarded, yet the comparing flag must still go down.
    folders().setCompareOutputRootPath(path("Selects"));
    finishBackgroundWork();
    EXPECT_EQ(state().folderCompareReport, std::nullopt);
    EXPECT_FALSE(state().isComparingFolders);

    folders().compareFolders(path("Capture"), path("Output"), false);
    // Only the descriptor changes, with no sync call, so the result has to be matched against the
    // assigned session when it comes back.
    assigned->documentFolderPath = (folder / "Other").string();
    finishBackgroundWork();
    EXPECT_EQ(state().folderCompareReport, std::nullopt);
}

TEST_F(SessionFoldersControllerTest, TheRevisionMovesWhenSessionFoldersChange) {
    const CaptureOneSessionDescriptor a{
        .sessionID = "A", .documentFolderPath = "/S", .capturePath = "/S/Capture"};
    const CaptureOneSessionDescriptor b{.sessionID = "B", .outputPath = "/T/Output"};
    folders().setOpenCaptureOneSessions({a, b});
    const auto revision = state().folderCompareSyncRevision;
    auto renamed = a;
    renamed.sessionName = "Renamed";
    // A new name leaves the folder paths as they were, so the revision stays.
    folders().setOpenCaptureOneSessions({renamed, b});
    EXPECT_EQ(state().folderCompareSyncRevision, revision);
    // The same sessions in another order do count as a change, and move the revision by one.
    folders().setOpenCaptureOneSessions({b, a});
    EXPECT_EQ(state().folderCompareSyncRevision, revision + 1);
}

TEST_F(SessionFoldersControllerTest, CompareColumnsListEveryFolderAndFile) {
    writeFile(session / "Capture" / "Proxies" / "p.bin", "p");
    const auto nodes = folders().compareFolderNodes(path("Capture"));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].children.at(0).name, "Proxies");
    // The root node counts files at any depth below it: the two images in Capture plus p.bin
    // inside Proxies make 3.
    EXPECT_EQ(nodes[0].count.fileCount, 3);
    EXPECT_THAT(folders().compareFolderNodes(path("Missing")), IsEmpty());
}

TEST_F(SessionFoldersControllerTest, ShowInCaptureOneChecksTheFrontSession) {
    assign();
    std::filesystem::create_directories(folder / "ShootAlias");
    // The link leads into the session by another route. The request must be accepted for where the
    // link points, while Capture One is sent the path as it was given.
    std::filesystem::create_symlink(session / "Capture", folder / "ShootAlias" / "Capture");
    // This folder exists but does not belong to the session, so the refusal below is not due to a
    // missing path.
    std::filesystem::create_directories(folder / "Shoot2");

    folders().showFolderInCaptureOne((folder / "ShootAlias" / "Capture").string());
    finishBackgroundWork();
    EXPECT_EQ(statusMessage, "Opened folder in Capture One");
    EXPECT_EQ(sim::browseLocation(bridge.captureOne, documentID)->folder,
              folder / "ShootAlias" / "Capture");

    folders().showFileInCaptureOne(path("Capture/a.CR3"));
    finishBackgroundWork();
    EXPECT_EQ(statusMessage, "Opened file in Capture One");
    EXPECT_EQ(sim::browseLocation(bridge.captureOne, documentID)->selectedImage,
              session / "Capture" / "a.CR3");
    EXPECT_THAT(prompter.shown(), IsEmpty());

    folders().showFolderInCaptureOne((folder / "Shoot2").string());
    finishBackgroundWork();
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].message, "Session Not Active");
    EXPECT_EQ(statusMessage, "Current session folder is not active in Capture One.");

    // Another session in front: the assigned one's folders are refused.
    const auto other = bridge.captureOne.openSession(folder / "Other");
    sim::bringDocumentToFront(bridge.captureOne, other);
    // The session's own Capture folder, reached through the link earlier, is now refused with a
    // second alert, because the front document decides.
    folders().showFolderInCaptureOne(path("Capture"));
    finishBackgroundWork();
    EXPECT_EQ(prompter.shown().size(), 2u);
}

TEST_F(SessionFoldersControllerTest, TheLaunchWaitsForTheFirstScanWithinItsLimit) {
    assign();
    // The other steps do nothing and the camera reports no reading, so the folder scan alone can
    // hold the launch.
    LaunchController launch(
        context, LaunchSteps{
                     .startDeviceServices = [] {},
                     .startReads = [&] { folders().refreshSessionFolders(true); },
                     .isReadingCameraSettings = [] { return false; },
                     .isReadingSessionFolders = [&] { return state().isRefreshingSessionFolders; },
                     .startPolling = [] {},
                 });
    launch.startLaunchEstablishment();
    // Advancing the loop does not run the queued scan, so the launch is still waiting after 2
    // seconds.
    runLoop.advance(2);
    EXPECT_TRUE(launch.state().isEstablishingAfterLaunch);
    EXPECT_EQ(launch.state().launchEstablishmentMessage, "Reading session folders");
    EXPECT_TRUE(state().isRefreshingSessionFolders);
    finishBackgroundWork();
    // The launch needs a little more loop time to notice that the scan has ended.
    runLoop.advance(1);
    EXPECT_FALSE(launch.state().isEstablishingAfterLaunch);

    // A scan that never returns holds the launch for at most its limit.
    LaunchController stuck(context,
                           LaunchSteps{
                               .startDeviceServices = [] {},
                               .startReads = [&] { folders().refreshSessionFolders(true); },
                               .isReadingCameraSettings = [] { return false; },
                               .isReadingSessionFolders = [] { return true; },
                               .startPolling = [] {},
                           });
    stuck.startLaunchEstablishment();
    // The reading check never turns false here, so only the time limit can end the wait, and it
    // must do so within 6 seconds.
    EXPECT_TRUE(runLoop.advanceUntil([&] { return !stuck.state().isEstablishingAfterLaunch; }, 6));
}

}  // namespace
}  // namespace lumora::testing

namespace lumora::testing {
namespace {

TEST_F(SessionFoldersControllerTest, ChoosingACompareRootDropsTheReportOfTheOldRoots) {
    assign();
    // The compare also stores both of its folders as roots, which is why the capture side has a
    // value to keep below.
    folders().compareFolders(path("Capture"), path("Output"), false);
    finishBackgroundWork();
    ASSERT_TRUE(state().folderCompareReport);
    const auto revision = state().folderCompareSyncRevision;
    folders().chooseCompareRoot(CompareSide::output, path("Selects"));
    EXPECT_EQ(state().compareOutputRootPath, path("Selects"));
    EXPECT_EQ(state().compareCaptureRootPath, path("Capture")) << "the other side stays";
    EXPECT_EQ(state().folderCompareReport, std::nullopt);
    EXPECT_EQ(state().folderCompareSyncRevision, revision + 1);
    EXPECT_EQ(folders().sessionDocumentFolderPath(), session.string());
}

TEST_F(SessionFoldersControllerTest, ADroppedCompareRootMustBeALocalFolderCheckedInTheBackground) {
    assign();
    folders().compareFolders(path("Capture"), path("Output"), false);
    finishBackgroundWork();
    ASSERT_TRUE(state().folderCompareReport);
    const auto revision = state().folderCompareSyncRevision;
    // Encodes the path for a URL but leaves the slashes alone, so it keeps its folder structure.
    const auto fileURL = [](const std::string& local) {
        return "file://" + platform::percentEncoded(local, "/");
    };

    // Refused before any disk access: a web link whose path names a local folder.
    folders().dropCompareRoot(CompareSide::output, "https://example.com" + path("Selects"));
    // An empty queue straight after the call shows that the link was turned down without a
    // background check.
    EXPECT_EQ(executor.pendingCount(), 0u);
    // Checked in the background and found wanting: a regular file, a missing folder.
    testing::writeFile(session / "notes.txt", "x");
    folders().dropCompareRoot(CompareSide::output, fileURL((session / "notes.txt").string()));
    // Both drops are queued before either is checked. Neither may touch the root, the report or
    // the revision.
    folders().dropCompareRoot(CompareSide::output, fileURL(path("Gone")));
    finishBackgroundWork();
    EXPECT_EQ(state().compareOutputRootPath, path("Output"));
    EXPECT_TRUE(state().folderCompareReport);
    EXPECT_EQ(state().folderCompareSyncRevision, revision);

    // A folder: nothing changes until the check came back on the main loop; then the same
    // root again still drops the report and moves the revision.
    folders().dropCompareRoot(CompareSide::output, fileURL(path("Output") + "/"));
    EXPECT_TRUE(state().folderCompareReport);
    EXPECT_EQ(finishBackgroundWork(), 1u);
    EXPECT_EQ(state().compareOutputRootPath, path("Output"));
    EXPECT_EQ(state().folderCompareReport, std::nullopt);
    EXPECT_EQ(state().folderCompareSyncRevision, revision + 1);
}

TEST_F(SessionFoldersControllerTest, ComparePreparationRefreshesAndIsReadyWithoutWaitingForIt) {
    assign();
    int ready = 0;
    auto timer = folders().prepareCompareFolders([&] { ++ready; });
    EXPECT_TRUE(state().isRefreshingSessionFolders);
    // The callback is due between 0.07 and 0.09 seconds after the call. Only the loop advances, so
    // the refresh stays queued throughout.
    runLoop.advance(0.07);
    EXPECT_EQ(ready, 0);
    runLoop.advance(0.02);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(state().isRefreshingSessionFolders) << "the refresh is not waited for";
    // Cancelling the returned timer before its delay has passed suppresses the callback. The count
    // staying at 1 also shows that the first timer does not repeat.
    folders().prepareCompareFolders([&] { ++ready; }).cancel();
    runLoop.advance(1);
    EXPECT_EQ(ready, 1);
}

}  // namespace
}  // namespace lumora::testing
