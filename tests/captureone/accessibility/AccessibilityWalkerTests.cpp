/*
 * Checks how the walker searches a tree of Accessibility elements and how it reads typed
 * attributes. The fixture builds the trees by hand in a fake Accessibility, which the walker then
 * reads. Two kinds of walk are covered: breadth-first over children, or contents where there are
 * no children, and depth-first over four child lists. Searches that take a pair of limits read it
 * as greatest depth and element budget. Counting attribute reads shows that shared or circular
 * lists do not make a walk repeat itself.
 */
#include <gtest/gtest.h>

#include "captureone/accessibility/AccessibilityWalker.h"
#include "support/FakeAccessibility.h"

namespace lumora {
namespace {

using platform::AccessibilityElement;
using platform::AccessibilityError;
using platform::AccessibilityValue;
using platform::FakeAccessibility;
using Elements = std::vector<AccessibilityElement>;

class AccessibilityWalkerTest : public ::testing::Test {
protected:
    AccessibilityElement element(std::string role, std::string identifier = {},
                                 std::string title = {}) {
        std::map<std::string, AccessibilityValue> attributes{{"AXRole", std::move(role)}};
        // An empty argument leaves the attribute out altogether, so the element lacks it instead
        // of holding an empty string.
        if (!identifier.empty()) {
            attributes["AXIdentifier"] = std::move(identifier);
        }
        if (!title.empty()) {
            attributes["AXTitle"] = std::move(title);
        }
        return accessibility.makeElement(std::move(attributes));
    }
    void list(const AccessibilityElement& owner, const std::string& attribute, Elements children) {
        accessibility.setAttribute(owner, attribute, std::move(children));
    }
    // A chain of groups `length` deep below the root, the last one carrying the identifier.
    AccessibilityElement chain(const AccessibilityElement& root, int length,
                               const std::string& identifier) {
        AccessibilityElement parent = root;
        // With length 3 the root, at depth 0, gets three nested groups and the last one, at depth
        // 3, carries the identifier. A length of 0 returns the root itself.
        for (int level = 1; level <= length; ++level) {
            const auto child = element("AXGroup", level == length ? identifier : "");
            list(parent, "AXChildren", {child});
            parent = child;
        }
        return parent;
    }

    FakeAccessibility accessibility;
    // Built on the fake above, so it must stay declared after it.
    AccessibilityWalker walker{accessibility};
};

TEST_F(AccessibilityWalkerTest, TypedReadsTakeOnlyTheirKind) {
    const auto field =
        accessibility.makeElement({{"AXValue", std::string(" 1 ")},
                                   {"AXPosition", platform::AccessibilityPoint{3, 4}},
                                   {"AXTitle", 12.0}});
    // Text counts as an integer once its blanks are trimmed, but numericValue does not accept
    // text. The number under AXTitle and the point read as a size show the same strictness for the
    // other reads.
    EXPECT_EQ(walker.integerAttribute("AXValue", field), 1);
    EXPECT_EQ(walker.numericValue(field), std::nullopt);
    EXPECT_EQ(walker.stringAttribute("AXTitle", field), std::nullopt);
    EXPECT_EQ(walker.pointAttribute("AXPosition", field), (platform::AccessibilityPoint{3, 4}));
    EXPECT_EQ(walker.sizeAttribute("AXPosition", field), std::nullopt);
    EXPECT_TRUE(walker.elementListAttribute("AXChildren", field).empty());
    // A missing element is a valid argument and simply has no value.
    EXPECT_EQ(walker.numericValue(std::nullopt), std::nullopt);

    struct Case {
        AccessibilityValue value;
        std::optional<std::int64_t> integer;
    };
    // Text must be an optional sign followed by digits, so "1.0" and a lone "-" fail, as does a
    // number of twenty digits, which exceeds 64 bits. Real numbers lose their fraction, 2.9
    // becoming 2, and true counts as 1.
    for (const auto& [value, integer] :
         std::vector<Case>{{std::string("1.0"), std::nullopt},
                           {std::string("-"), std::nullopt},
                           {std::string("+7"), 7},
                           {std::string("-12"), -12},
                           {std::string("99999999999999999999"), std::nullopt},
                           {2.9, 2},
                           {true, 1}}) {
        accessibility.setAttribute(field, "AXValue", value);
        EXPECT_EQ(walker.integerAttribute("AXValue", field), integer);
    }
    // Infinity is a number by type but is refused; a finite value such as 50.5 keeps its fraction.
    accessibility.setAttribute(field, "AXValue", std::numeric_limits<double>::infinity());
    EXPECT_EQ(walker.numericValue(field), std::nullopt);
    accessibility.setAttribute(field, "AXValue", 50.5);
    EXPECT_EQ(walker.numericValue(field), 50.5);
}

TEST_F(AccessibilityWalkerTest, BreadthFirstTakesContentsOnlyWithoutChildrenAndTestsTheRoot) {
    const auto root = element("AXGroup", "toolsArea");
    const auto inChildren = element("AXGroup");
    const auto inContents = element("AXGroup", "Tools_Overlay");
    list(root, "AXChildren", {inChildren});
    // The overlay tool is reachable through the contents alone, so finding it from this root would
    // mean that both lists were followed.
    list(root, "AXContents", {inContents});
    // The root matches before anything is read below it.
    EXPECT_EQ(walker.findToolsArea(root, {6, 160}), root);
    // Children win over contents.
    EXPECT_EQ(walker.findOverlayTool(root, {6, 175}), std::nullopt);
    const auto bare = element("AXGroup");
    list(bare, "AXContents", {inContents});
    EXPECT_EQ(walker.findOverlayTool(bare, {6, 175}), inContents);
}

TEST_F(AccessibilityWalkerTest, BreadthFirstDepthAndBudgetBoundWhatIsTested) {
    const auto root = element("AXGroup");
    const auto target = chain(root, 3, "collapsedState");
    // The target is at depth 3 and is the fourth element counting the root. Limits of {2, 20} stop
    // one level short, {3, 3} run out one element short, and {3, 4} just reach it.
    EXPECT_EQ(walker.findCollapseButton(root, {3, 20}), target);
    EXPECT_EQ(walker.findCollapseButton(root, {2, 20}), std::nullopt);
    EXPECT_EQ(walker.findCollapseButton(root, {3, 3}), std::nullopt);
    EXPECT_EQ(walker.findCollapseButton(root, {3, 4}), target);
    // The smallest useful limits, depth 0 and a budget of one, still test the starting element.
    EXPECT_EQ(walker.findCollapseButton(target, {0, 1}), target);
}

TEST_F(AccessibilityWalkerTest, TheFamilyOfBreadthFirstTests) {
    const auto row = element("AXRow");
    const auto image = accessibility.makeElement(
        {{"AXRole", std::string("AXImage")}, {"AXDescription", std::string(" Group ")}});
    const auto otherImage = accessibility.makeElement(
        {{"AXRole", std::string("AXImage")}, {"AXDescription", std::string("Preview")}});
    const auto check = element("AXCheckBox");
    const auto field = element("AXTextField");
    list(row, "AXChildren", {otherImage, check, field});
    // An image described as "Preview" is no disclosure control, and neither is a check box. Once
    // the image described as " Group " is listed below, it is found, so the description is
    // compared trimmed.
    EXPECT_EQ(walker.findDisclosureControl(row, {4, 24}), std::nullopt);
    EXPECT_EQ(walker.findCheckBox(row, {4, 24}), check);
    EXPECT_EQ(walker.findTextField(row, {4, 24}), field);
    list(row, "AXChildren", {otherImage, image});
    EXPECT_EQ(walker.findDisclosureControl(row, {4, 24}), image);

    // Carries a label and no role, so the label is enough to recognise the recipe list.
    const auto labelled =
        accessibility.makeElement({{"AXLabel", std::string("ExportDialogRecipeList")}});
    EXPECT_TRUE(walker.isExportRecipeList(labelled));
    const auto outline = element("AXOutline");
    list(labelled, "AXChildren", {outline});
    EXPECT_EQ(walker.findExportRecipeList(row, {8, 220}), std::nullopt);
    EXPECT_EQ(walker.findOutline(labelled, {4, 32}), outline);
    // The starting element is itself the field, so the search must test it and not just what lies
    // below.
    EXPECT_EQ(walker.findSaveAsNameField(element("AXTextField", "saveAsNameTextField"), {5, 65})
                  .has_value(),
              true);
}

TEST_F(AccessibilityWalkerTest, DepthFirstTakesTheLastListFirstAndEachElementOnce) {
    // The same identifier in two branches: the one reached through the visible children comes
    // first, and an element listed by two attributes is tested once.
    const auto root = element("AXGroup");
    const auto viaChildren = element("AXTextField", "guidesinspector-coordinate-field");
    const auto viaVisible = element("AXTextField", "guidesinspector-coordinate-field");
    const auto shared = element("AXGroup");
    list(root, "AXChildren", {shared, viaChildren});
    list(root, "AXVisibleChildren", {viaVisible, shared});
    EXPECT_EQ(
        walker.findElementWithIdentifier(root, {80, 4000}, "guidesinspector-coordinate-field"),
        viaVisible);

    // The searches above have already been counted, so the check works on the difference.
    const std::size_t before = accessibility.attributeReadCount();
    // No element has this role, so the walk has to cover the whole tree. Four elements with one
    // role and four lists each make 20 reads; a second visit to the shared group would make 25.
    EXPECT_EQ(walker.findElementWithRole(root, {80, 4000}, "AXButton"), std::nullopt);
    // Four elements, each read once for its role and once per child list (shared only once).
    EXPECT_EQ(accessibility.attributeReadCount() - before, 4u * 5u);
}

TEST_F(AccessibilityWalkerTest, DepthFirstNeverReturnsBeyondItsDepth) {
    const auto root = element("AXWindow");
    // One level past the limit of 80. The budget of 4000 is far from spent, so depth alone hides
    // the target; the chain of exactly 80 below is found.
    chain(root, 81, "Tools_Guides");
    EXPECT_EQ(walker.findElementWithIdentifier(root, {80, 4000}, "Tools_Guides"), std::nullopt);
    const auto shallow = element("AXWindow");
    const auto found = chain(shallow, 80, "Tools_Guides");
    EXPECT_EQ(walker.findElementWithIdentifier(shallow, {80, 4000}, "Tools_Guides"), found);
}

// Lists that point back up (a row listing its table, a cell listing its row) would make an
// unbounded walk go round for ever; every walk keeps to its visited set and budget.
TEST_F(AccessibilityWalkerTest, WalksEndOnACyclicOverlappingTree) {
    const auto root = element("AXWindow");
    Elements level;
    // Thirty groups and the root make the 31 elements that the bounds below count with.
    for (int index = 0; index < 30; ++index) {
        level.push_back(element("AXGroup"));
    }
    for (const auto& member : level) {
        // Every member lists all members and the root under every child attribute.
        Elements all = level;
        all.push_back(root);
        for (const auto* attribute : {"AXChildren", "AXRows", "AXContents", "AXVisibleChildren"}) {
            list(member, attribute, all);
        }
    }
    list(root, "AXChildren", level);
    list(root, "AXVisibleChildren", level);

    // Takes searches that must find nothing, since an early match would end the walk before its
    // bound is tested. Reads are measured as a difference, because the counter runs on from one
    // search to the next.
    const auto boundedBy = [&](auto search, std::size_t maximumReads) {
        const std::size_t before = accessibility.attributeReadCount();
        EXPECT_EQ(search(), std::nullopt);
        EXPECT_LE(accessibility.attributeReadCount() - before, maximumReads);
    };
    // 31 elements, each read for its test and its four lists at most once.
    boundedBy([&] { return walker.findElementWithIdentifier(root, {80, 4000}, "absent"); }, 31 * 5);
    // The bound leaves room for two reads in the test, role and title, besides the four lists: 31
    // × 6 = 186.
    boundedBy([&] { return walker.findButton("Save", root); }, 31 * 6);
    // A breadth-first walk follows children, or contents in their absence, so one read for the
    // test and two for lists are enough: 31 × 3 = 93.
    boundedBy([&] { return walker.findToolsArea(root, {6, 160}); }, 31 * 3);

    // A budget smaller than the tree stops the descent early: elements already queued are
    // still tested, but only ten have their lists read.
    boundedBy(
        [&] {
            // That allows 31 + 10 × 4 = 71 reads, against 155 for the full walk above.
            return walker.findElementWithIdentifier(root, {80, 10}, "absent");
        },
        31 + 10 * 4);
}

TEST_F(AccessibilityWalkerTest, FindButtonKeepsTheFirstMatchInDocumentOrder) {
    const auto dialog = element("AXSheet");
    const auto group = element("AXGroup");
    const auto first = element("AXButton", "", "  Save ");
    const auto second = element("AXButton", "", "Save");
    const auto wrongCase = element("AXButton", "", "save");
    list(dialog, "AXChildren", {wrongCase, group});
    list(group, "AXChildren", {first});
    list(dialog, "AXVisibleChildren", {second});
    // The first button lies deeper, inside the group, but its branch is listed before the visible
    // children that hold the second one. Its title matches after trimming, while "save" is passed
    // over for its case.
    EXPECT_EQ(walker.findButton("Save", dialog), first);
    // A blank title finds nothing, so it can never pick some button by accident.
    EXPECT_EQ(walker.findButton(" ", dialog), std::nullopt);
    EXPECT_EQ(walker.findButton("Cancel", dialog), std::nullopt);
}

TEST_F(AccessibilityWalkerTest, ChildWithTitleMatchesTrimmedTitlesInChildrenThenVisibleChildren) {
    const auto menu = element("AXMenu");
    const auto hidden = element("AXMenuItem", "", "Styles");
    const auto other = element("AXMenuItem", "", "Adjustments");
    list(menu, "AXChildren", {other});
    list(menu, "AXVisibleChildren", {hidden});
    // Both the wanted title and the element's own are compared trimmed. The item is missing from
    // the children, so the visible children are searched next.
    EXPECT_EQ(walker.axChildWithTitle(" Styles\n", menu), hidden);
    EXPECT_EQ(walker.axChildWithTitle("styles", menu), std::nullopt);
    EXPECT_EQ(walker.axChildWithTitle("", menu), std::nullopt);
}

TEST_F(AccessibilityWalkerTest, WindowAndAddButtonChoices) {
    const auto application = element("AXApplication");
    const auto first = element("AXWindow");
    const auto second = element("AXWindow");
    // An application that lists no windows gives no window; otherwise the first one serves until a
    // focused window is known, and that one then takes precedence.
    EXPECT_EQ(walker.focusedOrFirstWindow(application), std::nullopt);
    list(application, "AXWindows", {first, second});
    EXPECT_EQ(walker.focusedOrFirstWindow(application), first);
    accessibility.setAttribute(application, "AXFocusedWindow", second);
    EXPECT_EQ(walker.focusedOrFirstWindow(application), second);

    const auto tool = element("AXGroup", "Tools_Guides");
    const auto collapse = element("AXButton", "collapsedState");
    const auto reset = element("AXButton", "resetToDefaults");
    const auto add = element("AXButton");
    list(tool, "AXChildren", {collapse, element("AXStaticText"), reset, add});
    // The add button has no identifier to search for. The expected choice is the button left over
    // once collapse and reset, which do have identifiers, and the static text are passed over.
    EXPECT_EQ(walker.guideToolAddButton(tool), add);
    // With its role unreadable, the element no longer counts as a button. The search must then
    // come back empty and not settle for collapse or reset.
    accessibility.failReads(add, "AXRole", AccessibilityError::cannotComplete);
    EXPECT_EQ(walker.guideToolAddButton(tool), std::nullopt);
}

TEST_F(AccessibilityWalkerTest, UntrustedReadsCountAsAbsent) {
    const auto root = element("AXGroup", "toolsArea");
    // The same root matches in the breadth-first test above, so the missing trust alone accounts
    // for the empty results.
    accessibility.setTrusted(false);
    EXPECT_EQ(walker.findToolsArea(root, {6, 160}), std::nullopt);
    EXPECT_EQ(walker.stringAttribute("AXRole", root), std::nullopt);
}

}  // namespace
}  // namespace lumora
