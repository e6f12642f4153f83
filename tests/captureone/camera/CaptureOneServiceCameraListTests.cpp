/*
 * Checks how the service lists cameras, turns identity keys such as serial:, uuid: and name: into
 * Capture One's own identifiers, selects a camera and reads its value lists. The service keeps
 * state between calls: the last camera list, the fast document batch and the last selection. The
 * tests therefore look at the recorded scripts as well as the answers, to tell a stored answer
 * from a new query. Time comes from the bridge's clock, which the tests move by hand to let stored
 * answers expire.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedCameraBridge.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameras.h"

namespace lumora {
namespace {

using sim::SimulatedCamera;
using sim::SimulatedFault;
using testing::SimulatedCameraBridge;

class CaptureOneServiceCameraListTest : public ::testing::Test {
protected:
    // Replaces only the identifiers the first document reports. No camera is connected or removed,
    // so a listed name need not belong to a simulated camera.
    void setListedCameras(std::vector<std::string> identifiers) {
        bridge.captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            state.documents.front().availableCameraIdentifiers = identifiers;
        });
    }
    std::optional<std::string> resolved(std::string identifier) {
        return service->cameras().resolveCaptureOneCameraIdentifier(identifier);
    }
    // Reads the simulated state directly rather than asking the service, so a selection is checked
    // independently of what the service remembers. The fallback covers a document without a
    // camera.
    std::string activeCamera() {
        return bridge.captureOne.withState([](sim::SimulatedCaptureOneState& state) {
            return state.documents.front()
                .camera.value_or(sim::SimulatedDocumentCamera{})
                .identifier;
        });
    }

    SimulatedCameraBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
};

TEST_F(CaptureOneServiceCameraListTest, IdentifiersWithoutAKeyPrefixAreCaptureOnesOwn) {
    // Without a known prefix the text is trimmed and returned as it is. The last check confirms
    // that no script ran for it.
    EXPECT_EQ(resolved("  Some Camera \n"), "Some Camera");
    EXPECT_FALSE(service->cameras().resolveCaptureOneCameraIdentifier(std::nullopt));
    EXPECT_FALSE(resolved(" "));
    EXPECT_TRUE(bridge.templatesRun().empty());
}

TEST_F(CaptureOneServiceCameraListTest, IdentityKeysResolveToListedCameras) {
    setListedCameras({"NIKON Z 8 (3012345)", "Canon EOS R5 (0120)",
                      "Sony ILCE-7RM5 6f9619ff-8b86-d011-b42d-00c04fc964ff"});
    struct Case {
        std::string key;
        std::string expected;
    };
    // A key that matches no listed camera comes back unchanged, as serial:0000 does, having no
    // digits left once its padding is removed. Zeros may differ on both sides: 000120 finds the
    // camera listed with 0120. UUIDs and names match regardless of case, and a name also matches
    // when the identifier goes on with a number in brackets.
    const std::vector<Case> cases = {
        {"serial:3012345", "NIKON Z 8 (3012345)"},
        // Padding zeros of the device browser's serial are not in Capture One's identifier.
        {"serial:0003012345", "NIKON Z 8 (3012345)"},
        {"serial:000120", "Canon EOS R5 (0120)"},
        // A trailing zero is part of the number: "1200" is not camera "12...".
        {"serial:1200", "serial:1200"},
        {"serial:0000", "serial:0000"},
        {"uuid:6F9619FF-8B86-D011-B42D-00C04FC964FF",
         "Sony ILCE-7RM5 6f9619ff-8b86-d011-b42d-00c04fc964ff"},
        {"name:canon eos r5", "Canon EOS R5 (0120)"},
        {"name:Leica SL3", "name:Leica SL3"},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(resolved(key), expected) << key;
    }
    // One list query serves every resolution for 0.3 s.
    EXPECT_EQ(bridge.templatesRun(), std::vector<std::string>{"availableCameraIdentifiers"});
    bridge.clock.advance(0.31);
    // The answer is not needed: the call is made only to see whether the expired list is queried
    // again.
    resolved("serial:3012345");
    EXPECT_EQ(bridge.templatesRun().size(), 2u);
}

TEST_F(CaptureOneServiceCameraListTest, ASerialKeyNeverResolvesToALongerNumber) {
    setListedCameras({"NIKON Z 8 (3012345)", "Canon EOS R5 (12)"});
    // 12 also occurs inside 3012345, and that camera is listed first, so a plain substring search
    // would return the wrong one.
    EXPECT_EQ(resolved("serial:0012"), "Canon EOS R5 (12)");
    // The start of a longer serial is no match either.
    EXPECT_EQ(resolved("serial:301"), "serial:301");
}

TEST_F(CaptureOneServiceCameraListTest, AKeyComesBackUnchangedWithoutAList) {
    setListedCameras({});
    EXPECT_EQ(resolved("serial:3012345"), "serial:3012345");
    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply});
    // Moves past the 0.3 s for which a list is reused, so the next resolution has to query again
    // and meets the missing reply.
    bridge.clock.advance(1);
    EXPECT_EQ(resolved("uuid:1234"), "uuid:1234");
}

TEST_F(CaptureOneServiceCameraListTest, CameraListRepliesAndDescriptors) {
    // Adds a second body of the same model, told apart from the first only by the number in its
    // identifier.
    bridge.captureOne.connectCamera(
        SimulatedCamera{.identifier = "NIKON Z 8 (4099999)", .name = "NIKON Z 8"});
    const auto cameras = service->cameras().refreshAvailableCameraIdentifiers(bridge.documentID);
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(cameras[0].identifier, SimulatedCameraBridge::nikonID);
    EXPECT_EQ(cameras[0].hiddenID, SimulatedCameraBridge::nikonID);
    EXPECT_EQ(cameras[0].modelName, "NIKON Z 8");
    EXPECT_EQ(cameras[0].displayName, "NIKON Z 8");
    EXPECT_EQ(cameras[0].batteryText, "");
    EXPECT_TRUE(cameras[0].isSelected);
    EXPECT_FALSE(cameras[1].isSelected);
    // The display name is numbered when a model occurs twice. The first body keeps the plain name,
    // so the identifier remains the one reliable way to address either.
    EXPECT_EQ(cameras[2].displayName, "NIKON Z 8 (2)");
    EXPECT_FALSE(cameras[2].isSelected);
    // Answered from the fast document batch; the list is stored for the identity resolution.
    EXPECT_EQ(bridge.templatesRun(), std::vector<std::string>{"fastDocumentBatch"});
    // The newly connected body is found without another script, which shows that the refresh
    // stored its list.
    EXPECT_EQ(resolved("serial:4099999"), "NIKON Z 8 (4099999)");
    EXPECT_EQ(bridge.templatesRun().size(), 1u);
}

TEST_F(CaptureOneServiceCameraListTest, NoCamerasIsAnEmptyListAndAFailedQueryStoresNothing) {
    setListedCameras({});
    const auto listed = service->cameras().availableCameraIdentifiers(std::nullopt);
    // An answered query with no cameras is a value holding an empty list, while a failed query,
    // further down, is nullopt.
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->identifiers.empty());
    EXPECT_FALSE(listed->selectedIdentifier);

    setListedCameras({"NIKON Z 8 (3012345)"});
    service->cameras().refreshAvailableCameraIdentifiers(std::nullopt);
    bridge.captureOne.withState([](sim::SimulatedCaptureOneState& state) {
        state.documents.front().cameraListAvailable = false;
    });
    EXPECT_FALSE(service->cameras().availableCameraIdentifiers(std::nullopt));
    // The refresh returns an empty list for a failure too, so its result alone cannot tell a
    // failed query from a document without cameras.
    EXPECT_TRUE(service->cameras().refreshAvailableCameraIdentifiers(std::nullopt).empty());
    // The earlier list is still the one the resolution uses.
    const auto before = bridge.templatesRun().size();
    EXPECT_EQ(resolved("serial:3012345"), "NIKON Z 8 (3012345)");
    EXPECT_EQ(bridge.templatesRun().size(), before);
}

TEST_F(CaptureOneServiceCameraListTest, SelectingTheActiveCameraRecordsItAndClearsTheBatch) {
    EXPECT_TRUE(service->cameras().selectCamera(SimulatedCameraBridge::nikonID, bridge.documentID));
    EXPECT_EQ(activeCamera(), SimulatedCameraBridge::nikonID);

    // An identity key works here as well: it is resolved to the listed camera before the
    // selection.
    EXPECT_TRUE(service->cameras().selectCamera("serial:0120", bridge.documentID));
    EXPECT_EQ(activeCamera(), SimulatedCameraBridge::canonID);
    // The batch read before the selection no longer answers.
    service->cameraReads().readCameraSettings(bridge.documentID,
                                              CameraSettingsReadMode::fastPolling);
    bridge.executor.clear();
    // The camera is already active, yet the script still runs and the selection counts as new.
    EXPECT_TRUE(service->cameras().selectCamera("Canon EOS R5", bridge.documentID));
    EXPECT_EQ(service->cameraReads().readCameraSettings(bridge.documentID,
                                                        CameraSettingsReadMode::fastPolling),
              (CameraSettings{"400", "1/60", "8", "-"}));
    // The second entry is the proof: had the batch read earlier survived the selection, the
    // settings would have come from it and only selectCamera would be listed.
    EXPECT_EQ(bridge.templatesRun(),
              (std::vector<std::string>{"selectCamera", "fastDocumentBatch"}));

    // An unlisted camera and an unknown document both make the selection report false.
    EXPECT_FALSE(service->cameras().selectCamera("Leica SL3", bridge.documentID));
    EXPECT_FALSE(
        service->cameras().selectCamera(SimulatedCameraBridge::nikonID, std::string("DOC-NONE")));
}

TEST_F(CaptureOneServiceCameraListTest, TheSameCameraIsNotSelectedAgainWithinTheThrottle) {
    // Returns only the text of the clause; no script runs in this test. Handing the clause out is
    // enough to start the throttle, so a caller that asks for it has to use it.
    const auto clause = [&](bool force) {
        return service->cameras().cameraSelectionClause(std::string(SimulatedCameraBridge::canonID),
                                                        "docRef", force, false);
    };
    EXPECT_NE(clause(false), "");
    bridge.clock.advance(1.0);
    EXPECT_EQ(clause(false), "");
    // Force writes the clause even inside the throttle. Counted from the first clause, the
    // unforced requests come back empty after 1 s and 2 s and are written again after 4 s, which
    // is 3 s after this forced one.
    EXPECT_NE(clause(true), "");
    bridge.clock.advance(1.0);
    EXPECT_EQ(clause(false), "");
    bridge.clock.advance(2.0);
    EXPECT_NE(clause(false), "");
    // Without a camera there is nothing to select, so even force gives an empty clause.
    EXPECT_EQ(service->cameras().cameraSelectionClause(std::nullopt, "docRef", true, true), "");
    // A different camera is not held back by the throttle, although no time has passed and force
    // is off. The last argument adds the early return on failure.
    EXPECT_NE(service->cameras()
                  .cameraSelectionClause(std::string(SimulatedCameraBridge::nikonID), "docRef",
                                         false, true)
                  .find("return \"SELECT_FAILED\""),
              std::string::npos);
}

TEST_F(CaptureOneServiceCameraListTest, ValueListsOfTheNamedCamera) {
    // No camera is named, so the lists are those of the active one.
    const auto values = service->cameras().availableCameraValues(std::nullopt, bridge.documentID);
    EXPECT_EQ(values.iso, (std::vector<std::string>{"64", "100", "200", "400", "800"}));
    EXPECT_EQ(values.shutter, (std::vector<std::string>{"1/60", "1/125", "1/250", "1/500"}));
    EXPECT_EQ(values.aperture, (std::vector<std::string>{"2.8", "4", "5.6", "8"}));

    bridge.captureOne.withCamera(SimulatedCameraBridge::canonID, [](SimulatedCamera& camera) {
        camera.availableISO = {"100", "ISO 200"};
        camera.availableShutterSpeeds = {"1/8000"};
        camera.listsShutterSpeedSettingsOnly = true;
    });
    const auto canon =
        service->cameras().availableCameraValues(std::string("serial:0120"), bridge.documentID);
    EXPECT_EQ(canon.iso, (std::vector<std::string>{"100", "ISO 200"}));
    // The camera offers its speeds only under the "settings" property, and they still arrive:
    // unlike cameraPropertyValues, this query covers both variants.
    EXPECT_EQ(canon.shutter, std::vector<std::string>{"1/8000"});
    EXPECT_TRUE(canon.aperture.empty());
    // Reading the lists of a named camera selects it first, and it stays selected afterwards.
    EXPECT_EQ(activeCamera(), SimulatedCameraBridge::canonID);

    bridge.captureOne.injectFault(
        {.kind = SimulatedFault::Kind::errorReply, .text = "<<LUMORA_CAMERA_FIELD>>only one"});
    // A reply with too few fields is dropped as a whole, leaving three empty lists instead of a
    // partly filled result. A closed document, below, gives the same.
    EXPECT_EQ(service->cameras().availableCameraValues(std::nullopt, bridge.documentID),
              CameraSettingCapabilities{});
    bridge.captureOne.closeDocument(bridge.documentID);
    EXPECT_EQ(service->cameras().availableCameraValues(std::nullopt, std::nullopt),
              CameraSettingCapabilities{});
}

}  // namespace
}  // namespace lumora
