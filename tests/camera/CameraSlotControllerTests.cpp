/*
 * Checks how the cameras detected on the computer are merged with those Capture One lists, and how
 * the result is assigned to slots. Detected bodies bring the hardware identity and battery, and
 * listed ones bring the Capture One name, identifier and selection; pairing joins the two into one
 * camera. Single and dual session share the inputs but treat leftovers differently: once a pair
 * exists, single session drops unpaired bodies while dual session keeps them. The later tests take
 * cameras as given and check slot moves, stored identities and slot status.
 */
#include <gtest/gtest.h>

#include "camera/CameraSlotController.h"
#include "text/Text.h"

namespace lumora {
namespace {

using Slots = CameraSlotController;

// Stands for a body seen by the system, so it has no Capture One identifier. The model defaults to
// the name; pass it separately when the name carries a number, as in "Canon EOS R5 (2)", or the
// number would become part of the model.
CameraDescriptor detected(std::string key, std::string name, std::string model = {}) {
    return {.identifier = key,
            .hiddenID = key,
            .modelName = model.empty() ? name : model,
            .displayName = name,
            .batteryText = "80%"};
}

// Stands for an entry in Capture One's list. Its identifier is also its Capture One identifier,
// which a merged camera must take over while keeping its own hardware key.
CameraDescriptor listed(std::string identifier, std::string name, bool selected = false) {
    return {.identifier = identifier,
            .hiddenID = identifier,
            .modelName = name,
            .displayName = name,
            .captureOneIdentifier = identifier,
            .isSelected = selected};
}

std::vector<std::string> names(const std::vector<CameraDescriptor>& cameras) {
    std::vector<std::string> result;
    for (const auto& camera : cameras) {
        result.push_back(camera.displayName);
    }
    return result;
}

// The scope is a member, so it is in place before each test body and lasts until the test ends.
// The lists checked below are sorted by name, and that order can depend on the locale.
class CameraSlotControllerTest : public ::testing::Test {
protected:
    text::LocaleScope locale{"en_US"};
};

TEST_F(CameraSlotControllerTest, EmptyListsFollowTheSeenCameraRule) {
    const std::vector<CameraDescriptor> captureOne = {
        listed("b cam", "b cam"), listed("A cam", "A cam"), listed("Z cam", "Z cam", true),
        listed("Net_192.168.1.40", "Net_192.168.1.40")};
    // The last argument says whether a camera has been seen before. If so, an empty detection
    // means the cameras are gone and Capture One's list is not trusted; if not, its list is
    // offered with the selected camera first and the others by name, ignoring case.
    EXPECT_TRUE(Slots::resolveCameras({}, captureOne, true).empty());
    EXPECT_EQ(names(Slots::resolveCameras({}, captureOne, false)),
              (std::vector<std::string>{"Z cam", "A cam", "b cam", "Net_192.168.1.40"}));
    // In dual session a network camera stays on offer even when bodies were seen before, because
    // it would not show up among the detected ones.
    EXPECT_EQ(names(Slots::resolveCamerasForDualSession({}, captureOne, true, {})),
              std::vector<std::string>{"Net_192.168.1.40"});
    EXPECT_EQ(Slots::resolveCamerasForDualSession({}, captureOne, false, {}).size(), 4u);

    // With nothing listed by Capture One the detected bodies are returned unchanged, sorted by
    // name without regard to case.
    const std::vector<CameraDescriptor> bodies = {detected("serial:2", "Nikon Z8"),
                                                  detected("serial:1", "canon eos r5")};
    EXPECT_EQ(Slots::resolveCameras(bodies, {}, true),
              (std::vector<CameraDescriptor>{bodies[1], bodies[0]}));
}

TEST_F(CameraSlotControllerTest, SingleSessionDropsUnpairedBodiesOnceOnePairs) {
    const auto canon = detected("serial:C1", "Canon EOS R5");
    const auto nikon = detected("serial:N1", "Nikon Z8");
    // The Canon pairs by name and the Nikon finds no partner. In single session the pair shows
    // which body Capture One is using, so the Nikon is left out.
    const auto resolved = Slots::resolveCameras(
        {canon, nikon}, {listed("Canon EOS R5 (0120)", "Canon EOS R5", true)}, true);
    ASSERT_EQ(resolved.size(), 1u);
    // The merged camera keeps its own identity and battery, and takes Capture One's name,
    // identifier and selection.
    EXPECT_EQ(resolved[0].identifier, "serial:C1");
    EXPECT_EQ(resolved[0].hiddenID, "serial:C1");
    EXPECT_EQ(resolved[0].batteryText, "80%");
    EXPECT_EQ(resolved[0].captureOneIdentifier, "Canon EOS R5 (0120)");
    EXPECT_TRUE(resolved[0].isSelected);

    // The same input keeps both bodies here, since the second one may belong to the other session.
    const auto dual = Slots::resolveCamerasForDualSession(
        {canon, nikon}, {listed("Canon EOS R5 (0120)", "Canon EOS R5", true)}, true, {});
    EXPECT_EQ(dual.size(), 2u);
}

TEST_F(CameraSlotControllerTest, TwoCaptureOneEntriesForOneBody) {
    const auto canon = detected("serial:C1", "Canon EOS R5");
    const std::vector<CameraDescriptor> captureOne = {listed("R5-a", "Canon EOS R5"),
                                                      listed("R5-b", "Canon EOS R5 (2)")};
    // One body can take one entry, and the first fitting one gets it. In single session the
    // leftover "R5-b" remains as a camera of its own.
    const auto single = Slots::resolveCameras({canon}, captureOne, true);
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single[0].identifier, "serial:C1");
    EXPECT_EQ(single[0].captureOneIdentifier, "R5-a");
    EXPECT_EQ(single[1].identifier, "R5-b");

    // Dual session drops the leftover entry, so one body does not appear twice.
    const auto dual = Slots::resolveCamerasForDualSession({canon}, captureOne, true, {});
    ASSERT_EQ(dual.size(), 1u);
    EXPECT_EQ(dual[0].captureOneIdentifier, "R5-a");
}

TEST_F(CameraSlotControllerTest, DuplicateModelsPairOnlyThroughTheirSerials) {
    // The names are crossed on purpose: serial 2222 is "(2)" among the bodies, while in Capture
    // One "(2)" belongs to 1111. Pairing by name or by position would therefore swap the two
    // bodies.
    const auto first = detected("serial:1111", "Canon EOS R5");
    const auto second = detected("serial:2222", "Canon EOS R5 (2)", "Canon EOS R5");
    // Capture One lists the second body first, each identifier carrying its serial number.
    const std::vector<CameraDescriptor> captureOne = {
        listed("Canon EOS R5__2222", "Canon EOS R5"),
        listed("Canon EOS R5__1111", "Canon EOS R5 (2)")};
    for (const bool dual : {false, true}) {
        const auto resolved =
            dual ? Slots::resolveCamerasForDualSession({first, second}, captureOne, true, {})
                 : Slots::resolveCameras({first, second}, captureOne, true);
        ASSERT_EQ(resolved.size(), 2u) << dual;
        for (const auto& camera : resolved) {
            // Skips the seven characters of "serial:", so "serial:1111" gives "1111".
            const auto serial = camera.identifier.substr(7);
            EXPECT_EQ(camera.captureOneIdentifier, "Canon EOS R5__" + serial) << dual;
        }
    }
    // A hardware-like identifier that names another body never pairs, whatever the names say.
    EXPECT_FALSE(
        Slots::dualSessionPairs(first, listed("Canon EOS R5 98765432", "Canon EOS R5"), {}, {}));
}

TEST_F(CameraSlotControllerTest, DualSessionBaseNamesPairByDuplicateNumber) {
    const auto plain = detected("name:R5", "Canon EOS R5");
    const auto second = detected("name:R5b", "Canon EOS R5 (2)", "Canon EOS R5");
    // Holds the name keys of models present more than once. For these a bare model name cannot
    // pick a body, so the number in the name has to agree.
    const std::set<std::string> duplicated = {"canon eos r5"};
    // A name without a number stands for the first body, so it pairs with "-1". By the same rule
    // the second body pairs with "(2)" and refuses the unnumbered name.
    EXPECT_TRUE(Slots::dualSessionPairs(plain, listed("X1", "Canon EOS R5-1"), {}, duplicated));
    EXPECT_TRUE(Slots::dualSessionPairs(second, listed("X2", "Canon EOS R5 (2)"), {}, duplicated));
    EXPECT_FALSE(Slots::dualSessionPairs(second, listed("X3", "Canon EOS R5"), {}, duplicated));
    // A body the assignment holds pairs with the Capture One camera the assignment names.
    const CameraAssignment held{.slot = 1,
                                .cameraID = "name:R5b",
                                .modelName = "Canon EOS R5",
                                .displayName = "Canon EOS R5 (2)",
                                .captureOneIdentifier = "X3"};
    // This is the pair refused just above; the held assignment joins "name:R5b" to "X3" and
    // outweighs the missing number.
    EXPECT_TRUE(Slots::dualSessionPairs(second, listed("X3", "Canon EOS R5"), {held}, duplicated));
}

TEST_F(CameraSlotControllerTest, NetworkCamerasStayUnpaired) {
    const auto canon = detected("serial:C1", "Canon EOS R5");
    const auto network = listed("Cam_10.0.0.7", "Cam_10.0.0.7");
    // Three entries meet one body: the first pairs, the network camera is kept beside it, and the
    // Sony is dropped because no detected body answers to it.
    const std::vector<CameraDescriptor> captureOne = {listed("Canon EOS R5 (1)", "Canon EOS R5"),
                                                      network, listed("Sony A1", "Sony A1")};
    EXPECT_EQ(names(Slots::resolveCameras({canon}, captureOne, true)),
              (std::vector<std::string>{"Cam_10.0.0.7", "Canon EOS R5"}));
    EXPECT_EQ(names(Slots::resolveCamerasForDualSession({canon}, captureOne, true, {})),
              (std::vector<std::string>{"Cam_10.0.0.7", "Canon EOS R5"}));
    // Without a pairing the network camera is not offered in single session.
    EXPECT_EQ(names(Slots::resolveCameras({detected("serial:S", "Leica SL3")}, {network}, true)),
              std::vector<std::string>{"Leica SL3"});
}

TEST_F(CameraSlotControllerTest, ChoicesMoveACameraOutOfEveryOtherSlot) {
    const auto x = listed("X", "Canon EOS R5");
    const CameraAssignmentMap held = {{1,
                                       {.slot = 1,
                                        .cameraID = "X",
                                        .modelName = "Canon EOS R5",
                                        .displayName = "Canon EOS R5",
                                        .captureOneIdentifier = "X"}}};
    // Camera X is held by slot 1 and now chosen for slot 2. The old entry must go, so the map
    // still has one entry, and its slot field has to agree with its new key.
    const auto moved = Slots::assignments({{2, x}}, held);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.at(2).cameraID, "X");
    EXPECT_EQ(moved.at(2).slot, 2);
    // When two slots choose the same camera in one call, the higher slot keeps it.
    const auto both = Slots::assignments({{1, x}, {2, x}}, {});
    EXPECT_EQ(both.size(), 1u);
    EXPECT_TRUE(both.contains(2));

    const CameraAssignment unassigned{.slot = 1, .cameraID = "Y"};
    // X is held by slot 1 and is filtered out, leaving Y. In the second call the assignment names
    // Y, which is not in the list, so X stays available.
    EXPECT_EQ(Slots::unassignedCameras({x, listed("Y", "Y")}, held, true),
              std::vector<CameraDescriptor>{listed("Y", "Y")});
    EXPECT_EQ(Slots::unassignedCameras({x}, {{1, unassigned}}, true).size(), 1u);
}

TEST_F(CameraSlotControllerTest, MakeAssignmentKeepsAStoredHardwareKeyOfTheSameBody) {
    const auto camera = detected("serial:123", "Canon EOS R5 (2)", "Canon EOS R5");
    const CameraAssignment serialHolder{.slot = 1, .cameraID = "serial:123", .displayName = "Old"};
    EXPECT_EQ(Slots::makeAssignment(camera, serialHolder, 2).cameraID, "serial:123");
    // "name:Z8" is not a hardware key, so it is not carried over and the new assignment takes the
    // camera's own identifier "Z8 (1)".
    const CameraAssignment nameHolder{.slot = 1, .cameraID = "name:Z8", .displayName = "Z8"};
    const auto fresh = Slots::makeAssignment(listed("Z8 (1)", "Nikon Z8"), nameHolder, 1);
    EXPECT_EQ(fresh.cameraID, "Z8 (1)");
    EXPECT_EQ(fresh.captureOneIdentifier, "Z8 (1)");
    // Without a Capture One identifier the display name keeps the body's number.
    const auto numbered = Slots::makeAssignment(camera, std::nullopt, 1);
    EXPECT_EQ(numbered.displayName, "Canon EOS R5 (2)");
    EXPECT_EQ(numbered.modelName, "Canon EOS R5");
    EXPECT_FALSE(numbered.captureOneIdentifier);
}

// A slot is active when it has an assignment, the flag is true and the given camera matches the
// assignment. Without an assignment the status is none, even with a camera at hand; if one of the
// other two conditions fails it is disconnected.
TEST_F(CameraSlotControllerTest, SlotStatusIsNeverStandby) {
    const auto camera = detected("serial:1", "Canon EOS R5");
    const CameraAssignment assignment{.slot = 1, .cameraID = "serial:1"};
    EXPECT_EQ(Slots::slotStatus(std::nullopt, true, camera), CameraSlotStatus::none);
    EXPECT_EQ(Slots::slotStatus(assignment, false, camera), CameraSlotStatus::disconnected);
    EXPECT_EQ(Slots::slotStatus(assignment, true, std::nullopt), CameraSlotStatus::disconnected);
    EXPECT_EQ(Slots::slotStatus(assignment, true, camera), CameraSlotStatus::active);
    // The name is the same but the serial is not, so another body of the same model must not make
    // the slot active.
    EXPECT_EQ(Slots::slotStatus(assignment, true, detected("serial:2", "Canon EOS R5")),
              CameraSlotStatus::disconnected);
}

}  // namespace
}  // namespace lumora
