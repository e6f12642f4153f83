#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedCameraBridge.h"
#include "captureone/camera/CameraWriteReadBack.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameraWrites.h"

namespace lumora {
namespace {

using sim::SimulatedCamera;
using sim::SimulatedExposureProperty;
using testing::SimulatedCameraBridge;
using Field = CameraControlField;
using Refusal = CameraWriteReadBack::Refusal;
using Kept = CameraWriteReadBack::Kept;

// The ways the strip writes a camera: one value from the camera panel, a Set's saved settings,
// the Lock's restore and a Set recall.
const CameraWriteReadBack singleValue{.reads = 2, .delay = 0.04, .timeout = 4.5};
const CameraWriteReadBack savedSettings{.reads = 4, .delay = 0.08, .timeout = 4.5};
const CameraWriteReadBack lockRestore{.reads = 0, .delay = 0.04, .timeout = 0.55};
const CameraWriteReadBack setRecall{.reads = 4,
                                    .delay = 0.08,
                                    .timeout = 4.5,
                                    .refusal = Refusal::isReadBack,
                                    .kept = Kept::lastRead};
CameraWriteReadBack withoutReads(CameraWriteReadBack rule) {
    rule.reads = 0;
    return rule;
}
const CameraWriteReadBack unreadRecall = withoutReads(setRecall);

const CameraControlRequest isoAndShutter{"400", "1/250"};
const CameraSettings nikonAsConnected{"200", "1/125", "5.6", "-"};

struct Situation {
    const char* name;
    // Prepares the simulated Capture One; `afterFirstRead` runs at the first wait between
    // read-backs.
    std::function<void(SimulatedCameraBridge&)> before;
    std::function<void(SimulatedCameraBridge&)> afterFirstRead;
};

void change(SimulatedCameraBridge& bridge, const std::function<void(SimulatedCamera&)>& edit) {
    ASSERT_TRUE(bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID, edit));
}

const Situation refusedISO{"ISO refused",
                           [](SimulatedCameraBridge& bridge) {
                               change(bridge, [](SimulatedCamera& camera) {
                                   camera.refusedProperties = {SimulatedExposureProperty::iso};
                               });
                           },
                           {}};
const Situation refusedButAlreadySet{
    "ISO refused at the value it already has",
    [](SimulatedCameraBridge& bridge) {
        change(bridge, [](SimulatedCamera& camera) {
            camera.iso = "400";
            camera.refusedProperties = {SimulatedExposureProperty::iso};
        });
    },
    {}};
const Situation readingThenQuit{
    "a reverted write read once, then Capture One quits",
    [](SimulatedCameraBridge& bridge) {
        change(bridge, [](SimulatedCamera& camera) { camera.revertsWrites = true; });
    },
    [](SimulatedCameraBridge& bridge) { bridge.captureOne.quit(); }};
const Situation neverTaken{"a reverted write",
                           [](SimulatedCameraBridge& bridge) {
                               change(bridge,
                                      [](SimulatedCamera& camera) { camera.revertsWrites = true; });
                           },
                           {}};

struct Case {
    const Situation& situation;
    const char* caller;
    const CameraWriteReadBack& how;
    CameraControlApplyResult expected;
    // Reads after the write; the waits between them are the rule's delay.
    int reads = 0;
};

CameraControlApplyResult failure(std::optional<CameraSettings> reading,
                                 std::vector<Field> mismatched, std::string reason) {
    return {.request = isoAndShutter,
            .verifiedSettings = std::move(reading),
            .mismatchedFields = std::move(mismatched),
            .failureReason = std::move(reason)};
}

const std::string refusedText = "Capture One failed to apply ISO";
const std::string unmatchedText = "Capture One readback did not match the requested settings";
const std::string unverifiedText =
    "Capture One applied the request, but Lumora could not verify the new values";
const CameraSettings shutterTaken{"200", "1/250", "5.6", "-"};
const CameraSettings bothTaken{"400", "1/250", "5.6", "-"};

TEST(CameraWriteReadBackTest, TheCallersDifferOnlyInTheirRules) {
    const Case cases[] = {
        // A refused field ends the single and the saved write unread; the recall sets the
        // other fields and reads them back.
        {refusedISO, "single value", singleValue,
         failure(std::nullopt, {Field::iso, Field::shutter}, refusedText)},
        {refusedISO, "saved settings", savedSettings,
         failure(std::nullopt, {Field::iso, Field::shutter}, refusedText)},
        {refusedISO, "recall", setRecall, failure(shutterTaken, {Field::iso}, refusedText), 4},
        // Without reads, a refusal read back still fails the write.
        {refusedISO, "recall without reads", unreadRecall,
         failure(std::nullopt, {Field::iso, Field::shutter}, refusedText)},
        // For the recall a refusal that changes nothing is no failure, once the fields that
        // took are read fresh rather than from the batch read before the write.
        {refusedButAlreadySet, "saved settings", savedSettings,
         failure(std::nullopt, {Field::iso, Field::shutter}, refusedText)},
        {refusedButAlreadySet,
         "recall",
         setRecall,
         {.request = isoAndShutter, .verifiedSettings = bothTaken},
         1},
        // Read counts, waits and time-outs; the Lock's restore sends without reading back.
        {neverTaken, "Lock restore", lockRestore, {.request = isoAndShutter}},
        {neverTaken, "single value", singleValue,
         failure(nikonAsConnected, {Field::iso, Field::shutter}, unmatchedText), 2},
        {neverTaken, "saved settings", savedSettings,
         failure(nikonAsConnected, {Field::iso, Field::shutter}, unmatchedText), 4},
        // The last reading that came back, or the last read.
        {readingThenQuit, "single value", singleValue,
         failure(nikonAsConnected, {Field::iso, Field::shutter}, unmatchedText), 2},
        {readingThenQuit, "recall", setRecall,
         failure(std::nullopt, {Field::iso, Field::shutter}, unverifiedText), 4},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.situation.name) + " / " + row.caller);
        SimulatedCameraBridge bridge;
        auto service = bridge.makeService();
        row.situation.before(bridge);
        // The strip has read the camera before it writes: that reading must not answer.
        service->cameraReads().readCameraSettings(bridge.documentID,
                                                  CameraSettingsReadMode::fastPolling);
        std::vector<double> waits;
        bridge.clock.setSleepObserver([&](double seconds) {
            if (seconds != row.how.delay) {
                return;  // the runner's own pacing
            }
            if (waits.empty() && row.situation.afterFirstRead) {
                row.situation.afterFirstRead(bridge);
            }
            waits.push_back(seconds);
        });
        bridge.executor.clear();

        const auto result = service->cameraWrites().writeWithReadBack(isoAndShutter, std::nullopt,
                                                                      bridge.documentID, row.how);

        EXPECT_EQ(result, row.expected);
        const auto runs = bridge.executor.runs();
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front().templateName, "cameraSettingsWrite");
        EXPECT_DOUBLE_EQ(runs.front().timeout, row.how.timeout);
        if (row.reads == 0) {
            EXPECT_EQ(runs.size(), 1u);
        }
        EXPECT_EQ(waits.size(), static_cast<std::size_t>(std::max(row.reads - 1, 0)));
    }
}

}  // namespace
}  // namespace lumora
