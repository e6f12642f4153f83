#pragma once

#include <string_view>

#include "captureone/runner/Script.h"

// The script template that lists the export recipes enabled in Capture One's current document.
// It takes the bundle identifier of the running Capture One (argument "bundleIdentifier").

namespace lumora::scripts {

namespace templates {
inline constexpr std::string_view enabledExportRecipeNames = "enabledExportRecipeNames";
}  // namespace templates

// "OK", a linefeed and the enabled recipes' names one per line (blank names left out);
// "ERROR:NO_DOCUMENT" without a current document.
Script enabledExportRecipeNamesScript(std::string_view bundleIdentifier);

}  // namespace lumora::scripts
