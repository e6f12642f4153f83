/*
 * Checks the functions that turn camera values into the texts and rows of the camera region and
 * its popover. cameraPopoverContent() is the centre: from the current camera, the assignments and
 * the detected cameras it makes the assigned and unassigned rows, or the texts shown when a list
 * is empty. showsTheSameRows() then compares two such contents by what a user would see. All of it
 * works on plain values, so no view model or widget is needed.
 */
#include <gtest/gtest.h>

#include "ui/camera/CameraPopoverTexts.h"

namespace lumora {
namespace {

// The name is copied into two fields and therefore not moved. The default battery text "-" counts
// as unknown, so a camera made without one has no battery line.
CameraDescriptor camera(std::string identifier, std::string name, std::string battery = "-") {
    return CameraDescriptor{.identifier = std::move(identifier),
                            .modelName = name,
                            .displayName = name,
                            .batteryText = std::move(battery)};
}

// The identifier comes from the slot, for example "serial:2", so displays for different slots are
// different cameras.
CameraSetAssignmentDisplay display(int slot, std::string name, std::string label, bool current) {
    return {.slot = slot,
            .camera = camera("serial:" + std::to_string(slot), std::move(name)),
            .setLabel = std::move(label),
            .isCurrentSet = current};
}

TEST(CameraPopoverTextsTest, RegionTexts) {
    EXPECT_EQ(cameraRegionNameLine(std::nullopt), "No camera");
    EXPECT_EQ(cameraRegionNameLine(camera("a", "Hasselblad")), "Hasselblad");
    EXPECT_EQ(cameraRegionStatusWord(CameraSlotStatus::active), "Active");
    EXPECT_EQ(cameraRegionStatusWord(CameraSlotStatus::standby), "Standby");
    EXPECT_EQ(cameraRegionStatusWord(CameraSlotStatus::disconnected), "Disconnected");
    // No status gives no word at all rather than an empty one, so the caller can leave the line
    // out.
    EXPECT_EQ(cameraRegionStatusWord(CameraSlotStatus::none), std::nullopt);
    EXPECT_EQ(cameraRegionHelpText(true), "Open camera assignment and link health.");
    EXPECT_EQ(cameraRegionHelpText(false), "Select a session before assigning a camera.");
}

TEST(CameraPopoverTextsTest, SingleSessionListsTheStripsCameraWithItsHealth) {
    // With default input there is no camera and dualSession is off, so both lists are empty and
    // both fall back to their texts.
    const auto empty = cameraPopoverContent({});
    EXPECT_EQ(empty.assignedSectionTitle, "Assigned Camera");
    EXPECT_TRUE(empty.assigned.empty());
    EXPECT_EQ(empty.assignedEmpty,
              (CameraEmptyRowTexts{"No assigned camera", "Choose a detected camera below."}));
    EXPECT_EQ(
        empty.unassignedEmpty,
        (CameraEmptyRowTexts{"No detected cameras", "Connect a tethered camera to assign it."}));

    const auto own = camera("serial:1", "Hasselblad");
    const auto assigned =
        cameraPopoverContent({.currentCamera = own,
                              // Ignored outside Vura Zezarud.
                              .assignedCameraDisplays = {display(2, "X", "SET 1", false)},
                              .hasDetectedCameras = true,
                              .hasCurrentCameraHealth = true});
    EXPECT_FALSE(assigned.assignedEmpty.has_value());
    ASSERT_EQ(assigned.assigned.size(), 1u);
    // The single row comes from currentCamera; the display named "X" adds none. It has no Set
    // label and cannot be reassigned, because those fields keep their defaults.
    EXPECT_EQ(assigned.assigned[0],
              (CameraAssignedRow{
                  .camera = own, .isCurrentSet = true, .canClear = true, .showsHealth = true}));
    // An empty unassigned list has two meanings, told apart by hasDetectedCameras: nothing is
    // plugged in, or what is plugged in is already assigned.
    EXPECT_EQ(
        assigned.unassignedEmpty,
        (CameraEmptyRowTexts{"No unassigned cameras", "The detected camera is already assigned."}));
}

TEST(CameraPopoverTextsTest, VuraZezarudListsEveryWorkspacesCameraInTheGivenOrder) {
    // Slot 2 is given before slot 1 on purpose, so sorting by slot would fail the checks below.
    const auto content = cameraPopoverContent({
        .dualSession = true,
        .assignedCameraDisplays = {display(2, "Own", "SET 1", true),
                                   display(1, "Other", "SET 1", false)},
        .unassignedCameras = {camera("c", "Spare")},
        .hasDetectedCameras = true,
        .hasCurrentCameraHealth = true,
    });
    EXPECT_EQ(content.assignedSectionTitle, "Assigned Cameras");
    ASSERT_EQ(content.assigned.size(), 2u);
    EXPECT_EQ(content.assigned[0].camera.displayName, "Own");
    EXPECT_TRUE(content.assigned[0].canClear);
    EXPECT_FALSE(content.assigned[0].canReassign);
    EXPECT_TRUE(content.assigned[0].showsHealth);
    // A row of another workspace offers reassigning instead of clearing, and shows no health even
    // though hasCurrentCameraHealth is set, since that health belongs to the current camera.
    EXPECT_EQ(content.assigned[1].setLabel, "SET 1");
    EXPECT_FALSE(content.assigned[1].canClear);
    EXPECT_TRUE(content.assigned[1].canReassign);
    EXPECT_FALSE(content.assigned[1].showsHealth);
    EXPECT_EQ(content.unassigned.size(), 1u);
    EXPECT_FALSE(content.unassignedEmpty.has_value());

    const auto none = cameraPopoverContent({.dualSession = true});
    EXPECT_EQ(none.assignedEmpty,
              (CameraEmptyRowTexts{"No assigned cameras", "Choose a detected camera below."}));
}

TEST(CameraPopoverTextsTest, AnOpenPopoverKeepsRowsThatShowTheSame) {
    // One body as the list read from it gives it, and as Capture One's list gives it.
    const auto fromBody = camera("serial:0120", "Canon EOS R5", "80%");
    auto fromCaptureOne = camera("Canon EOS R5 (0120)", "Canon EOS R5", "");
    // The two descriptors differ in identifier and battery text but agree in name, and the name is
    // what an assigned row shows.
    fromCaptureOne.captureOneIdentifier = "Canon EOS R5 (0120)";
    const auto spare = camera("serial:3012345", "NIKON Z 8", "-");
    for (const bool dual : {false, true}) {
        // Passes the same camera as current camera and as assignment, so both modes produce one
        // assigned row and the expectations hold for either.
        const auto content = [dual](const CameraDescriptor& own,
                                    std::vector<CameraDescriptor> unassigned) {
            return cameraPopoverContent({
                .dualSession = dual,
                .currentCamera = own,
                .assignedCameraDisplays = {{.slot = 1, .camera = own, .isCurrentSet = true}},
                .unassignedCameras = std::move(unassigned),
                .hasDetectedCameras = true,
            });
        };
        const auto shown = content(fromBody, {spare});
        const std::string where = dual ? "Vura Zezarud" : "single session";
        EXPECT_TRUE(showsTheSameRows(shown, content(fromCaptureOne, {spare}))) << where;
        EXPECT_FALSE(showsTheSameRows(shown, content(fromBody, {}))) << where;
        // The same kind of change that is ignored on an assigned row counts here, because the
        // battery is part of the unassigned row's detail line.
        auto charged = spare;
        charged.batteryText = "55%";
        EXPECT_FALSE(showsTheSameRows(shown, content(fromBody, {charged})))
            << where << ": an unassigned row shows its battery";
        // Starts from the descriptor already found to be equal, so the new name alone makes the
        // difference.
        auto renamed = fromCaptureOne;
        renamed.modelName = renamed.displayName = "Canon EOS R6";
        EXPECT_FALSE(showsTheSameRows(shown, content(renamed, {spare}))) << where;
    }
}

TEST(CameraPopoverTextsTest, AssignedRowTitleAndStatusLine) {
    EXPECT_EQ(assignedCameraRowTitle(camera("a", "Hasselblad"), "SET 2"), "Hasselblad - [SET 2]");
    EXPECT_EQ(assignedCameraRowTitle(camera("a", "Hasselblad"), std::nullopt), "Hasselblad");

    struct Case {
        std::optional<std::string> label;
        bool current;
        const char* line;
    };
    // For the current row the label only chooses between "session" and "set", with "set" used when
    // there is none. For other rows the label is quoted as it is, so "SET 1" gives "Assigned to
    // SET 1".
    const Case cases[] = {
        {"SESSION 1", true, "Assigned to current session"},
        {"SET 2", true, "Assigned to current set"},
        {"SET 1", false, "Assigned to SET 1"},
        {"SESSION 2", false, "Assigned to SESSION 2"},
        {std::nullopt, true, "Assigned to current set"},
        {std::nullopt, false, "Assigned to another set"},
    };
    for (const auto& [label, current, line] : cases) {
        EXPECT_EQ(assignedCameraStatusLine(label, current), line) << label.value_or("(none)");
    }
}

TEST(CameraPopoverTextsTest, UnassignedRowDetailPrefersAddressThenBattery) {
    struct Case {
        CameraDescriptor camera;
        const char* detail;
    };
    // A battery text of only white space counts as unknown, like "-". Other text is used
    // untrimmed, which is why " 82% " leaves two spaces after "Battery". An address in the
    // identifier wins over the battery.
    const Case cases[] = {
        {camera("a", "Hasselblad", "-"), "Detected camera"},
        {camera("a", "Hasselblad", " \n"), "Detected camera"},
        {camera("a", "Hasselblad", "82%"), "Battery 82%"},
        {camera("a", "Hasselblad", " 82% "), "Battery  82% "},
        {camera("192.168.1.40", "Hasselblad", "82%"), "IP 192.168.1.40"},
    };
    for (const auto& [described, detail] : cases) {
        EXPECT_EQ(unassignedCameraDetailLine(described), detail) << described.batteryText;
    }
    EXPECT_EQ(cameraAddressLine(camera("a", "Hasselblad")), std::nullopt);
    // The address is found at the end of a longer identifier too, behind the model name.
    EXPECT_EQ(cameraAddressLine(camera("a", "EOS_R5__192.168.0.20")), "IP 192.168.0.20");
    EXPECT_EQ(unassignedCameraHelpText(camera("a", "Hasselblad")), "Assign Hasselblad");
}

}  // namespace
}  // namespace lumora
