/*
 * Lets something overtake the folder controller's scans, compares and Capture One checks, then
 * tests which answers are kept. A call queues its work on the executor, and the answer reaches the
 * state or the callback once the run loop delivers it; the tests change a Set slot, filter, root
 * or grant in that gap. Running the executor once and then the loop by hand stops between a
 * dropped scan and its rerun, while finishBackgroundWork goes through both.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "workspace/folders/SessionFoldersFixture.h"

namespace lumora::testing {
namespace {

using ::testing::IsEmpty;

// Each case is a way the folder feature once went wrong.
class SessionFoldersFaultTest : public SessionFoldersFixture {
protected:
    // The first folders() call builds the controller, which asks the hooks for its session, so
    // `assigned` is filled before the sync.
    SessionFoldersFaultTest() {
        assigned = descriptor;
        folders().syncFolderStateWithSession();
    }
};

TEST_F(SessionFoldersFaultTest, AScanOutlastingTheCadenceStillApplies) {
    // The fixture's cadence is twenty seconds, so advancing by 40 gives the two ticks.
    folders().restartFolderRefreshTimer();
    folders().refreshSessionFolders(true);
    // Two ticks while the scan runs only ask for a rerun.
    runLoop.advance(40);
    EXPECT_EQ(executor.runAll(), 1u);
    runLoop.runUntilIdle();
    EXPECT_EQ(state().sessionSummary.capture.imageCount, 2);
    EXPECT_TRUE(state().sessionFolderLastRefreshedAt);
    // Still set because delivering the first answer queued the rerun. Both ticks share that one
    // rerun, as the count of 1 below shows.
    EXPECT_TRUE(state().isRefreshingSessionFolders);
    EXPECT_EQ(finishBackgroundWork(), 1u);
    EXPECT_FALSE(state().isRefreshingSessionFolders);
}

TEST_F(SessionFoldersFaultTest, ASetChangeDuringAScanStillDropsIt) {
    folders().refreshSessionFolders(true);
    // The hook now answers 2, while the queued scan was asked for with slot 1.
    setSlot = 2;
    folders().syncFolderStateWithSession();
    folders().refreshSessionFolders(true);
    EXPECT_EQ(executor.runAll(), 1u);
    runLoop.runUntilIdle();
    // The scan did run, but its answer is for the earlier slot and stays out of the summary; the
    // rerun brings the 2.
    EXPECT_EQ(state().sessionSummary.capture.imageCount, 0);
    EXPECT_TRUE(state().isRefreshingSessionFolders);
    finishBackgroundWork();
    EXPECT_EQ(state().sessionSummary.capture.imageCount, 2);

    // So does a new select filter, and a removed assignment drops it without a rerun.
    folders().refreshSessionFolders(true);
    folders().applySelectFilter({.ratings = {5}});
    executor.runAll();
    runLoop.runUntilIdle();
    EXPECT_EQ(state().sessionSummary.selects.imageCount, 0);
    finishBackgroundWork();
    EXPECT_EQ(state().sessionSummary.selects.imageCount, 1);
    folders().refreshSessionFolders(true);
    assigned.reset();
    folders().discardRunningFolderRefresh();
    // The queued scan still runs, but its answer is thrown away and no rerun follows, so the count
    // keeps the 1 from before.
    EXPECT_EQ(finishBackgroundWork(), 1u);
    EXPECT_EQ(state().sessionSummary.selects.imageCount, 1);
    EXPECT_FALSE(state().isRefreshingSessionFolders);
}

TEST_F(SessionFoldersFaultTest, CompareColumnsLoadInTheBackgroundForTheirCurrentRoot) {
    folders().setCompareCaptureRootPath(path("Capture"));
    std::vector<std::vector<FolderNode>> loaded;
    folders().loadCompareFolderNodes(CompareSide::capture, path("Capture"),
                                     [&](auto nodes) { loaded.push_back(std::move(nodes)); });
    EXPECT_THAT(loaded, IsEmpty());
    finishBackgroundWork();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].at(0).path, path("Capture"));

    folders().loadCompareFolderNodes(CompareSide::capture, path("Capture"),
                                     [&](auto nodes) { loaded.push_back(std::move(nodes)); });
    // Moving the root after the request makes the answer stale: the callback is not called at all,
    // and `loaded` stays at one entry.
    folders().setCompareCaptureRootPath(path("Output"));
    finishBackgroundWork();
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(SessionFoldersFaultTest, ShowInCaptureOneNeverWaitsOnTheMainThreadOrAlertsForADevice) {
    std::vector<std::string> answered;
    bridge.captureOne.clearScriptsRun();
    folders().showFolderInCaptureOne(
        path("Capture"), false, [&](const std::string& status) { answered.push_back(status); });
    // Nothing has asked Capture One yet: the check waits for the background executor.
    EXPECT_THAT(bridge.captureOne.templateNamesRun(), IsEmpty());
    finishBackgroundWork();
    EXPECT_EQ(answered, std::vector<std::string>{"Opened folder in Capture One"});

    folders().showFolderInCaptureOne(
        (folder / "Elsewhere").string(), true,
        [&](const std::string& status) { answered.push_back(status); });
    finishBackgroundWork();
    EXPECT_THAT(prompter.shown(), IsEmpty());
    EXPECT_EQ(answered.back(), "Current session folder is not active in Capture One.");
    EXPECT_EQ(statusMessage, answered.back());
}

TEST_F(SessionFoldersFaultTest, ADeviceWithBlankRootsLeavesTheStripAsItWas) {
    folders().compareFolders(path("Capture"), path("Output"), false);
    finishBackgroundWork();
    const auto report = state().folderCompareReport;
    const auto revision = state().folderCompareSyncRevision;
    const auto status = statusMessage;
    folders().compareFolders(std::string(""), std::string(" "), false,
                             OrvoHelperClientDevice{.id = "phone"});
    EXPECT_EQ(state().folderCompareReport, report);
    // The revision would also give away a compare that published an equal report again.
    EXPECT_EQ(state().folderCompareSyncRevision, revision);
    EXPECT_EQ(statusMessage, status);
}

TEST_F(SessionFoldersFaultTest, ADroppedCompareSaysSoWhenNoOtherRuns) {
    folders().compareFolders(path("Capture"), path("Output"), false);
    // Changing a root while the compare is queued drops its answer. No other compare takes over,
    // so the status has to report the end and the busy flag has to clear.
    folders().setCompareOutputRootPath(path("Selects"));
    finishBackgroundWork();
    EXPECT_EQ(statusMessage, "Folder compare cancelled");
    EXPECT_FALSE(state().isComparingFolders);
}

TEST_F(SessionFoldersFaultTest, ADeviceCompareRunsUnderItsGrantAndDropsWhenTheGrantChanges) {
    helperAccess.roots = {session.string()};
    const OrvoHelperClientDevice phone{.id = "phone"};
    std::vector<std::optional<FolderCompareReport>> answers;
    auto record = [&](auto report) { answers.push_back(std::move(report)); };

    // Outside the grant nothing starts.
    folders().compareFolders(path("Capture"), (folder / "Elsewhere").string(), false, phone,
                             record);
    EXPECT_FALSE(state().isComparingFolders);
    EXPECT_EQ(executor.pendingCount(), 0u);

    folders().compareFolders(path("Capture"), path("Output"), false, phone, record);
    EXPECT_TRUE(folders().hasHelperFolderCompareTask());
    // The strip cannot clear a compare that a device is running; the same call succeeds at the end
    // of the test, when none is left.
    EXPECT_FALSE(folders().clearFolderCompare());
    finishBackgroundWork();
    // The request outside the grant was answered too, so this report is the second entry.
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_TRUE(answers[1]);
    EXPECT_EQ(answers[1]->captureRootPath, path("Capture"));
    EXPECT_FALSE(folders().hasHelperFolderCompareTask());

    folders().compareFolders(path("Capture"), path("Output"), false, phone, record);
    // The roots stay the same: a moved revision alone is enough to drop the answer, and the device
    // gets nullopt.
    ++helperAccess.revision;
    finishBackgroundWork();
    EXPECT_EQ(answers.back(), std::nullopt);
    EXPECT_TRUE(folders().clearFolderCompare());
}

}  // namespace
}  // namespace lumora::testing
