#pragma once

#include <string_view>

#include "captureone/runner/Script.h"

namespace lumora::scripts {

namespace templates {
inline constexpr std::string_view registerCaptureDoneScript = "registerCaptureDoneScript";
}  // namespace templates

// Makes Capture One run the script file (argument "scriptPath", a POSIX path) after every
// capture and answers the capture done script it now has, as text.
Script registerCaptureDoneScriptScript(std::string_view bundleIdentifier,
                                       std::string_view scriptPath);

}  // namespace lumora::scripts
