#pragma once

#include <array>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// A resource's bytes, or why they could not be read.
using ScripterResourceBytes = std::expected<std::string, std::string>;
// A file of the application's "ScripterDefaults" resources by name; none when the application
// has no such resource. Tests replace it.
using ScripterResourceLookup =
    std::function<std::optional<ScripterResourceBytes>(std::string_view name)>;

// The five default scripts, in the order they fill empty slots, and the support helper that
// Capture One runs after each capture while Auto Export Latest Capture is on.
inline constexpr std::array<std::string_view, 5> scripterDefaultScriptNames = {
    "New Capture Folder.applescript",    "New Capture Subfolder.applescript",
    "Filter by Adjustment.applescript",  "Auto Export Latest Capture.applescript",
    "Rename Before Counter.applescript",
};
inline constexpr std::string_view scripterSupportScriptName =
    "Auto Export Latest Capture Helper.scpt";

// The resources built into the application.
ScripterResourceLookup embeddedScripterResources();
// The same as bytes built in, by name; none for a name that is not one of the six.
std::optional<std::string_view> embeddedScripterResource(std::string_view name);
// The six scripts built in, by name.
std::map<std::string, std::string, std::less<>> embeddedScripterScripts();

}  // namespace lumora
