#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ScriptExecutor.h"

namespace lumora::sim {

struct SimulatedCaptureOneState;
struct SimulatedDocument;

// Shared by the capture, album, selection and export handlers (with the document binding and
// `delay` of CameraHandlerSupport.h).
namespace detail {

// The application's uptime (0 without a clock).
double workflowUptime(const SimulatedCaptureOneState& state);

// Lets the document register captures whose time has come.
void registerDueCaptures(SimulatedCaptureOneState& state, SimulatedDocument& document);

bool fileExists(const std::filesystem::path& file);

}  // namespace detail

}  // namespace lumora::sim
