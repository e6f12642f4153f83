/*
 * Checks the values that cameraSettings() gives for single fields: how the live value compares
 * with the saved one, what is left once the camera is unplugged, and how a list of selectable
 * values is loaded. Each test opens a connected workspace on the simulated camera, changes the
 * saved entry, the connection or the pending loads through the model, and reads the outcome back
 * from the same object. The loading test holds bridge calls first, so that the state during a
 * query can be seen before drain() finishes it.
 */
#include <gtest/gtest.h>

#include <array>

#include "camera/values/ExposureValues.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

using CameraFieldValuesTest = ConnectedWorkspaceFixture;

TEST_F(CameraFieldValuesTest, FieldStatesCompareTheLiveValuesWithTheSavedOnes) {
    // The camera shows ISO 200, 1/125, f/5.6 and no lens.
    struct Case {
        std::string name;
        // With nullopt no entry is stored at all, which is not the same as an entry that leaves
        // single fields empty.
        std::optional<CameraSettings> saved;
        // Expected states in the order of the fields array below: ISO, shutter, aperture, lens.
        std::array<FieldVisualState, 4> states;
    };
    using enum FieldVisualState;
    // Spelling must not matter: "1/125 sec" still passes against 1/125. A field missing from the
    // entry, or a saved aperture of "0", gives unknown rather than fail. The lens is unknown in
    // every row because there is no lens value on either side.
    const std::vector<Case> cases = {
        {"nothing saved", std::nullopt, {unknown, unknown, unknown, unknown}},
        {"same values in other forms",
         CameraSettings{.iso = "ISO 200", .shutter = "1/125 sec", .aperture = "f/5.6"},
         {pass, pass, pass, unknown}},
        {"other values",
         CameraSettings{.iso = "400", .shutter = "1/60", .aperture = "8"},
         {fail, fail, fail, unknown}},
        {"a manual lens's aperture",
         CameraSettings{.iso = "200", .aperture = "0"},
         {pass, unknown, unknown, unknown}},
    };
    auto& model = openConnected();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // All rows share one model, so the previous row's entry is erased and the preset read
        // again before the next one is stored.
        model.lock().eraseSavedSettings({1});
        model.lock().refreshSavedPreset();
        if (each.saved) {
            // Stored as given, the way another strip may have written it.
            SavedPreset entry{.cameraID = *model.camera().currentCameraID(),
                              .setSlot = 1,
                              .iso = each.saved->iso,
                              .shutter = each.saved->shutter,
                              .aperture = each.saved->aperture,
                              .sessionIdentity = model.lock().sessionIdentity(1)};
            model.lock().putSavedPreset(entry);
        }
        const FieldKey fields[] = {FieldKey::iso, FieldKey::shutter, FieldKey::aperture,
                                   FieldKey::lens};
        for (std::size_t index = 0; index < 4; ++index) {
            EXPECT_EQ(model.cameraSettings().lockFieldState(fields[index]), each.states[index])
                << toRawValue(fields[index]);
        }
    }
}

TEST_F(CameraFieldValuesTest, ADisconnectedCameraShowsNothingLiveAndOffersTheUsualValues) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "200", .shutter = "1/125", .aperture = "5.6"});
    // The entry has to match first. Only then does the later unknown come from the lost camera and
    // not from a missing saved value.
    ASSERT_EQ(model.cameraSettings().lockFieldState(FieldKey::iso), FieldVisualState::pass);
    unplug(model);

    EXPECT_EQ(model.cameraSettings().liveSettingValue(FieldKey::iso), "");
    EXPECT_EQ(model.cameraSettings().savedSettingValue(FieldKey::iso), "200");
    EXPECT_EQ(model.cameraSettings().lockFieldState(FieldKey::iso), FieldVisualState::unknown);
    // With no camera to ask, the list falls back to the default options for the model name. The
    // lens has no such defaults, so its list is empty.
    EXPECT_EQ(model.cameraSettings().cameraSettingValues(FieldKey::iso),
              defaultValueOptions(FieldKey::iso, std::string_view("NIKON Z 8")));
    EXPECT_TRUE(model.cameraSettings().cameraSettingValues(FieldKey::lens).empty());
}

TEST_F(CameraFieldValuesTest, ValueListsComeFromTheCameraOneQueryAtATime) {
    // Held calls stay pending until drain(), so the second and third requests below meet the first
    // one while it is still loading.
    holdBridgeCalls();
    auto& model = openConnected();
    // Opening the workspace may run scripts of its own; clearing the record makes the count below
    // cover the three loads alone.
    captureOne.clearScriptsRun();

    model.cameraSettings().loadCameraSettingValues(FieldKey::iso, true);
    model.cameraSettings().loadCameraSettingValues(FieldKey::iso, true);
    model.cameraSettings().loadCameraSettingValues(FieldKey::lens, true);
    EXPECT_EQ(model.cameraSettings().state().loadingCameraSettingValueFields,
              std::set<FieldKey>{FieldKey::iso});
    drain();

    const auto runs = captureOne.templateNamesRun();
    // Three requests end in one query: the repeated ISO request adds nothing, and the lens request
    // made meanwhile is not queued for later either.
    EXPECT_EQ(std::count(runs.begin(), runs.end(), "cameraPropertyValues"), 1);
    EXPECT_EQ(model.cameraSettings().cameraSettingValues(FieldKey::iso),
              (std::vector<std::string>{"100", "200", "400", "800"}));
    EXPECT_TRUE(model.cameraSettings().state().loadingCameraSettingValueFields.empty());
}

}  // namespace
}  // namespace lumora::testing
