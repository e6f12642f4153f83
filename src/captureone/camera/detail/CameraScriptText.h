#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/runner/Script.h"

// Assembly of the camera templates: the `tell` block around the body lines, the arguments
// every template carries, and small pieces of AppleScript text.
namespace lumora::scripts::detail {

// The body lines (already indented one level) inside `tell application id`, with the
// arguments "bundleIdentifier" and, when given, "documentID".
Script cameraScript(std::string_view templateName, std::string_view bundleIdentifier,
                    const std::optional<std::string>& documentID, std::vector<std::string> lines);

// The lines of a block indented by `levels` levels, as one text.
std::string indentedBy(std::string_view lines, int levels);

// The lines that bind `docRef` (see documentReferenceScript), indented one level.
std::string documentLines(const std::optional<std::string>& documentID,
                          std::string_view fallbackLine);

// Inside `try`, `set <variable> to <expression>`: a value that cannot be read leaves the
// variable as it was.
void appendGuardedRead(std::vector<std::string>& lines, std::string_view variable,
                       std::string_view expression, int level = 1);

// `theISO`, `theShutter` and `theAperture` emptied and then read from the camera held in the
// script variable, each on its own so that one unreadable value leaves the others.
void appendExposureReads(std::vector<std::string>& lines, std::string_view cameraVariable,
                         int level = 1);

// `camRef` bound to the document's camera ("NO_CAMERA" without one), then its identifier and
// name in `camID` and `camName`.
void appendActiveCameraLines(std::vector<std::string>& lines);

}  // namespace lumora::scripts::detail
