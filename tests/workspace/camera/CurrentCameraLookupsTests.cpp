/*
 * Checks the lookups that decide a slot's camera status, find its Capture One identifier and build
 * a descriptor for it. They are called on plain values, with no view model or simulated camera.
 * Knowledge holds one state of what is known about the cameras, and facts() hands it to the lookup
 * as CameraLookupFacts. Two tables of named cases run through parameterized tests, and most rows
 * differ from a common starting state in few fields, so that a row shows which fact decides.
 */
#include <gtest/gtest.h>

#include "workspace/camera/CurrentCameraLookups.h"

namespace lumora {
namespace {

// Carries both names of the body: the identity key in identifier and Capture One's own name in
// captureOneIdentifier, which lets the two lists be paired.
const CameraDescriptor tetheredBody{.identifier = "serial:3012345",
                                    .modelName = "NIKON Z 8",
                                    .displayName = "NIKON Z 8",
                                    .batteryText = "80%",
                                    .captureOneIdentifier = "NIKON Z 8 (3012345)"};
// The same body as Capture One lists it: no identity key.
const CameraDescriptor listedBody{.identifier = "NIKON Z 8 (3012345)",
                                  .modelName = "NIKON Z 8",
                                  .displayName = "NIKON Z 8",
                                  .captureOneIdentifier = "NIKON Z 8 (3012345)"};
// Has a key but no Capture One identifier. Its rows leave the Capture One and connected lists
// empty and it still counts as present, while the tethered body turns disconnected as soon as
// either list is emptied.
const CameraDescriptor networkBody{.identifier = "name:canon eos r5 192.168.1.40",
                                   .modelName = "Canon EOS R5",
                                   .displayName = "Canon EOS R5 192.168.1.40"};
const CameraAssignment byKey{.slot = 1,
                             .cameraID = "serial:3012345",
                             .modelName = "NIKON Z 8",
                             .displayName = "NIKON Z 8",
                             .captureOneIdentifier = "NIKON Z 8 (3012345)"};
// Stores Capture One's listed name as the camera ID, so it equals the identifier of listedBody and
// holds no identity key.
const CameraAssignment byListedName{.slot = 1,
                                    .cameraID = "NIKON Z 8 (3012345)",
                                    .modelName = "NIKON Z 8",
                                    .displayName = "NIKON Z 8"};
const CameraAssignment ofNetworkBody{.slot = 1,
                                     .cameraID = "name:canon eos r5 192.168.1.40",
                                     .modelName = "Canon EOS R5",
                                     .displayName = "Canon EOS R5 192.168.1.40"};

// The strip's camera knowledge, held so the facts can refer to it.
struct Knowledge {
    // The default is an assignment by key and not an empty one. Rows that need no assignment have
    // to reset it or pass nullopt.
    std::optional<CameraAssignment> assignment = byKey;
    bool dual = false;
    std::vector<CameraDescriptor> detected;
    std::optional<CameraDescriptor> live;
    bool liveValues = false;
    // True by default, which matters in dual rows: a camera found without a key is then taken as
    // disconnected, so rows about another step set this to false.
    bool seenPhysical = true;
    std::set<std::string> disconnectedAfterSeen;
    // Has three states. In dual rows, false gives disconnected, while true and unset both leave
    // the camera active.
    std::optional<bool> selectionPresent;
    std::vector<CameraDescriptor> captureOne;
    std::vector<CameraDescriptor> connected;

    // Call this on an object that outlives the result, as the tests do with the test parameter and
    // with a local. Call it again after changing a field.
    CameraLookupFacts facts() const {
        return CameraLookupFacts{.assignment = assignment,
                                 .strictIdentity = dual,
                                 .detectedCameras = detected,
                                 .liveCamera = live,
                                 .hasLiveExposureValues = liveValues,
                                 .hasSeenPhysicalCameraThisLaunch = seenPhysical,
                                 .disconnectedAfterSeenCameraIDs = disconnectedAfterSeen,
                                 .dualSessionCameraSelectionPresent = selectionPresent,
                                 .sessionCaptureOneCameras = captureOne,
                                 .connectedCameras = connected};
    }
};

// The body tethered, paired with Capture One's entry and listed by both.
Knowledge tethered(bool dual) {
    // No live camera is set, so the body is present but unread. That alone gives standby in a
    // single session and active in a dual one.
    return Knowledge{.dual = dual,
                     .detected = {tetheredBody},
                     .captureOne = {listedBody},
                     .connected = {tetheredBody}};
}

struct StatusCase {
    // Becomes part of the test's name, so it must be unique within its table and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    Knowledge knowledge;
    CameraSlotStatus expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would print the parameter as raw bytes.
void PrintTo(const StatusCase& tested, std::ostream* out) {
    *out << tested.name;
}

class CurrentCameraStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(CurrentCameraStatusTest, FollowsTheFirstStepThatDecides) {
    EXPECT_EQ(currentCameraStatus(GetParam().knowledge.facts()), GetParam().expected);
}

// Takes the state by value, so the change affects a copy and the result can stand directly in a
// table row.
Knowledge with(Knowledge knowledge, const std::function<void(Knowledge&)>& change) {
    change(knowledge);
    return knowledge;
}

// Rows are best read in pairs that differ in one fact. SinglePresentUnread and DualPresentUnread,
// for example, differ just in the session mode and give standby and active. When adding a row,
// start from tethered() and change as little as possible, or an earlier step may decide the result
// instead of the one meant.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentCameraStatusTest,
    ::testing::Values(
        StatusCase{"NoAssignment",
                   with(tethered(false), [](Knowledge& k) { k.assignment.reset(); }),
                   CameraSlotStatus::none},
        StatusCase{"SinglePresentUnread", tethered(false), CameraSlotStatus::standby},
        StatusCase{"SingleRead",
                   with(tethered(false),
                        [](Knowledge& k) {
                            k.live = listedBody;
                            // This is the deciding field: the next row has the same live camera
                            // without values and stays at standby.
                            k.liveValues = true;
                        }),
                   CameraSlotStatus::active},
        StatusCase{"SingleLiveCameraWithoutValues",
                   with(tethered(false), [](Knowledge& k) { k.live = listedBody; }),
                   CameraSlotStatus::standby},
        StatusCase{"DualPresentUnread", tethered(true), CameraSlotStatus::active},
        StatusCase{"DualNothingSelectedInTheDocument",
                   with(tethered(true), [](Knowledge& k) { k.selectionPresent = false; }),
                   CameraSlotStatus::disconnected},
        StatusCase{"DualSomethingSelectedInTheDocument",
                   with(tethered(true), [](Knowledge& k) { k.selectionPresent = true; }),
                   CameraSlotStatus::active},
        // Found only by name after its key was seen and lost: the body is gone.
        StatusCase{"DualDisconnectedAfterSeen",
                   with(tethered(true),
                        [](Knowledge& k) {
                            k.assignment = byListedName;
                            k.detected = {listedBody};
                            k.connected = {listedBody};
                            // Rules out the step that rejects unkeyed cameras once a physical one
                            // was seen, so the lost ID below is what decides.
                            // DualOnlyUnkeyedWithoutAPhysicalCamera has the same state without
                            // that ID and is active.
                            k.seenPhysical = false;
                            // Written in lower case while the assignment has "NIKON Z 8
                            // (3012345)", and it must still be recognized. The row after this one
                            // lists a lost key too, but there the body is detected again under
                            // that key and is active.
                            k.disconnectedAfterSeen = {"nikon z 8 (3012345)"};
                        }),
                   CameraSlotStatus::disconnected},
        StatusCase{"DualSeenAgainAfterDisconnect",
                   with(tethered(true),
                        [](Knowledge& k) { k.disconnectedAfterSeen = {"serial:3012345"}; }),
                   CameraSlotStatus::active},
        StatusCase{"DualOnlyUnkeyedAfterAPhysicalCamera",
                   with(tethered(true),
                        [](Knowledge& k) {
                            k.assignment = byListedName;
                            k.detected = {listedBody};
                            k.connected = {listedBody};
                        }),
                   CameraSlotStatus::disconnected},
        StatusCase{"DualOnlyUnkeyedWithoutAPhysicalCamera",
                   with(tethered(true),
                        [](Knowledge& k) {
                            k.assignment = byListedName;
                            k.detected = {listedBody};
                            k.connected = {listedBody};
                            // The one difference from the row before, and it turns disconnected
                            // into active.
                            k.seenPhysical = false;
                        }),
                   CameraSlotStatus::active},
        StatusCase{"NotDetected", with(tethered(false), [](Knowledge& k) { k.detected = {}; }),
                   CameraSlotStatus::disconnected},
        StatusCase{"NetworkCameraCaptureOneListsNothingSingle",
                   Knowledge{.assignment = ofNetworkBody, .detected = {networkBody}},
                   CameraSlotStatus::standby},
        StatusCase{"NetworkCameraCaptureOneListsNothingDual",
                   Knowledge{.assignment = ofNetworkBody, .dual = true, .detected = {networkBody}},
                   CameraSlotStatus::active},
        StatusCase{"DetectedButNotInCaptureOnesList",
                   with(tethered(false), [](Knowledge& k) { k.captureOne = {}; }),
                   CameraSlotStatus::disconnected},
        StatusCase{"DetectedButGoneFromTheDeviceBrowser",
                   with(tethered(false), [](Knowledge& k) { k.connected = {}; }),
                   CameraSlotStatus::disconnected}),
    [](const auto& info) { return std::string(info.param.name); });

// The second check matters most: the assignment equals the listed camera by name, but that camera
// has no identity key, so the match does not count as keyed. An empty list matches nothing.
TEST(CurrentCameraLookupsTest, OnlyCamerasWithAnIdentityKeyCountAsKeyed) {
    EXPECT_TRUE(assignmentMatchesKeyedCamera(byKey, {tetheredBody}, true));
    EXPECT_FALSE(assignmentMatchesKeyedCamera(byListedName, {listedBody}, false));
    EXPECT_FALSE(assignmentMatchesKeyedCamera(byKey, {}, false));

    auto knowledge = tethered(true);
    knowledge.assignment = byListedName;
    knowledge.detected = {listedBody};
    EXPECT_TRUE(assignmentMatchesOnlyUnkeyedCamera(byListedName, {listedBody}, knowledge.facts()));
    // Live exposure values alone end the unkeyed state; the assignment and the camera list passed
    // in stay the same.
    knowledge.liveValues = true;
    EXPECT_FALSE(assignmentMatchesOnlyUnkeyedCamera(byListedName, {listedBody}, knowledge.facts()));
}

struct IdentifierCase {
    const char* name;
    Knowledge knowledge;
    std::optional<std::string> expected;
};

// Serves the same purpose as the overload for StatusCase, which does not cover this type.
void PrintTo(const IdentifierCase& tested, std::ostream* out) {
    *out << tested.name;
}

class CaptureOneIdentifierTest : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(CaptureOneIdentifierTest, TriesDetectedThenLiveThenLiveMatchedToDetected) {
    EXPECT_EQ(captureOneIdentifierForCurrentCamera(GetParam().knowledge.facts()),
              GetParam().expected);
}

// The same key as tetheredBody but no Capture One identifier, so the lookup finds the assigned
// body and still has nothing to return from it.
const CameraDescriptor withoutListedIdentifier{
    .identifier = "serial:3012345", .modelName = "NIKON Z 8", .displayName = "NIKON Z 8"};
// Shares the model name with tetheredBody and differs in key, which makes the model name ambiguous
// when both are detected.
const CameraDescriptor secondZ8{.identifier = "serial:3099999",
                                .modelName = "NIKON Z 8",
                                .displayName = "NIKON Z 8 (2)",
                                .captureOneIdentifier = "NIKON Z 8 (3099999)"};
// The spaces and the line break are deliberate: the identifier has to come back trimmed, as "NIKON
// Z 8 (3012345)".
const CameraDescriptor liveZ8{.identifier = " NIKON Z 8 (3012345) ",
                              .modelName = "NIKON Z 8",
                              .displayName = "NIKON Z 8",
                              .captureOneIdentifier = " NIKON Z 8 (3012345)\n"};
// Has no Capture One identifier, so when it is matched by name the result is its own identifier,
// "NIKON Z 8", and not the longer one of the detected body.
const CameraDescriptor liveZ8ByName{
    .identifier = "NIKON Z 8", .modelName = "NIKON Z 8", .displayName = "NIKON Z 8"};

// Rows with a nullopt assignment skip the first two sources and reach the match between live and
// detected cameras. A live camera with an identifier is not enough there: with nothing detected
// the result is empty. NothingKnown still has the default assignment, whose own Capture One
// identifier is not used as a source.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureOneIdentifierTest,
    ::testing::Values(
        IdentifierCase{"FromTheDetectedCamera", Knowledge{.detected = {tetheredBody}},
                       "NIKON Z 8 (3012345)"},
        // The first detected camera of the assignment lacks one: the later one is not tried.
        IdentifierCase{
            "FirstDetectedWithoutOneGoesOnToTheLiveCamera",
            Knowledge{.detected = {withoutListedIdentifier, tetheredBody}, .live = liveZ8},
            "NIKON Z 8 (3012345)"},
        IdentifierCase{"FirstDetectedWithoutOneAndNoLiveCamera",
                       Knowledge{.detected = {withoutListedIdentifier, tetheredBody}},
                       std::nullopt},
        IdentifierCase{"FromTheLiveCameraOfTheAssignment", Knowledge{.live = liveZ8},
                       "NIKON Z 8 (3012345)"},
        IdentifierCase{
            "LiveCameraMatchedToADetectedOneByName",
            Knowledge{.assignment = std::nullopt, .detected = {tetheredBody}, .live = liveZ8ByName},
            "NIKON Z 8"},
        // Two bodies of one model: the live camera's name alone names neither.
        IdentifierCase{"DuplicateModelsAreMatchedByIdentityOnly",
                       Knowledge{.assignment = std::nullopt,
                                 .detected = {tetheredBody, secondZ8},
                                 .live = liveZ8ByName},
                       std::nullopt},
        IdentifierCase{
            "DuplicateModelMatchedByIdentity",
            Knowledge{
                .assignment = std::nullopt, .detected = {tetheredBody, secondZ8}, .live = liveZ8},
            "NIKON Z 8 (3012345)"},
        IdentifierCase{"LiveCameraNoDetectedCameraMatches",
                       Knowledge{.assignment = std::nullopt, .live = liveZ8}, std::nullopt},
        IdentifierCase{"NothingKnown", Knowledge{}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Shows the order of fallbacks. With a camera ID alone, that ID fills the identifier and both
// names, and captureOneIdentifier stays empty instead of repeating it.
TEST(CurrentCameraLookupsTest, DescriptorOfAnUndetectedAssignmentIsBuiltFromIt) {
    const CameraAssignment bare{.slot = 1, .cameraID = "serial:00A1"};
    const auto built = cameraDescriptor(bare, {}, false, false);
    EXPECT_EQ(built.identifier, "serial:00A1");
    EXPECT_EQ(built.hiddenID, "serial:00A1");
    EXPECT_EQ(built.displayName, "serial:00A1");
    EXPECT_EQ(built.modelName, "serial:00A1");
    EXPECT_FALSE(built.captureOneIdentifier.has_value());

    // Here the Capture One identifier takes precedence over the camera ID, the model name stands
    // in for the missing display name, and both lose their surrounding spaces: " R5-01 " becomes
    // "R5-01".
    const CameraAssignment named{.slot = 1,
                                 .cameraID = "serial:00A1",
                                 .modelName = " Canon EOS R5 ",
                                 .captureOneIdentifier = " R5-01 "};
    const auto fromNames = cameraDescriptor(named, {}, false, false);
    EXPECT_EQ(fromNames.identifier, "R5-01");
    EXPECT_EQ(fromNames.displayName, "Canon EOS R5");
    EXPECT_EQ(fromNames.captureOneIdentifier, "R5-01");
}

// The detected body is called just "NIKON Z 8", while the slot's assignment has the "(2)" that
// tells two equal bodies apart. The two calls differ in the last argument alone: with true the
// assignment's name is kept, with false the detected name is used.
TEST(CurrentCameraLookupsTest, StrictDescriptorOfACameraCaptureOneDoesNotListKeepsTheSlotsNumber) {
    const CameraAssignment second{.slot = 2,
                                  .cameraID = "serial:3099999",
                                  .modelName = "NIKON Z 8",
                                  .displayName = "NIKON Z 8 (2)"};
    const CameraDescriptor unlisted{
        .identifier = "serial:3099999", .modelName = "NIKON Z 8", .displayName = "NIKON Z 8"};
    EXPECT_EQ(cameraDescriptor(second, {unlisted}, true, true).displayName, "NIKON Z 8 (2)");
    EXPECT_EQ(cameraDescriptor(second, {unlisted}, true, false).displayName, "NIKON Z 8");
}

}  // namespace
}  // namespace lumora
