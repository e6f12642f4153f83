/*
 * Checks how the service opens Capture One's save style dialog: first by pressing menus through
 * Accessibility, then, if the dialog does not come up, by a System Events script. The simulated
 * application supplies the element tree and runs on a virtual clock, so the tests can compare
 * messages, chosen commands, scripts run and the exact time spent. Further tests cover how an open
 * dialog is recognised and what a focus snapshot holds. Throughout, an empty optional means
 * success and a string is the failure message.
 */
#include <gtest/gtest.h>

#include "SimulatedAccessibilityBridge.h"
#include "captureone/MenuScripting.h"
#include "sim/SimulatedAccessibilityMenus.h"

namespace lumora {
namespace {

using sim::SimulatedCaptureOneState;
using testing::SimulatedAccessibilityBridge;

class CaptureOneServiceMenusTest : public ::testing::Test {
protected:
    // Starts the tests with Capture One activated; the focus snapshot test expects to find it in
    // front.
    CaptureOneServiceMenusTest() { bridge.workspace.activate(bridge.application().processID); }

    bool dialogShown() {
        return bridge.withState([](const SimulatedCaptureOneState& state) {
            return sim::isSaveStyleDialogShown(state);
        });
    }
    std::vector<std::vector<std::string>> chosenCommands() {
        return bridge.withState([](const SimulatedCaptureOneState& state) {
            return state.accessibility.chosenMenuCommands;
        });
    }
    // Template names of the scripts that reached the application. An empty list shows that the
    // menus alone did the work.
    std::vector<std::string> scriptsRun() { return bridge.captureOne.templateNamesRun(); }

    SimulatedAccessibilityBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeAccessibleService();
};

TEST_F(CaptureOneServiceMenusTest, OpensTheSaveStyleDialogThroughTheMenus) {
    // The path has three parts, so the time is 0.24 s before the first press plus 0.12 s after
    // each of the first two, 0.48 s in all. The next test builds on the same figure.
    const double start = bridge.clock.uptime();
    EXPECT_EQ(service->openSaveStyleDialog(), std::nullopt);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(chosenCommands(), std::vector<std::vector<std::string>>{saveStyleMenuPath()});
    EXPECT_TRUE(scriptsRun().empty());
    // The pause before the first press and after each press but the last.
    EXPECT_NEAR(bridge.clock.uptime() - start, 0.24 + 0.12 + 0.12, 1e-9);

    // Open already: nothing more is pressed.
    EXPECT_EQ(service->openSaveStyleDialog(), std::nullopt);
    EXPECT_EQ(chosenCommands().size(), 1u);
}

TEST_F(CaptureOneServiceMenusTest, ADialogThatNeverAppearsEndsTheWaitAndFallsBackToSystemEvents) {
    bridge.withState([](SimulatedCaptureOneState& state) {
        // The command is still accepted and recorded, but the service's wait for the dialog runs
        // out.
        state.accessibility.saveStyleDialogNeverAppears = true;
    });
    // Thirteen looks have twelve gaps between them, so the expected total is 0.48 + 0.60 + 0.32 =
    // 1.40 s of virtual time.
    const double start = bridge.clock.uptime();
    // System Events reports its click as done, which counts as the command sent.
    EXPECT_EQ(service->openSaveStyleDialog(), std::nullopt);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(scriptsRun(), std::vector<std::string>{"systemEventsMenuClick"});
    // One command comes from the menu presses and one from the script's click.
    EXPECT_EQ(chosenCommands().size(), 2u);
    // Menu presses, thirteen looks 0.05 s apart, then the script (whose own delays are 0.32 s).
    EXPECT_NEAR(bridge.clock.uptime() - start, 0.48 + 12 * 0.05 + 0.32, 1e-9);
}

TEST_F(CaptureOneServiceMenusTest, AMenuThatOpensLateIsClickedThroughSystemEvents) {
    // A delay of 0.3 s outlasts the 0.12 s pause after a press, so the direct presses fail at the
    // Styles menu instead of going on to the command.
    bridge.withState(
        [](SimulatedCaptureOneState& state) { state.accessibility.menuOpenDelay = 0.3; });
    const auto application = bridge.application();
    EXPECT_EQ(service->pressCaptureOneMenuPath(application, saveStyleMenuPath()),
              "Capture One could not open the Styles menu");

    // Closes whatever the failed press left open, so the next attempt starts afresh.
    bridge.withState([](SimulatedCaptureOneState& state) { sim::closeMenus(state); });
    // Called this way, the same delay merely changes the route: the script clicks the command, the
    // dialog appears and the caller sees success.
    EXPECT_EQ(service->openSaveStyleDialog(), std::nullopt);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(scriptsRun(), std::vector<std::string>{"systemEventsMenuClick"});
}

TEST_F(CaptureOneServiceMenusTest, MenuPressReportsEachFailure) {
    const auto application = bridge.application();
    struct Case {
        std::vector<std::string> path;
        std::optional<std::string> message;
    };
    // A path of one part is refused, titles must match in case, and a failure names the part that
    // was not found. Blanks around a part are trimmed: " Adjustments " and "Copy Adjustments\n"
    // are recorded below as Adjustments and Copy Adjustments.
    for (const auto& [path, message] : std::vector<Case>{
             {{"Adjustments"}, "Invalid Capture One menu path"},
             {{"Adjust", "Styles"}, "Capture One could not find the Adjust menu"},
             {{"Adjustments", "styles"}, "Capture One could not find styles"},
             {{"Adjustments", "Styles", "Custom Styles", "Missing"},
              "Capture One could not find Missing"},
             {{" Adjustments ", "Copy Adjustments\n"}, std::nullopt},
         }) {
        // A path that stops halfway must not leave its menus open for the next case.
        bridge.withState([](SimulatedCaptureOneState& state) { sim::closeMenus(state); });
        EXPECT_EQ(service->pressCaptureOneMenuPath(application, path), message) << path.back();
    }
    // The four failing paths recorded no command; the single entry belongs to the last case.
    EXPECT_EQ(chosenCommands(),
              (std::vector<std::vector<std::string>>{{"Adjustments", "Copy Adjustments"}}));

    // Kept to the end because the flag stays off for the rest of the test.
    bridge.withState([](SimulatedCaptureOneState& state) { state.accessibility.trusted = false; });
    EXPECT_EQ(service->pressCaptureOneMenuPath(application, saveStyleMenuPath()),
              "Allow accessibility access for Lumora to save Capture One styles");
}

TEST_F(CaptureOneServiceMenusTest, SystemEventsRepliesBecomeMessages) {
    const auto application = bridge.application();
    EXPECT_EQ(service->systemEventsMenuClick(application, {"Adjustments"}),
              "Invalid Capture One menu path");
    // An application without a bundle identifier is answered with the same message as a path that
    // is too short.
    auto withoutBundle = application;
    withoutBundle.bundleIdentifier.reset();
    EXPECT_EQ(service->systemEventsMenuClick(withoutBundle, saveStyleMenuPath()),
              "Invalid Capture One menu path");
    EXPECT_EQ(service->systemEventsMenuClick(application, {"Adjustments", "Nope"}),
              "Capture One could not select Adjustments > Nope");
    // The copy keeps its bundle identifier, so the differing name alone leads to the "not ready"
    // message.
    auto renamed = application;
    renamed.localizedName = "Other";
    EXPECT_EQ(service->systemEventsMenuClick(renamed, saveStyleMenuPath()),
              "Capture One is not ready for UI scripting");

    // The error's own text, "x", does not reach the caller; the message names the menu path joined
    // with " > " instead. The fault is used up by this one script, which lets the next check
    // inject its own.
    bridge.captureOne.injectFault({.kind = sim::SimulatedFault::Kind::errorReply, .text = "x"});
    EXPECT_EQ(service->systemEventsMenuClick(application, saveStyleMenuPath()),
              "Capture One could not open Adjustments > Styles > Save Custom Style\u2026");
    bridge.captureOne.injectFault({.kind = sim::SimulatedFault::Kind::noReply});
    EXPECT_EQ(service->systemEventsMenuClick(application, saveStyleMenuPath()),
              "Capture One did not respond");

    // This switch sits on the script's side, apart from the trust flag that stops direct presses,
    // yet the user gets the same message for both.
    bridge.withState(
        [](SimulatedCaptureOneState& state) { state.accessibility.uiScriptingEnabled = false; });
    EXPECT_EQ(service->systemEventsMenuClick(application, saveStyleMenuPath()),
              "Allow accessibility access for Lumora to save Capture One styles");
    EXPECT_TRUE(chosenCommands().empty());
}

TEST_F(CaptureOneServiceMenusTest, RecognisesTheSaveStyleDialogByTitleOrNameField) {
    using Presentation = sim::SimulatedAccessibilityState::DialogPresentation;
    struct Case {
        Presentation presentation;
        std::string title;
        bool fieldHasIdentifier;
        bool recognised;
    };
    // Either sign is enough. " Save As " is accepted by its trimmed title without a field
    // identifier, an empty title is accepted through the identifier, and "Export" with neither is
    // refused.
    for (const auto& [presentation, title, fieldHasIdentifier, recognised] : std::vector<Case>{
             {Presentation::sheet, " Save As ", false, true},
             {Presentation::sheet, "", true, true},
             {Presentation::sheet, "Export", false, false},
             {Presentation::window, "", true, true},
             {Presentation::window, "Save Custom Style", false, true},
         }) {
        bridge.withState([&](SimulatedCaptureOneState& state) {
            state.accessibility.saveStyleDialogPresentation = presentation;
            state.accessibility.saveStyleDialogTitle = title;
            state.accessibility.saveStyleNameFieldHasIdentifier = fieldHasIdentifier;
            // Puts the dialog up without going through the menus, so recognition is tested alone.
            state.accessibility.saveStyleDialogRequested = true;
        });
        const auto match = service->frontSheetOrDialog();
        EXPECT_EQ(match.has_value(), recognised) << title;
        if (match) {
            // A sheet belongs to a window, so the match holds two different elements; a dialog
            // that is a window of its own fills both places.
            const bool isWindow = presentation == Presentation::window;
            EXPECT_EQ(match->window == match->dialog, isWindow);
        }
    }
    // The document window itself is no dialog.
    const auto window = bridge.tree.elementForKey("window");
    ASSERT_TRUE(window);
    EXPECT_FALSE(service->isSaveStyleDialog(*window));
}

TEST_F(CaptureOneServiceMenusTest, FocusSnapshotOnlyWhileCaptureOneIsInFront) {
    const auto application = bridge.application();
    const auto inFront = service->captureOneFocusSnapshot(application);
    EXPECT_TRUE(inFront.wasFrontmost);
    EXPECT_EQ(inFront.processID, application.processID);
    EXPECT_EQ(inFront.focusedWindow, bridge.tree.elementForKey("window"));

    bridge.withState([](SimulatedCaptureOneState& state) { state.frontmost = false; });
    const auto behind = service->captureOneFocusSnapshot(application);
    // Behind another application the snapshot keeps the process ID, while the remaining fields
    // stay empty.
    EXPECT_EQ(behind, (CaptureOneFocusSnapshot{application.processID, false, {}, {}}));
}

}  // namespace
}  // namespace lumora
