#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/runner/Script.h"

// Choosing a Capture One menu command given as its path of menu titles, menu bar title first.
// Where the bridge cannot press the items through Accessibility it has System Events click the
// same path.

namespace lumora {

// "Adjustments" > "Styles" > "Save Custom Style…" (the last with the single ellipsis character).
const std::vector<std::string>& saveStyleMenuPath();

// The Save Style dialog's title: "Save", "Save As", "Save Style" or "Save Custom Style", trimmed
// and ignoring case.
bool isSaveStyleDialogTitle(const std::optional<std::string>& title);

// The System Events `click` line for a menu path; none for fewer than two titles.
std::optional<std::string> systemEventsMenuClickLine(const std::vector<std::string>& menuPath);

namespace scripts {

namespace templates {
inline constexpr std::string_view systemEventsMenuClick = "systemEventsMenuClick";
}  // namespace templates

// Activates Capture One (argument "bundleIdentifier") and has System Events click the path
// (argument "menuPath") in its process (argument "processName"): "OK", "NO_ACCESSIBILITY",
// "NO_PROCESS" or "MENU_FAILED:" with the error. None for fewer than two titles.
std::optional<Script> systemEventsMenuClickScript(std::string_view processName,
                                                  std::string_view bundleIdentifier,
                                                  const std::vector<std::string>& menuPath);

}  // namespace scripts

}  // namespace lumora
