/*
 * Checks what the helper records say about workspace 2 when the primary strip builds them. A test
 * opens the sessions through the fixture, picks the Set selected in workspace 2, and asks
 * helperRecords() for a camera state, a snapshot or the per-Set contexts. Live values must be
 * refreshed and drained first, because the records take the other workspace's camera from cached
 * documents and do not fetch it themselves. Watch folder readouts take another path: they are
 * reached through a provider that hands out the strip of a workspace.
 */
#include <gtest/gtest.h>

#include "sim/documents/SimulatedFastDocuments.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// Vura Zezarud: the body in workspace 1's session and a second body in workspace 2's, both
// strips open and known to each other.
using HelperRecordsDualSessionTest = ConnectedWorkspaceFixture;

TEST_F(HelperRecordsDualSessionTest, TheOtherWorkspacesSetIsReadFromTheDocumentCacheAlone) {
    auto& model = openTwoSessionsWithTwoBodies();
    const int own = model.sets().selectedSetSlot(1);
    const int other = model.sets().selectedSetSlot(2);
    ASSERT_NE(own, other);
    model.setTexts().setName("Packshot", other);
    // A fresh batch of both documents, as the live refresh reads it.
    model.camera().refreshLiveSettings();
    drain();
    // The refresh ran scripts of its own; clearing the log here leaves just those started by
    // building the records.
    captureOne.clearScriptsRun();
    auto& records = model.helperRecords();

    const auto camera = records.makeHelperCameraState(std::nullopt, other);
    EXPECT_EQ(captureOne.templateNamesRun(), std::vector<std::string>{})
        << "the camera state runs no script";
    const auto snapshot =
        records.makeHelperSnapshot(std::nullopt, std::nullopt, other, std::nullopt);
    // The snapshot only starts the loads of the value lists, for the next one.
    for (const auto& name : captureOne.templateNamesRun()) {
        // Passes with an empty log too: the loads may run or not, but a script of another name
        // means the snapshot fetched something itself.
        EXPECT_EQ(name, "cameraPropertyValues");
    }

    EXPECT_EQ(camera.selectedSetID, other);
    EXPECT_EQ(camera.sessionWorkflowMode, "multi");
    EXPECT_EQ(camera.sessionName, "Second");
    ASSERT_EQ(camera.cameraSlots.size(), 1u);
    EXPECT_EQ(camera.cameraSlots[0].state, "active");
    EXPECT_EQ(camera.cameraSettings.iso, "200");
    ASSERT_TRUE(camera.setCameraContexts);
    ASSERT_EQ(camera.setCameraContexts->size(), 2u);
    EXPECT_EQ((*camera.setCameraContexts)[0].setSlot, own);
    EXPECT_EQ((*camera.setCameraContexts)[1].setSlot, other);
    EXPECT_EQ((*camera.setCameraContexts)[1].setName, "Packshot");
    EXPECT_EQ((*camera.setCameraContexts)[1].sessionName, "Second");
    EXPECT_EQ((*camera.setCameraContexts)[1].connectionState, "active");
    // No name was stored for this Set, so its context falls back to the label style from the
    // settings with a number.
    EXPECT_EQ((*camera.setCameraContexts)[0].setName,
              model.settings().state().orvoSettings.slotLabelStyle + " 1");
    EXPECT_EQ(snapshot.selectedSetID, other);
    EXPECT_EQ(snapshot.sessionName, "Second");
    // Both records describe the same Set from the same cache, so slots and contexts must match
    // exactly.
    EXPECT_EQ(snapshot.cameraSlots, camera.cameraSlots);
    EXPECT_EQ(snapshot.setCameraContexts, camera.setCameraContexts);
    // The Set list holds both workspaces' Sets, each with its workspace.
    ASSERT_EQ(snapshot.sets.size(), 2u);
    EXPECT_EQ(snapshot.sets[0].workspaceSlot, 1);
    EXPECT_EQ(snapshot.sets[1].workspaceSlot, 2);
    EXPECT_EQ(snapshot.sets[1].workspaceName, "Second");

    // An expired cache no longer tells the other workspace's camera.
    captureOne.clearScriptsRun();
    sim::ageFastDocumentCache(runner, 2);
    const auto stale = records.makeHelperCameraState(std::nullopt, other);
    EXPECT_EQ(stale.cameraSlots[0].state, "disconnected");
    EXPECT_EQ(stale.cameraSettings, OrvoHelperCameraSettings{});
    EXPECT_EQ((*stale.setCameraContexts)[1].connectionState, "disconnected");
    EXPECT_EQ((*stale.setCameraContexts)[1].currentSettings, std::nullopt);
    // The log was cleared before the cache was aged, so an empty list shows that expired documents
    // lead to a disconnected state and not to a script that reads them again.
    EXPECT_EQ(captureOne.templateNamesRun(), std::vector<std::string>{});
}

TEST_F(HelperRecordsDualSessionTest, AContextReportsDriftAgainstTheSetsSavedValues) {
    auto& model = openTwoSessionsWithTwoBodies();
    const int other = model.sets().selectedSetSlot(2);
    const auto key = model.camera().state().assignments.at(2).cameraID;
    // The first test reads ISO 200 from the same setup, so a saved ISO of 400 is enough to make
    // this Set drift. Workspace 1's Set gets no preset and must report no drift.
    ASSERT_TRUE(model.lock().storeSavedPreset({.iso = "400", .shutter = "1/125", .aperture = "5.6"},
                                              key, other, false));
    model.camera().refreshLiveSettings();
    drain();

    const auto contexts = model.helperRecords().makeHelperSetCameraContexts();
    ASSERT_EQ(contexts.size(), 2u);
    ASSERT_TRUE(contexts[1].savedSettings);
    EXPECT_EQ(contexts[1].savedSettings->iso, "400");
    EXPECT_EQ(contexts[1].isDrifting, true);
    EXPECT_EQ(contexts[0].isDrifting, false);
}

TEST_F(HelperRecordsDualSessionTest, Workspace2sWatchReadoutsComeFromTheStripShowingIt) {
    auto& model = openTwoSessionsWithTwoBodies();
    const int other = model.sets().selectedSetSlot(2);
    auto& secondStrip = open(DockViewModelRole::secondaryWindow);
    drain();
    const auto secondSession = secondStrip.sessions().currentSessionDescriptor();
    ASSERT_TRUE(secondSession);
    ASSERT_EQ(secondSession->identityKey(), second.identityKey());
    // Cleared first, so the readouts compared below can come from nowhere but the update that
    // follows.
    secondStrip.helperWatch().clear();
    secondStrip.helperWatch().updateWatchFolderReadouts(
        {"/second/a"}, *secondSession, secondStrip.folders().state().folderConfig.selectFilter,
        secondStrip.folders().state().sessionSummary);
    const auto readouts = secondStrip.helperWatch().state().watchFolderReadouts;
    ASSERT_TRUE(readouts);

    // Without the shell's introduction the primary strip cannot reach them.
    EXPECT_FALSE(model.helperRecords().makeHelperCameraState(std::nullopt, other).watchFolders);

    // Captures both strips by reference, so they have to stay open as long as the model holds the
    // provider. Any workspace other than 1 leads to the second strip.
    auto provider = [&model, &secondStrip](int workspace) -> DockViewModel* {
        return workspace == 1 ? &model : &secondStrip;
    };
    model.helperProfileWorkspaceProvider = provider;
    const auto camera = model.helperRecords().makeHelperCameraState(std::nullopt, other);
    EXPECT_EQ(camera.watchFolders, readouts);
    EXPECT_EQ(camera.setCameraContexts->at(1).watchFolders, readouts);
    // Workspace 1's Set keeps the primary strip's own readouts (none here).
    model.helperWatch().clear();
    EXPECT_FALSE(
        model.helperRecords().makeHelperCameraState(std::nullopt, std::nullopt).watchFolders);
}

TEST_F(HelperRecordsDualSessionTest, WithoutASecondCameraOnlyWorkspace1HasAContext) {
    auto& model = openConnected();
    second = openSession("Second");
    model.sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
    model.sessions().setOpenCaptureOneSessions({session, second});
    model.sessions().assignSession(second, 2);
    drain();
    // Guards the setup: workspace 2 has a session and a Set but no camera assigned.
    ASSERT_FALSE(model.camera().state().assignments.contains(2));
    const int other = model.sets().selectedSetSlot(2);

    const auto camera = model.helperRecords().makeHelperCameraState(std::nullopt, other);
    ASSERT_EQ(camera.setCameraContexts->size(), 1u);
    EXPECT_EQ(camera.setCameraContexts->front().setSlot, model.sets().selectedSetSlot(1));
    // A slot without a camera is still listed, as `unassigned` with a placeholder name. That is a
    // different state from `disconnected`, which the first test gets for an assigned body whose
    // documents expired.
    EXPECT_EQ(camera.cameraSlots[0],
              (OrvoHelperCameraSlot{
                  .slot = 1, .title = "CAM A", .cameraName = "Unassigned", .state = "unassigned"}));
    EXPECT_FALSE(camera.cameraLinkHealth);
}

}  // namespace
}  // namespace lumora::testing
