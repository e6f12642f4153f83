#include "sim/capture/detail/WorkflowHandlerSupport.h"

#include "sim/SimulatedCaptureOne.h"
#include "text/Text.h"

namespace lumora::sim::detail {

double workflowUptime(const SimulatedCaptureOneState& state) {
    return state.clock != nullptr ? state.clock->uptime() : 0;
}

void registerDueCaptures(SimulatedCaptureOneState& state, SimulatedDocument& document) {
    document.captureState.registerDueCaptures(workflowUptime(state));
}

bool fileExists(const std::filesystem::path& file) {
    std::error_code error;
    return !file.empty() && std::filesystem::exists(file, error);
}

}  // namespace lumora::sim::detail
