#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/camera/CaptureOneCameraScripts.h"
#include "captureone/runner/Script.h"

// What the templates of the guide, overlay and style tools share.
namespace lumora::detail {

// An AppleScript boolean literal.
std::string appleScriptBoolean(bool value);

// The leading lines (set before the application is addressed), then `tell application id`, the
// guard that answers `noDocumentReply` without documents, the camera selection on the current
// document (arguments "selectCamera" and "selectCameraFailOnError") and the body.
Script documentToolScript(std::string_view templateName, std::string_view bundleIdentifier,
                          const std::optional<scripts::CameraSelection>& cameraSelection,
                          std::vector<std::string> leadingLines,
                          const std::vector<std::string>& body,
                          std::string_view noDocumentReply = "NO_DOCUMENT");

// Finds a tool in one tool tab: `toolVariable` is set to missing value, then to the tab's
// first tool whose id is the tool's name, else whose id is "Tools_" and the name, else whose
// name is the name, each tried inside its own `try`. Each line starts with `indent`.
std::vector<std::string> toolLookupLines(std::string_view tabVariable,
                                         std::string_view toolVariable, std::string_view toolName,
                                         std::string_view indent);

}  // namespace lumora::detail
