#include "sim/capture/detail/WorkflowHandlerSupport.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "sim/SimulatedCaptureOne.h"
#include "text/Text.h"

namespace lumora::sim::detail {

double workflowUptime(const SimulatedCaptureOneState& state) {
    return state.clock != nullptr ? state.clock->uptime() : 0;
}

namespace {

// What the registered capture-done script writes once Capture One lists a new capture.
void runCaptureDoneScript(SimulatedCaptureOneState& state,
                          const std::filesystem::path& capturedFile) {
    if (!state.captureDoneScript) {
        return;
    }
    if (state.captureDoneScriptEffect) {
        state.captureDoneScriptEffect(state, *state.captureDoneScript, capturedFile);
    }
    if (!state.captureDonePayloadFile || state.clock == nullptr) {
        return;
    }
    const std::chrono::duration<double> finishedAt = state.clock->now().time_since_epoch();
    const nlohmann::json payload = {{"rawFilePath", capturedFile.string()},
                                    {"finishedAt", finishedAt.count()}};
    // Written once the state is unlocked: the script runs in its own process, and its write
    // to the disk holds up no one asking Capture One something meanwhile.
    state.captureDoneReports.push_back({*state.captureDonePayloadFile, payload.dump()});
}

}  // namespace

void registerDueCaptures(SimulatedCaptureOneState& state, SimulatedDocument& document) {
    const auto lastBefore = document.captureState.lastCapturedFile;
    document.captureState.registerDueCaptures(workflowUptime(state));
    if (const auto& last = document.captureState.lastCapturedFile; last && last != lastBefore) {
        runCaptureDoneScript(state, *last);
    }
}

bool fileExists(const std::filesystem::path& file) {
    std::error_code error;
    return !file.empty() && std::filesystem::exists(file, error);
}

}  // namespace lumora::sim::detail
