/*
 * Runs the menu service against the simulated Capture One: it opens the save-style dialog by
 * pressing menus, falls back to a System Events script, recognises the dialog and takes focus
 * snapshots. The fixture tests set the simulator's state through withState, call service->menus(),
 * then read back the chosen commands, the scripts run and the time spent. Waits are measured on
 * bridge.clock, so they can be checked as sums of the single pauses. The submenu walk has a
 * hand-built tree of its own, where depth and loops can be set freely.
 */
#include <gtest/gtest.h>

#include "captureone/SimulatedAccessibilityBridge.h"
#include "captureone/accessibility/CaptureOneMenus.h"
#include "captureone/accessibility/MenuScripting.h"
#include "sim/accessibility/SimulatedAccessibilityMenus.h"
#include "support/FakeAccessibility.h"

namespace lumora {
namespace {

using sim::SimulatedCaptureOneState;
using testing::SimulatedAccessibilityBridge;

class CaptureOneServiceMenusTest : public ::testing::Test {
protected:
    // Puts Capture One in front before each fixture test; a test that needs it behind sets
    // frontmost to false afterwards.
    CaptureOneServiceMenusTest() { bridge.workspace.activate(bridge.application().processID); }

    bool dialogShown() {
        return bridge.withState([](const SimulatedCaptureOneState& state) {
            return sim::isSaveStyleDialogShown(state);
        });
    }
    // Each entry is the full title path of one command. Menu presses and script clicks both end up
    // in this list, so a command sent both ways counts twice.
    std::vector<std::vector<std::string>> chosenCommands() {
        return bridge.withState([](const SimulatedCaptureOneState& state) {
            return state.accessibility.chosenMenuCommands;
        });
    }
    // Empty as long as the menus were worked through accessibility alone.
    std::vector<std::string> scriptsRun() { return bridge.captureOne.templateNamesRun(); }

    // Must stay above service, which is made from it: members are built in this order and
    // destroyed in reverse.
    SimulatedAccessibilityBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeAccessibleService();
};

TEST_F(CaptureOneServiceMenusTest, OpensTheSaveStyleDialogThroughTheMenus) {
    const double start = bridge.clock.uptime();
    // An empty result means the command was sent; a failure comes back as the message text.
    EXPECT_EQ(service->menus().openSaveStyleDialog(), std::nullopt);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(chosenCommands(), std::vector<std::vector<std::string>>{saveStyleMenuPath()});
    EXPECT_TRUE(scriptsRun().empty());
    // The pause before the first press and after each press but the last.
    EXPECT_NEAR(bridge.clock.uptime() - start, 0.24 + 0.12 + 0.12, 1e-9);

    // Open already: nothing more is pressed.
    EXPECT_EQ(service->menus().openSaveStyleDialog(), std::nullopt);
    EXPECT_EQ(chosenCommands().size(), 1u);
}

TEST_F(CaptureOneServiceMenusTest, ADialogThatNeverAppearsEndsTheWaitAndFallsBackToSystemEvents) {
    bridge.withState([](SimulatedCaptureOneState& state) {
        state.accessibility.saveStyleDialogNeverAppears = true;
    });
    // Thirteen looks have twelve gaps between them, so the expected total is 0.48 + 0.60 + 0.32 =
    // 1.40 s.
    const double start = bridge.clock.uptime();
    // System Events reports its click as done, which counts as the command sent.
    EXPECT_EQ(service->menus().openSaveStyleDialog(), std::nullopt);
    // The call above reported no error and yet no dialog is up, so an empty result alone does not
    // prove that the dialog is showing.
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(scriptsRun(), std::vector<std::string>{"systemEventsMenuClick"});
    // One entry from the menu presses and one from the script's click.
    EXPECT_EQ(chosenCommands().size(), 2u);
    // Menu presses, thirteen looks 0.05 s apart, then the script (whose own delays are 0.32 s).
    EXPECT_NEAR(bridge.clock.uptime() - start, 0.48 + 12 * 0.05 + 0.32, 1e-9);
}

TEST_F(CaptureOneServiceMenusTest, AMenuThatOpensLateIsClickedThroughSystemEvents) {
    // Longer than the 0.12 s pause after a press, so the menu is not there yet when the next title
    // is looked up in it. The message then names that title, Styles, and not the menu bar item
    // that was pressed.
    bridge.withState(
        [](SimulatedCaptureOneState& state) { state.accessibility.menuOpenDelay = 0.3; });
    const auto application = bridge.application();
    EXPECT_EQ(service->menus().pressCaptureOneMenuPath(application, saveStyleMenuPath()),
              "Capture One could not open the Styles menu");

    // Starts the second attempt from closed menus, whatever the failed press left open.
    bridge.withState([](SimulatedCaptureOneState& state) { sim::closeMenus(state); });
    EXPECT_EQ(service->menus().openSaveStyleDialog(), std::nullopt);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(scriptsRun(), std::vector<std::string>{"systemEventsMenuClick"});
}

TEST_F(CaptureOneServiceMenusTest, CaptureOneThatStaysBehindIsWaitedForTenTimes) {
    bridge.withState([](SimulatedCaptureOneState& state) {
        state.frontmost = false;
        state.accessibility.activationRefused = true;
    });
    const double start = bridge.clock.uptime();
    EXPECT_EQ(service->menus().openSaveStyleDialog(), std::nullopt);
    EXPECT_TRUE(dialogShown());
    // Ten waits of 0.03 s, then the usual 0.48 s of menu pauses, 0.78 s in all. Staying behind
    // delays the presses but does not stop them.
    EXPECT_NEAR(bridge.clock.uptime() - start, 10 * 0.03 + 0.24 + 0.12 + 0.12, 1e-9);
}

// A submenu found by walking below its item: the walk keeps a visited set and stops at 80
// levels and 4000 elements, so a tree that loops back or runs too deep ends with the
// could-not-open message; within the limits the first menu found is the one taken.
TEST(CaptureOneServiceMenuWalkTests, SubmenuSearchIsBoundedAndKeepsTheFirstMenu) {
    testing::SimulatedBridge bridge;
    platform::FakeAccessibility accessibility;
    const auto service = testing::makeServiceOverTree(bridge, accessibility);
    // The process ID 42 ties this application to the element registered with setApplication below.
    const platform::RunningApplication captureOne{"Capture One", "com.captureone.captureone16", 42,
                                                  true};
    using Elements = std::vector<platform::AccessibilityElement>;
    const auto element = [&](std::string role, std::string title = {}) {
        return accessibility.makeElement(
            {{"AXRole", std::move(role)}, {"AXTitle", std::move(title)}});
    };
    // The menu holds a single item, so a path that ends in this title succeeds only if the walk
    // took this very menu.
    const auto menuHolding = [&](std::string_view title) {
        const auto menu = element("AXMenu");
        accessibility.appendChild(menu, element("AXMenuItem", std::string(title)));
        return menu;
    };
    const auto application = element("AXApplication");
    accessibility.setApplication(42, application);
    const auto menuBar = element("AXMenuBar");
    accessibility.setAttribute(application, "AXMenuBar", menuBar);
    const auto top = element("AXMenuBarItem", "Adjustments");
    accessibility.appendChild(menuBar, top);
    // Below the item: a chain of groups whose last one holds the menu, `depth` levels down.
    const auto holdMenuAt = [&](int depth) {
        // Depth 1 hangs the menu directly below the item, and each further level puts one more
        // group in between. Setting AXChildren on the item replaces the earlier chain, so the menu
        // of a previous call is out of reach.
        auto parent = top;
        for (int level = 1; level < depth; ++level) {
            const auto group = element("AXGroup");
            accessibility.setAttribute(parent, "AXChildren", Elements{group});
            parent = group;
        }
        accessibility.setAttribute(parent, "AXChildren", Elements{menuHolding("Styles")});
    };
    const std::vector<std::string> path = {"Adjustments", "Styles"};

    // 79 groups and then the menu, the deepest place where it is still found; one more group in
    // the next call puts it past the limit.
    holdMenuAt(80);
    EXPECT_EQ(service->menus().pressCaptureOneMenuPath(captureOne, path), std::nullopt);
    holdMenuAt(81);
    EXPECT_EQ(service->menus().pressCaptureOneMenuPath(captureOne, path),
              "Capture One could not open the Styles menu");

    // Groups that all list one another and the item again, under every child attribute.
    Elements loop;
    // Forty groups and the item make 41 elements, each group listing all of them four times over.
    // Without the visited set the walk would enter the same groups again and again until another
    // limit stopped it.
    for (int index = 0; index < 40; ++index) {
        loop.push_back(element("AXGroup"));
    }
    Elements everything = loop;
    everything.push_back(top);
    for (const auto& group : loop) {
        for (const auto* attribute : {"AXChildren", "AXRows", "AXContents", "AXVisibleChildren"}) {
            accessibility.setAttribute(group, attribute, everything);
        }
    }
    accessibility.setAttribute(top, "AXChildren", loop);
    const std::size_t before = accessibility.attributeReadCount();
    EXPECT_EQ(service->menus().pressCaptureOneMenuPath(captureOne, path),
              "Capture One could not open the Styles menu");
    // The loop, the menu bar and the application are 43 elements, so the bound leaves room for
    // about six reads on each of them, but not for a second round through the loop.
    EXPECT_LE(accessibility.attributeReadCount() - before, 50u * 6u);

    // Menus in two places: the one reached through the visible children comes first.
    const auto visibleMenu = menuHolding("Styles");
    // The menu under AXChildren lacks the wanted title, so taking it first would end in a
    // could-not-find message instead of success.
    accessibility.setAttribute(top, "AXChildren", Elements{menuHolding("Other")});
    accessibility.setAttribute(top, "AXVisibleChildren", Elements{visibleMenu});
    EXPECT_EQ(service->menus().pressCaptureOneMenuPath(captureOne, path), std::nullopt);
    EXPECT_EQ(accessibility.performedActions().back().second, "AXPress");
}

TEST_F(CaptureOneServiceMenusTest, MenuPressReportsEachFailure) {
    const auto application = bridge.application();
    struct Case {
        std::vector<std::string> path;
        std::optional<std::string> message;
    };
    // A path needs at least two titles. Titles are compared with their case, so "styles" does not
    // match Styles, but white space around them is dropped, which lets the last path through. A
    // missing first title is reported as a menu, a later one by its bare name.
    for (const auto& [path, message] : std::vector<Case>{
             {{"Adjustments"}, "Invalid Capture One menu path"},
             {{"Adjust", "Styles"}, "Capture One could not find the Adjust menu"},
             {{"Adjustments", "styles"}, "Capture One could not find styles"},
             {{"Adjustments", "Styles", "Custom Styles", "Missing"},
              "Capture One could not find Missing"},
             {{" Adjustments ", "Copy Adjustments\n"}, std::nullopt},
         }) {
        // A path that fails halfway can leave menus open, which must not carry over into the next
        // case.
        bridge.withState([](SimulatedCaptureOneState& state) { sim::closeMenus(state); });
        EXPECT_EQ(service->menus().pressCaptureOneMenuPath(application, path), message)
            << path.back();
    }
    // Only the last path reached its command, recorded under the trimmed titles; the failed ones
    // chose nothing.
    EXPECT_EQ(chosenCommands(),
              (std::vector<std::vector<std::string>>{{"Adjustments", "Copy Adjustments"}}));

    bridge.withState([](SimulatedCaptureOneState& state) { state.accessibility.trusted = false; });
    EXPECT_EQ(service->menus().pressCaptureOneMenuPath(application, saveStyleMenuPath()),
              "Allow accessibility access for Lumora to save Capture One styles");
}

TEST_F(CaptureOneServiceMenusTest, SystemEventsRepliesBecomeMessages) {
    const auto application = bridge.application();
    EXPECT_EQ(service->menus().systemEventsMenuClick(application, {"Adjustments"}),
              "Invalid Capture One menu path");
    // The script addresses the application by its bundle identifier, so without one there is no
    // script to run, and the message is the same as for a path that is too short.
    auto withoutBundle = application;
    withoutBundle.bundleIdentifier.reset();
    EXPECT_EQ(service->menus().systemEventsMenuClick(withoutBundle, saveStyleMenuPath()),
              "Invalid Capture One menu path");
    EXPECT_EQ(service->menus().systemEventsMenuClick(application, {"Adjustments", "Nope"}),
              "Capture One could not select Adjustments > Nope");
    // The script looks for the process by its localized name; one that no process carries brings
    // the not-ready message.
    auto renamed = application;
    renamed.localizedName = "Other";
    EXPECT_EQ(service->menus().systemEventsMenuClick(renamed, saveStyleMenuPath()),
              "Capture One is not ready for UI scripting");

    // A script that ends in an error gets "could not open", while a menu item missing in the
    // running script gets "could not select" above. The error's own text, "x", is not passed on.
    bridge.captureOne.injectFault({.kind = sim::SimulatedFault::Kind::errorReply, .text = "x"});
    EXPECT_EQ(service->menus().systemEventsMenuClick(application, saveStyleMenuPath()),
              "Capture One could not open Adjustments > Styles > Save Custom Style\u2026");
    bridge.captureOne.injectFault({.kind = sim::SimulatedFault::Kind::noReply});
    EXPECT_EQ(service->menus().systemEventsMenuClick(application, saveStyleMenuPath()),
              "Capture One did not respond");

    // The script itself asks whether UI scripting is enabled, and its refusal becomes the same
    // message as missing accessibility access.
    bridge.withState(
        [](SimulatedCaptureOneState& state) { state.accessibility.uiScriptingEnabled = false; });
    EXPECT_EQ(service->menus().systemEventsMenuClick(application, saveStyleMenuPath()),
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
    // Either sign is enough: a known title, compared without outer spaces or the identifier of the
    // name field. With neither, as for "Export", the sheet is not taken.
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
            // Shows the dialog directly, without going through the menus.
            state.accessibility.saveStyleDialogRequested = true;
        });
        const auto match = service->menus().frontSheetOrDialog();
        EXPECT_EQ(match.has_value(), recognised) << title;
        if (match) {
            const bool isWindow = presentation == Presentation::window;
            // A dialog that is its own window fills both members with the same element; a sheet
            // differs from the window it hangs on.
            EXPECT_EQ(match->window == match->dialog, isWindow);
        }
    }
    // The document window itself is no dialog.
    const auto window = bridge.tree.elementForKey("window");
    ASSERT_TRUE(window);
    EXPECT_FALSE(service->menus().isSaveStyleDialog(*window));
}

TEST_F(CaptureOneServiceMenusTest, FocusSnapshotOnlyWhileCaptureOneIsInFront) {
    const auto application = bridge.application();
    const auto inFront = service->menus().captureOneFocusSnapshot(application);
    EXPECT_TRUE(inFront.wasFrontmost);
    EXPECT_EQ(inFront.processID, application.processID);
    EXPECT_EQ(inFront.focusedWindow, bridge.tree.elementForKey("window"));

    bridge.withState([](SimulatedCaptureOneState& state) { state.frontmost = false; });
    const auto behind = service->menus().captureOneFocusSnapshot(application);
    // Only the process ID is kept, so a later restore finds neither a window nor an element to
    // bring back.
    EXPECT_EQ(behind, (CaptureOneFocusSnapshot{application.processID, false, {}, {}}));
}

}  // namespace
}  // namespace lumora
