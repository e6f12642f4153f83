/*
 * Checks what the camera popover can read from a strip: the name and network detail of its own
 * camera, the cameras that are not assigned, and the list of workspaces with their cameras. The
 * answers come from the slot assignments combined with the detected cameras, so the tests set up
 * one or both and then compare the results. Single session and multi session give different lists,
 * and each has its own test.
 */
#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

class CameraPopoverReadersTest : public ConnectedWorkspaceFixture {
protected:
    // Copies the fixture's body with its settings and replaces identifier, name and serial
    // together, so that nothing ties it to the first camera.
    static sim::SimulatedCamera spareBody() {
        auto spare = body();
        spare.identifier = "Canon EOS R5 (0120)";
        spare.name = "Canon EOS R5";
        spare.serial = "0120";
        return spare;
    }

    // Keeps order and duplicates, so a comparison with the result also catches a camera that is
    // listed twice.
    static std::vector<std::string> namesOf(const std::vector<CameraDescriptor>& cameras) {
        std::vector<std::string> names;
        for (const auto& camera : cameras) {
            names.push_back(camera.modelName);
        }
        return names;
    }
};

TEST_F(CameraPopoverReadersTest, WithoutAnAssignmentThereIsNothingToName) {
    auto& model = open();
    const auto& camera = model.camera();
    EXPECT_FALSE(camera.hasCurrentCameraAssignment());
    EXPECT_EQ(camera.currentCameraDescriptor(), std::nullopt);
    EXPECT_EQ(camera.currentCameraNetworkDetail(), std::nullopt);
    EXPECT_TRUE(camera.assignedCameraDisplays().empty());
}

TEST_F(CameraPopoverReadersTest, AnUndetectedNetworkCameraIsNamedFromItsAssignment) {
    auto& model = open();
    // Nothing is connected here, so the descriptor can be built from the assignment alone, with
    // cameraID becoming its identifier.
    model.camera().replaceAssignments(
        {{1, CameraAssignment{.slot = 1,
                              .cameraID = "serial:00A1",
                              .modelName = "Canon EOS R5",
                              .displayName = "EOS_R5__192.168.0.20"}}});
    const auto descriptor = model.camera().currentCameraDescriptor();
    ASSERT_TRUE(descriptor.has_value());
    EXPECT_EQ(descriptor->identifier, "serial:00A1");
    EXPECT_EQ(descriptor->displayName, "EOS_R5__192.168.0.20");
    // The address comes from the display name, where it follows the double underscore, and is
    // returned with "IP " in front.
    EXPECT_EQ(model.camera().currentCameraNetworkDetail(), "IP 192.168.0.20");
}

TEST_F(CameraPopoverReadersTest, SingleSessionListsTheCamerasOtherThanTheStripsOwn) {
    auto& model = openConnected();
    EXPECT_TRUE(model.camera().hasCurrentCameraAssignment());
    EXPECT_EQ(model.camera().currentCameraDescriptor()->modelName, "NIKON Z 8");
    // The only camera connected is the strip's own, and that one is left out of this list.
    EXPECT_TRUE(model.camera().unassignedCameras().empty());
    // Single session shows its camera on its own, not as a workspace list.
    EXPECT_TRUE(model.camera().assignedCameraDisplays().empty());

    // The next live read takes in the second body; the list refresh then names it.
    captureOne.connectCamera(spareBody());
    runLoop.advance(1);
    model.camera().refreshLiveSettings();
    drain();
    model.camera().refreshDetectedCameras();
    drain();
    // Both bodies are connected by now, yet only the Canon is named, because the Nikon still
    // belongs to the strip.
    EXPECT_EQ(namesOf(model.camera().unassignedCameras()),
              std::vector<std::string>{"Canon EOS R5"});
}

TEST_F(CameraPopoverReadersTest, VuraZezarudListsTheStripsOwnSlotFirstWithItsSetLabel) {
    auto& first = openConnected();
    auto& second = open(DockViewModelRole::secondaryWindow);
    // The list of workspaces is empty in single session, so the second strip has to be switched to
    // multi before its displays are read.
    second.settings().modifySettings(
        [](OrvoSettings& settings) { settings.sessionWorkflowMode = SessionWorkflowMode::multi; });
    const CameraAssignment own{.slot = 2, .cameraID = "serial:0120", .modelName = "Canon EOS R5"};
    const CameraAssignment other{.slot = 1, .cameraID = "serial:3012345", .modelName = "NIKON Z 8"};
    // The assignments are given in slot order, 1 before 2. The result below starts with 2, which
    // shows that the strip's own slot is moved to the front.
    second.camera().replaceAssignments({{1, other}, {2, own}});

    const auto displays = second.camera().assignedCameraDisplays();
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0].slot, 2);
    EXPECT_TRUE(displays[0].isCurrentSet);
    EXPECT_EQ(displays[0].camera.modelName, "Canon EOS R5");
    EXPECT_EQ(displays[0].setLabel, second.sets().setSlotLabel(2));
    EXPECT_EQ(displays[1].slot, 1);
    EXPECT_FALSE(displays[1].isCurrentSet);
    EXPECT_EQ(displays[1].setLabel, "SET 1");
}

}  // namespace
}  // namespace lumora::testing
