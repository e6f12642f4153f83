/*
 * Covers how Capture One sessions are tied to workspaces: assigning, moving, clearing and
 * re-matching them, switching between single and multi session mode, and preparing a second
 * workspace. Tests write stored state before `open()` when the model should start with it, and
 * change it afterwards when only the later action may affect it. Because a refresh can replace the
 * status text soon after an action, several tests record messages in a StatusHistory instead of
 * reading just the current one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/NotificationNames.h"
#include "storage/OrvoStorageValues.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Role = DockViewModelRole;

class DockViewModelSessionsTest : public WorkspaceFixture {
protected:
    static CameraAssignment camera(int slot, std::string id) {
        return CameraAssignment{.slot = slot, .cameraID = id, .displayName = id};
    }
};

TEST_F(DockViewModelSessionsTest, AssigningMovesASessionBetweenWorkspaces) {
    OrvoSettings stored;
    stored.sessionWorkflowMode = SessionWorkflowMode::multi;
    // Workspace 1 owns set slots 1 and 3, workspace 2 owns set slot 2.
    stored.sessionSetSlots = {{1, {1, 3}}, {2, {2}}};
    writeStored(stored, storage().settingsURL());
    storage().saveCameraAssignments({{1, camera(1, "serial:1")}, {2, camera(2, "serial:2")}});
    auto& model = open();
    const auto session = openSession("Beauty");
    model.sessions().assignSession(session, 1);
    // Set slot 3 belongs to workspace 1. It is locked after the first assignment, so an empty lock
    // list at the end shows that the move released it.
    model.settings().modifySettings([](OrvoSettings& settings) { settings.lockedSetSlots = {3}; });

    model.sessions().assignSession(session, 2);

    const auto& state = model.state();
    // Moving the session out of workspace 1 takes its session entry and its camera with it; a
    // session is never held by both workspaces here.
    EXPECT_EQ(model.sessions().state().sessionAssignments.count(1), 0u);
    EXPECT_EQ(model.sessions().state().sessionAssignments.at(2).sessionID, session.sessionID);
    EXPECT_EQ(model.camera().state().assignments.count(1), 0u);
    EXPECT_TRUE(model.settings().state().orvoSettings.lockedSetSlots.empty());
    EXPECT_EQ(state.statusMessage, "Beauty assigned to Slot 2");
    // The move must reach storage too, not just the model's state.
    EXPECT_EQ(storage().loadSessionAssignments().count(2), 1u);
    EXPECT_EQ(model.sessions().assignedWorkspace(session), 2);
}

TEST_F(DockViewModelSessionsTest, AssigningTheSameSessionAgainKeepsCameraAndFolders) {
    auto& model = open();
    const auto session = openSession("Beauty");
    model.sessions().assignSession(session);
    model.polling().startPolling();
    // The camera, the folder filter and the lock are all put in place after the first assignment,
    // so only the second one could lose them.
    storage().saveCameraAssignments({{1, camera(1, "serial:1")}});
    runLoop.runUntilIdle();
    FolderConfig config;
    config.selectFilter.ratings = {5};
    storage().writeFolderConfig(config);
    model.lock().setLockEnabled(true);
    // Starts recording after the first assignment, whose message is the same text and would
    // otherwise satisfy the check below.
    StatusHistory statuses(model);

    model.sessions().assignSession(session);

    EXPECT_EQ(model.camera().state().assignments.count(1), 1u);
    EXPECT_EQ(
        storage().readStoredValue<FolderConfig>(storage().folderConfigURL())->selectFilter.ratings,
        std::set<int>{5});
    EXPECT_TRUE(model.lock().isAnyLockEnabled());
    EXPECT_TRUE(statuses.contains("Beauty assigned to Slot 1"));
}

TEST_F(DockViewModelSessionsTest, AnnouncedNamesDropTheCatalogueSuffix) {
    auto& model = open();
    StatusHistory statuses(model);
    auto session = openSession("Beauty");
    // Surrounding spaces and the suffix in capitals must both go, leaving "Beauty".
    session.sessionName = "  Beauty.COSESSIONDB ";
    model.sessions().assignSession(session);
    EXPECT_TRUE(statuses.contains("Beauty assigned to Slot 1"));

    session.sessionName = "  ";
    // Workspace 5 is out of range and lands on 2, the highest one, under the name used for a blank
    // session name. Nothing may be stored under 5.
    model.sessions().assignSession(session, 5);
    EXPECT_EQ(model.state().statusMessage, "Untitled Session assigned to Slot 2");
    EXPECT_FALSE(model.sessions().sessionDescriptor(5));
    EXPECT_TRUE(model.sessions().sessionDescriptor(2));
}

TEST_F(DockViewModelSessionsTest, ClearingReleasesTheWorkspace) {
    storage().saveCameraAssignments({{1, camera(1, "serial:1")}});
    auto& model = open();
    model.sessions().assignSession(openSession("Beauty"));
    model.settings().modifySettings(
        [](OrvoSettings& settings) { settings.autoPilotEnabled = true; });
    const auto status = model.state().statusMessage;
    // Unlike assigning, clearing an out-of-range workspace does nothing: 7 is not moved to 2, and
    // the status stays as it was.
    model.sessions().clearSessionAssignment(7);
    EXPECT_EQ(model.state().statusMessage, status);

    StatusHistory statuses(model);
    // Without an argument the call clears workspace 1, and with the session go its camera and
    // autopilot.
    model.sessions().clearSessionAssignment();

    EXPECT_TRUE(statuses.contains("Slot 1 session assignment cleared"));
    EXPECT_TRUE(model.sessions().state().sessionAssignments.empty());
    EXPECT_TRUE(model.camera().state().assignments.empty());
    EXPECT_FALSE(model.settings().state().orvoSettings.autoPilotEnabled);
    // The refresh after the change ends on the session hint.
    EXPECT_EQ(model.state().statusMessage, "Select a Capture One session for this slot");
    EXPECT_EQ(model.sessions().sessionUnavailableMessage(),
              "Select a Capture One session for this slot");
    EXPECT_EQ(model.folders().state().sessionSummary.sessionName, "Select Session");
}

TEST_F(DockViewModelSessionsTest, ReMatchingFollowsCaptureOnesSessions) {
    const CaptureOneSessionDescriptor first{.sessionID = "doc-9",
                                            .sessionName = "Renamed",
                                            .documentFolderPath = "/shoots/a",
                                            .capturePath = "/shoots/a/Capture"};
    // Names the same folder as `first` apart from the trailing slash, so both are candidates for a
    // match by folder.
    const CaptureOneSessionDescriptor twin{
        .sessionID = "doc-10", .sessionName = "Twin", .documentFolderPath = "/shoots/a/"};
    // Slot 1 has a blank ID and can only be matched by its folder. Slot 2 has an ID that no open
    // session carries and no folder to fall back on, so it is dropped.
    const SlotMap<CaptureOneSessionAssignment> stored{
        {1, {.slot = 1, .sessionID = " ", .sessionName = "Old", .documentFolderPath = "/shoots/a"}},
        {2, {.slot = 2, .sessionID = "gone", .sessionName = "Closed"}}};

    const auto matched = matchSessionAssignments(stored, {first, twin});

    ASSERT_EQ(matched.size(), 1u);
    // ID, name and capture path come from the open session, with "Renamed" replacing "Old"; the
    // slot number stays that of the stored assignment.
    EXPECT_EQ(matched.at(1).sessionID, "doc-9");
    EXPECT_EQ(matched.at(1).sessionName, "Renamed");
    EXPECT_EQ(matched.at(1).capturePath, "/shoots/a/Capture");
    EXPECT_EQ(matched.at(1).slot, 1);
}

TEST_F(DockViewModelSessionsTest, AClosedSessionStillNamesItsDocumentUntilTheNextReconcile) {
    auto& model = open();
    const auto session = openSession("Beauty");
    model.sessions().assignSession(session);
    model.polling().startPolling();
    model.sessions().startOpenSessionRefresh(true);
    runLoop.runUntilIdle();

    // Closing the document does not touch the model by itself. The assignment keeps resolving to
    // the session until a refresh compares it with what is open.
    captureOne.closeDocument(session.sessionID);
    EXPECT_EQ(model.sessions().currentSessionDescriptor()->sessionID, session.sessionID);

    model.sessions().startOpenSessionRefresh(false);
    runLoop.runUntilIdle();
    EXPECT_FALSE(model.sessions().currentSessionDescriptor());
}

TEST_F(DockViewModelSessionsTest, SwitchingTheWorkflowMode) {
    auto& model = open();
    int posted = 0;
    auto observer = notifications.addObserver(
        std::string(notifications::multiWindowDidChange),
        [&](const platform::Notification& notification) {
            ++posted;
            EXPECT_EQ(std::any_cast<DockViewModel*>(notification.object), &model);
            // Checked inside the observer: the new value must already be on disk when the
            // notification goes out, so a listener that reads the stored settings sees it.
            EXPECT_TRUE(storedSettings().multiWindowEnabled ==
                        model.settings().state().orvoSettings.multiWindowEnabled);
        });
    const auto status = model.state().statusMessage;
    // The mode is already single, so the call must neither post nor change the status.
    model.sessions().setSessionWorkflowMode(SessionWorkflowMode::single);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(model.state().statusMessage, status);

    model.sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(model.state().statusMessage, "Vura Zezarud");
    EXPECT_EQ(model.settings().state().orvoSettings.cameraSlotMode, CameraSlotMode::manual);
    EXPECT_TRUE(storedSettings().multiWindowEnabled);

    model.sessions().setSessionWorkflowMode(SessionWorkflowMode::single);
    EXPECT_EQ(model.state().statusMessage, "Single Session");
    // Switching to multi made the camera slot mode manual, and going back to single does not undo
    // that.
    EXPECT_EQ(model.settings().state().orvoSettings.cameraSlotMode, CameraSlotMode::manual);
    EXPECT_FALSE(storedSettings().multiWindowEnabled);
}

TEST_F(DockViewModelSessionsTest, PreparingWorkspaceTwoGivesItAFreshSlot) {
    auto& model = open();
    // Workspace 1 holds set slots 1 and 2 and the next free storage slot is 5, so workspace 2 must
    // get 5 and not 3, the next number in line.
    model.settings().modifySettings([](OrvoSettings& settings) {
        settings.sessionSetSlots = {{1, {1, 2}}};
        settings.nextSetStorageSlot = 5;
    });
    std::optional<int> prepared;

    model.sessions().prepareSecondSessionWorkspace([&](int slot) { prepared = slot; });
    runLoop.runUntilIdle();

    EXPECT_EQ(prepared, 5);
    EXPECT_EQ(model.settings().state().orvoSettings.sessionSetSlots.at(2), std::vector<int>{5});
    // Preparing the second workspace leaves the current selection alone.
    EXPECT_EQ(model.settings().state().orvoSettings.selectedSetSlot, 1);

    // Emptied so that a 5 proves the callback ran again. The second call finds workspace 2
    // prepared and reports the same slot instead of using up another.
    prepared.reset();
    model.sessions().prepareSecondSessionWorkspace([&](int slot) { prepared = slot; });
    runLoop.runUntilIdle();
    EXPECT_EQ(prepared, 5);
}

}  // namespace
}  // namespace lumora::testing
