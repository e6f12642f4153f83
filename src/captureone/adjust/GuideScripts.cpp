/*
 * Builds the AppleScript texts that read, reset and rebuild the guides or bring the Guides tool
 * into view, and turns their replies into settings or user messages. The builders assemble a body
 * line by line, indented one level for the application's `tell` block, and hand it to guideScript
 * for the shared frame. Script and C++ meet only in the reply text: the markers returned in the
 * bodies are the words the functions at the end compare with, so both must change together. The
 * settings reply is read by position, with three fixed lines before the guide rows.
 */
#include "captureone/adjust/GuideScripts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "captureone/adjust/GuidePreset.h"
#include "captureone/runner/detail/ReplyLines.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "captureone/runner/detail/ToolScriptLines.h"
#include "text/Text.h"

namespace lumora::scripts {

namespace {

// `tell application id`, the document guard and the camera selection, then the body.
Script guideScript(std::string_view templateName, std::string_view bundleIdentifier,
                   const std::optional<CameraSelection>& cameraSelection,
                   const std::vector<std::string>& body) {
    // The empty list is the slot where applyOverlayScript passes its variable assignments; guide
    // scripts write their values straight into the body.
    return detail::documentToolScript(templateName, bundleIdentifier, cameraSelection, {}, body);
}

// Always six decimals with a point and no exponent: 12.5 becomes "12.500000" and 0.0000001 becomes
// "0.000000". A distance read back can therefore differ slightly from the one passed in.
std::string distanceText(double distance) {
    return fmt::format("{:.6f}", distance);
}

// The reset, the settings and, when there are any, the guides; one level inside the
// application's `tell` block.
std::vector<std::string> resetBody(bool visible, bool followCrop, int color,
                                   const std::vector<GuideScriptLine>& guides) {
    // Each step has its own `try` and prefix, so the reply tells which one failed. Nothing is
    // rolled back: after "APPLY_FAILED:" the reset has already happened. The reset must stay
    // first, since the guides made further down are addressed from number 1.
    std::vector<std::string> lines = {
        "    tell guide settings of current document",
        "        try",
        "            reset",
        "        on error errMsg",
        "            return \"RESET_FAILED:\" & errMsg",
        "        end try",
        "        try",
        "            set visible to " + detail::appleScriptBoolean(visible),
        "            set follow crop to " + detail::appleScriptBoolean(followCrop),
        "            set color to " + std::to_string(color),
        "        on error errMsg",
        "            return \"APPLY_FAILED:\" & errMsg",
        "        end try",
    };
    // With an empty list the whole block is left out, which is how resetGuidesScript gets its text
    // from the same function.
    if (!guides.empty()) {
        lines.push_back("        try");
        for (std::size_t index = 0; index < guides.size(); ++index) {
            // AppleScript counts from 1, so guides[0] is written to `guide 1`. Each new guide is
            // filled in before the next is made, and the numbering relies on new guides being
            // added at the end.
            const std::string number = std::to_string(index + 1);
            lines.push_back("            make new guide");
            lines.push_back("            set edge of guide " + number + " to " +
                            guides[index].edge);
            lines.push_back("            set units of guide " + number + " to " +
                            guides[index].units);
            lines.push_back("            set distance of guide " + number + " to " +
                            distanceText(guides[index].distance));
        }
        // One handler covers all the guides. If the third cannot be made, the first two stay, and
        // the early return also skips the refresh below.
        lines.push_back("        on error errMsg");
        lines.push_back("            return \"GUIDES_FAILED:\" & errMsg");
        lines.push_back("        end try");
    }
    // The refresh has a `try` without a handler, so a refresh that fails is ignored and the reply
    // is still "OK": the settings themselves have been written by then.
    lines.insert(lines.end(), {
                                  "    end tell",
                                  "    try",
                                  "        refresh current document",
                                  "    end try",
                                  "    return \"OK\"",
                              });
    return lines;
}

// Records the values that resetBody wrote into the text as the script's arguments. Callers must
// give both functions the same three values, or the arguments would no longer describe the text.
void addSettingsArguments(Script& script, bool visible, bool followCrop, int color) {
    script.arguments["visible"] = visible;
    script.arguments["followCrop"] = followCrop;
    script.arguments["color"] = std::int64_t{color};
}

}  // namespace

// Every property has a default and its own `try`, so one that cannot be read is reported as
// "false" or "0" and does not spoil the rest. If a guide fails, the rows collected before it are
// kept. The rows are joined by setting the text item delimiters to a linefeed for the conversion
// and then restoring them, so later conversions are unaffected. A reply may read "true", "false",
// "2", then "top", "pixels" and "120.0" with tabs between them.
Script guideSettingsScript(std::string_view bundleIdentifier,
                           const std::optional<CameraSelection>& cameraSelection) {
    return guideScript(
        templates::guideSettings, bundleIdentifier, cameraSelection,
        {
            "    set guidesVisible to \"false\"",
            "    set guidesFollowCrop to \"false\"",
            "    set guidesColor to \"0\"",
            "    set guideRows to {}",
            "    tell guide settings of current document",
            "        try",
            "            set guidesVisible to visible as string",
            "        end try",
            "        try",
            "            set guidesFollowCrop to follow crop as string",
            "        end try",
            "        try",
            "            set guidesColor to color as string",
            "        end try",
            "        try",
            "            repeat with currentGuide in (get guides)",
            "                set end of guideRows to ((edge of currentGuide) as string) & tab & "
            "((units of currentGuide) as string) & tab & ((distance of currentGuide) as string)",
            "            end repeat",
            "        end try",
            "    end tell",
            "    set savedDelimiters to AppleScript's text item delimiters",
            "    set AppleScript's text item delimiters to linefeed",
            "    set guideText to guideRows as string",
            "    set AppleScript's text item delimiters to savedDelimiters",
            "    return guidesVisible & linefeed & guidesFollowCrop & linefeed & guidesColor & "
            "linefeed & guideText",
        });
}

Script resetGuidesScript(std::string_view bundleIdentifier,
                         const std::optional<CameraSelection>& cameraSelection, bool visible,
                         bool followCrop, int color) {
    Script script = guideScript(templates::resetGuides, bundleIdentifier, cameraSelection,
                                resetBody(visible, followCrop, color, {}));
    addSettingsArguments(script, visible, followCrop, color);
    return script;
}

std::optional<Script> makeGuidesScript(std::string_view bundleIdentifier,
                                       const std::optional<CameraSelection>& cameraSelection,
                                       bool visible, bool followCrop, int color,
                                       const std::vector<GuideScriptLine>& guides) {
    // The words go into the script as terms of the dictionary, so nothing else may pass.
    const bool allWritable = std::ranges::all_of(guides, [](const GuideScriptLine& guide) {
        // The normalizing functions also accept codes and other letter cases, so comparing the
        // result with the input lets only the exact word through: "Top" and "1" both normalize to
        // "top", differ from it and are refused. The finite check keeps "nan" and "inf" out of the
        // script text.
        return normalizedGuideEdge(guide.edge) == guide.edge &&
               normalizedGuideUnit(guide.units) == guide.units && std::isfinite(guide.distance);
    });
    // One unfit guide refuses the whole script instead of being dropped, so the caller never gets
    // a script for fewer guides than it passed.
    if (!allWritable) {
        return std::nullopt;
    }
    Script script = guideScript(templates::makeGuides, bundleIdentifier, cameraSelection,
                                resetBody(visible, followCrop, color, guides));
    addSettingsArguments(script, visible, followCrop, color);
    // Three parallel lists: the same index in each describes the same guide. Distances are stored
    // as the text that stands in the script, not as numbers.
    std::vector<std::string> edges;
    std::vector<std::string> units;
    std::vector<std::string> distances;
    for (const auto& guide : guides) {
        edges.push_back(guide.edge);
        units.push_back(guide.units);
        distances.push_back(distanceText(guide.distance));
    }
    script.arguments["guideEdges"] = std::move(edges);
    script.arguments["guideUnits"] = std::move(units);
    script.arguments["guideDistances"] = std::move(distances);
    return script;
}

Script showGuidesToolScript(std::string_view bundleIdentifier,
                            const std::optional<CameraSelection>& cameraSelection) {
    // Showing the tool settings and turning off auto hide are attempts whose errors are ignored.
    // The two targets start as `missing value`, which after the loop means that no tab held the
    // tool.
    std::vector<std::string> body = {
        "    tell current document",
        "        try",
        "            set visible of tool settings to true",
        "        end try",
        "        try",
        "            set auto hide of tool settings to false",
        "        end try",
        "        if (count of tool tabs) is 0 then return \"NO_TAB\"",
        "        set targetTab to missing value",
        "        set targetTool to missing value",
        "        repeat with candidateTab in tool tabs",
    };
    // The lookup lines run inside the loop over the tabs, hence their deeper indent. The lines
    // after them count on candidateTool being `missing value` when the tab lacks the tool.
    const auto lookup = detail::toolLookupLines("candidateTab", "candidateTool",
                                                captureone_names::guidesToolTitle, "            ");
    body.insert(body.end(), lookup.begin(), lookup.end());
    // A loop variable in AppleScript is a reference to a list item; `contents of` resolves it to
    // the tab itself, so it can be used after the loop. The first match ends the search. The tab
    // is selected before the tool is expanded, so "TOOL_FAILED:" means the tab was already
    // switched.
    body.insert(body.end(), {
                                "            if candidateTool is not missing value then",
                                "                set targetTab to contents of candidateTab",
                                "                set targetTool to candidateTool",
                                "                exit repeat",
                                "            end if",
                                "        end repeat",
                                "        if targetTool is missing value then return \"NO_TOOL\"",
                                "        try",
                                "            set selected of targetTab to true",
                                "        on error errMsg",
                                "            return \"TAB_FAILED:\" & errMsg",
                                "        end try",
                                "        try",
                                "            set expanded of targetTool to true",
                                "        on error errMsg",
                                "            return \"TOOL_FAILED:\" & errMsg",
                                "        end try",
                                "    end tell",
                                "    return \"OK\"",
                            });
    return guideScript(templates::showGuidesTool, bundleIdentifier, cameraSelection, body);
}

}  // namespace lumora::scripts

namespace lumora {

namespace {

constexpr std::string_view noDocument = "Capture One has no open document";
constexpr std::string_view noResponse = "Capture One did not respond";
constexpr std::string_view couldNotApply = "Capture One could not apply the saved guide preset";

}  // namespace

// Gives none only for a blank reply or "NO_DOCUMENT". Any other text yields settings, with
// defaults in place of what does not read.
std::optional<SavedGuidesReference> parseGuideSettingsReply(std::string_view reply) {
    const std::string trimmed = text::trimmedWhiteSpace(reply);
    if (trimmed.empty() || trimmed == "NO_DOCUMENT") {
        return std::nullopt;
    }
    auto lines = detail::replyLines(trimmed);
    // Pads a short reply so that the three fixed lines can be indexed; a missing one then reads as
    // false or as colour 0.
    while (lines.size() < 3) {
        lines.emplace_back();
    }
    SavedGuidesReference settings;
    settings.visible = isTrueText(lines[0]);
    settings.followCrop = isTrueText(lines[1]);
    // Text that is no integer, or a number too large for int such as 3000000000 with 32 bits,
    // gives colour 0.
    const auto color = detail::strictDecimalInteger(text::trimmedWhiteSpace(lines[2]));
    settings.color = color && std::in_range<int>(*color) ? static_cast<int>(*color) : 0;
    // A row needs at least three tab-separated parts and a numeric distance, otherwise it alone is
    // skipped. Edge and units are kept as reported, only trimmed, so makeGuidesScript may still
    // refuse them.
    for (std::size_t index = 3; index < lines.size(); ++index) {
        const auto parts = detail::splitAtSeparator(lines[index], "\t");
        if (parts.size() < 3) {
            continue;
        }
        const auto distance = guideDecimalNumber(text::trimmedWhiteSpace(parts[2]));
        if (!distance) {
            continue;
        }
        settings.guides.push_back(SavedGuideDefinition{
            .edge = text::trimmedWhiteSpace(parts[0]),
            .units = text::trimmedWhiteSpace(parts[1]),
            .distance = *distance,
        });
    }
    return settings;
}

// None means success here, and a missing reply counts the same as a blank one. "RESET_FAILED:",
// "APPLY_FAILED:" and unknown replies share the last message; the detail after the colon is not
// passed on.
std::optional<std::string> guideScriptFailure(const std::optional<std::string>& reply) {
    const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
    if (trimmed.empty()) {
        return std::string(noResponse);
    }
    if (trimmed == "NO_DOCUMENT") {
        return std::string(noDocument);
    }
    if (trimmed == "OK") {
        return std::nullopt;
    }
    if (trimmed.starts_with("GUIDES_FAILED:")) {
        return "Capture One could not create guide rows by script";
    }
    return std::string(couldNotApply);
}

// Works like guideScriptFailure, with a message for each marker of showGuidesToolScript. An
// unknown reply counts as a failure, so a new marker needs its own branch to get a precise
// message.
std::optional<std::string> showGuidesToolFailure(const std::optional<std::string>& reply) {
    const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
    if (trimmed.empty()) {
        return std::string(noResponse);
    }
    if (trimmed == "OK") {
        return std::nullopt;
    }
    if (trimmed == "NO_DOCUMENT") {
        return std::string(noDocument);
    }
    if (trimmed == "NO_TAB") {
        return "Capture One could not find the tool tab containing Guides";
    }
    if (trimmed == "NO_TOOL") {
        return "Capture One could not find the Guides tool";
    }
    if (trimmed.starts_with("TAB_FAILED:")) {
        return "Capture One could not open the tool tab containing Guides";
    }
    if (trimmed.starts_with("TOOL_FAILED:")) {
        return "Capture One could not expand the Guides tool";
    }
    return "Capture One could not prepare the Guides tool";
}

}  // namespace lumora
