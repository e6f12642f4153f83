#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ScriptExecutor.h"

namespace lumora::sim {

struct SimulatedCaptureOneState;
struct SimulatedDocument;

// Shared by the capture, album, selection and export handlers.
namespace detail {

// The document a script binds `docRef` to: the one with the trimmed identifier in the
// argument "documentID" (none when it is not open), else the current one.
SimulatedDocument* boundWorkflowDocument(SimulatedCaptureOneState& state,
                                         const platform::Script& script);

// The application's uptime (0 without a clock) and its `delay`.
double workflowUptime(const SimulatedCaptureOneState& state);
void workflowDelay(SimulatedCaptureOneState& state, double seconds);

// Lets the document register captures whose time has come.
void registerDueCaptures(SimulatedCaptureOneState& state, SimulatedDocument& document);

bool fileExists(const std::filesystem::path& file);

}  // namespace detail

}  // namespace lumora::sim
