/*
 * Checks how saved guide presets are applied to a simulated Capture One and read back. Applying
 * first decodes the preset, then tries a script and compares the settings it reads back. If the
 * script or that check fails, the service goes on through the Guides tool on screen, which needs
 * accessibility access, and ends with the same comparison. Fixture tests steer this path by
 * setting simulated tool flags or injecting a script fault before the call. The remaining tests
 * cover the reply parsing, the message mapping and the limits on walks through the element tree.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedAccessibilityBridge.h"
#include "captureone/adjust/CaptureOneGuides.h"
#include "captureone/adjust/GuideScripts.h"
#include "support/FakeAccessibility.h"

namespace lumora {
namespace {

using sim::SimulatedCaptureOneState;
using sim::SimulatedGuideRow;

// Builds an expected or saved preset with defaults for whatever a test does not care about. The
// default colour 2 differs from 0, so a colour that was never applied shows up in a comparison.
SavedGuidesReference preset(std::vector<SavedGuideDefinition> guides, bool visible = true,
                            bool followCrop = false, int color = 2) {
    return SavedGuidesReference{
        .visible = visible, .followCrop = followCrop, .color = color, .guides = std::move(guides)};
}

class CaptureOneServiceGuidesTests : public ::testing::Test {
protected:
    // The bridge comes first so that it exists before the service made from it and is destroyed
    // after it.
    testing::SimulatedAccessibilityBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeAccessibleService();

    void SetUp() override { bridge.captureOne.openSession(bridge.home.path() / "Shoot"); }

    // Returns a copy of the simulated guides taken at this moment, so it has to be called again
    // after each change. It bypasses the service and shows what Capture One really holds.
    sim::SimulatedGuides guides() {
        return bridge.withState([](SimulatedCaptureOneState& state) { return state.tools.guides; });
    }
    template <typename Change>
    void changeTools(Change&& change) {
        bridge.withState([&](SimulatedCaptureOneState& state) { change(state.tools); });
    }
    bool ran(std::string_view templateName) {
        const auto names = bridge.captureOne.templateNamesRun();
        return std::ranges::find(names, templateName) != names.end();
    }
    // The script path fails once, so that applying goes on through the Guides tool.
    void failScriptPath() {
        // The fault is tied to one script template, so the scripts that show the tool, reset the
        // guides and read the settings still answer.
        bridge.captureOne.injectFault({.kind = sim::SimulatedFault::Kind::errorReply,
                                       .text = "Guides cannot be made by script"},
                                      "makeGuides");
    }
};

TEST_F(CaptureOneServiceGuidesTests, ReadsTheCurrentGuideSettings) {
    changeTools([](sim::SimulatedToolsState& tools) {
        tools.guides = {.visible = true,
                        .followCrop = false,
                        .color = 3,
                        .rows = {{"top", "percent", 12.5}, {"left", "pixels", 300}}};
    });
    // The false leaves the on-screen tool out of the request; a later test passes true to read the
    // rows through it.
    EXPECT_EQ(service->guides().readGuideSettings(std::nullopt, false),
              preset({{"top", "percent", 12.5}, {"left", "pixels", 300}}, true, false, 3));
}

TEST(CaptureOneServiceGuideRepliesTests, ParsesTheSettingsReply) {
    struct Case {
        std::string reply;
        std::optional<SavedGuidesReference> expected;
    };
    // A reply holds visible, follow crop and colour on its first three lines, then one guide per
    // line as edge, unit and distance separated by tabs.
    const Case cases[] = {
        {"true\nfalse\n3", preset({}, true, false, 3)},
        // A colour that is not a whole number reads as 0; "yes" and "1" are true.
        {"yes\n1\n3.5", preset({}, true, true, 0)},
        {"false\nfalse\n-2\ntop\tpercent\t12,5\nleft\tmillimeters\t7.25\nbottom\tpx\n"
         "right\tinches\tten",
         preset({{"left", "millimeters", 7.25}}, false, false, -2)},
        {" false\r\nfalse\r\n+4\r\n top \t pixels \t 10.0 ",
         preset({{"top", "pixels", 10}}, false, false, 4)},
        {"false", preset({}, false, false, 0)},
        {"NO_DOCUMENT", std::nullopt},
        {"  \n", std::nullopt},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(parseGuideSettingsReply(entry.reply), entry.expected) << entry.reply;
    }
}

TEST(CaptureOneServiceGuideRepliesTests, TurnsScriptRepliesIntoMessages) {
    // Replies are trimmed before they are compared, and a blank one counts as no reply. Only "OK"
    // means success, so an unknown word such as "YES" gets the general failure text. Details after
    // the colon are not passed on to the user.
    const std::pair<std::optional<std::string>, std::optional<std::string>> scriptCases[] = {
        {" OK\n", std::nullopt},
        {std::nullopt, "Capture One did not respond"},
        {"  ", "Capture One did not respond"},
        {"NO_DOCUMENT", "Capture One has no open document"},
        {"GUIDES_FAILED:bad edge", "Capture One could not create guide rows by script"},
        {"RESET_FAILED:no", "Capture One could not apply the saved guide preset"},
        {"APPLY_FAILED:no", "Capture One could not apply the saved guide preset"},
        {"YES", "Capture One could not apply the saved guide preset"},
    };
    for (const auto& [reply, message] : scriptCases) {
        EXPECT_EQ(guideScriptFailure(reply), message) << reply.value_or("none");
    }
    // Showing the tool has separate messages for a tab or tool that is not found and for one that
    // does not open. An unknown reply again falls to a general text.
    const std::pair<std::optional<std::string>, std::optional<std::string>> toolCases[] = {
        {"OK", std::nullopt},
        {std::nullopt, "Capture One did not respond"},
        {"NO_DOCUMENT", "Capture One has no open document"},
        {"NO_TAB", "Capture One could not find the tool tab containing Guides"},
        {"NO_TOOL", "Capture One could not find the Guides tool"},
        {"TAB_FAILED:x", "Capture One could not open the tool tab containing Guides"},
        {"TOOL_FAILED:x", "Capture One could not expand the Guides tool"},
        {"MAYBE", "Capture One could not prepare the Guides tool"},
    };
    for (const auto& [reply, message] : toolCases) {
        EXPECT_EQ(showGuidesToolFailure(reply), message) << reply.value_or("none");
    }
}

TEST_F(CaptureOneServiceGuidesTests, AppliesGuidesByScriptAndReadsThemBack) {
    changeTools([](sim::SimulatedToolsState& tools) {
        tools.guides.rows = {{"bottom", "inches", 1}};
    });
    // Codes as the preset files hold them work as well as words.
    const auto saved = preset({{"1", "5", 12.5}, {"left", "millimeters", 30}}, true, true, 4);

    EXPECT_EQ(service->guides().applySavedGuides(saved), std::nullopt);

    // The bottom guide from before is gone, so applying replaces the rows instead of adding to
    // them. The codes "1" and "5" have become top and percent.
    const auto applied = guides();
    EXPECT_TRUE(applied.visible);
    EXPECT_TRUE(applied.followCrop);
    EXPECT_EQ(applied.color, 4);
    EXPECT_EQ(applied.rows, (std::vector<SimulatedGuideRow>{{"top", "percent", 12.5},
                                                            {"left", "millimeters", 30}}));
    // The exact list proves that a successful script followed by one read of the settings is all
    // that runs; the Guides tool is never brought up.
    EXPECT_EQ(bridge.captureOne.templateNamesRun(),
              (std::vector<std::string>{"makeGuides", "guideSettings"}));
}

// What the script made is read back: distances within 0.02 of the preset count as applied.
TEST_F(CaptureOneServiceGuidesTests, ScriptPathChecksTheReadBackWithinTheTolerance) {
    const auto saved = preset({{"top", "pixels", 100}});
    struct Case {
        double settle;
        std::optional<std::string> result;
    };
    for (const auto& [settle, result] : std::vector<Case>{
             {0.015, std::nullopt},
             {0.03, "Capture One did not apply the saved guide preset"},
         }) {
        changeTools(
            [&](sim::SimulatedToolsState& tools) { tools.guideDistanceSettleOffset = settle; });
        // The script step is called directly because a full apply would answer a failed check by
        // going on to the Guides tool. An offset of 0.015 is within 0.02 and passes, while 0.03
        // fails.
        EXPECT_EQ(service->guides().makeGuidesByScript(saved, std::nullopt), result) << settle;
        // The failed case leaves its distance at 100.03: the check only compares and does not undo
        // what the script made.
        EXPECT_NEAR(guides().rows.at(0).distance, 100 + settle, 1e-9);
    }
}

// The Guides tool path ends with the same check, and a failed one is the result; what was
// set stays set.
TEST_F(CaptureOneServiceGuidesTests, FailedCheckAfterTheGuidesToolIsReported) {
    // An ignored colour makes the check fail on both paths, since the preset wants 2 and Capture
    // One stays at 0. The reset script having run shows that the tool path was entered after the
    // script path.
    changeTools([](sim::SimulatedToolsState& tools) { tools.guideColorIgnored = true; });
    EXPECT_EQ(service->guides().applySavedGuides(preset({{"left", "percent", 10}}, true, false, 2)),
              "Capture One did not apply the saved guide preset");
    EXPECT_TRUE(ran("resetGuides"));
    EXPECT_EQ(guides().rows, (std::vector<SimulatedGuideRow>{{"left", "percent", 10}}));
    EXPECT_EQ(guides().color, 0);
}

TEST_F(CaptureOneServiceGuidesTests, PresetWithoutGuidesStillResetsTheGuidesAndSettings) {
    changeTools([](sim::SimulatedToolsState& tools) {
        tools.guides.rows = {{"top", "pixels", 5}};
    });

    // An empty list of guides is a real preset: it removes the existing row and still sets
    // visibility, follow crop and colour.
    EXPECT_EQ(service->guides().applySavedGuides(preset({}, true, true, 3)), std::nullopt);

    EXPECT_EQ(guides(), (sim::SimulatedGuides{.visible = true, .followCrop = true, .color = 3}));
}

TEST_F(CaptureOneServiceGuidesTests, UndecodablePresetSendsNothing) {
    EXPECT_EQ(service->guides().applySavedGuides(preset({{"middle", "pixels", 5}})),
              "Lumora could not decode the saved guide preset");
    EXPECT_EQ(service->guides().applySavedGuides(preset({{"top", "furlongs", 5}})),
              "Lumora could not decode the saved guide preset");
    // An unknown edge or unit is refused before anything is sent, so existing guides cannot be
    // lost to a preset that could not be finished.
    EXPECT_TRUE(bridge.captureOne.scriptsRun().empty());
}

TEST_F(CaptureOneServiceGuidesTests, FailuresWithoutAccessibilityTrust) {
    bridge.withState([](SimulatedCaptureOneState& state) { state.accessibility.trusted = false; });
    failScriptPath();
    // Access is needed only once the script has failed, because the Guides tool is then the
    // remaining way to apply the preset.
    EXPECT_EQ(service->guides().applySavedGuides(preset({{"top", "pixels", 5}})),
              "Allow accessibility access for Lumora to apply Capture One guides");

    // The list and the current document are cleared together, since an identifier left behind
    // would name a document that is no longer there.
    bridge.withState([](SimulatedCaptureOneState& state) {
        state.documents.clear();
        state.currentDocumentID.reset();
    });
    // Access is still denied, yet the missing document is what gets reported, as it would stop
    // either path.
    EXPECT_EQ(service->guides().applySavedGuides(preset({{"top", "pixels", 5}})),
              "Capture One has no open document");

    bridge.captureOne.quit();
    EXPECT_EQ(service->guides().applySavedGuides(preset({})), "Capture One is not running");
    EXPECT_EQ(service->guides().readGuideSettings(std::nullopt, true), std::nullopt);
}

TEST_F(CaptureOneServiceGuidesTests, ScriptFailureFallsBackToTheGuidesTool) {
    changeTools([](sim::SimulatedToolsState& tools) {
        tools.guides.rows = {{"top", "pixels", 5}};
    });
    failScriptPath();
    const auto saved =
        preset({{"bottom", "millimeters", 12.5}, {"right", "percent", 33.3333}}, true, true, 1);

    // The script fault forces every value through the Guides tool. The old top row has to go, two
    // rows have to be made in preset order, and 33.3333 has to survive being entered with its
    // decimals.
    EXPECT_EQ(service->guides().applySavedGuides(saved), std::nullopt);

    EXPECT_EQ(guides(), (sim::SimulatedGuides{.visible = true,
                                              .followCrop = true,
                                              .color = 1,
                                              .rows = {{"bottom", "millimeters", 12.5},
                                                       {"right", "percent", 33.3333}}}));
    EXPECT_TRUE(ran("showGuidesTool"));
    EXPECT_TRUE(ran("resetGuides"));
}

TEST_F(CaptureOneServiceGuidesTests, GuideToolReadBackWithinTheToleranceCountsAsApplied) {
    // The field settles at 100.015 after 100 was entered. The difference of 0.015 has to pass both
    // the check of that single field and the final comparison.
    changeTools([](sim::SimulatedToolsState& tools) { tools.guideDistanceSettleOffset = 0.015; });
    failScriptPath();
    EXPECT_EQ(service->guides().applySavedGuides(preset({{"top", "pixels", 100}})), std::nullopt);
    EXPECT_NEAR(guides().rows.at(0).distance, 100.015, 1e-9);
}

TEST_F(CaptureOneServiceGuidesTests, DistanceTheFieldDoesNotKeepFailsThatGuide) {
    changeTools([](sim::SimulatedToolsState& tools) { tools.guideDistanceSettleOffset = 0.05; });
    failScriptPath();
    // Here the field settles 0.05 away, beyond the 0.02 allowed. Guides are numbered from 1 in the
    // message, so the first of the two is named, and the result is about that guide rather than
    // the whole preset.
    EXPECT_EQ(
        service->guides().applySavedGuides(preset({{"top", "pixels", 100}, {"left", "pixels", 7}})),
        "Capture One could not set the distance for guide 1");
}

TEST_F(CaptureOneServiceGuidesTests, ReadsRowsThroughTheGuidesTool) {
    changeTools([](sim::SimulatedToolsState& tools) {
        tools.guides.rows = {{"right", "centimeters", 2.5}, {"top", "percent", 50}};
        // Typed and not yet confirmed: the field shows a comma.
        tools.pendingFieldTexts["tools/guides/table/row0/coordinate"] = "2,5";
    });
    // Read from the field, "2,5" counts as 2.5, whereas a decimal comma in a script reply makes
    // the parser drop the line.
    const auto settings = service->guides().readGuideSettings(std::nullopt, true);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->guides, (std::vector<SavedGuideDefinition>{{"right", "centimeters", 2.5},
                                                                   {"top", "percent", 50}}));
}

TEST_F(CaptureOneServiceGuidesTests, GuidesToolScrolledOutOfViewIsNotFound) {
    changeTools([](sim::SimulatedToolsState& tools) { tools.guidesToolScrolledAway = true; });
    const double start = bridge.clock.uptime();
    EXPECT_EQ(service->guides().showGuidesTool(std::nullopt),
              "Capture One prepared the Guides tab, but Lumora could not locate the visible "
              "Guides tool");
    const double elapsed = bridge.clock.uptime() - start;
    // The search may not give up before 1.4 s, with a tiny allowance for rounding, and has to end
    // before 1.5 s, which leaves room for a last polling step.
    EXPECT_GE(elapsed, 1.4 - 1e-9);
    EXPECT_LT(elapsed, 1.5);
}

TEST_F(CaptureOneServiceGuidesTests, WaitsForTheInterfaceEndAtTheirLimits) {
    changeTools([](sim::SimulatedToolsState& tools) {
        // The tools are hidden and stay so even when asked to show, so none of the waits below can
        // succeed and each must run to its limit.
        tools.toolsVisible = false;
        tools.toolsStayHiddenWhenShown = true;
    });
    const auto application = bridge.application();
    // Measures in simulated time how long a wait lasts. The 0.045 s allowed around each limit
    // covers a wait that ends on a polling step and not exactly at the limit.
    const auto timed = [&](auto&& wait) {
        const double start = bridge.clock.uptime();
        wait();
        return bridge.clock.uptime() - start;
    };
    EXPECT_NEAR(
        timed([&] { EXPECT_FALSE(service->guides().waitForGuidesToolElement(application, 1.2)); }),
        1.2, 0.045);
    EXPECT_NEAR(
        timed([&] { EXPECT_FALSE(service->guides().waitForGuideRowCount(application, 1, 1.2)); }),
        1.2, 0.045);
    EXPECT_NEAR(
        timed([&] { EXPECT_FALSE(service->guides().waitForMenuItem("px", application, 1)); }), 1,
        0.045);

    // The same situation through a full apply: the script fails, the tool never appears, and the
    // message about the tool that was not found reaches the caller.
    failScriptPath();
    EXPECT_EQ(service->guides().applySavedGuides(preset({{"top", "pixels", 5}})),
              "Capture One prepared the Guides tab, but Lumora could not locate the visible "
              "Guides tool");
}

// Capture One lists some elements under several attributes, and its tree can loop back on
// itself: a walk over it keeps a visited set and stops at its depth and element limits.
TEST(CaptureOneServiceGuideWalksTests, DescendantSearchesAreBoundedAndVisitEachElementOnce) {
    testing::SimulatedBridge bridge;
    platform::FakeAccessibility accessibility;
    const auto service = testing::makeServiceOverTree(bridge, accessibility);

    const auto popUp = [&] {
        return accessibility.makeElement({{"AXRole", std::string("AXPopUpButton")}});
    };
    const auto root = accessibility.makeElement({{"AXRole", std::string("AXRow")}});
    const auto first = popUp();
    const auto second = popUp();
    accessibility.appendChild(root, first);
    accessibility.appendChild(root, second);
    // Both buttons are now listed twice under the root, as children and as visible children, but
    // may appear only once in the result.
    accessibility.setAttribute(root, "AXVisibleChildren",
                               std::vector<platform::AccessibilityElement>{first, second});
    // A child that lists its ancestor again.
    accessibility.setAttribute(second, "AXChildren",
                               std::vector<platform::AccessibilityElement>{root});
    EXPECT_EQ(service->guides().descendantsWithRole("AXPopUpButton", root),
              (std::vector<platform::AccessibilityElement>{first, second}));

    // A chain deeper than the depth limit: elements down to 80 levels below the start.
    auto deep = popUp();
    const auto top = deep;
    // Adds 120 levels below the top, each the only child of the one before, so the depth limit is
    // reached well before the chain ends.
    for (int level = 0; level < 120; ++level) {
        const auto next = popUp();
        accessibility.appendChild(deep, next);
        deep = next;
    }
    // The start matches the role and counts as well: 1 + 80 levels = 81 of the 121 buttons.
    EXPECT_EQ(service->guides().descendantsWithRole("AXPopUpButton", top).size(), 81u);

    // Once the element budget is used up nothing more is opened: of 5000 groups each holding
    // one menu item, only the items of the groups opened within the first 4000 elements count.
    const auto menu = accessibility.makeElement({{"AXRole", std::string("AXMenu")}});
    for (int index = 0; index < 5000; ++index) {
        const auto group = accessibility.makeElement({{"AXRole", std::string("AXGroup")}});
        accessibility.appendChild(menu, group);
        accessibility.appendChild(
            group, accessibility.makeElement({{"AXRole", std::string("AXMenuItem")}}));
    }
    // Each item found costs two elements of the budget, its group and itself, so 4000 elements
    // give at most 2000 items.
    EXPECT_LE(service->guides().menuItems(menu).size(), 2000u);
}

}  // namespace
}  // namespace lumora
