/*
 * Reads which export recipes are ticked in the Export tool and ticks a saved set again. Reading
 * tries the rows on screen first, then a script, and opens the Export tab for a last look when the
 * script lists no names. Restoring plans its changes from the same row reader, presses the boxes
 * that differ and reads the rows afresh before it reports success. Check-box elements come from
 * one read of the list and are looked up again after a press that had no effect.
 */
#include "captureone/adjust/CaptureOneExportRecipes.h"

#include <algorithm>
#include <set>

#include "captureone/accessibility/CaptureOneMenus.h"
#include "captureone/adjust/ExportRecipeScripts.h"
#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneAutomation.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/detail/ReplyLines.h"
#include "model/SavedAdjustmentReferences.h"
#include "text/Text.h"

namespace lumora {

namespace {

using Element = platform::AccessibilityElement;

constexpr double recipeNamesTimeout = 1.5;
constexpr double recipeNamesPacing = 0.1;
// These retries follow a first look right after the press, so the outline is searched up to seven
// times with 6 × 0.035 = 0.21 of sleeping.
constexpr int outlineExpansionRetries = 6;
constexpr double outlineExpansionInterval = 0.035;
// Ten checks with a sleep of 0.025 after each give the application up to 0.25 to come forward;
// after that the presses go ahead anyway.
constexpr int exportRecipeActivationChecks = 10;
constexpr double activationInterval = 0.025;

constexpr std::string_view nothingToApply = "No saved export recipes to apply";

}  // namespace

// Asks three sources in turn and stops at the first that answers. Names and message can both be
// empty, when the last look at the list finds no ticked row.
CaptureOneExportRecipes::EnabledExportRecipeNames
CaptureOneExportRecipes::enabledExportRecipeNames() {
    const auto application = context_.runningCaptureOneApplication();
    const auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!application || !bundleIdentifier) {
        return {.names = {}, .message = std::string(captureOneNotRunningMessage)};
    }
    (void)automation_.ensureAutomationAccess(*bundleIdentifier, true);
    // The test is on the rows, not on the ticked names: a readable list with nothing ticked is an
    // answer in itself and the script is not run. A collapsed list stays collapsed at this stage.
    if (const auto rows = exportRecipeRows(*application, false); !rows.empty()) {
        return {.names = ToolPanelAutomation::checkedRecipeNames(rows), .message = std::nullopt};
    }
    const auto reply =
        context_.runAppleScript(scripts::enabledExportRecipeNamesScript(*bundleIdentifier),
                                recipeNamesTimeout, recipeNamesPacing);
    // No reply at all is handled like a blank one.
    const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
    if (trimmed.empty()) {
        return {.names = {}, .message = "Capture One could not read enabled export recipes"};
    }
    if (trimmed.starts_with("ERROR:NO_DOCUMENT")) {
        return {.names = {}, .message = "Open a Capture One session before saving export recipes"};
    }
    // The first line is the "OK".
    auto names = detail::nonBlankReplyLines(trimmed);
    // The trimmed reply is not empty here, so there is a first line to erase. "OK", "Web", "Print"
    // on three lines leaves "Web" and "Print".
    names.erase(names.begin());
    if (!names.empty()) {
        return {.names = std::move(names), .message = std::nullopt};
    }
    (void)showExportToolTab(*bundleIdentifier);
    // Only this last attempt may open a collapsed list. It runs whether or not the tab could be
    // shown.
    return {.names = ToolPanelAutomation::checkedRecipeNames(exportRecipeRows(*application, true)),
            .message = std::nullopt};
}

// Narrows down from window to tools area, recipe list, outline and rows. Every step that finds
// nothing ends in an empty result, so callers cannot tell a missing permission from a missing or
// collapsed list.
std::vector<ExportRecipeUIRow> CaptureOneExportRecipes::exportRecipeRows(
    const platform::RunningApplication& application, bool expand) {
    const auto& walker = context_.accessibilityWalker();
    platform::Accessibility& accessibility = walker.accessibility();
    if (!accessibility.isProcessTrusted()) {
        return {};
    }
    const Element applicationElement = accessibility.applicationElement(application.processID);
    auto window = walker.elementAttribute("AXFocusedWindow", applicationElement);
    if (!window) {
        window = walker.elementAttribute("AXMainWindow", applicationElement);
    }
    if (!window) {
        const auto windows = walker.elementListAttribute("AXWindows", applicationElement);
        // With neither a focused nor a main window, a sole window is taken; among several there is
        // no telling which one holds the tool.
        if (windows.size() != 1) {
            return {};
        }
        window = windows.front();
    }
    // Without a recognisable tools area the whole window is searched for the list.
    const Element toolsArea =
        walker.findToolsArea(*window, AccessibilityWalker::toolsAreaSearch).value_or(*window);
    const auto list =
        walker.findExportRecipeList(toolsArea, AccessibilityWalker::exportRecipeListSearch);
    if (!list) {
        return {};
    }
    auto outline = walker.findOutline(*list, AccessibilityWalker::outlineSearch);
    if (!outline) {
        if (!expand) {
            return {};
        }
        const auto collapse =
            walker.findCollapseButton(*list, AccessibilityWalker::collapseButtonSearch);
        // A press on this button toggles the list, so it is pressed only when its value reads 0;
        // at any other value the method gives up instead of folding an open list.
        if (!collapse || walker.numericValue(*collapse) != 0.0) {
            return {};
        }
        (void)accessibility.performAction(*collapse, "AXPress");
        outline = walker.findOutline(*list, AccessibilityWalker::outlineSearch);
        for (int retry = 0; !outline && retry < outlineExpansionRetries; ++retry) {
            context_.runner().clock().sleepFor(outlineExpansionInterval);
            outline = walker.findOutline(*list, AccessibilityWalker::outlineSearch);
        }
        if (!outline) {
            return {};
        }
    }
    auto rowElements = walker.elementListAttribute("AXRows", *outline);
    // An outline that reports no rows is read through its children; the checks in the loop drop
    // those that are not recipes.
    if (rowElements.empty()) {
        rowElements = walker.elementListAttribute("AXChildren", *outline);
    }
    std::vector<ExportRecipeUIRow> rows;
    for (const auto& row : rowElements) {
        // A group heading carries a disclosure control and no recipe of its own.
        if (walker.findDisclosureControl(row, AccessibilityWalker::recipeRowSearch)) {
            continue;
        }
        const auto checkbox = walker.findCheckBox(row, AccessibilityWalker::recipeRowSearch);
        const auto field = walker.findTextField(row, AccessibilityWalker::recipeRowSearch);
        if (!checkbox || !field) {
            continue;
        }
        auto name = walker.stringAttribute("AXValue", *field);
        if (!name || text::trimmedWhiteSpace(*name).empty()) {
            name = menus_.accessibilityElementText(*field, 2);
        }
        const std::string trimmed = text::trimmedWhiteSpace(name.value_or(""));
        const auto value = walker.integerAttribute("AXValue", *checkbox);
        // A row whose state cannot be read is left out, not reported as unticked. The final check
        // in restoreCheckedExportRecipes then misses its name and reports a failure.
        if (trimmed.empty() || !value) {
            continue;
        }
        rows.push_back({.name = trimmed, .isChecked = *value == 1, .checkbox = *checkbox});
    }
    return rows;
}

// Ticks the wanted recipes and unticks the others. With A and C wanted and A and B ticked, B and C
// change and A is left alone. Nothing is pressed unless every wanted name is in the list.
CaptureOneExportRecipes::ExportRecipeRestoreOutcome
CaptureOneExportRecipes::restoreCheckedExportRecipes(
    const std::vector<std::string>& recipeNames, const platform::RunningApplication& application) {
    using Outcome = ExportRecipeRestoreOutcome;
    // Trimmed like the row names, so that the two compare equal; the set also merges duplicates.
    std::set<std::string> wanted;
    for (const auto& name : recipeNames) {
        if (std::string trimmed = text::trimmedWhiteSpace(name); !trimmed.empty()) {
            wanted.insert(std::move(trimmed));
        }
    }
    // An empty set would otherwise mean unticking every recipe.
    if (wanted.empty()) {
        return Outcome::failed(std::string(nothingToApply));
    }
    const auto rows = exportRecipeRows(application, true);
    if (rows.empty()) {
        return Outcome::listNotFound();
    }
    std::set<std::string> rowNames;
    for (const auto& row : rows) {
        rowNames.insert(row.name);
    }
    std::vector<std::string> missing;
    for (const auto& name : wanted) {
        if (!rowNames.contains(name)) {
            missing.push_back(name);
        }
    }
    if (!missing.empty()) {
        // The set delivers the names in plain string order; this puts them in the order a user
        // expects in the message.
        std::ranges::sort(missing, [](const std::string& a, const std::string& b) {
            return text::compareLocalizedStandard(a, b) < 0;
        });
        std::string listed;
        for (const auto& name : missing) {
            listed += (listed.empty() ? "" : ", ") + name;
        }
        return Outcome::failed("Missing export recipes in this session: " + listed);
    }
    std::vector<ExportRecipeUIRow> changes;
    for (const auto& row : rows) {
        if (row.isChecked != wanted.contains(row.name)) {
            changes.push_back(row);
        }
    }
    // A list that already matches is left without bringing the application forward.
    if (changes.empty()) {
        return Outcome::done();
    }
    platform::Clock& clock = context_.runner().clock();
    if (!context_.toolPanels().isActiveApplication(application.processID)) {
        context_.workspace().activate(application.processID);
        for (int check = 0; check < exportRecipeActivationChecks; ++check) {
            if (context_.toolPanels().isActiveApplication(application.processID)) {
                break;
            }
            clock.sleepFor(activationInterval);
        }
    }
    const auto& walker = context_.accessibilityWalker();
    for (const auto& change : changes) {
        const std::int64_t desired = wanted.contains(change.name) ? 1 : 0;
        // A press flips the box whatever its state, so the value is read once more just before; a
        // box that has meanwhile reached the wanted state would be flipped back.
        if (walker.integerAttribute("AXValue", change.checkbox) == desired) {
            continue;
        }
        (void)walker.accessibility().performAction(change.checkbox, "AXPress");
        if (context_.toolPanels().waitForCheckBoxValue(change.checkbox, desired)) {
            continue;
        }
        // A press the check box ignored: a click at its centre, but only where it really is
        // the check box under the pointer. An unconfirmed change does not stop the others.
        const auto reread = exportRecipeRows(application, false);
        // The list may have been redrawn since it was first read, so the row is found again by
        // name and clicked through its new element, provided it still shows the wrong state.
        const auto row = std::ranges::find(reread, change.name, &ExportRecipeUIRow::name);
        if (row != reread.end() && row->isChecked != (desired == 1) &&
            context_.toolPanels().clickElementIfHit(row->checkbox, application)) {
            (void)context_.toolPanels().waitForCheckBoxValue(row->checkbox, desired);
        }
    }
    const auto verified = exportRecipeRows(application, false);
    std::set<std::string> verifiedNames;
    std::set<std::string> checkedNames;
    for (const auto& row : verified) {
        verifiedNames.insert(row.name);
        if (row.isChecked) {
            checkedNames.insert(row.name);
        }
    }
    // The names must equal those of the first read as well. If an unticked row has vanished from
    // the list, the ticked set alone would match although the list is no longer the one planned
    // for.
    if (verifiedNames == rowNames && checkedNames == wanted) {
        return Outcome::done();
    }
    return Outcome::failed("Capture One did not confirm the requested recipe selection.");
}

// Returns nothing on success. Only a list that was not found earns a second attempt, after the
// Export tab has been shown; other failures are returned at once.
std::optional<std::string> CaptureOneExportRecipes::applySavedExportRecipes(
    const std::vector<std::string>& recipeNames) {
    const auto names = uniqueTrimmedNames(recipeNames);
    if (names.empty()) {
        return std::string(nothingToApply);
    }
    const auto application = context_.runningCaptureOneApplication();
    const auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!application || !bundleIdentifier) {
        return std::string(captureOneNotRunningMessage);
    }
    (void)automation_.ensureAutomationAccess(*bundleIdentifier, true);
    // Without this permission the row reader returns nothing, which would look like a closed tab
    // and give the user the wrong advice.
    if (!context_.accessibilityWalker().accessibility().isProcessTrusted()) {
        return "Allow Accessibility access for Lumora to restore the checked recipes.";
    }
    auto outcome = restoreCheckedExportRecipes(names, *application);
    if (outcome.kind == ExportRecipeRestoreOutcome::Kind::listNotFound) {
        (void)showExportToolTab(*bundleIdentifier);
        outcome = restoreCheckedExportRecipes(names, *application);
        if (outcome.kind == ExportRecipeRestoreOutcome::Kind::listNotFound) {
            return "Open the Export tool tab in Capture One and show the saved recipes, then try "
                   "Apply again.";
        }
    }
    // A finished restore carries no message, so passing it on signals success.
    return outcome.message;
}

// A missing reply counts as false. The callers here ignore the result and judge by whether the
// list can be read afterwards.
bool CaptureOneExportRecipes::showExportToolTab(std::string_view bundleIdentifier) const {
    auto reply = context_.runAppleScript(scripts::showExportToolTabScript(bundleIdentifier), 1);
    return reply && text::trimmedWhiteSpace(*reply) == "OK";
}

}  // namespace lumora
