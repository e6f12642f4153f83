#pragma once

#include <string_view>

// In-process notification names, one constant shared by poster and observer.
namespace lumora::notifications {

// The dock edge or the window behaviour changed. No sender; user info "mode" holds the raw text
// of the current WindowStackingMode.
inline constexpr std::string_view windowSettingsDidChange = "LumoraWindowSettingsDidChange";
// The window behaviour changed (posted right after windowSettingsDidChange). Sender: the view
// model; user info "mode" holds the raw text of the new WindowStackingMode.
inline constexpr std::string_view windowStackingModeDidChange = "LumoraWindowStackingModeDidChange";
// The session workflow mode changed or the current settings were cleared. Sender: the view
// model.
inline constexpr std::string_view multiWindowDidChange = "LumoraMultiWindowDidChange";
// The strip's close control asks for the main window to close. No sender.
inline constexpr std::string_view closeMainWindowRequested = "LumoraCloseMainWindowRequested";

// The file store's own two change notifications are declared with the store.

// The user-info key of the window notifications.
inline constexpr std::string_view modeUserInfoKey = "mode";

}  // namespace lumora::notifications
