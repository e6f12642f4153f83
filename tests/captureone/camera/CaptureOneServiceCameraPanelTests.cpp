/*
 * Tests how the camera's name, identifiers and exposure values are read from Capture One's camera
 * settings panel through accessibility elements, and how settings reads turn to that panel when
 * scripts give no values. One fixture builds the element tree by hand and swaps its rows; the
 * other lets the simulated Capture One supply the panel. Time moves only when a test advances the
 * bridge's clock. The service keeps its last snapshot, so within a test the order of row changes,
 * clock steps and reads decides whether a value is read afresh or repeated.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedAccessibilityBridge.h"
#include "captureone/SimulatedCameraBridge.h"
#include "captureone/camera/CaptureOneCameraPanel.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "support/FakeAccessibility.h"
#include "support/InlineSerialQueue.h"
#include "support/ManualRunLoop.h"

namespace lumora {
namespace {

using platform::AccessibilityElement;
using sim::SimulatedCamera;
using sim::SimulatedFault;
using testing::SimulatedCameraBridge;

// Capture One's window with the camera settings panel: an outline whose rows hold one cell per
// text, as the camera tool lays them out.
class CaptureOneServiceCameraPanelTest : public ::testing::Test {
protected:
    // The service is already built when this body runs, because its member initializer comes
    // first. That works because the tree is looked up on a read, not at construction.
    CaptureOneServiceCameraPanelTest() {
        const auto application = accessibility.makeElement();
        // The fake application is filed under the test's own process id, which is also how a test
        // gets it back through applicationElement.
        accessibility.setApplication(static_cast<std::int32_t>(::getpid()), application);
        window = accessibility.makeElement({{"AXRole", std::string("AXWindow")}});
        accessibility.setAttribute(application, "AXWindows",
                                   std::vector<AccessibilityElement>{window});
        const auto tools = accessibility.makeElement({{"AXIdentifier", std::string("toolsArea")}});
        panel = accessibility.makeElement({{"AXIdentifier", std::string("CameraSettings")}});
        outline = accessibility.makeElement({{"AXRole", std::string("AXOutline")}});
        accessibility.appendChild(window, tools);
        accessibility.appendChild(tools, panel);
        accessibility.appendChild(panel, outline);
    }

    // Each inner vector is one row and each string one cell, so {"ISO", "200"} is a label cell
    // followed by a value cell. A text starting with "nested:" goes into a child element of the
    // cell instead of the cell's own title.
    void showRows(const std::vector<std::vector<std::string>>& rows) {
        std::vector<AccessibilityElement> rowElements;
        for (const auto& texts : rows) {
            const auto row = accessibility.makeElement({{"AXRole", std::string("AXRow")}});
            for (const auto& cellText : texts) {
                const auto cell = accessibility.makeElement({{"AXRole", std::string("AXCell")}});
                // The prefix is 7 characters long, so "nested:f/5.6" leaves "f/5.6" as the child's
                // value. The child's title is a single blank, so a reader has to pass over blank
                // text to reach the value.
                if (cellText.starts_with("nested:")) {
                    const auto label = accessibility.makeElement(
                        {{"AXValue", cellText.substr(7)}, {"AXTitle", std::string(" ")}});
                    accessibility.appendChild(cell, label);
                } else {
                    accessibility.setAttribute(cell, "AXTitle", cellText);
                }
                accessibility.appendChild(row, cell);
            }
            rowElements.push_back(row);
        }
        // Setting the attribute replaces the whole list, so a second call drops the earlier rows
        // while the outline element stays the same. Tests rely on this to change values under an
        // outline the service has already found.
        accessibility.setAttribute(outline, "AXRows", rowElements);
    }

    // Counts the attribute reads made while the work runs. The difference of two totals is used,
    // so reads from earlier steps don't matter, and 0 shows that the answer came from memory
    // alone.
    std::size_t readsDuring(const std::function<void()>& work) {
        const auto before = accessibility.attributeReadCount();
        work();
        return accessibility.attributeReadCount() - before;
    }

    // The service is given pointers to the accessibility fake and the bridge's parts, so it is
    // declared last: members are destroyed in reverse order, and the service goes first.
    platform::FakeAccessibility accessibility;
    AccessibilityElement window;
    AccessibilityElement panel;
    AccessibilityElement outline;
    SimulatedCameraBridge bridge;
    std::unique_ptr<CaptureOneService> service =
        bridge.makeService(&platform::inlineSerialQueueFactory(), &accessibility);
};

// The rows mix usable values with decoys. The first real ISO row wins over the later 3200, the row
// whose value is just "ISO" changes nothing, and "Max Aperture" doesn't replace the nested f/5.6.
TEST_F(CaptureOneServiceCameraPanelTest, ThePanelRowsGiveTheCameraAndItsValues) {
    showRows({
        {"NIKON Z 8"},
        {"Serial Number", "SN 0012345"},
        {"ISO", "Lo 1"},
        {"iso", "ISO"},
        {"Shutter", "1/125"},
        {"Aperture", "nested:f/5.6"},
        {"ISO", "3200"},
        {"Battery", "80%"},
        {"Max Aperture", "2.8"},
    });
    const auto snapshot = service->cameraPanel().accessibilityCameraSnapshot();
    ASSERT_TRUE(snapshot);
    // The serial loses its "SN " prefix but keeps its leading zeros, and "Lo 1" is normalized to
    // "Lo 1.0". The serial form comes first among the identifiers, with the display name after it.
    // No row names a lens, so that field holds "-".
    EXPECT_EQ(*snapshot, (CaptureOneUISnapshot{
                             .displayName = "NIKON Z 8",
                             .activeIdentifier = "serial:0012345",
                             .availableIdentifiers = {"serial:0012345", "NIKON Z 8"},
                             .settings = CameraSettings{"Lo 1.0", "1/125", "f/5.6", "-"},
                         }));
}

TEST_F(CaptureOneServiceCameraPanelTest, TheModelRowOrABrandTitleNamesTheCamera) {
    // "Studio body" stands first but is no known brand, so the name comes from the "Camera Model"
    // row. With no serial row, the name also serves as the active identifier and is the only one
    // available.
    showRows({{"Studio body"}, {"Camera Model", "GFX100 II"}, {"Shutter", "1/60"}});
    auto snapshot = service->cameraPanel().accessibilityCameraSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->displayName, "GFX100 II");
    EXPECT_EQ(snapshot->activeIdentifier, "GFX100 II");
    EXPECT_EQ(snapshot->availableIdentifiers, std::vector<std::string>{"GFX100 II"});

    // Neither a model row nor a brand title: nothing to show.
    showRows({{"Studio body"}, {"ISO", "200"}});
    // The clock step makes the stored snapshot old, so the new rows are really read. They name no
    // camera, and the earlier snapshot is returned instead of an empty one.
    bridge.clock.advance(5);
    EXPECT_EQ(service->cameraPanel().accessibilityCameraSnapshot(), snapshot);
}

TEST_F(CaptureOneServiceCameraPanelTest, APanelWithoutExposureValuesHasNoSettings) {
    // "--" and "n/a" both count as no value. The camera is still reported, but its settings are
    // absent altogether rather than a set of "-" fields.
    showRows({{"Canon EOS R5"}, {"ISO", "--"}, {"Shutter", "n/a"}});
    const auto snapshot = service->cameraPanel().accessibilityCameraSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->displayName, "Canon EOS R5");
    EXPECT_FALSE(snapshot->settings);
}

TEST_F(CaptureOneServiceCameraPanelTest, TheWalkStaysRare) {
    showRows({{"NIKON Z 8"}, {"ISO", "200"}});
    // The first call has to search the tree from the application down to the outline, so its read
    // count is the yardstick for the cheaper re-read below. The second call comes at the same
    // clock time and must cost nothing.
    const auto first = readsDuring([&] { service->cameraPanel().accessibilityCameraSnapshot(); });
    EXPECT_EQ(readsDuring([&] { service->cameraPanel().accessibilityCameraSnapshot(); }), 0u);
    // Once the snapshot is old, the outline found before is read again without a search.
    bridge.clock.advance(0.2);
    EXPECT_LT(readsDuring([&] { service->cameraPanel().accessibilityCameraSnapshot(); }), first);

    // After a look-up that finds no panel, no other look-up runs for 5 s.
    accessibility.setAttribute(panel, "AXIdentifier", std::string("Other"));
    // Renaming the panel alone would not be enough: the outline found before could still be read
    // directly. Emptying its rows makes that path fail too, and forces a new search.
    accessibility.setAttribute(outline, "AXRows", std::vector<AccessibilityElement>{});
    bridge.clock.advance(61);
    // The search fails, yet the last good snapshot is still returned. This call also starts the 5
    // s pause.
    EXPECT_EQ(service->cameraPanel().accessibilityCameraSnapshot()->displayName, "NIKON Z 8");
    bridge.clock.advance(1);
    // 1 s into the pause a single read is tolerated, but not a walk through the tree.
    EXPECT_LE(readsDuring([&] { service->cameraPanel().accessibilityCameraSnapshot(); }), 1u);
    bridge.clock.advance(4.5);
    // 1 + 4.5 = 5.5 s after the failed look-up the pause is over, so more than one read shows that
    // the search runs again.
    EXPECT_GT(readsDuring([&] { service->cameraPanel().accessibilityCameraSnapshot(); }), 1u);
}

TEST_F(CaptureOneServiceCameraPanelTest, CaptureOneInFrontOrAnOpenMenuKeepsTheLastSnapshot) {
    showRows({{"NIKON Z 8"}, {"ISO", "200"}});
    const auto first = service->cameraPanel().accessibilityCameraSnapshot();
    ASSERT_TRUE(first);
    // The panel now says 400 while the stored snapshot says 200, so each check below can tell a
    // kept value from a fresh one.
    showRows({{"NIKON Z 8"}, {"ISO", "400"}});

    bridge.captureOne.withState(
        [](sim::SimulatedCaptureOneState& state) { state.frontmost = true; });
    // 30 s is far past the age at which a snapshot is normally read again, so only the frontmost
    // state can explain the zero reads.
    bridge.clock.advance(30);
    EXPECT_EQ(readsDuring(
                  [&] { EXPECT_EQ(service->cameraPanel().accessibilityCameraSnapshot(), first); }),
              0u);

    bridge.captureOne.withState(
        [](sim::SimulatedCaptureOneState& state) { state.frontmost = false; });
    // A focused menu item stands for an open menu. Here the application is no longer in front, so
    // the menu alone must hold back the panel read.
    const auto menu = accessibility.makeElement({{"AXRole", std::string("AXMenuItem")}});
    accessibility.setAttribute(accessibility.applicationElement(::getpid()), "AXFocusedUIElement",
                               menu);
    EXPECT_EQ(service->cameraPanel().accessibilityCameraSnapshot(), first);

    accessibility.removeAttribute(accessibility.applicationElement(::getpid()),
                                  "AXFocusedUIElement");
    // The clock hasn't moved since the menu check, yet 400 appears at once. Returning the kept
    // snapshot must therefore not renew its age.
    EXPECT_EQ(service->cameraPanel().accessibilityCameraSnapshot()->settings->iso, "400");

    // Without accessibility permission the last reading is kept, even after it has grown old.
    accessibility.setTrusted(false);
    bridge.clock.advance(1);
    EXPECT_EQ(service->cameraPanel().accessibilityCameraSnapshot()->settings->iso, "400");
}

TEST_F(CaptureOneServiceCameraPanelTest, ReadsFallBackToThePanelOffTheMainThreadOnly) {
    // With all three exposure values empty, the scripts have nothing usable to report, so any
    // value returned below must come from the panel.
    bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID, [](SimulatedCamera& camera) {
        camera.iso = "";
        camera.shutter = "";
        camera.aperture = "";
    });
    // "Exposure Time" is accepted as a label for the shutter. No row gives an aperture, so the
    // results below carry "-" for it.
    showRows({{"NIKON Z 8"}, {"ISO", "640"}, {"Exposure Time", "1/320"}});
    EXPECT_EQ(service->cameraReads().readCameraSettings(std::nullopt,
                                                        CameraSettingsReadMode::fastPolling),
              (CameraSettings{"640", "1/320", "-", "-"}));
    EXPECT_EQ(
        service->cameraReads().readCameraSettings(std::nullopt, CameraSettingsReadMode::standard),
        (CameraSettings{"640", "1/320", "-", "-"}));

    // A service given a main run loop treats this read as being on the main thread, where it gives
    // nothing rather than walk the panel. The loop is declared before the service so that it
    // outlives it.
    platform::ManualRunLoop mainLoop(bridge.clock);
    const auto onMainThread =
        bridge.makeService(&platform::inlineSerialQueueFactory(), &accessibility, &mainLoop);
    EXPECT_FALSE(onMainThread->cameraReads().readCameraSettings(
        std::nullopt, CameraSettingsReadMode::fastPolling));
}

// The simulated Capture One's own camera settings panel, walked through its element tree.
class SimulatedCameraPanelTest : public ::testing::Test {
protected:
    SimulatedCameraPanelTest() {
        bridge.captureOne.openSession(folder / "Shoot", "Shoot");
        bridge.captureOne.connectCamera(SimulatedCameraBridge::nikon());
    }

    // Every script source of the camera values stays silent, as when the body answers only in
    // Capture One's own panel.
    void silenceCameraScripts() {
        for (const char* name : {"cameraSettings", "cameraAttributes", "cameraLensByName",
                                 "cameraLensByWalk", "fastDocumentBatch"}) {
            // An empty remaining count means the fault isn't used up by a run, so the scripts stay
            // silent through several reads in one test.
            bridge.captureOne.injectFault(
                {.kind = SimulatedFault::Kind::noReply, .remaining = std::nullopt}, name);
        }
    }

    // The folder is declared first, so it is removed only after the bridge and the service that
    // work with the session inside it are gone.
    testing::TemporaryDirectory folder;
    testing::SimulatedAccessibilityBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeAccessibleService();
};

TEST_F(SimulatedCameraPanelTest, ThePanelShowsTheActiveCamera) {
    const auto snapshot = service->cameraPanel().accessibilityCameraSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(*snapshot, (CaptureOneUISnapshot{
                             .displayName = "NIKON Z 8",
                             .activeIdentifier = "serial:3012345",
                             .availableIdentifiers = {"serial:3012345", "NIKON Z 8"},
                             .settings = CameraSettings{"200", "1/125", "5.6", "-"},
                         }));
}

TEST_F(SimulatedCameraPanelTest, ReadsFallBackToThePanelWhenNoScriptAnswers) {
    silenceCameraScripts();
    EXPECT_EQ(service->cameraReads().readCameraSettings(std::nullopt,
                                                        CameraSettingsReadMode::fastPolling),
              (CameraSettings{"200", "1/125", "5.6", "-"}));

    // A dial turned on the body shows once the last reading is older than 0.2 s.
    bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID,
                                 [](SimulatedCamera& camera) { camera.shutter = "1/250"; });
    bridge.clock.advance(0.2);
    EXPECT_EQ(
        service->cameraReads().readCameraSettings(std::nullopt, CameraSettingsReadMode::standard),
        (CameraSettings{"200", "1/250", "5.6", "-"}));
}

TEST_F(SimulatedCameraPanelTest, NoPanelNoCameraOrCaptureOneInFrontGiveNothingNew) {
    bridge.withState([](sim::SimulatedCaptureOneState& state) { state.cameraPanelShown = false; });
    // No snapshot has been taken yet, so there is nothing to fall back on and the result is empty.
    EXPECT_FALSE(service->cameraPanel().accessibilityCameraSnapshot());

    bridge.withState([](sim::SimulatedCaptureOneState& state) { state.cameraPanelShown = true; });
    // The failed look-up above blocks further searches for 5 s. Without this step the panel,
    // though shown again, would not be found.
    bridge.clock.advance(5);
    const auto shown = service->cameraPanel().accessibilityCameraSnapshot();
    ASSERT_TRUE(shown);

    bridge.captureOne.disconnectCamera(SimulatedCameraBridge::nikonID);
    bridge.clock.advance(0.2);
    // The outline stays, empty: nothing parses, and the reading before it is kept.
    EXPECT_EQ(service->cameraPanel().accessibilityCameraSnapshot(), shown);

    silenceCameraScripts();
    bridge.withState([](sim::SimulatedCaptureOneState& state) { state.frontmost = true; });
    // Neither the scripts nor a new panel read can answer now, so the settings come from the
    // snapshot kept since before the camera was disconnected.
    EXPECT_EQ(service->cameraReads().readCameraSettings(std::nullopt,
                                                        CameraSettingsReadMode::fastPolling),
              shown->settings);
}

}  // namespace
}  // namespace lumora
