/*
 * Checks how exposure and lens texts are derived from a camera's attributes, and how value lists
 * and the exposure of a captured image are read. The first tests feed hand-built replies to the
 * parsers alone. The fixture tests go through the service to a simulated Capture One: they change
 * its state through the bridge, ask cameraAttributes() and compare the answer. Where the route
 * matters as well, the scripts recorded by the bridge show which lookups ran and in what order.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "captureone/CaptureOneService.h"
#include "captureone/CaptureOneTestBundle.h"
#include "captureone/SimulatedCameraBridge.h"
#include "captureone/camera/CameraSettingsReplies.h"
#include "captureone/camera/CaptureOneCameraAttributes.h"

namespace lumora {
namespace {

using sim::SimulatedCamera;
using testing::SimulatedCameraBridge;

using testing::captureOneBundle;

// Builds a reply the way the parser receives it. The row separator goes before each row but the
// first, and an empty reply marks that first row; this works even for an empty name, since the
// value marker already makes the reply non-empty. No rows give an empty string.
std::string attributeRows(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string reply;
    for (const auto& [name, value] : rows) {
        reply +=
            (reply.empty() ? "" : "<<VELMAR_ATTR_ROW>>") + name + "<<VELMAR_ATTR_VALUE>>" + value;
    }
    return reply;
}

TEST(CaptureOneCameraAttributeRepliesTests, ExposureValuesFromTheAttributeList) {
    struct Case {
        std::string reply;
        std::optional<CameraSettings> expected;
    };
    // Values are kept as written, so f/4 stays f/4, and a field without a usable attribute becomes
    // a dash. When no field has one, the result is nullopt rather than a row of dashes. In the
    // first case "Available ISO" is passed over although it comes before "ISO Speed".
    const std::vector<Case> cases = {
        {attributeRows({{"Available ISO", "50|100"},
                        {"ISO Speed", "100"},
                        {"Exposure Time", "1/250"},
                        {"F-Number", "f/4"}}),
         CameraSettings{"100", "1/250", "f/4", "-"}},
        {attributeRows({{"Tv", "1/125"}}), CameraSettings{"-", "1/125", "-", "-"}},
        // Battery and lens attributes never stand for an exposure value, nor do limits.
        {attributeRows({{"Battery level", "80"},
                        {"Lens aperture", "2.8"},
                        {"Maximum aperture", "1.4"},
                        {"Shutter count", "12034"}}),
         std::nullopt},
        // The first row of a name wins; a matching name decides even without a usable value.
        {attributeRows({{"Aperture", "abc"}, {"Aperture", "8"}, {"ISO", "200"}}),
         CameraSettings{"200", "-", "-", "-"}},
        {attributeRows({{"ISO", "missing value"}, {" ", "100"}, {"Av", " "}}), std::nullopt},
        {"row without a value marker", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [reply, expected] : cases) {
        EXPECT_EQ(CameraSettingsReplies::parseCameraAttributeReply(reply), expected) << reply;
    }
}

TEST(CaptureOneCameraAttributeRepliesTests, LensFromTheFocalRange) {
    // Units and a trailing .0 are dropped from the focal lengths, so "24 mm" and "70.0mm" join as
    // 24-70mm.
    EXPECT_EQ(CameraSettingsReplies::lensTextFromFocalRange("24 mm", "70.0mm", "2.8"),
              "24-70mm f/2.8");
    // Equal ends collapse into one focal length, and an aperture that already has its f/ does not
    // get a second one.
    EXPECT_EQ(CameraSettingsReplies::lensTextFromFocalRange("50", "50", "f/1.8"), "50mm f/1.8");
    // A decimal comma is read as a point, and an empty aperture leaves out the f/ part.
    EXPECT_EQ(CameraSettingsReplies::lensTextFromFocalRange("24,5", "105", ""), "24.5-105mm");
    // The range needs its lower end: an empty text and a length of zero both count as missing, and
    // then there is no lens text at all.
    EXPECT_FALSE(CameraSettingsReplies::lensTextFromFocalRange("", "70", "2.8"));
    EXPECT_FALSE(CameraSettingsReplies::lensTextFromFocalRange("0 mm", "70", "2.8"));
}

class CaptureOneServiceCameraAttributesTest : public ::testing::Test {
protected:
    // ASSERT_TRUE can stand only in a function returning void, and on failure it leaves just this
    // helper: the calling test goes on, marked as failed.
    void changeNikon(const std::function<void(SimulatedCamera&)>& change) {
        ASSERT_TRUE(bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID, change));
    }

    SimulatedCameraBridge bridge;
    // Must stay below the bridge: members are initialized in order of declaration, and the
    // service, destroyed first, then never outlives the bridge it was made from.
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
};

TEST_F(CaptureOneServiceCameraAttributesTest, TheLensIsLookedUpByNameBeforeTheWalk) {
    EXPECT_EQ(service->cameraAttributes().lensText(captureOneBundle, bridge.documentID),
              "24-70mm f/2.8");
    // A single recorded script shows that a hit by name spares the walk.
    EXPECT_EQ(bridge.templatesRun(), std::vector<std::string>{"cameraLensByName"});

    // No named lens: the first lookup's focal range answers.
    changeNikon([](SimulatedCamera& camera) {
        // The names vary on purpose, one with a "Lens/" group in front and two without. An
        // aperture of 4 is written as f/4.0.
        camera.attributes = {{.name = "Lens/Min. focal length", .value = "24 mm"},
                             {.name = "Max. focal length", .value = "70 mm"},
                             {.name = "Max. aperture value", .value = "4"}};
    });
    EXPECT_EQ(service->cameraAttributes().lensText(captureOneBundle, bridge.documentID),
              "24-70mm f/4.0");

    // Only the walk sees names outside the lookup's order; the last lens attribute wins there.
    changeNikon([](SimulatedCamera& camera) {
        camera.attributes = {{.name = "Lens Model", .value = "Generic Profile"},
                             {.name = "Lens/Description", .value = "Portrait lens f/1.4"}};
    });
    // Drops the runs of the two earlier lookups, so that the indexes below refer to this call.
    bridge.executor.clear();
    EXPECT_EQ(service->cameraAttributes().lensText(captureOneBundle, bridge.documentID),
              "Portrait lens f/1.4");
    const auto runs = bridge.executor.runs();
    // Stops the test before runs[1] could be read out of range.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_DOUBLE_EQ(runs[0].timeout, 0.7);
    EXPECT_EQ(runs[1].templateName, "cameraLensByWalk");
    // The walk is given a much longer time-out than the lookup by name, 3.25 against 0.7.
    EXPECT_DOUBLE_EQ(runs[1].timeout, 3.25);

    changeNikon([](SimulatedCamera& camera) { camera.attributes.clear(); });
    EXPECT_FALSE(service->cameraAttributes().lensText(captureOneBundle, bridge.documentID));
}

TEST_F(CaptureOneServiceCameraAttributesTest, PropertyValuesOfTheNamedCamera) {
    using scripts::CameraValueListProperty;
    EXPECT_EQ(
        service->cameraAttributes().cameraPropertyValues(
            CameraValueListProperty::availableApertureSettings, std::nullopt, bridge.documentID),
        (std::vector<std::string>{"2.8", "4", "5.6", "8"}));

    // Simulates a camera that fills only the "settings" variant of its shutter list. Each property
    // is read exactly as asked, so the first query comes back empty and the second has the speeds;
    // there is no fallback from one to the other here.
    bridge.captureOne.withCamera(SimulatedCameraBridge::canonID, [](SimulatedCamera& camera) {
        camera.availableShutterSpeeds = {"1/8000", "1/4000"};
        camera.listsShutterSpeedSettingsOnly = true;
    });
    EXPECT_TRUE(service->cameraAttributes()
                    .cameraPropertyValues(CameraValueListProperty::availableShutterSpeeds,
                                          std::string("serial:0120"), bridge.documentID)
                    .empty());
    EXPECT_EQ(service->cameraAttributes().cameraPropertyValues(
                  CameraValueListProperty::availableShutterSpeedSettings,
                  std::string("serial:0120"), bridge.documentID),
              (std::vector<std::string>{"1/8000", "1/4000"}));

    // With its document closed, the query ends in an empty list rather than an error.
    bridge.captureOne.closeDocument(bridge.documentID);
    EXPECT_TRUE(service->cameraAttributes()
                    .cameraPropertyValues(CameraValueListProperty::availableISOSettings,
                                          std::nullopt, std::nullopt)
                    .empty());
}

TEST_F(CaptureOneServiceCameraAttributesTest, CapturedExposureOfAKnownImage) {
    const auto file = bridge.folder / "Shoot" / "Capture" / "Shot_0001.CR3";
    // The file has to exist on disk because its modification time is compared below. The stream
    // creates the file but not its folders, so those must already be there.
    std::ofstream(file) << "raw";
    bridge.captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
        state.documents.front().imageExposures = {
            {.path = file.string(), .iso = "ISO 400", .shutter = "1/250 s", .aperture = "f/8"},
            {.path = "/no/exif.CR3"},
        };
    });
    // The path is passed with a space and a newline around it, and is expected back trimmed.
    const auto snapshot = service->cameraAttributes().capturedExposureSnapshot(
        " " + file.string() + "\n", bridge.documentID);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->filePath, file.string());
    // The lens is an empty string here, not the dash used by the attribute replies.
    EXPECT_EQ(snapshot->settings, (CameraSettings{"ISO 400", "1/250 s", "f/8", ""}));
    EXPECT_EQ(snapshot->capturedAt,
              std::chrono::file_clock::to_sys(std::filesystem::last_write_time(file)));

    // Three ways to get no snapshot: an image that is known but has no exposure values, a path the
    // document does not know, and a blank path.
    EXPECT_FALSE(
        service->cameraAttributes().capturedExposureSnapshot("/no/exif.CR3", bridge.documentID));
    EXPECT_FALSE(
        service->cameraAttributes().capturedExposureSnapshot("/unknown.CR3", bridge.documentID));
    EXPECT_FALSE(service->cameraAttributes().capturedExposureSnapshot("  ", bridge.documentID));
}

}  // namespace
}  // namespace lumora
