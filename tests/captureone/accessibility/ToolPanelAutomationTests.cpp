/*
 * Tests the automation that works Capture One's tool panels: number formatting and recipe lists as
 * plain functions, then typing, clicking, waiting and focus against the simulator. Fixture tests
 * find an element by its key, let the automation act on it, and read the result from the
 * simulator's state instead of trusting the return value alone. The tree, input events, workspace
 * and clock all come from one bridge, so a posted click reaches the simulated tool and waits can
 * be summed. The last test wires up bare fakes to place a popover over a field.
 */
#include <gtest/gtest.h>

#include "captureone/SimulatedAccessibilityBridge.h"
#include "captureone/accessibility/ToolPanelAutomation.h"
#include "support/FakeAccessibility.h"
#include "support/FakeInputEvents.h"
#include "support/FakeWorkspace.h"
#include "support/TestClock.h"

namespace lumora {
namespace {

using platform::AccessibilityElement;
using platform::AccessibilityPoint;
using platform::AccessibilitySize;
using sim::SimulatedCaptureOneState;
using testing::SimulatedAccessibilityBridge;

TEST(ToolPanelAutomationFieldText, FormatsNumbersAsAFieldShowsThem) {
    struct Case {
        double value;
        std::string_view text;
    };
    // Values are rounded to four decimals, then trailing zeros and a bare point are dropped:
    // 3.00004 becomes 3.0000 and shows "3", and 0.99999 rounds up to "1".
    for (const auto& [value, text] : std::vector<Case>{{25, "25"},
                                                       {12.5, "12.5"},
                                                       {0.3333333, "0.3333"},
                                                       {3.00004, "3"},
                                                       {2.75, "2.75"},
                                                       {-0.5, "-0.5"},
                                                       {0.99999, "1"},
                                                       {-2, "-2"}}) {
        EXPECT_EQ(ToolPanelAutomation::fieldText(value), text) << value;
    }
}

TEST(ToolPanelAutomationRecipes, CheckedNamesInRowOrderEachOnce) {
    // The second checked JPEG is a duplicate and is left out, while "jpeg" differs in case and
    // counts as a name of its own. Unchecked rows add nothing.
    const std::vector<ExportRecipeUIRow> rows = {
        {"JPEG", true, {}}, {"TIFF", false, {}}, {"PNG", true, {}},
        {"JPEG", true, {}}, {"PNG ", false, {}}, {"jpeg", true, {}},
    };
    EXPECT_EQ(ToolPanelAutomation::checkedRecipeNames(rows),
              (std::vector<std::string>{"JPEG", "PNG", "jpeg"}));
}

// Against the simulated Capture One: its Guides tool's distance field, its recipe check boxes
// and posted clicks landing through the tree's hit test.
class ToolPanelAutomationTest : public ::testing::Test {
protected:
    ToolPanelAutomationTest() {
        bridge.captureOne.openSession(bridge.home / "Shoot");
        // One guide of 10 pixels and two recipes, both off, give the keys below their rows.
        bridge.withState([](SimulatedCaptureOneState& state) {
            state.tools.guides.rows = {{"top", "pixels", 10}};
            state.tools.exportRecipes = {{"Group", false, true}, {"JPEG", false, false}};
        });
        bridge.workspace.activate(application.processID);
    }

    AccessibilityElement element(std::string_view key) {
        const auto found = bridge.tree.elementForKey(key);
        EXPECT_TRUE(found) << key;
        // A missing key fails the test but still yields a default element, so the optional is not
        // read while empty.
        return found.value_or(AccessibilityElement{});
    }
    double distance() {
        return bridge.withState([](const SimulatedCaptureOneState& state) {
            return state.tools.guides.rows[0].distance;
        });
    }
    bool recipeEnabled() {
        return bridge.withState([](const SimulatedCaptureOneState& state) {
            return state.tools.exportRecipes[1].enabled;
        });
    }

    // The row numbers in these keys match guides.rows[0] and exportRecipes[1], which distance()
    // and recipeEnabled() read; they have to change together.
    static constexpr std::string_view fieldKey = "tools/guides/table/row0/coordinate";
    static constexpr std::string_view checkKey = "tools/export/recipes/outline/row1/cell/check";

    // Has to come before application and automation, which are both initialised from it.
    SimulatedAccessibilityBridge bridge;
    platform::RunningApplication application = bridge.application();
    ToolPanelAutomation automation{bridge.tree, bridge.inputEvents, bridge.workspace, bridge.clock};
};

TEST_F(ToolPanelAutomationTest, SetsANumericFieldAndConfirmsItWithReturn) {
    const double start = bridge.clock.uptime();
    EXPECT_TRUE(automation.setNumericField(element(fieldKey), application, 12.5));
    EXPECT_EQ(distance(), 12.5);
    // One attempt costs 0.25 s when the field takes the value at once.
    EXPECT_NEAR(bridge.clock.uptime() - start, 0.04 + 0.03 + 0.18, 1e-9);
}

TEST_F(ToolPanelAutomationTest, AFieldThatSettlesElsewhereFailsAfterThreeAttempts) {
    // The field settles 0.5 away from what was typed, so reading it back does not give 12.5 on any
    // attempt.
    bridge.withState(
        [](SimulatedCaptureOneState& state) { state.tools.guideDistanceSettleOffset = 0.5; });
    const double start = bridge.clock.uptime();
    EXPECT_FALSE(automation.setNumericField(element(fieldKey), application, 12.5));
    // Three attempts of 0.25 s with a pause of 0.12 s between them: 0.75 + 0.24 = 0.99 s. No pause
    // follows the last one.
    EXPECT_NEAR(bridge.clock.uptime() - start, 3 * (0.04 + 0.03 + 0.18) + 2 * 0.12, 1e-9);
}

TEST_F(ToolPanelAutomationTest, ClicksLandOnlyOnTheElementAimedAt) {
    const auto check = element(checkKey);
    EXPECT_TRUE(automation.clickElementIfHit(check, application));
    EXPECT_TRUE(recipeEnabled());
    EXPECT_EQ(bridge.tree.landedClicks(), std::vector<std::string>{std::string(checkKey)});

    // An open pop-up menu covers the next row's direction pop-up and takes its clicks.
    bridge.withState([](SimulatedCaptureOneState& state) {
        state.tools.guides.rows.push_back({"left", "percent", 5});
    });
    const auto covered = element("tools/guides/table/row1/edge");
    ASSERT_TRUE(bridge.tree.performAction(element("tools/guides/table/row0/units"), "AXShowMenu"));
    EXPECT_FALSE(automation.clickElementIfHit(covered, application));
    // Still the one click from before: the hit test runs ahead of posting, so the menu receives
    // nothing.
    EXPECT_EQ(bridge.tree.landedClicks().size(), 1u);

    // Another application in front: nothing is posted.
    bridge.workspace.setSystemApplications({{"Finder", "com.apple.finder", 77, true}});
    bridge.withState([](SimulatedCaptureOneState& state) { state.frontmost = false; });
    EXPECT_FALSE(automation.clickElementIfHit(check, application));
    EXPECT_FALSE(automation.clickAtScreenPoint(1300, 300, check, application));
    EXPECT_EQ(bridge.tree.landedClicks().size(), 1u);
}

TEST_F(ToolPanelAutomationTest, WaitsForACheckBoxThatSettles) {
    const auto check = element(checkKey);
    struct Case {
        double settle;
        bool reached;
    };
    // The wait gives up after 8 * 0.025 = 0.2 s, so a box that settles after 0.15 s is seen in
    // time and one that needs 0.3 s is not.
    for (const auto& [settle, reached] : std::vector<Case>{{0.15, true}, {0.3, false}}) {
        bridge.withState([&](SimulatedCaptureOneState& state) {
            state.tools.checkBoxSettleDelay = settle;
            // Switches the box off again, so that the press in this round turns it on.
            state.tools.exportRecipes[1].enabled = false;
        });
        ASSERT_TRUE(bridge.tree.performAction(check, "AXPress"));
        const double start = bridge.clock.uptime();
        EXPECT_EQ(automation.waitForCheckBoxValue(check, 1), reached) << settle;
        if (!reached) {
            EXPECT_NEAR(bridge.clock.uptime() - start, 8 * 0.025, 1e-9);
        }
        // Moves past the settle time, so no pending change reaches beyond its round.
        bridge.clock.advance(1);
    }
}

TEST_F(ToolPanelAutomationTest, ACheckBoxThatIgnoresAPressIsNotReported) {
    bridge.withState(
        [](SimulatedCaptureOneState& state) { state.tools.checkBoxPressesIgnored = 1; });
    const auto check = element(checkKey);
    // The action succeeds although the box stays as it was, so only the value read back tells
    // whether a press took effect.
    ASSERT_TRUE(bridge.tree.performAction(check, "AXPress"));
    EXPECT_FALSE(automation.waitForCheckBoxValue(check, 1));
    // Just one press is ignored, so this click gets through.
    ASSERT_TRUE(automation.clickElementIfHit(check, application));
    EXPECT_TRUE(automation.waitForCheckBoxValue(check, 1));
}

TEST_F(ToolPanelAutomationTest, FocusComesBackOnlyWhenCaptureOneWasInFront) {
    bridge.withState([](SimulatedCaptureOneState& state) {
        state.accessibility.focusedElementKey = std::string(fieldKey);
    });
    const auto snapshot = automation.focusSnapshot(application);
    EXPECT_TRUE(snapshot.wasFrontmost);
    EXPECT_EQ(snapshot.focusedElement, element(fieldKey));
    // Takes away both the focus and the front position, so the restore has to bring back each of
    // them.
    bridge.withState([](SimulatedCaptureOneState& state) {
        state.accessibility.focusedElementKey.reset();
        state.frontmost = false;
    });
    automation.restoreFocus(snapshot, application, true);
    EXPECT_EQ(bridge.withState([](const SimulatedCaptureOneState& state) {
        return std::pair(state.accessibility.focusedElementKey, state.frontmost);
    }),
              std::pair(std::optional<std::string>(fieldKey), true));

    // Taken while another application was in front: nothing comes back.
    bridge.withState([](SimulatedCaptureOneState& state) {
        state.accessibility.focusedElementKey.reset();
        state.frontmost = false;
    });
    const auto behind = automation.focusSnapshot(application);
    // The same arguments as in the first restore; only the snapshot, taken from behind, makes the
    // difference.
    automation.restoreFocus(behind, application, true);
    EXPECT_EQ(bridge.withState([](const SimulatedCaptureOneState& state) {
        return std::pair(state.accessibility.focusedElementKey, state.frontmost);
    }),
              std::pair(std::optional<std::string>(), false));
}

// A field that cannot take the focus is clicked; when something else lies under its centre
// the click is not posted, and neither is Return.
TEST(ToolPanelAutomationCoveredField, NothingIsTypedIntoWhatCoversTheField) {
    platform::FakeAccessibility accessibility;
    platform::FakeInputEvents inputEvents;
    platform::FakeWorkspace workspace;
    platform::TestClock clock;
    workspace.setSystemApplications({{"Capture One", "com.captureone.captureone16", 42, true}});
    const auto application = accessibility.makeElement({{"AXRole", std::string("AXApplication")}});
    accessibility.setApplication(42, application);
    // The field's centre is (140, 110), which lies inside the popover's area from 50 to 350 in
    // both directions.
    const auto field = accessibility.makeElement({{"AXRole", std::string("AXTextField")},
                                                  {"AXPosition", AccessibilityPoint{100, 100}},
                                                  {"AXSize", AccessibilitySize{80, 20}},
                                                  {"AXValue", std::string("10")}});
    const auto popover = accessibility.makeElement({{"AXRole", std::string("AXPopover")},
                                                    {"AXPosition", AccessibilityPoint{50, 50}},
                                                    {"AXSize", AccessibilitySize{300, 300}}});
    accessibility.appendChild(application, field);
    accessibility.appendChild(application, popover);
    // Only the value is made settable, not the focus, which sends setNumericField down the path
    // with the click.
    accessibility.makeSettable(field, "AXValue");

    ToolPanelAutomation automation(accessibility, inputEvents, workspace, clock);
    const platform::RunningApplication captureOne{"Capture One", "com.captureone.captureone16", 42,
                                                  true};
    EXPECT_FALSE(automation.setNumericField(field, captureOne, 12));
    EXPECT_TRUE(inputEvents.mouseEvents().empty());
    EXPECT_TRUE(inputEvents.keyEvents().empty());
    // Clicking the field's centre directly is refused by the same hit test.
    EXPECT_FALSE(automation.clickAtScreenPoint(140, 110, field, captureOne));

    // Uncovered, the click lands and the value is confirmed with Return; the field may show
    // it with a decimal comma.
    accessibility.setAttribute(application, "AXChildren", std::vector<AccessibilityElement>{field});
    // Plays the part of the application taking Return: on key down the field shows its new value,
    // and "12,0" has to be read as 12.
    inputEvents.setKeyReceiver([&](const platform::FakeInputEvents::KeyEvent& key) {
        if (key.keyDown) {
            accessibility.setAttribute(field, "AXValue", std::string("12,0"));
        }
    });
    EXPECT_TRUE(automation.setNumericField(field, captureOne, 12));
    // The refused calls above posted nothing, so these counts belong to the one successful call.
    EXPECT_EQ(inputEvents.mouseEvents().size(), 6u);
    // One key press, down and up.
    EXPECT_EQ(inputEvents.keyEvents().size(), 2u);
}

}  // namespace
}  // namespace lumora
