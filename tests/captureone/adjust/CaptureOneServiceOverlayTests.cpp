/*
 * Runs the overlay calls of the service against a simulated Capture One and checks both what they
 * return and what state the simulator is left in. Tests prepare that state through changeTools,
 * then read, apply or look up sliders. An empty optional from applyOverlaySettings means success
 * and a string is the message to show, while an empty optional from a read means the settings
 * could not be read. The names of the scripts that ran show how far a call got, and the bridge's
 * clock shows how long its retries waited.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedAccessibilityBridge.h"
#include "captureone/adjust/CaptureOneOverlay.h"
#include "captureone/adjust/OverlayScripts.h"

namespace lumora {
namespace {

using sim::SimulatedCaptureOneState;

class CaptureOneServiceOverlayTests : public ::testing::Test {
protected:
    // The service is built from the bridge, so the bridge has to be declared first; it is then
    // also destroyed last.
    testing::SimulatedAccessibilityBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeAccessibleService();
    std::string imagePath;

    void SetUp() override {
        bridge.captureOne.openSession(bridge.home.path() / "Shoot");
        imagePath = (bridge.home.path() / "layout.png").string();
        // The stream is a temporary, so the file is closed at the end of this statement and exists
        // before a test body runs. Its content is no real image; the tests only need the path to
        // exist.
        std::ofstream(imagePath) << "png";
    }

    sim::SimulatedOverlay overlay() {
        return bridge.withState(
            [](SimulatedCaptureOneState& state) { return state.tools.overlay; });
    }
    // Assigning a braced SimulatedOverlay inside such a change replaces the whole overlay, so
    // fields the test does not name fall back to their defaults.
    template <typename Change>
    void changeTools(Change&& change) {
        bridge.withState([&](SimulatedCaptureOneState& state) { change(state.tools); });
    }
    // The four slider values differ from one another, so two sliders swapped on the way would
    // show. 125.5 and -12.25 have exact binary forms, which lets the tests compare them with plain
    // equality.
    SavedOverlayReference saved() const {
        return SavedOverlayReference{.visible = true,
                                     .followCrop = true,
                                     .imagePath = imagePath,
                                     .opacity = 60,
                                     .scale = 125.5,
                                     .horizontalPosition = -12.25,
                                     .verticalPosition = 8};
    }
};

TEST_F(CaptureOneServiceOverlayTests, ReadsTheOverlayWithItsSliders) {
    changeTools([&](sim::SimulatedToolsState& tools) {
        tools.overlay = {.enabled = true,
                         .followCrop = false,
                         .imagePath = imagePath,
                         .scale = 80,
                         .horizontal = 4.5,
                         .vertical = -3,
                         .opacity = 35};
    });
    EXPECT_EQ(service->overlay().readOverlaySettings(std::nullopt),
              (SavedOverlayReference{.visible = true,
                                     .followCrop = false,
                                     .imagePath = imagePath,
                                     .opacity = 35,
                                     .scale = 80,
                                     .horizontalPosition = 4.5,
                                     .verticalPosition = -3}));
}

TEST_F(CaptureOneServiceOverlayTests, OverlayWithoutImageReadsDefaultSliders) {
    changeTools([](sim::SimulatedToolsState& tools) {
        // Scale 80 and opacity 35 are set but no image path is. The expected result leaves both
        // out, so slider values are reported only along with an image.
        tools.overlay = {.enabled = false, .followCrop = true, .scale = 80, .opacity = 35};
        tools.overlayToolShown = false;
    });
    EXPECT_EQ(service->overlay().readOverlaySettings(std::nullopt),
              (SavedOverlayReference{.visible = false, .followCrop = true}));
    // The tool is hidden, yet showOverlayTool does not run: with no image there is no reason to
    // look for the sliders.
    EXPECT_EQ(bridge.captureOne.templateNamesRun(), (std::vector<std::string>{"overlaySettings"}));
}

TEST_F(CaptureOneServiceOverlayTests, AppliesTheOverlayAndConfirmsEverySlider) {
    EXPECT_EQ(service->overlay().applyOverlaySettings(saved()), std::nullopt);
    EXPECT_EQ(overlay(), (sim::SimulatedOverlay{.enabled = true,
                                                .followCrop = true,
                                                .imagePath = imagePath,
                                                .scale = 125.5,
                                                .horizontal = -12.25,
                                                .vertical = 8,
                                                .opacity = 60}));
    // Reading back must give the very reference that was applied, which ties the field mapping of
    // both directions together.
    EXPECT_EQ(service->overlay().readOverlaySettings(std::nullopt), saved());
}

TEST_F(CaptureOneServiceOverlayTests, SliderAlreadyAtItsTargetIsNotWritten) {
    // Any write would land this far off, so only sliders left alone can pass.
    changeTools([&](sim::SimulatedToolsState& tools) {
        // Vertical is 0.00005 away from its target of 8, inside the tolerance of 0.0001, so it
        // counts as already set.
        tools.overlay = {.scale = 125.5, .horizontal = -12.25, .vertical = 8.00005, .opacity = 60};
        tools.sliderSettleOffset = 1;
    });
    EXPECT_EQ(service->overlay().applyOverlaySettings(saved()), std::nullopt);
    // A write would have left 8 + 1 = 9 here; the untouched 8.00005 shows that the slider was
    // skipped, not corrected to 8.
    EXPECT_DOUBLE_EQ(overlay().vertical, 8.00005);
}

// Every slider is read back after it was set: within 0.0001 of its target it counts as
// confirmed; further off, four attempts later, the overlay is reported as unconfirmed.
TEST_F(CaptureOneServiceOverlayTests, SlidersAreConfirmedWithinTheTolerance) {
    // Half the tolerance: a scale written as 125.5 settles at 125.50005 and is accepted.
    changeTools([](sim::SimulatedToolsState& tools) { tools.sliderSettleOffset = 0.00005; });
    EXPECT_EQ(service->overlay().applyOverlaySettings(saved()), std::nullopt);
    EXPECT_NEAR(overlay().scale, 125.50005, 1e-9);

    changeTools([](sim::SimulatedToolsState& tools) {
        // The sliders must be reset first. They still sit within the tolerance from the first
        // half, so they would not be written again and the larger offset would never take effect.
        tools.overlay = {};
        tools.sliderSettleOffset = 0.001;
    });
    const double start = bridge.clock.uptime();
    EXPECT_EQ(service->overlay().applyOverlaySettings(saved()),
              "Capture One loaded the overlay image but did not confirm its exact position, "
              "scale, and opacity.");
    // Four attempts with 0.05 between checks make at least 0.2 on the bridge's clock. Only a lower
    // bound is tested, as other waits may add to it.
    EXPECT_GE(bridge.clock.uptime() - start, 4 * 0.05);
    // Nothing is rolled back: the image and the settings stay.
    EXPECT_EQ(overlay().imagePath, imagePath);
    EXPECT_TRUE(overlay().enabled);
}

// A row is taken only under a label that is exactly a slider's name; without all four
// sliders nothing of the overlay is changed.
TEST_F(CaptureOneServiceOverlayTests, SliderRowsCountOnlyUnderTheirExactLabels) {
    changeTools(
        [](sim::SimulatedToolsState& tools) { tools.overlayRowLabels["Opacity"] = "Opacity %"; });
    // One unknown label makes the whole lookup empty; the three sliders that do match are not
    // returned on their own.
    EXPECT_EQ(service->overlay().overlaySliders(bridge.application()), std::nullopt);
    EXPECT_EQ(service->overlay().applyOverlaySettings(saved()),
              "Open the Overlay tool in Capture One and allow Accessibility to restore the exact "
              "settings.");
    EXPECT_FALSE(std::ranges::count(bridge.captureOne.templateNamesRun(), "applyOverlay"));
    EXPECT_EQ(overlay(), sim::SimulatedOverlay{});
}

TEST_F(CaptureOneServiceOverlayTests, InvalidSettingsSendNothing) {
    auto invalid = saved();
    invalid.opacity = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(service->overlay().applyOverlaySettings(invalid),
              "The saved overlay contains invalid settings.");
    // Starting again from saved() clears the NaN, so the infinite scale is the only invalid value
    // in the second call.
    invalid = saved();
    invalid.scale = std::numeric_limits<double>::infinity();
    EXPECT_EQ(service->overlay().applyOverlaySettings(invalid),
              "The saved overlay contains invalid settings.");
    // Validation comes before any script, so bad numbers never reach Capture One.
    EXPECT_TRUE(bridge.captureOne.scriptsRun().empty());
}

TEST_F(CaptureOneServiceOverlayTests, WithoutTheSlidersNothingIsChanged) {
    bridge.withState([](SimulatedCaptureOneState& state) { state.accessibility.trusted = false; });
    EXPECT_EQ(service->overlay().applyOverlaySettings(saved()),
              "Open the Overlay tool in Capture One and allow Accessibility to restore the exact "
              "settings.");
    // Stricter than the label test, which only rules out applyOverlay: without Accessibility not
    // even the script that shows the tool is sent.
    EXPECT_TRUE(bridge.captureOne.scriptsRun().empty());
    EXPECT_EQ(overlay(), sim::SimulatedOverlay{});
}

TEST_F(CaptureOneServiceOverlayTests, HiddenOverlayToolIsShownFirst) {
    changeTools([](sim::SimulatedToolsState& tools) { tools.overlayToolShown = false; });
    EXPECT_EQ(service->overlay().applyOverlaySettings(saved()), std::nullopt);
    // The order matters: the sliders have to be reachable before applyOverlay changes anything.
    EXPECT_EQ(bridge.captureOne.templateNamesRun(),
              (std::vector<std::string>{"showOverlayTool", "applyOverlay"}));
}

TEST_F(CaptureOneServiceOverlayTests, OverlayToolThatNeverAppearsEndsAfterTenTries) {
    changeTools([&](sim::SimulatedToolsState& tools) {
        // The image path makes the read at the end depend on the sliders; without one it would
        // succeed with default values.
        tools.overlay.imagePath = imagePath;
        tools.overlayToolShown = false;
        tools.toolsStayHiddenWhenShown = true;
    });
    const auto application = bridge.application();
    const double start = bridge.clock.uptime();
    EXPECT_EQ(service->overlay().showOverlayToolSliders(application, "com.captureone.captureone16"),
              std::nullopt);
    // Ten waits of 0.05 make 0.5. The margin of 0.01 rules out nine waits (0.45) as well as eleven
    // (0.55).
    EXPECT_NEAR(bridge.clock.uptime() - start, 10 * 0.05, 0.01);
    // With an image set, unreachable sliders make the read fail as a whole instead of reporting
    // default positions.
    EXPECT_EQ(service->overlay().readOverlaySettings(std::nullopt), std::nullopt);
}

TEST_F(CaptureOneServiceOverlayTests, ScriptRepliesBecomeMessages) {
    auto missingImage = saved();
    missingImage.imagePath = (bridge.home.path() / "gone.png").string();
    EXPECT_EQ(service->overlay().applyOverlaySettings(missingImage),
              "Capture One could not load the saved overlay image");

    // A missing reply and an empty one mean the same, the line break after OK is ignored, and the
    // text after the colon of a failure does not reach the message.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"OK\n", std::nullopt},
        {std::nullopt, "Capture One did not respond"},
        {"", "Capture One did not respond"},
        {"NO_DOCUMENT", "Capture One has no open document"},
        {"PATH_FAILED:x", "Capture One could not load the saved overlay image"},
        {"FOLLOW_FAILED:x", "Capture One could not apply the saved overlay"},
        {"VISIBLE_FAILED:x", "Capture One could not apply the saved overlay"},
    };
    for (const auto& [reply, message] : cases) {
        EXPECT_EQ(applyOverlayFailure(reply), message) << reply.value_or("none");
    }

    bridge.captureOne.quit();
    // The message differs from the one for missing sliders, so a closed application is told apart
    // from a hidden tool.
    EXPECT_EQ(service->overlay().applyOverlaySettings(saved()), "Capture One is not running");
}

}  // namespace
}  // namespace lumora
