/*
 * Checks how the service reads and restores which export recipes are ticked, against a simulated
 * Capture One with its own accessibility tree and clock. The fixture opens a session with four
 * recipes, two of them ticked. A test then changes the simulated tools state, calls the service,
 * and compares the returned names or message with the state left behind. Reading can go through
 * the visible Export tool or through a script, while applying works on the check boxes, by a press
 * and then a click. Times are taken from the simulated clock, so wait limits can be asserted
 * almost exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedAccessibilityBridge.h"
#include "captureone/accessibility/CaptureOneMenus.h"
#include "captureone/adjust/CaptureOneExportRecipes.h"
#include "support/FakeAccessibility.h"

namespace lumora {
namespace {

using sim::SimulatedCaptureOneState;
using sim::SimulatedExportRecipe;
using Names = std::vector<std::string>;

class CaptureOneServiceExportRecipesTests : public ::testing::Test {
protected:
    // The bridge has to be declared before the service: the service is built from it, and members
    // are destroyed in reverse order, so the bridge outlives the service.
    testing::SimulatedAccessibilityBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeAccessibleService();

    void SetUp() override {
        bridge.captureOne.openSession(bridge.home.path() / "Shoot");
        setRecipes({{"JPEG", true}, {"TIFF", false}, {"Web", true}, {"Print", false}});
    }

    // Replaces the whole recipe list but leaves the other tool flags alone, so a test may hide the
    // tools first and set its recipes afterwards. The third value of an entry marks a group
    // heading.
    void setRecipes(std::vector<SimulatedExportRecipe> recipes) {
        changeTools([&](sim::SimulatedToolsState& tools) { tools.exportRecipes = recipes; });
    }
    template <typename Change>
    void changeTools(Change&& change) {
        bridge.withState([&](SimulatedCaptureOneState& state) { change(state.tools); });
    }
    // Reads the ticks straight from the simulated state, without the service, so an apply is
    // checked independently of the code that made it. Names come back in list order, not in the
    // order a test asked for them.
    Names enabledInCaptureOne() {
        return bridge.withState([](SimulatedCaptureOneState& state) {
            Names names;
            for (const auto& recipe : state.tools.exportRecipes) {
                if (recipe.enabled && !recipe.isGroup) {
                    names.push_back(recipe.name);
                }
            }
            return names;
        });
    }
    bool ran(std::string_view templateName) {
        // The names are kept in a local because the iterator from find must not outlive the
        // container it points into.
        const auto names = bridge.captureOne.templateNamesRun();
        return std::ranges::find(names, templateName) != names.end();
    }
    // Rows count from 0, so with the fixture's recipes row 1 is TIFF.
    static std::string checkBoxKey(int row) {
        return "tools/export/recipes/outline/row" + std::to_string(row) + "/cell/check";
    }
};

TEST_F(CaptureOneServiceExportRecipesTests, ReadsTheCheckedRecipesOfTheExportTool) {
    const auto result = service->exportRecipes().enabledExportRecipeNames();
    EXPECT_EQ(result.names, (Names{"JPEG", "Web"}));
    EXPECT_EQ(result.message, std::nullopt);
    // With the Export tool on screen the rows alone answer the question, so the script must not
    // have been run.
    EXPECT_FALSE(ran("enabledExportRecipeNames"));
}

TEST_F(CaptureOneServiceExportRecipesTests, GroupHeadingsAreNeverRecipes) {
    // Both headings share a name and one of them is ticked, so neither its name nor its tick may
    // turn a heading into a recipe. Asking for "Client" therefore reports it as missing.
    setRecipes({{"Client", false, true}, {"JPEG", true}, {"Client", true, true}});
    const auto rows = service->exportRecipes().exportRecipeRows(bridge.application(), false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "JPEG");
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"Client"}),
              "Missing export recipes in this session: Client");
}

TEST_F(CaptureOneServiceExportRecipesTests, HiddenExportToolIsReadByScript) {
    changeTools([](sim::SimulatedToolsState& tools) { tools.toolsVisible = false; });
    setRecipes({{"  Web ", true}, {"TIFF", false}, {"JPEG", true}});
    // Names from the script are trimmed, "  Web " becoming "Web", and keep the order of the recipe
    // list rather than being sorted.
    EXPECT_EQ(service->exportRecipes().enabledExportRecipeNames(),
              (CaptureOneExportRecipes::EnabledExportRecipeNames{.names = {"Web", "JPEG"}}));
}

TEST_F(CaptureOneServiceExportRecipesTests,
       NoEnabledRecipeByScriptShowsTheExportToolAndReadsAgain) {
    changeTools([](sim::SimulatedToolsState& tools) { tools.toolsVisible = false; });
    setRecipes({{"TIFF", false}});
    // Having nothing ticked is a valid answer: the names are empty and there is no message, unlike
    // the failures in the next test. The service accepts it only after showing the Export tool as
    // well.
    EXPECT_EQ(service->exportRecipes().enabledExportRecipeNames(),
              CaptureOneExportRecipes::EnabledExportRecipeNames{});
    EXPECT_TRUE(ran("enabledExportRecipeNames"));
    EXPECT_TRUE(ran("showExportToolTab"));
}

// Goes through three failures, from a silent script to a closed session to an application that has
// quit. Each has its own message and no names, so a caller can tell them from an empty selection.
TEST_F(CaptureOneServiceExportRecipesTests, NamesThatCannotBeReadCarryAMessage) {
    changeTools([](sim::SimulatedToolsState& tools) { tools.toolsVisible = false; });
    bridge.captureOne.injectFault({.kind = sim::SimulatedFault::Kind::noReply},
                                  "enabledExportRecipeNames");
    EXPECT_EQ(service->exportRecipes().enabledExportRecipeNames(),
              (CaptureOneExportRecipes::EnabledExportRecipeNames{
                  .message = "Capture One could not read enabled export recipes"}));

    // Capture One keeps running here without a document, which must be told apart from not running
    // at all.
    bridge.captureOne.closeDocument(bridge.withState(
        [](SimulatedCaptureOneState& state) { return state.documents[0].identifier; }));
    EXPECT_EQ(service->exportRecipes().enabledExportRecipeNames(),
              (CaptureOneExportRecipes::EnabledExportRecipeNames{
                  .message = "Open a Capture One session before saving export recipes"}));

    bridge.captureOne.quit();
    EXPECT_EQ(service->exportRecipes().enabledExportRecipeNames(),
              (CaptureOneExportRecipes::EnabledExportRecipeNames{
                  .message = "Capture One is not running"}));
}

TEST_F(CaptureOneServiceExportRecipesTests, ChecksExactlyTheWantedRecipes) {
    // Wanted names are trimmed, blanks dropped and duplicates merged, which leaves TIFF and Web.
    // From the starting JPEG and Web, that means JPEG is unticked, TIFF is ticked and Web stays as
    // it is.
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({" TIFF", "TIFF", "", "Web"}),
              std::nullopt);
    EXPECT_EQ(enabledInCaptureOne(), (Names{"TIFF", "Web"}));
}

TEST_F(CaptureOneServiceExportRecipesTests, MissingRecipesAreListedAndNothingIsPressed) {
    // The missing names are listed with alpha before Zeta, which is neither the order asked for
    // nor plain byte order, where capitals come first. TIFF does exist, but one missing name is
    // enough to leave every tick unchanged.
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"Zeta", "TIFF", "alpha"}),
              "Missing export recipes in this session: alpha, Zeta");
    EXPECT_EQ(enabledInCaptureOne(), (Names{"JPEG", "Web"}));
}

TEST_F(CaptureOneServiceExportRecipesTests, RecipesAlreadyCheckedNeedNoPress) {
    // A press would be used up by this fault; none must happen.
    changeTools([](sim::SimulatedToolsState& tools) { tools.checkBoxPressesIgnored = 1; });
    const double start = bridge.clock.uptime();
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"Web", "JPEG"}), std::nullopt);
    // An unchanged clock shows that no wait was entered either. The comparison can be exact
    // because simulated time moves only when something waits on it.
    EXPECT_EQ(bridge.clock.uptime(), start);
    EXPECT_EQ(bridge.withState([](SimulatedCaptureOneState& state) {
        return state.tools.checkBoxPressesIgnored;
    }),
              1);
}

TEST_F(CaptureOneServiceExportRecipesTests, CollapsedRecipeListIsOpenedFirst) {
    changeTools([](sim::SimulatedToolsState& tools) { tools.exportRecipeListCollapsed = true; });
    // With false as the second argument a collapsed list is left closed and yields no rows.
    // Applying opens the list by itself.
    EXPECT_TRUE(service->exportRecipes().exportRecipeRows(bridge.application(), false).empty());
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"Print"}), std::nullopt);
    EXPECT_EQ(enabledInCaptureOne(), (Names{"Print"}));
}

// The waits for Capture One's interface end at their limits: the list is looked for seven
// times, 35 ms apart, after its collapse button was pressed; Capture One is checked ten
// times, 25 ms apart, after it was asked to come to the front.
TEST_F(CaptureOneServiceExportRecipesTests, WaitsEndAtTheirLimitsWhenTheInterfaceStaysAway) {
    changeTools([](sim::SimulatedToolsState& tools) {
        tools.exportRecipeListCollapsed = true;
        tools.recipeListStaysCollapsed = true;
    });
    double start = bridge.clock.uptime();
    EXPECT_TRUE(service->exportRecipes().exportRecipeRows(bridge.application(), true).empty());
    // Seven looks have six pauses between them, so the limit is 6 × 0.035 = 0.21 s.
    EXPECT_NEAR(bridge.clock.uptime() - start, 6 * 0.035, 1e-9);
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"JPEG"}),
              "Open the Export tool tab in Capture One and show the saved recipes, then try "
              "Apply again.");

    // The list is open from the start now, so the flag that keeps it collapsed, still set, no
    // longer matters.
    changeTools([](sim::SimulatedToolsState& tools) {
        tools.exportRecipeListCollapsed = false;
        tools.checkBoxPressesIgnored = 1;
    });
    bridge.withState([](SimulatedCaptureOneState& state) {
        state.frontmost = false;
        state.accessibility.activationRefused = true;
    });
    start = bridge.clock.uptime();
    // The press was ignored and a click is not posted while Capture One stays behind.
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"JPEG", "Web", "TIFF"}),
              "Capture One did not confirm the requested recipe selection.");
    // The ten checks for the front account for 0.25 s and the rest of the attempt for 8 × 0.025 =
    // 0.2 s, 0.45 s together.
    EXPECT_NEAR(bridge.clock.uptime() - start, 10 * 0.025 + 8 * 0.025, 1e-9);
    EXPECT_TRUE(bridge.tree.landedClicks().empty());
}

TEST_F(CaptureOneServiceExportRecipesTests, IgnoredPressIsFollowedByAClickOnTheCheckBox) {
    changeTools([](sim::SimulatedToolsState& tools) { tools.checkBoxPressesIgnored = 1; });
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"JPEG", "Web", "TIFF"}),
              std::nullopt);
    EXPECT_EQ(enabledInCaptureOne(), (Names{"JPEG", "TIFF", "Web"}));
    // Exactly one click, on TIFF in row 1: the recipes that were already right are not touched.
    EXPECT_EQ(bridge.tree.landedClicks(), (Names{checkBoxKey(1)}));
}

TEST_F(CaptureOneServiceExportRecipesTests, CheckBoxThatIgnoresPressAndClickIsReported) {
    // The press uses up the first count and the click the second, so a click can be ignored just
    // like a press. TIFF stays unticked and the service reports it instead of assuming success.
    changeTools([](sim::SimulatedToolsState& tools) { tools.checkBoxPressesIgnored = 2; });
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"JPEG", "Web", "TIFF"}),
              "Capture One did not confirm the requested recipe selection.");
    EXPECT_EQ(enabledInCaptureOne(), (Names{"JPEG", "Web"}));
}

TEST_F(CaptureOneServiceExportRecipesTests, ClickIsNotPostedWhenSomethingCoversTheCheckBox) {
    // An open pop-up menu of the Guides tool lies over the first recipe's check box.
    changeTools([](sim::SimulatedToolsState& tools) {
        tools.overlayToolShown = false;
        tools.guides.rows = {{"top", "pixels", 10}};
        tools.checkBoxPressesIgnored = 1;
    });
    bridge.withState([](SimulatedCaptureOneState& state) {
        state.accessibility.openPopUpKey = "tools/guides/table/row0/units";
    });
    // Wanting only Web means JPEG in the first row has to be unticked, and that is the box under
    // the menu. A click there would land on the menu instead, so none is posted and JPEG stays
    // ticked.
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"Web"}),
              "Capture One did not confirm the requested recipe selection.");
    EXPECT_TRUE(bridge.tree.landedClicks().empty());
    EXPECT_EQ(enabledInCaptureOne(), (Names{"JPEG", "Web"}));
}

TEST_F(CaptureOneServiceExportRecipesTests, RecipeListNotFoundEvenAfterShowingTheExportTool) {
    changeTools([](sim::SimulatedToolsState& tools) { tools.toolsVisible = false; });
    // Unlike reading, applying has no script to fall back on for the ticks. It tries to show the
    // tool, then asks the user to open it.
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"JPEG"}),
              "Open the Export tool tab in Capture One and show the saved recipes, then try "
              "Apply again.");
    EXPECT_TRUE(ran("showExportToolTab"));
}

TEST_F(CaptureOneServiceExportRecipesTests, RefusesWhatItCannotApply) {
    // Names that are blank after trimming count as no names at all, and both ways of applying
    // refuse them with the same text.
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"", "  "}),
              "No saved export recipes to apply");
    EXPECT_EQ(service->exportRecipes().restoreCheckedExportRecipes({" "}, bridge.application()),
              CaptureOneExportRecipes::ExportRecipeRestoreOutcome::failed(
                  "No saved export recipes to apply"));

    bridge.withState([](SimulatedCaptureOneState& state) { state.accessibility.trusted = false; });
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"JPEG"}),
              "Allow Accessibility access for Lumora to restore the checked recipes.");
    EXPECT_TRUE(service->exportRecipes().exportRecipeRows(bridge.application(), true).empty());

    // Accessibility access is still denied at this point, so the message also shows that a stopped
    // Capture One is reported ahead of missing access.
    bridge.captureOne.quit();
    EXPECT_EQ(service->exportRecipes().applySavedExportRecipes({"JPEG"}),
              "Capture One is not running");
}

TEST(CaptureOneServiceElementTextTests, TakesTheFirstTextOfTheElementElseOfItsChildren) {
    testing::SimulatedBridge bridge;
    platform::FakeAccessibility accessibility;
    const auto service = testing::makeServiceOverTree(bridge, accessibility);

    // The blank title and the numeric value are both passed over, which leaves the description,
    // trimmed to "Name". Depth 0 confines the search to the element itself.
    const auto field = accessibility.makeElement({{"AXTitle", std::string(" ")},
                                                  {"AXValue", 5.0},
                                                  {"AXDescription", std::string(" Name ")}});
    EXPECT_EQ(service->menus().accessibilityElementText(field, 0), "Name");

    const auto cell = accessibility.makeElement({{"AXTitle", std::string("")}});
    const auto group = accessibility.makeElement();
    const auto label = accessibility.makeElement({{"AXValue", std::string(" Web \n")}});
    // The label lies two levels below the cell, behind an empty sibling and inside a group. Depth
    // 2 reaches it, while depth 1 ends at the group and finds no text.
    accessibility.appendChild(cell, accessibility.makeElement());
    accessibility.appendChild(cell, group);
    accessibility.appendChild(group, label);
    EXPECT_EQ(service->menus().accessibilityElementText(cell, 2), "Web");
    EXPECT_EQ(service->menus().accessibilityElementText(cell, 1), std::nullopt);
}

}  // namespace
}  // namespace lumora
