/*
 * Checks the accessibility tree that is derived from the simulated application's state. Tests
 * change that state through withState, or act on the tree, and then read elements again by key or
 * by a handle they kept. The tree must follow each change: hidden elements lose their handles,
 * menus appear when the clock reaches their time, and style files on disk become menu items.
 */
#include <gtest/gtest.h>

#include "sim/SimulatedCaptureOne.h"
#include "sim/accessibility/SimulatedAccessibilityMenus.h"
#include "sim/accessibility/SimulatedAccessibilityTree.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::sim {
namespace {

using platform::AccessibilityElement;
using platform::AccessibilityError;
using platform::AccessibilityValue;
using Elements = std::vector<AccessibilityElement>;

class SimulatedAccessibilityTreeTest : public ::testing::Test {
protected:
    SimulatedAccessibilityTreeTest() {
        // Points the style search at the temporary home, so the menus depend on the files a test
        // writes and not on the machine.
        captureOne.withState(
            [&](SimulatedCaptureOneState& state) { state.styles.paths = {home.path()}; });
        application = tree.applicationElement(processID());
    }

    std::int32_t processID() {
        return captureOne.withState(
            [](const SimulatedCaptureOneState& state) { return state.processID; });
    }
    // Drops the error and returns none. Tests that check which error occurred call attributeValue
    // directly.
    std::optional<AccessibilityValue> read(const AccessibilityElement& element,
                                           std::string_view attribute) {
        auto value = tree.attributeValue(element, attribute);
        return value ? std::optional(*value) : std::nullopt;
    }
    // An unknown key gives a default element instead of stopping the test, so a missing element
    // shows up in the checks that follow.
    AccessibilityElement key(std::string_view name) {
        return tree.elementForKey(name).value_or(AccessibilityElement{});
    }
    // An element that can't be read has an empty role, which matches none of the expected names.
    std::string role(const AccessibilityElement& element) {
        const auto value = read(element, "AXRole");
        return value ? std::get<std::string>(*value) : std::string();
    }

    testing::TemporaryDirectory home;
    platform::TestClock clock;
    SimulatedCaptureOne captureOne{clock};
    SimulatedAccessibilityTree tree{captureOne};
    AccessibilityElement application;
};

TEST_F(SimulatedAccessibilityTreeTest, ShowsTheApplicationWithItsMenuBarAndWindow) {
    EXPECT_EQ(role(application), "AXApplication");
    // The tree answers for the simulated process ID alone; the next number gives an invalid
    // element.
    EXPECT_FALSE(tree.applicationElement(processID() + 1).isValid());
    const auto menuBar = read(application, "AXMenuBar");
    ASSERT_TRUE(menuBar);
    EXPECT_EQ(role(std::get<AccessibilityElement>(*menuBar)), "AXMenuBar");
    const auto windows = std::get<Elements>(*read(application, "AXWindows"));
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(std::get<AccessibilityElement>(*read(application, "AXFocusedWindow")), windows[0]);
    EXPECT_EQ(std::get<AccessibilityElement>(*read(key("toolsArea"), "AXParent")), windows[0]);
}

TEST_F(SimulatedAccessibilityTreeTest, HandlesStayValidWhileTheElementIsShown) {
    const auto tool = key("tools/guides");
    captureOne.withState(
        [](SimulatedCaptureOneState& state) { state.tools.guides.rows.resize(2); });
    EXPECT_EQ(key("tools/guides"), tool);
    // Also shows that the key was really found, since two failed lookups above could compare
    // equal.
    EXPECT_EQ(role(tool), "AXGroup");
    captureOne.withState(
        [](SimulatedCaptureOneState& state) { state.tools.guidesToolShown = false; });
    // Once the tool is hidden, the kept handle must report an invalid element rather than stale
    // data. Quitting does the same to the application's own handle.
    EXPECT_EQ(tree.attributeValue(tool, "AXRole").error(), AccessibilityError::invalidElement);
    captureOne.quit();
    EXPECT_EQ(tree.attributeValue(application, "AXRole").error(),
              AccessibilityError::invalidElement);
}

TEST_F(SimulatedAccessibilityTreeTest, CustomStylesMenuComesFromTheStyleFilesOnDisk) {
    testing::writeFile(
        home / "Library/Application Support/Capture One/Styles/Client/Portrait.costyle", "x");
    testing::writeFile(home / "Library/Application Support/Capture One/Styles/Empty/notes.txt",
                       "x");
    const auto menuBar = captureOne.withState(
        [](const SimulatedCaptureOneState& state) { return simulatedMenuBar(state); });
    const auto& adjustments = menuBar[3];
    ASSERT_EQ(adjustments.title, "Adjustments");
    // The path Client/Portrait.costyle becomes a "Client" submenu with the item "Portrait",
    // without the extension. The folder "Empty" holds no style file, so it gets no submenu.
    EXPECT_EQ(adjustments.items[2].items[1],
              (SimulatedMenuItem{"Custom Styles", {{"Client", {{"Portrait", {}}}}}, true}));
}

TEST_F(SimulatedAccessibilityTreeTest, AnOpenMenuHoldsTheFocusAndLiesInFront) {
    const auto item = key("menubar/Adjustments");
    ASSERT_TRUE(tree.performAction(item, "AXPress"));
    const auto menu = key("menubar/Adjustments/menu");
    EXPECT_EQ(role(menu), "AXMenu");
    EXPECT_EQ(std::get<AccessibilityElement>(*read(application, "AXFocusedUIElement")), menu);
    const auto first = key("menubar/Adjustments/menu/Copy Adjustments");
    const auto frame = std::get<platform::AccessibilityPoint>(*read(first, "AXPosition"));
    // The point lies 5 to the right of and below the item's origin, so it is inside the item and
    // not on its edge. The menu must win over whatever lies behind it.
    EXPECT_EQ(tree.elementAtPosition(application, {frame.x + 5, frame.y + 5}), first);

    // A menu that opens late is not there until its time has come.
    captureOne.withState([](SimulatedCaptureOneState& state) {
        // The menu from the first press is still open, so it has to be closed before a late
        // opening can be observed.
        closeMenus(state);
        state.accessibility.menuOpenDelay = 0.3;
    });
    ASSERT_TRUE(tree.performAction(item, "AXPress"));
    EXPECT_FALSE(tree.elementForKey("menubar/Adjustments/menu"));
    // Advancing by exactly the delay is enough, so the time limit is inclusive.
    clock.advance(0.3);
    EXPECT_TRUE(tree.elementForKey("menubar/Adjustments/menu"));
}

TEST_F(SimulatedAccessibilityTreeTest, SlidersSettleWhereTheFaultPutsThem) {
    const auto slider = key("tools/overlay/Opacity/slider");
    ASSERT_TRUE(tree.setAttributeValue(slider, "AXValue", 40.0));
    EXPECT_EQ(std::get<double>(*read(slider, "AXValue")), 40.0);
    captureOne.withState(
        [](SimulatedCaptureOneState& state) { state.tools.sliderSettleOffset = 0.5; });
    // Setting the value reports success although the slider comes to rest elsewhere: 40 plus the
    // offset 0.5 reads back as 40.5. A caller has to read the value again to know where it
    // settled.
    ASSERT_TRUE(tree.setAttributeValue(slider, "AXValue", 40.0));
    EXPECT_EQ(std::get<double>(*read(slider, "AXValue")), 40.5);
    EXPECT_EQ(tree.setAttributeValue(slider, "AXValue", std::string("40")).error(),
              AccessibilityError::illegalArgument);
}

// The application handle was obtained while access was granted. Holding it doesn't help
// afterwards: reads and actions are both refused.
TEST_F(SimulatedAccessibilityTreeTest, UntrustedRequestsAreRefused) {
    captureOne.withState(
        [](SimulatedCaptureOneState& state) { state.accessibility.trusted = false; });
    EXPECT_FALSE(tree.isProcessTrusted());
    EXPECT_EQ(tree.attributeValue(application, "AXRole").error(), AccessibilityError::notTrusted);
    EXPECT_EQ(tree.performAction(application, "AXRaise").error(), AccessibilityError::notTrusted);
}

}  // namespace
}  // namespace lumora::sim
