#pragma once

#include <any>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/SettingsEnumerations.h"
#include "workspace/SettingsAccess.h"

namespace lumora {

namespace platform {
class NotificationCenter;
}
class WorkspaceContext;

// The settings the menus, the preferences window and the strip's panel selectors change: each
// is stored at once; the menu settings confirm the new value on the status line.
class PreferencesController {
public:
    // `sender` is the strip the window notifications name as their object.
    PreferencesController(const WorkspaceContext& context,
                          platform::NotificationCenter& notificationCenter, SettingsAccess settings,
                          std::any sender);

    // A mode the refusal gives a reason for is neither stored nor applied: the status line
    // says the reason, and the windows stay as they are.
    void setWindowStackingMode(WindowStackingMode mode);
    // Why a window behaviour cannot take effect here (System Tray with no tray), or none.
    using WindowBehaviorRefusal =
        std::function<std::optional<std::string>(WindowStackingMode mode)>;
    void setWindowBehaviorRefusal(WindowBehaviorRefusal refusal) { refusal_ = std::move(refusal); }
    void setDockEdge(DockEdge edge);
    void setThemeColor(ThemeColor theme);
    void setAppLanguage(AppLanguage language);
    void setSlotLabelStyle(SetSlotLabelStyle style);
    void selectUtilityPanel(UtilityPanel panel);
    void selectSessionPanel(SessionPanel panel);

    // Says on the status line that a change kept outside the settings record (a first-run
    // flag, the update check setting) was not saved, naming it as `what`; true then. Saved
    // where the line still says it was not, the line says it is.
    bool showUnsavedChange(const std::expected<void, std::string>& outcome, std::string_view what);

private:
    // Stores the change, or says why it could not and leaves the saved value; true when stored.
    bool store(const std::function<void(OrvoSettings&)>& change, std::string_view what);
    void postWindowStackingModeChange(WindowStackingMode mode);

    const WorkspaceContext& context_;
    platform::NotificationCenter& notificationCenter_;
    SettingsAccess settings_;
    std::any sender_;
    WindowBehaviorRefusal refusal_;
};

}  // namespace lumora
