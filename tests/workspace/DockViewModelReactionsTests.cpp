/*
 * Checks how the view model's parts react to each other: selecting a Set refreshes its camera, a
 * session change updates the folder summary, and loading a Set reads its files. The camera tests
 * write settings and an assignment to storage before opening the strip, then steer what camera
 * discovery reports. The other tests open a plain strip and change sessions or stored files
 * underneath it. Request, revision and change counters show whether work was really started or
 * rightly skipped.
 */
#include <gtest/gtest.h>

#include "camera/values/CameraDisplayNames.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

// Its identifier equals that of the camera discovery reports later, which is how the assignment
// and the discovered body can be matched.
const CameraAssignment assignedBody{
    .slot = 1, .cameraID = "serial:3012345", .modelName = "NIKON Z 8", .displayName = "NIKON Z 8"};

class DockViewModelRefreshTest : public WorkspaceFixture {
protected:
    // A primary strip whose workspace 1 lists Sets 3 and 4, with the body assigned to it.
    DockViewModel& openWithBody(SessionWorkflowMode mode) {
        OrvoSettings stored;
        stored.sessionWorkflowMode = mode;
        stored.sessionSetSlots = {{1, {3, 4}}, {2, {2}}};
        writeStored(stored, storage().settingsURL());
        storage().saveCameraAssignments({{1, assignedBody}});
        auto& window = openStrip();
        discovery = &window.cameraDiscovery;
        return *window.viewModel;
    }

    // Points into the strip opened by openWithBody and does not own it. It stays null in tests
    // that call open() directly, so they must not use it.
    FakeCameraDiscovery* discovery = nullptr;
};

TEST_F(DockViewModelRefreshTest, SingleSessionLeavesTheLiveCameraAlone) {
    auto& model = openWithBody(SessionWorkflowMode::single);
    const auto request = model.camera().liveRefreshRequestID();

    model.camera().refreshActiveCameraForSelectedSet();

    // The startup message is still there, the request number has not moved and discovery was not
    // asked, so the call had no effect in single mode.
    EXPECT_EQ(model.state().statusMessage, "Starting Lumora...");
    EXPECT_EQ(model.camera().liveRefreshRequestID(), request);
    EXPECT_FALSE(model.camera().state().liveCamera);
    EXPECT_EQ(discovery->refreshes, 0);
}

TEST_F(DockViewModelRefreshTest, VuraZezarudShowsTheAssignedCameraOrWaitsForIt) {
    auto& model = openWithBody(SessionWorkflowMode::multi);
    const auto request = model.camera().liveRefreshRequestID();

    // Discovery knows no camera yet, so the live camera is built from the stored assignment and
    // the status says it is refreshing. Workspace 1 lists slots 3 and 4, and the message names 3.
    model.camera().refreshActiveCameraForSelectedSet();

    // The Set's storage slot, not its display number.
    EXPECT_EQ(model.state().statusMessage, "Refreshing Session 3 camera...");
    ASSERT_TRUE(model.camera().state().liveCamera);
    EXPECT_EQ(model.camera().state().liveCamera->identifier, assignedBody.cameraID);
    EXPECT_GT(model.camera().liveRefreshRequestID(), request);

    // Now the body can be found, so the same call reports it as active and takes over the
    // discovered descriptor.
    discovery->cameras = {CameraDescriptor{
        .identifier = "serial:3012345", .modelName = "NIKON Z 8", .displayName = "NIKON Z 8"}};
    model.camera().refreshActiveCameraForSelectedSet();

    EXPECT_EQ(model.state().statusMessage,
              displayTitle(discovery->cameras[0]) + " active - refreshing settings");
    EXPECT_EQ(model.camera().state().liveCamera, discovery->cameras[0]);
    EXPECT_GE(discovery->refreshes, 2);
}

TEST_F(DockViewModelRefreshTest, TheFolderSummaryFollowsTheSession) {
    auto& model = open();
    model.folders().syncFolderStateWithSession();
    EXPECT_EQ(model.folders().state().sessionSummary.sessionName, "Select Session");
    EXPECT_FALSE(model.folders().state().compareCaptureRootPath);

    const auto session = openSession("Shoot");
    model.sessions().setOpenCaptureOneSessions({session});
    model.sessions().assignSession(session);
    runLoop.runUntilIdle();
    EXPECT_EQ(model.folders().state().sessionSummary.sessionName, session.sessionName);
    EXPECT_EQ(model.folders().state().sessionSummary.capturePath, session.capturePath);
    EXPECT_EQ(model.folders().state().sessionSummary.outputPath, session.outputPath);
    ASSERT_TRUE(model.folders().state().compareCaptureRootPath);
    // Taken once the session's compare roots are set: it must stay equal through the rename, which
    // leaves the paths alone, and rise when the session is cleared and the roots go.
    const auto revision = model.folders().state().folderCompareSyncRevision;

    // Nothing changed: nothing is published.
    const auto changes = model.changes().changeCount();
    model.folders().syncFolderStateWithSession();
    // The count covers changes published by the whole model, so a sync that rewrites equal values
    // and announces them would fail here.
    EXPECT_EQ(model.changes().changeCount(), changes);

    // Renamed in Capture One, same folder: a new summary, the same compare roots.
    auto renamed = session;
    renamed.sessionName = "Shoot renamed";
    model.sessions().setOpenCaptureOneSessions({renamed});
    model.folders().syncFolderStateWithSession();
    EXPECT_EQ(model.folders().state().sessionSummary.sessionName, "Shoot renamed");
    EXPECT_EQ(model.folders().state().folderCompareSyncRevision, revision);

    model.sessions().clearSessionAssignment();
    runLoop.runUntilIdle();
    EXPECT_EQ(model.folders().state().sessionSummary.sessionName, "Select Session");
    EXPECT_FALSE(model.folders().state().sessionSummary.capturePath);
    EXPECT_FALSE(model.folders().state().compareCaptureRootPath);
    EXPECT_GT(model.folders().state().folderCompareSyncRevision, revision);
}

TEST_F(DockViewModelRefreshTest, ReloadingTheSetsStoresReadsTheSelectedSetsFiles) {
    auto& model = open();
    CaptureOneAdjustState adjust;
    const auto style = Uuid::random();
    adjust.styles.entries.push_back({.id = style, .name = "Warm", .value = {.styleName = "Warm"}});
    adjust.styles.selectedID = style;
    // Written straight to storage after the strip has opened, so the model can know these values
    // only by reading Set 1's files again.
    storage().writeCaptureOneAdjustState(adjust, storage().captureOneAdjustSetURL(1));
    storage().saveLightSettingsTable(8, OrvoLightSettingsTable::defaultGroups(8),
                                     {LightSettingsField::power}, 1);
    runLoop.runUntilIdle();

    // Selects the slot that is already selected: this must still load the files and not be skipped
    // as unchanged. Both the 8 groups and the single visible field come from the saved light
    // table.
    model.sets().selectSet(model.sets().selectedSetSlot());

    EXPECT_EQ(model.adjust().state().captureOneAdjustState, adjust);
    EXPECT_EQ(model.lightTable().state().lightSettingsTable.groupCount, 8);
    EXPECT_EQ(model.lightTable().visibleLightSettingsFields(),
              std::vector<LightSettingsField>{LightSettingsField::power});
}

}  // namespace
}  // namespace lumora::testing
