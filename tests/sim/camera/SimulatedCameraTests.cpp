/*
 * Checks the simulated camera by itself, then as documents and scripts see it through the
 * simulated application. The first three tests call a bare camera value and read its fields back.
 * The fixture's tests connect cameras to an application with two open sessions, change a body
 * through withCamera, and look at the copy held in each document's state. Time comes from a test
 * clock, so a script timeout passes without real waiting.
 */
#include <gtest/gtest.h>

#include "captureone/camera/CaptureOneCameraScripts.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/SimulatedCamera.h"
#include "support/TestClock.h"

namespace lumora::sim {
namespace {

SimulatedCamera offering(std::vector<std::string> isoValues) {
    return SimulatedCamera{.identifier = "CAM-1",
                           .name = "Camera",
                           .iso = "100",
                           .availableISO = std::move(isoValues)};
}

TEST(SimulatedCameraTests, ValuesAreTakenOnlyWhenOfferedAndNotRefused) {
    SimulatedCamera camera = offering({"100", "200"});
    EXPECT_TRUE(camera.setValue(SimulatedExposureProperty::iso, "200"));
    EXPECT_EQ(camera.iso, "200");
    EXPECT_FALSE(camera.setValue(SimulatedExposureProperty::iso, "ISO 200"));
    // A camera whose list cannot be read takes any value.
    EXPECT_TRUE(camera.setValue(SimulatedExposureProperty::shutter, "1/8000"));
    EXPECT_EQ(camera.shutter, "1/8000");

    // "100" is in the offered list, so the refusal alone makes this write fail.
    camera.refusedProperties = {SimulatedExposureProperty::iso};
    EXPECT_FALSE(camera.setValue(SimulatedExposureProperty::iso, "100"));
    camera.refusedProperties.clear();
    // A reverting body reports success yet keeps its old value: the write of "100" returns true
    // and the ISO stays at "200". Callers learn of it only by reading back.
    camera.revertsWrites = true;
    EXPECT_TRUE(camera.setValue(SimulatedExposureProperty::iso, "100"));
    EXPECT_EQ(camera.iso, "200");
}

// Moves are relative and both limits are inclusive. From 0, +5 lands on 5; a further +1 is refused
// and leaves the position at 5; -10 then lands exactly on -5.
TEST(SimulatedCameraTests, FocusStaysWithinTheLensRange) {
    SimulatedCamera camera{.focusMinimum = -5, .focusMaximum = 5};
    EXPECT_TRUE(camera.moveFocus(5));
    EXPECT_FALSE(camera.moveFocus(1));
    EXPECT_EQ(camera.focusPosition, 5);
    EXPECT_TRUE(camera.moveFocus(-10));
    EXPECT_EQ(camera.focusPosition, -5);
}

// Setting a second lens replaces the value under "Lens/Model" instead of adding another attribute.
TEST(SimulatedCameraTests, TheLensIsAnAttribute) {
    SimulatedCamera camera;
    camera.setLens("50mm f/1.8");
    camera.setLens("85mm f/1.4");
    ASSERT_EQ(camera.attributes.size(), 1u);
    EXPECT_EQ(camera.attribute("Lens/Model")->value, "85mm f/1.4");
}

class SimulatedCameraControlTest : public ::testing::Test {
protected:
    SimulatedCameraControlTest() {
        first = captureOne.openDocument("First", "session");
        second = captureOne.openDocument("Second", "session");
    }
    // The document is dereferenced unchecked, so the identifier must belong to an open one. The
    // camera is returned by value and can be used after withState ends.
    std::optional<SimulatedDocumentCamera> cameraOf(const std::string& documentID) {
        return captureOne.withState(
            [&](SimulatedCaptureOneState& state) { return state.document(documentID)->camera; });
    }

    // Declared before captureOne, which is built from it: members are initialised in declaration
    // order.
    platform::TestClock clock;
    SimulatedCaptureOne captureOne{clock};
    std::string first;
    std::string second;
};

TEST_F(SimulatedCameraControlTest, DocumentsShowTheirActiveCamerasValues) {
    captureOne.connectCamera(offering({}));
    captureOne.connectCamera(SimulatedCamera{.identifier = "CAM-2", .name = "Other", .iso = "800"});
    EXPECT_EQ(cameraOf(first)->identifier, "CAM-1");
    EXPECT_TRUE(captureOne.setActiveCamera(second, "CAM-2"));
    EXPECT_FALSE(captureOne.setActiveCamera(second, "CAM-9"));

    captureOne.withCamera("CAM-1", [](SimulatedCamera& camera) { camera.iso = "400"; });
    EXPECT_EQ(cameraOf(first),
              (SimulatedDocumentCamera{.identifier = "CAM-1", .name = "Camera", .iso = "400"}));
    EXPECT_EQ(cameraOf(second)->iso, "800");

    // The other body is the first session's: the second is left without one.
    captureOne.disconnectCamera("CAM-2");
    EXPECT_FALSE(cameraOf(second));
    captureOne.disconnectCamera("CAM-1");
    EXPECT_FALSE(cameraOf(first));
    EXPECT_FALSE(captureOne.camera("CAM-1"));
}

TEST_F(SimulatedCameraControlTest, ACameraThatStopsAnsweringLeavesScriptsToTimeOut) {
    captureOne.connectCamera(offering({}));
    const platform::Script read{.templateName = std::string(scripts::templates::cameraSettings)};
    captureOne.stopCameraAnswers();
    const double start = clock.uptime();
    const auto silent = captureOne.run(read, 0.32);
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->failure, platform::ProcessRunner::Failure::timedOut);
    // The unanswered script uses up its whole timeout on the test clock, 0.32 seconds here.
    EXPECT_NEAR(clock.uptime() - start, 0.32, 1e-9);
    EXPECT_EQ(captureOne.run(read, 0.32)->failure, platform::ProcessRunner::Failure::timedOut);

    captureOne.resumeCameraAnswers();
    const auto answered = captureOne.run(read, 0.32);
    ASSERT_TRUE(answered);
    // Five fields parted by four bars: the ISO comes first and the others are empty.
    EXPECT_EQ(answered->output, "100||||\n");
}

}  // namespace
}  // namespace lumora::sim
