/*
 * Helpers that pick the document a script means, read or spend clock time, and register captures
 * that are due. The clock is optional: without one, uptime is 0 and a delay returns at once.
 */
#include "sim/detail/WorkflowHandlerSupport.h"

#include "sim/SimulatedCaptureOne.h"
#include "text/Text.h"

namespace lumora::sim::detail {

SimulatedDocument* boundWorkflowDocument(SimulatedCaptureOneState& state,
                                         const platform::Script& script) {
    // Trimmed before the empty test, so a documentID of only spaces means the current document, as
    // a missing one does.
    const std::string identifier =
        text::trimmedWhiteSpace(script.textArgument("documentID").value_or(""));
    if (identifier.empty()) {
        return state.currentDocument();
    }
    return state.document(identifier);
}

double workflowUptime(const SimulatedCaptureOneState& state) {
    return state.clock != nullptr ? state.clock->uptime() : 0;
}

void workflowDelay(SimulatedCaptureOneState& state, double seconds) {
    if (state.clock != nullptr) {
        state.clock->sleepFor(seconds);
    }
}

void registerDueCaptures(SimulatedCaptureOneState& state, SimulatedDocument& document) {
    document.captureState.registerDueCaptures(workflowUptime(state));
}

bool fileExists(const std::filesystem::path& file) {
    std::error_code error;
    return !file.empty() && std::filesystem::exists(file, error);
}

}  // namespace lumora::sim::detail
