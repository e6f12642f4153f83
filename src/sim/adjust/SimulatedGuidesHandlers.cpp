/*
 * Answers the guide scripts from the same state the Guides tool shows and edits. Each handler
 * first gets the document through toolScriptDocument, which also runs the script's selection, and
 * replies NO_DOCUMENT without touching the guides when there is none. Reading gives settings and
 * rows as text; resetting and making share one handler that replaces the rows.
 */
#include "sim/adjust/SimulatedGuidesHandlers.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "captureone/adjust/GuidePreset.h"
#include "captureone/adjust/GuideScripts.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/accessibility/SimulatedTools.h"

namespace lumora::sim {

namespace {

namespace names = scripts::templates;

// These words must match the names in the Guides tool's label table, or a pop-up would show the
// raw word.
constexpr std::array<std::string_view, 4> edgeWords = {"top", "bottom", "left", "right"};
constexpr std::array<std::string_view, 5> unitWords = {"pixels", "inches", "millimeters",
                                                       "centimeters", "percent"};

// A real number as AppleScript writes it: whole numbers with ".0".
std::string realText(double value) {
    // Writes 12 as 12.0 and leaves 2.5 as 2.5.
    if (std::fabs(value - std::round(value)) < 1e-9 && std::fabs(value) < 1e15) {
        return fmt::format("{:.1f}", value);
    }
    return fmt::format("{}", value);
}

// Replies with visibility, crop following and colour on a line each, then one line per guide with
// tabs between edge, units and distance, such as top, pixels, 10.0. Without guides the reply ends
// after the colour's newline.
SimulatedReply guideSettings(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (toolScriptDocument(state, script) == nullptr) {
        return SimulatedReply::returning("NO_DOCUMENT");
    }
    const SimulatedGuides& guides = state.tools.guides;
    std::string reply = replyBoolean(guides.visible) + "\n" + replyBoolean(guides.followCrop) +
                        "\n" + std::to_string(guides.color) + "\n";
    for (std::size_t index = 0; index < guides.rows.size(); ++index) {
        const SimulatedGuideRow& row = guides.rows[index];
        reply +=
            (index > 0 ? "\n" : "") + row.edge + "\t" + row.units + "\t" + realText(row.distance);
    }
    return SimulatedReply::returning(reply);
}

// `reset`, the three settings and, for makeGuides, the guides in order. A guide whose words
// the dictionary does not know stops the script inside its `try` block, as Capture One
// raises on a bad enumeration value.
SimulatedReply resetAndMakeGuides(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (toolScriptDocument(state, script) == nullptr) {
        return SimulatedReply::returning("NO_DOCUMENT");
    }
    SimulatedGuides& guides = state.tools.guides;
    // The old guides go before the arguments are checked, so a later failure does not bring them
    // back. Missing settings become false or 0.
    guides.rows.clear();
    guides.visible = script.booleanArgument("visible").value_or(false);
    guides.followCrop = script.booleanArgument("followCrop").value_or(false);
    if (!state.tools.guideColorIgnored) {
        guides.color = static_cast<int>(script.integerArgument("color").value_or(0));
    }
    const auto edges = script.listArgument("guideEdges").value_or(std::vector<std::string>{});
    const auto units = script.listArgument("guideUnits").value_or(std::vector<std::string>{});
    const auto distances =
        script.listArgument("guideDistances").value_or(std::vector<std::string>{});
    for (std::size_t index = 0; index < edges.size(); ++index) {
        // A default row is added before its values are checked and stays when they fail. For the
        // edges top and middle, guide 1 is set, guide 2 remains a default row, the reply names
        // guide 2, and later guides are not made.
        guides.rows.push_back({});
        const auto distance =
            index < distances.size() ? guideDecimalNumber(distances[index]) : std::nullopt;
        if (std::ranges::find(edgeWords, edges[index]) == edgeWords.end() ||
            index >= units.size() ||
            std::ranges::find(unitWords, units[index]) == unitWords.end() || !distance) {
            return SimulatedReply::returning(
                fmt::format("GUIDES_FAILED:Can’t set guide {} to that value.", index + 1));
        }
        guides.rows.back() = SimulatedGuideRow{edges[index], units[index],
                                               *distance + state.tools.guideDistanceSettleOffset};
    }
    return SimulatedReply::returning("OK");
}

// Selecting the tab and expanding the tool show it; a tool scrolled out of view stays there.
SimulatedReply showGuidesTool(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (toolScriptDocument(state, script) == nullptr) {
        return SimulatedReply::returning("NO_DOCUMENT");
    }
    // The reply is OK either way, so a caller has to look at the tools to learn whether the tool
    // appeared.
    if (!state.tools.toolsStayHiddenWhenShown) {
        state.tools.toolsVisible = true;
        state.tools.guidesToolShown = true;
    }
    return SimulatedReply::returning("OK");
}

}  // namespace

// Reset and make use the same handler; without guide edges its loop adds no rows.
void registerGuideHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::guideSettings), guideSettings);
    registry.add(std::string(names::resetGuides), resetAndMakeGuides);
    registry.add(std::string(names::makeGuides), resetAndMakeGuides);
    registry.add(std::string(names::showGuidesTool), showGuidesTool);
}

}  // namespace lumora::sim
