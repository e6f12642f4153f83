/*
 * Checks how a session's folders are scanned into counts, selects and trees, and what is reported
 * when a source is gone. The fixture tests adjust one snapshot, scan, and often feed parts of that
 * result back as the previous state for the next scan. Removing the catalogue, quitting the
 * simulated application or setting the lock decides which source the scan can still use. The
 * remaining tests call the path and select helpers directly with hand-written paths, so they need
 * no open session.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "folders/FolderPaths.h"
#include "folders/FolderScanner.h"
#include "folders/SelectMatching.h"
#include "folders/SessionFolderScan.h"
#include "folders/ShootSessionTest.h"
#include "platform/linux/BoundedProcessRunner.h"
#include "sim/catalogue/SimulatedCatalogue.h"
#include "support/InlineSerialQueue.h"
#include "support/TemporaryDirectory.h"

namespace lumora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The scan's input for the "Shoot" session: a select filter of five stars.
class SessionFolderScanTest : public ShootSessionTest {
protected:
    // The base constructor has already run, so the descriptor describes the open session by now.
    SessionFolderScanTest() {
        snapshot.session = descriptor;
        snapshot.folderConfig.selectFilter = SelectFilter{.ratings = {5}};
        snapshot.allowsRemovableVolumeAccess = true;
    }

    // Reads the snapshot afresh at each call, so a test can scan, change a setting or the disk,
    // and scan again.
    FolderRefreshResult scan() {
        return scanSessionFolders(snapshot, scanner, service->documents(), service->sessions());
    }

    FolderScanner scanner;
    FolderRefreshSnapshot snapshot;
};

TEST_F(SessionFolderScanTest, AFreshScanCountsFoldersSelectsAndTrees) {
    // No previous summary is set, so these numbers can't be leftovers from an earlier scan.
    const auto result = scan();
    ASSERT_TRUE(result.isFresh);
    EXPECT_EQ(result.statusMessage, std::nullopt);
    const auto& summary = result.summary;
    EXPECT_EQ(summary.sessionName, "Shoot");
    // Capture One names folders with a trailing "/".
    EXPECT_EQ(summary.capturePath, path("Capture") + "/");
    EXPECT_EQ(summary.capture.imageCount, 2);
    // Maps a rating to its number of images: b.CR3 has two stars and a.CR3 has five.
    EXPECT_EQ(summary.capture.ratingCounts, (std::map<int, int>{{2, 1}, {5, 1}}));
    EXPECT_EQ(summary.selects.imageCount, 1);
    EXPECT_EQ(summary.output.imageCount, 1);
    // The JPEG shares the stem of the five-star raw.
    EXPECT_EQ(summary.output.ratingCounts, (std::map<int, int>{{5, 1}}));
    ASSERT_TRUE(summary.selectInventory);
    // The inventory holds both catalogue images, not just the one the filter matches.
    EXPECT_EQ(summary.selectInventory->images.size(), 2u);
    // The fixture's three images take 4 + 2 + 8 = 14 bytes. The catalogue lies in the session
    // folder too, so the total must be larger; a missing total becomes 0 and fails.
    EXPECT_GT(summary.sessionByteCount.value_or(0), 14);
    EXPECT_THAT(result.observedSelectPaths.value_or(std::vector<std::string>{}),
                ElementsAre(path("Capture/a.CR3")));
    ASSERT_EQ(result.captureTree.size(), 1u);
    EXPECT_EQ(result.captureTree[0].path, path("Capture"));
    EXPECT_EQ(result.captureTree[0].selectCount, 1);
    EXPECT_EQ(result.captureTree[0].matchedSelectCount, 1);
    EXPECT_EQ(result.outputTree.at(0).path, path("Output"));
}

TEST_F(SessionFolderScanTest, AConfiguredCaptureFolderCountsOnlyInsideTheSession) {
    // Makes a third image, one level below the two that the fixture wrote into Capture.
    writeFile(session / "Capture" / "Day 2" / "c.CR3", "c");
    snapshot.folderConfig.capturePath = path("Capture/Day 2");
    auto inside = scan();
    EXPECT_EQ(inside.summary.capturePath, path("Capture/Day 2"));
    // The summary names Day 2, yet the count is a.CR3 and b.CR3 from Capture plus c.CR3 from Day
    // 2. Counting starts at the Capture folder above the configured one, as the tree does.
    EXPECT_EQ(inside.summary.capture.imageCount, 3);
    EXPECT_EQ(inside.captureTree.at(0).path, path("Capture"));

    // This folder lies beside the session, not in it, so the setting is passed over and the path
    // named by Capture One is used, trailing slash included.
    snapshot.folderConfig.capturePath = (folder / "Elsewhere").string();
    EXPECT_EQ(scan().summary.capturePath, path("Capture") + "/");
}

TEST_F(SessionFolderScanTest, WithTheLockOnlyTheCatalogueIsRead) {
    snapshot.isLockEnabled = true;
    // Forgets the scripts run up to here, so that the checks for an empty list speak for the
    // locked scans alone.
    bridge.captureOne.clearScriptsRun();
    const auto fresh = scan();
    EXPECT_TRUE(fresh.isFresh);
    EXPECT_EQ(fresh.summary.selects.imageCount, 1);
    EXPECT_THAT(bridge.captureOne.templateNamesRun(), IsEmpty());

    // Without a readable catalogue the last numbers of the same session stay.
    std::filesystem::remove(session / "Shoot.cosessiondb");
    // The scan keeps no state that the test relies on: the last numbers survive because the caller
    // hands them back in the snapshot.
    snapshot.previousSummary = fresh.summary;
    snapshot.previousCaptureTree = fresh.captureTree;
    const auto waiting = scan();
    EXPECT_FALSE(waiting.isFresh);
    EXPECT_EQ(waiting.statusMessage, waitingForSessionDataMessage);
    EXPECT_EQ(waiting.summary, fresh.summary);
    EXPECT_EQ(waiting.captureTree, fresh.captureTree);

    // The kept numbers belong to "Shoot". Under another session name they must not be shown, so
    // the result is empty instead.
    snapshot.session->sessionName = "Other";
    const auto other = scan();
    EXPECT_EQ(other.summary, SessionFolderSummary::empty());
    EXPECT_THAT(other.captureTree, IsEmpty());
    // With no session at all the scan still returns the waiting message rather than failing.
    snapshot.session.reset();
    EXPECT_EQ(scan().statusMessage, waitingForSessionDataMessage);
    EXPECT_THAT(bridge.captureOne.templateNamesRun(), IsEmpty());
}

TEST_F(SessionFolderScanTest, WithoutCaptureOneTheKnownFoldersAreCounted) {
    // This scan runs while Capture One is open, so its summary records the folders that the scan
    // after quitting falls back on.
    snapshot.previousSummary = scan().summary;
    bridge.captureOne.quit();
    const auto result = scan();
    EXPECT_TRUE(result.isFresh);
    EXPECT_EQ(result.summary.capture.imageCount, 2);
    // The trailing slash shows where the path came from: the descriptor has it without one, the
    // earlier summary with one.
    EXPECT_EQ(result.summary.selectsPath, path("Selects") + "/");
}

TEST_F(SessionFolderScanTest, ASelectQueryFailureIsShownAndWithholdsTheSelects) {
    // Both sources of selects go: the catalogue file and the running application. The image files
    // stay, so the folders can still be counted and the result is fresh.
    std::filesystem::remove(session / "Shoot.cosessiondb");
    bridge.captureOne.quit();
    const auto result = scan();
    EXPECT_TRUE(result.isFresh);
    EXPECT_EQ(result.statusMessage, "Capture One is not running.");
    // No value at all, unlike an empty list, which would say that the query worked and matched
    // nothing.
    EXPECT_EQ(result.observedSelectPaths, std::nullopt);
    EXPECT_EQ(result.summary.capture.imageCount, 2);
}

TEST_F(SessionFolderScanTest, UnchangedFoldersKeepTheirRatingsWhenTheCatalogueIsGone) {
    const auto first = scan();
    // Holds two capture images with the breakdown {2: 1, 5: 1}, which can be reused while the
    // folder still has two images.
    snapshot.previousSummary = first.summary;
    std::filesystem::remove(session / "Shoot.cosessiondb");
    snapshot.folderConfig.selectFilter = SelectFilter{};
    EXPECT_EQ(scan().summary.capture.ratingCounts, first.summary.capture.ratingCounts);
    // Another image: the old breakdown no longer fits.
    writeFile(session / "Capture" / "new.CR3", "n");
    // Three images no longer fit a breakdown made for two, and without the catalogue no rating is
    // known, so all three are listed under 0.
    EXPECT_EQ(scan().summary.capture.ratingCounts, (std::map<int, int>{{0, 3}}));
}

TEST_F(SessionFolderScanTest, RemovableVolumesWaitForAccess) {
    // A number that no folder in this test would give, so finding it later proves that it was
    // carried over.
    snapshot.previousSummary.capture.imageCount = 42;
    snapshot.allowsRemovableVolumeAccess = false;
    // These folders are handed straight to the result builder, which lets the test use a removable
    // volume path without opening a session there.
    const CaptureOneDocumentFolders onCard{.sessionName = "Card",
                                           .documentFolderPath = "/Volumes/Card/Shoot",
                                           .capturePath = "/Volumes/Card/Shoot/Capture"};
    const auto waiting =
        buildFolderRefreshResult(onCard, scanner, service->sessions(), snapshot, std::nullopt);
    EXPECT_FALSE(waiting.isFresh);
    EXPECT_EQ(waiting.statusMessage, waitingForFolderAccessMessage);
    EXPECT_EQ(waiting.summary.capture.imageCount, 42);
    // While waiting, the paths already follow the new document although the counts are still the
    // previous ones.
    EXPECT_EQ(waiting.summary.capturePath, "/Volumes/Card/Shoot/Capture");
    EXPECT_EQ(waiting.summary.selectInventory, std::nullopt);

    snapshot.allowsRemovableVolumeAccess = true;
    const auto read =
        buildFolderRefreshResult(onCard, scanner, service->sessions(), snapshot, std::nullopt);
    EXPECT_TRUE(read.isFresh);
    // With access granted the old 42 is replaced by a real count; a folder that isn't there gives
    // 0 and the result is still fresh.
    EXPECT_EQ(read.summary.capture.imageCount, 0);
}

TEST(SessionFolderPathsTest, EffectiveAndCaptureRootFolders) {
    const std::optional<std::string> root = "/S";
    // The arguments are the configured folder, the folder Capture One names and the session root.
    // Without a configured folder the second one is used.
    EXPECT_EQ(effectiveFolderPath(std::nullopt, "/C1/Capture", root), "/C1/Capture");
    // Blanks around the configured path are trimmed before it is compared with the root.
    EXPECT_EQ(effectiveFolderPath(" /S/Capture/Day 2 ", "/S/Capture", root), "/S/Capture/Day 2");
    EXPECT_EQ(effectiveFolderPath("/S", "/S/Capture", root), "/S");
    // "/Sx" starts with the text "/S" but is a different folder, so a plain prefix comparison
    // would wrongly accept it.
    EXPECT_EQ(effectiveFolderPath("/Sx/Capture", "/S/Capture", root), "/S/Capture");
    // Without a root there is nothing to check against, and the configured path is taken as it is.
    EXPECT_EQ(effectiveFolderPath("/Sx/Capture", "/S/Capture", std::nullopt), "/Sx/Capture");
    // The capture folder is found whatever its case, and everything below it is cut off. A path
    // without such a folder is returned whole, and a blank one counts as missing.
    EXPECT_EQ(sessionCaptureRoot("/Shoot/Session A/capture/Cam 1", std::nullopt),
              "/Shoot/Session A/capture");
    EXPECT_EQ(sessionCaptureRoot("/Shoot/Cam 1", std::nullopt), "/Shoot/Cam 1");
    EXPECT_EQ(sessionCaptureRoot(std::nullopt, std::string(" ")), std::nullopt);

    auto summary = SessionFolderSummary::empty();
    summary.sessionName = "S";
    summary.capturePath = "/S/Capture";
    // A trailing slash makes no difference, and a missing selects or output path agrees with the
    // empty summary. One differing path is enough for a mismatch, as the next check shows.
    EXPECT_TRUE(summaryHasSameFolders("S", "/S/Capture/", std::nullopt, std::nullopt, summary));
    EXPECT_FALSE(summaryHasSameFolders("S", "/S/Capture", "/S/Selects", std::nullopt, summary));
}

TEST(SelectMatchingTest, ScopeLimitsTheMatchesToTheCaptureFolder) {
    // "/S/Capturing" shares its first letters with "/S/Capture", so the scope has to compare whole
    // folder names.
    const std::vector<std::string> matched{"/S/Capture/a.CR3", "/S/Capturing/b.CR3", "/S/x.CR3"};
    using Scope = SelectFilterScope;
    EXPECT_EQ(selectPathsInScope(matched, Scope::session, std::nullopt), matched);
    EXPECT_THAT(selectPathsInScope(matched, Scope::captureFolder, "/S/Capture"),
                ElementsAre("/S/Capture/a.CR3"));
    EXPECT_THAT(selectPathsInScope(matched, Scope::captureFolder, "/S/Capture/"),
                ElementsAre("/S/Capture/a.CR3"));
    EXPECT_THAT(selectPathsInScope(matched, Scope::captureFolder, "/S/Cap"), IsEmpty());
    // A capture scope without a capture folder matches nothing; it does not widen to the whole
    // session.
    EXPECT_THAT(selectPathsInScope(matched, Scope::captureFolder, std::nullopt), IsEmpty());

    // The snapshot names no capture folder, so the scope leaves the filtered list empty while the
    // list of all matches keeps both. An image matches when its rating is one of those asked for,
    // so the 5 suffices without a 9.
    LocalSessionFolderSnapshot snapshot{
        .inventory =
            SelectFilterInventory({{"/S/Capture/a.CR3", 5, 0}, {"/S/x.CR3", 5, 0}}, std::nullopt)};
    const auto matches = selectMatchesFromSnapshot(
        snapshot, SelectFilter{.scope = Scope::captureFolder, .ratings = {5, 9}});
    EXPECT_THAT(matches.allMatchedPaths, ElementsAre("/S/Capture/a.CR3", "/S/x.CR3"));
    EXPECT_THAT(matches.filteredPaths, IsEmpty());
}

TEST(SelectMatchingTest, NoCatalogueAndNoSelectsFolderAsksNothing) {
    SimulatedBridge bridge;
    const auto service = bridge.makeService();
    bridge.captureOne.clearScriptsRun();
    // The filter does ask for a rating, so the empty answer comes from having neither a catalogue
    // nor a selects folder, and it has to be given without running a script.
    const auto matches =
        selectMatchesFromSession(std::nullopt, std::nullopt, std::nullopt,
                                 SelectFilter{.ratings = {3}}, service->sessions());
    EXPECT_EQ(matches, SelectMatches{});
    EXPECT_THAT(bridge.captureOne.templateNamesRun(), IsEmpty());
}

TEST(SelectMatchingTest, SelectsMissingOnDiskStillCount) {
    TemporaryDirectory folder;
    writeFile(folder / "a.CR3", "aaa");
    writeFile(folder / "b.JPG", "bb");
    const FolderScanner scanner;
    const auto a = (folder / "a.CR3").string();
    const auto count = selectsFolderCount(
        scanner, {a, (folder / "b.JPG").string(), (folder / "c.TIF").string()}, {});
    // c.TIF was never written. It still counts as an image and under its extension but adds no
    // bytes: 3 + 2 = 5.
    EXPECT_EQ(count.imageCount, 3);
    EXPECT_EQ(count.byteCount, 5);
    EXPECT_EQ(count.extensionCounts,
              (std::map<std::string, int>{{"CR3", 1}, {"JPG", 1}, {"TIF", 1}}));
    // A path listed twice is counted twice, so removing duplicates is up to the caller.
    EXPECT_EQ(selectsFolderCount(scanner, {a, a}, {}).imageCount, 2);
    EXPECT_EQ(selectsFolderCount(scanner, {a}, {}).imageCount, 1);
}

}  // namespace
}  // namespace lumora::testing
