/*
 * Answers three overlay scripts from the overlay and tool fields of the simulated state, so a
 * setting written by one script is what the next one reads. Each handler looks for a document
 * first and leaves the state alone when it finds none. Reading and applying report failure as
 * reply text, while showing the tool raises a script error.
 */
#include "sim/adjust/SimulatedOverlayHandlers.h"

#include <filesystem>

#include "captureone/adjust/OverlayScripts.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/accessibility/SimulatedTools.h"

namespace lumora::sim {

namespace {

namespace names = scripts::templates;

// The reply has a fixed order, one value per line: enabled, follow crop, image path. An empty path
// still leaves the line break before it, so the reply keeps its three parts.
SimulatedReply overlaySettings(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (toolScriptDocument(state, script) == nullptr) {
        return SimulatedReply::returning("NO_DOCUMENT");
    }
    const SimulatedOverlay& overlay = state.tools.overlay;
    return SimulatedReply::returning(replyBoolean(overlay.enabled) + "\n" +
                                     replyBoolean(overlay.followCrop) + "\n" + overlay.imagePath);
}

// An image Capture One cannot open is refused and leaves the rest untouched.
SimulatedReply applyOverlay(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (toolScriptDocument(state, script) == nullptr) {
        return SimulatedReply::returning("NO_DOCUMENT");
    }
    SimulatedOverlay& overlay = state.tools.overlay;
    const std::string imagePath = script.textArgument("imagePath").value_or("");
    std::error_code error;
    // This check stands before the first assignment, which is what keeps a refused call from
    // changing anything. An empty path passes and clears the image. With the error code overload a
    // failed lookup counts as no regular file instead of throwing.
    if (!imagePath.empty() && !std::filesystem::is_regular_file(imagePath, error)) {
        return SimulatedReply::returning("PATH_FAILED:The file “" + imagePath +
                                         "” couldn’t be opened.");
    }
    overlay.imagePath = imagePath;
    // Missing arguments count as false, so a script that passes just an image path also turns the
    // overlay and follow crop off.
    overlay.followCrop = script.booleanArgument("followCrop").value_or(false);
    overlay.enabled = script.booleanArgument("visible").value_or(false);
    return SimulatedReply::returning("OK");
}

// `current document` fails without documents; the tool is always in one of the tabs.
SimulatedReply showOverlayTool(SimulatedCaptureOneState& state, const platform::Script&) {
    if (state.currentDocument() == nullptr) {
        return SimulatedReply::raising("Can’t get current document.", -1728);
    }
    // With toolsStayHiddenWhenShown set, the reply is still OK although neither flag changes; the
    // state tells whether the tool appeared, the reply does not.
    if (!state.tools.toolsStayHiddenWhenShown) {
        state.tools.toolsVisible = true;
        state.tools.overlayToolShown = true;
    }
    return SimulatedReply::returning("OK");
}

}  // namespace

void registerOverlayHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::overlaySettings), overlaySettings);
    registry.add(std::string(names::applyOverlay), applyOverlay);
    registry.add(std::string(names::showOverlayTool), showOverlayTool);
}

}  // namespace lumora::sim
