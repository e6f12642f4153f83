/*
 * Checks how the strip keeps its camera list and its slot up to date: what a live tick or an
 * explicit check reads again, when a missing camera is declared gone, and when a slot is filled
 * automatically. The device browser and the simulated Capture One are separate sources, so a test
 * that unplugs a body known to both must remove it from both. Work sent to Capture One is finished
 * by drain(), whereas an assignment, its status message and a check's result can be read at once.
 * Automatic assignment is tested by passing lists straight to autoAssignDetectedCameras().
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The body as the device browser reports it.
const CameraDescriptor refreshedBody{.identifier = "serial:3012345",
                                     .modelName = "NIKON Z 8",
                                     .displayName = "NIKON Z 8",
                                     .batteryText = "80%"};

// A second body, as the strip's resolved list gives it beside the first.
const CameraDescriptor canonBody{.identifier = "Canon EOS R5 (42)",
                                 .modelName = "Canon EOS R5",
                                 .displayName = "Canon EOS R5",
                                 .captureOneIdentifier = "Canon EOS R5 (42)"};
// Its display name differs from its model name, so a status message shows which of the two is
// used.
const CameraDescriptor sonyBody{.identifier = "ILCE-7RM5 (77)",
                                .modelName = "ILCE-7RM5",
                                .displayName = "Sony A7R V",
                                .captureOneIdentifier = "ILCE-7RM5 (77)"};

class CameraRefreshTest : public ConnectedWorkspaceFixture {
protected:
    // The Canon is connected to the session beside the Nikon; the strip's slot is emptied.
    DockViewModel& openWithoutAssignment() {
        auto& model = openConnected();
        // The simulated body has the same identifier as canonBody, so that selecting the camera by
        // this descriptor can succeed in Capture One.
        captureOne.connectCamera(sim::SimulatedCamera{.identifier = canonBody.identifier,
                                                      .name = "Canon EOS R5",
                                                      .serial = "42",
                                                      .iso = "100",
                                                      .shutter = "1/60",
                                                      .aperture = "4"});
        model.camera().replaceAssignments({});
        return model;
    }
    // Reads the simulated document and not the model, so it tells which camera Capture One really
    // has selected; an empty string means none.
    std::string activeCamera() {
        return captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            const auto& camera = state.document(session.sessionID)->camera;
            return camera ? camera->identifier : std::string();
        });
    }
    std::optional<CameraAssignment> assigned(const DockViewModel& model) const {
        return model.camera().currentCameraAssignment();
    }

    // The device browser learns of the body only after opening, so its serial key comes in with
    // the next check or read. Until then the slot is keyed by the Capture One identifier, as the
    // test without an identity key shows.
    DockViewModel& openTethered() {
        auto& model = openConnected();
        discovery().cameras = {refreshedBody};
        return model;
    }
    FakeCameraDiscovery& discovery() { return windows.back()->cameraDiscovery; }
};

TEST_F(CameraRefreshTest, ATickWhileAReadRunsStartsNoOther) {
    auto& model = openTethered();
    holdBridgeCalls();
    model.camera().refreshLiveSettings();
    // Both numbers are taken after the first read has started, so any change below can come only
    // from the second call.
    const auto running = model.camera().liveRefreshRequestID();
    const auto rereads = discovery().refreshes;

    model.camera().refreshLiveSettings();

    // The second call must return before it takes a new request ID, or the result of the running
    // read would count as outdated, and before it asks the device browser again.
    EXPECT_EQ(model.camera().liveRefreshRequestID(), running);
    EXPECT_EQ(discovery().refreshes, rereads);
    drain();
    EXPECT_FALSE(model.camera().state().isRefreshingLiveSettings);
}

TEST_F(CameraRefreshTest, TheLockWithASavedTargetAndACachedListLeavesTheDeviceBrowserAlone) {
    auto& model = openTethered();
    // Fills the cached list that the first tick below relies on.
    model.camera().checkCamera();
    saveForSet(model, model.sets().selectedSetSlot(),
               CameraSettings{.iso = "400", .shutter = "1/125", .aperture = "5.6"});
    model.lock().setLockEnabled(true);
    model.lock().refreshSavedPreset();
    ASSERT_TRUE(model.lock().state().savedPreset);

    auto rereads = discovery().refreshes;
    model.camera().refreshLiveSettings();
    drain();
    // With the Lock on, a saved target and a cached list, the tick gets by without the browser.
    EXPECT_EQ(discovery().refreshes, rereads);

    // Without a cached list the tick re-reads the browser.
    model.camera().forgetDetectedCameras();
    model.camera().refreshLiveSettings();
    drain();
    EXPECT_EQ(discovery().refreshes, rereads + 1);

    model.lock().setLockEnabled(false);
    model.camera().checkCamera();
    // Counted anew after checkCamera(), so that the check's own use of the browser is not mistaken
    // for the tick's. With the Lock off, the tick reads the browser again although the list was
    // just filled.
    rereads = discovery().refreshes;
    model.camera().refreshLiveSettings();
    drain();
    EXPECT_EQ(discovery().refreshes, rereads + 1);
}

TEST_F(CameraRefreshTest, CheckCameraPublishesTheResolvedListPairedWithCaptureOne) {
    auto& model = openTethered();
    model.camera().checkCamera();

    const auto& detected = model.camera().state().detectedCameras;
    // Two sources report the same body, but the list must hold it once. The entry takes its
    // battery text from the browser and its captureOneIdentifier from Capture One.
    ASSERT_EQ(detected.size(), 1u);
    EXPECT_EQ(detected[0].identifier, "serial:3012345");
    EXPECT_EQ(detected[0].batteryText, "80%");
    EXPECT_EQ(detected[0].captureOneIdentifier, std::string(bodyID));
    EXPECT_EQ(model.camera().state().captureOneCamerasByDocumentID.at(session.sessionID).size(),
              1u);
    // The Capture One name is still found for the slot, although the resolved entry itself goes by
    // the serial key.
    EXPECT_EQ(model.camera().captureOneIdentifierForCurrentCamera(), std::string(bodyID));
}

TEST_F(CameraRefreshTest, VuraZezarudWithNoCameraSaysWhetherTheSlotHadOne) {
    auto& model = openTethered();
    model.sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
    drain();
    captureOne.disconnectCamera(bodyID);
    discovery().cameras.clear();

    model.camera().checkCamera();
    // The slot still has its assignment, so the message speaks of a lost camera. Once the slot is
    // emptied below, the same check says that none is connected.
    EXPECT_EQ(model.state().statusMessage, "Camera disconnected");
    EXPECT_FALSE(model.camera().state().liveCamera);
    EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::disconnected);

    model.camera().replaceAssignments({});
    model.camera().checkCamera();
    EXPECT_EQ(model.state().statusMessage, "No camera connected");
}

TEST_F(CameraRefreshTest, ACheckMissingAnIdentityKeyedCameraDeclaresItGoneAtOnce) {
    auto& model = openTethered();
    model.camera().checkCamera();
    // The check has moved the slot from the Capture One name to the serial key. The test depends
    // on this, because a camera without such a key would go through the miss count.
    ASSERT_EQ(model.camera().currentCameraAssignment()->cameraID, tetheredBody.identifier);
    model.camera().refreshLiveSettings();
    drain();
    // There must be values on display, or finding them cleared at the end would prove nothing.
    ASSERT_EQ(model.camera().state().liveSettings.iso, "200");
    model.lock().setLockEnabled(true);
    drain();

    discovery().cameras.clear();
    captureOne.disconnectCamera(bodyID);
    runLoop.advance(1);
    model.camera().checkCamera();

    EXPECT_EQ(model.state().statusMessage, "Camera disconnected - Lock remains armed");
    EXPECT_FALSE(model.camera().state().liveCamera);
    EXPECT_EQ(model.camera().state().liveSettings, CameraSettings{});
    // One check was enough and no miss was counted, unlike in the next test, where the camera has
    // no identity key.
    EXPECT_EQ(model.camera().cameraMissCount(), 0);
}

TEST_F(CameraRefreshTest, ACameraWithoutIdentityKeyIsGoneOnTheThirdMissedCheck) {
    auto& model = openConnected();
    // The device browser was given no body here, so the slot is still keyed by the Capture One
    // name and the camera goes by counted misses.
    ASSERT_EQ(model.camera().currentCameraAssignment()->cameraID, std::string(bodyID));
    ASSERT_TRUE(model.camera().state().liveCamera);
    captureOne.disconnectCamera(bodyID);

    const char* expected[] = {"Checking camera...", "Checking camera...", "No camera connected",
                              "No camera connected"};
    // The count runs 1, 2 and is back at 0 when the third check lets the camera go. The fourth
    // check starts again at 1, but its message stays "No camera connected" because no live camera
    // is left to wait for.
    const int misses[] = {1, 2, 0, 1};
    for (int check = 0; check < 4; ++check) {
        runLoop.advance(1);
        model.camera().checkCamera();
        EXPECT_EQ(model.state().statusMessage, expected[check]) << "check " << check + 1;
        EXPECT_EQ(model.camera().cameraMissCount(), misses[check]) << "check " << check + 1;
    }
    // The third miss let the camera go; the fourth finds nothing shown and says so.
    EXPECT_FALSE(model.camera().state().liveCamera);
}

TEST_F(CameraRefreshTest, UnpluggingTheLastCameraRemembersEverySeenKeyAsLost) {
    auto& model = openTethered();
    // This read has to see the camera first, since only a key that was seen before can be
    // remembered as lost.
    model.camera().refreshLiveSettings();
    drain();
    // Unplugged: gone from the device browser and from Capture One.
    discovery().cameras.clear();
    captureOne.disconnectCamera(bodyID);

    model.camera().refreshLiveSettings();
    drain();

    // The lost camera is remembered by its serial key and not by the name that Capture One uses.
    EXPECT_EQ(model.camera().state().disconnectedAfterSeenCameraIDs,
              (std::set<std::string>{"serial:3012345"}));
}

TEST_F(CameraRefreshTest, WithoutAnyCameraSeenNothingCountsAsLost) {
    auto& model = openConnected();
    // The body stays plugged in throughout, so this read must not mark anything as lost.
    model.camera().refreshLiveSettings();
    drain();
    EXPECT_TRUE(model.camera().state().disconnectedAfterSeenCameraIDs.empty());
}

TEST_F(CameraRefreshTest, AnEmptyAutomaticSlotTakesTheFirstCameraAndCaptureOneSelectsIt) {
    auto& model = openWithoutAssignment();
    // The label style shows up in the status message: the slot is called "LOOK 1" here and "SET 1"
    // in the test that leaves the style alone.
    model.settings().changeAndStore(
        [](OrvoSettings& settings) { settings.slotLabelStyle = "LOOK"; });

    // Neither body is selected and the slot is empty without having lost a camera, so the first in
    // the list is taken, which is the Canon.
    model.camera().autoAssignDetectedCameras({canonBody, refreshedBody});
    EXPECT_EQ(model.state().statusMessage, "Canon EOS R5 assigned to LOOK 1");
    EXPECT_EQ(assigned(model)->cameraID, canonBody.identifier);
    // The assignment is already stored before drain(); only the selection in Capture One comes
    // later.
    EXPECT_EQ(storage().loadCameraAssignments().at(1).cameraID, canonBody.identifier);
    drain();
    EXPECT_EQ(activeCamera(), canonBody.identifier);

    // Capture One will not change the document's camera.
    model.camera().replaceAssignments({});
    captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
        state.document(session.sessionID)->refusesCameraSelection = true;
    });
    model.camera().autoAssignDetectedCameras({refreshedBody});
    // The assignment does not wait for Capture One. Its message appears first and is replaced only
    // when drain() has run the refused selection.
    EXPECT_EQ(model.state().statusMessage, "NIKON Z 8 assigned to LOOK 1");
    drain();
    EXPECT_EQ(model.state().statusMessage, "Selected camera is not connected");
}

TEST_F(CameraRefreshTest, AutomaticAssignmentBringsTheStripBackToOneCameraSlotAndStoresIt) {
    auto& model = openConnected();
    model.settings().changeAndStore([](OrvoSettings& settings) {
        settings.visibleCameraSlotCount = 2;
        settings.selectedCameraSlot = 2;
    });

    // An empty list is enough: the slot settings are brought back to 1 even when there is no
    // camera to assign.
    model.camera().autoAssignDetectedCameras({});
    EXPECT_EQ(model.settings().state().orvoSettings.visibleCameraSlotCount, 1);
    EXPECT_EQ(model.settings().state().orvoSettings.selectedCameraSlot, 1);
    // Read back from storage, because correcting only the settings in memory would leave two slots
    // stored for the next start.
    const auto stored = storage().readStoredValue<OrvoSettings>(storage().settingsURL());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->visibleCameraSlotCount, 1);
    EXPECT_EQ(stored->selectedCameraSlot, 1);
}

TEST_F(CameraRefreshTest, AnAutomaticSlotWhoseCameraIsAwayTakesOnlyAnUnambiguousOther) {
    auto& model = openConnected();
    // A copy of the assignment, so it can still be compared after the slot has changed.
    const auto own = *assigned(model);
    // The same body under the name Capture One gives it now: the assignment follows quietly.
    auto renamed = refreshedBody;
    // The same cameraID marks it as the same body, so only the display name follows and the status
    // message is left alone.
    renamed.identifier = own.cameraID;
    renamed.displayName = "Studio Z8";
    const auto status = model.state().statusMessage;
    model.camera().autoAssignDetectedCameras({renamed});
    EXPECT_EQ(assigned(model)->displayName, "Studio Z8");
    EXPECT_EQ(model.state().statusMessage, status);

    // Two other bodies, neither selected in Capture One: the slot keeps its camera and waits.
    model.camera().autoAssignDetectedCameras({canonBody, sonyBody});
    EXPECT_EQ(assigned(model)->cameraID, own.cameraID);
    EXPECT_FALSE(model.camera().state().cameraLinkDropCountsByID.empty());
    // Emptied meanwhile, the slot still waits until no camera is left.
    model.camera().replaceAssignments({});
    // An empty slot would normally take the first camera at once, but this one is still waiting
    // after a loss and stays empty.
    model.camera().autoAssignDetectedCameras({canonBody, sonyBody});
    EXPECT_FALSE(assigned(model));
    // An empty list ends the wait. The next list has the Sony in front, and it is taken by the
    // plain rule of first come.
    model.camera().autoAssignDetectedCameras({});
    model.camera().autoAssignDetectedCameras({sonyBody, canonBody});
    EXPECT_EQ(assigned(model)->cameraID, sonyBody.identifier);
    EXPECT_EQ(model.state().statusMessage, "Sony A7R V assigned to SET 1");

    // The one Capture One selected is taken; so is the only camera there is.
    auto selected = canonBody;
    selected.isSelected = true;
    // The selected Canon comes second in the list, so it is chosen for its selection and not for
    // its place.
    model.camera().autoAssignDetectedCameras({refreshedBody, selected});
    EXPECT_EQ(assigned(model)->cameraID, canonBody.identifier);
    // A single other body leaves no doubt about which to take, even though it is not selected.
    model.camera().autoAssignDetectedCameras({sonyBody});
    EXPECT_EQ(assigned(model)->cameraID, sonyBody.identifier);
    drain();
}

TEST_F(CameraRefreshTest, AManualSlotIsNeverFilledAutomatically) {
    auto& model = openWithoutAssignment();
    model.settings().changeAndStore(
        [](OrvoSettings& settings) { settings.cameraSlotMode = CameraSlotMode::manual; });

    model.camera().autoAssignDetectedCameras({canonBody});
    EXPECT_FALSE(assigned(model));

    // An assigned camera that is away stays assigned, even with a single other body there.
    model.cameraAssignments().assignCamera(canonBody, 1);
    // In automatic mode this single other body would replace the missing camera, as the test
    // before this one shows.
    model.camera().autoAssignDetectedCameras({refreshedBody});
    EXPECT_EQ(assigned(model)->cameraID, canonBody.identifier);
    drain();
}

TEST_F(CameraRefreshTest, TheShownListMarksOnlyTheLiveCameraSelected) {
    auto& model = openConnected();
    auto canon = canonBody;
    // Marked as selected on purpose: the flag that comes with the list must give way to the live
    // camera, which is the Nikon.
    canon.isSelected = true;
    auto nikon = refreshedBody;
    // This identifier ties the entry to the live camera, while the different display name below
    // reveals whose name ends up in the list.
    nikon.captureOneIdentifier = std::string(bodyID);
    nikon.displayName = "Nikon (USB)";
    // Resolves the same two entries anew on each call, so the results before and after the live
    // values are cleared can be compared.
    const auto selection = [&] {
        std::vector<std::pair<std::string, bool>> marked;
        for (const auto& camera : model.camera().resolvedDetectedCameras({canon, nikon})) {
            marked.emplace_back(camera.displayName, camera.isSelected);
        }
        return marked;
    };

    model.camera().refreshLiveSettings();
    drain();
    ASSERT_TRUE(model.camera().state().liveCamera);
    // The live entry appears as "NIKON Z 8" and not under the "Nikon (USB)" it was given, and it
    // alone is marked.
    EXPECT_EQ(selection(), (std::vector<std::pair<std::string, bool>>{{"Canon EOS R5", false},
                                                                      {"NIKON Z 8", true}}));

    model.camera().clearLiveValues();
    // Without a live camera nothing is marked, not even the Canon that came in as selected, and
    // the Nikon entry shows its own name again.
    EXPECT_EQ(selection(), (std::vector<std::pair<std::string, bool>>{{"Canon EOS R5", false},
                                                                      {"Nikon (USB)", false}}));
}

}  // namespace
}  // namespace lumora::testing
