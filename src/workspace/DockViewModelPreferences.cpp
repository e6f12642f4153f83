#include <string>
#include <string_view>

#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

// The settings the menus, the preferences window and the strip's panel selectors change: each
// is stored in the published record and written at once; the menu settings confirm the new
// value on the status line.

namespace lumora {

namespace {

std::string_view setIndicatorTitle(SetSlotLabelStyle style) {
    switch (style) {
        case SetSlotLabelStyle::set:
            return "Set";
        case SetSlotLabelStyle::look:
            return "Look";
        case SetSlotLabelStyle::shot:
            return "Shot";
        case SetSlotLabelStyle::cam:
            return "Cam";
    }
    return "Set";
}

platform::Notification windowNotification(std::string_view name, std::any object,
                                          WindowStackingMode mode) {
    return platform::Notification{
        .name = std::string(name),
        .object = std::move(object),
        .userInfo = {{std::string(notifications::modeUserInfoKey), std::string(toRawValue(mode))}},
    };
}

}  // namespace

void postWindowSettingsChange(platform::NotificationCenter& center, WindowStackingMode mode) {
    center.post(windowNotification(notifications::windowSettingsDidChange, {}, mode));
}

void DockViewModel::postWindowStackingModeChange(WindowStackingMode mode) {
    postWindowSettingsChange(notificationCenter_, mode);
    notificationCenter_.post(
        windowNotification(notifications::windowStackingModeDidChange, this, mode));
}

void DockViewModel::setWindowStackingMode(WindowStackingMode mode) {
    modifySettings([mode](OrvoSettings& settings) {
        settings.windowStackingMode = mode;
        settings.keepAboveOtherWindows = false;
    });
    persistSettings();
    publish(&DockViewModelState::statusMessage, "Window behavior: " + std::string(menuTitle(mode)));
    // The application shell also calls this when it presents the strip, with the mode it
    // already holds: the windows lay themselves out on every call, changed or not.
    postWindowStackingModeChange(mode);
}

void DockViewModel::setDockEdge(DockEdge edge) {
    modifySettings([edge](OrvoSettings& settings) { settings.dockEdge = edge; });
    persistSettings();
    publish(&DockViewModelState::statusMessage, "Dock position: " + std::string(menuTitle(edge)));
    postWindowSettingsChange(notificationCenter_, state_.orvoSettings.windowStackingMode);
}

void DockViewModel::setThemeColor(ThemeColor theme) {
    // The Capture One accent is shown as orange and stored as such.
    const auto stored = theme == ThemeColor::captureOne ? ThemeColor::orange : theme;
    modifySettings([stored](OrvoSettings& settings) { settings.themeColor = stored; });
    persistSettings();
    publish(&DockViewModelState::statusMessage, "Theme color: " + std::string(title(stored)));
}

void DockViewModel::setAppLanguage(AppLanguage language) {
    modifySettings([language](OrvoSettings& settings) { settings.appLanguage = language; });
    persistSettings();
    publish(&DockViewModelState::statusMessage, "Language: " + std::string(title(language)));
}

void DockViewModel::setSlotLabelStyle(SetSlotLabelStyle style) {
    modifySettings([style](OrvoSettings& settings) {
        settings.slotLabelStyle = std::string(toRawValue(style));
    });
    persistSettings();
    publish(&DockViewModelState::statusMessage,
            "Set indicator: " + std::string(setIndicatorTitle(style)));
}

void DockViewModel::selectUtilityPanel(UtilityPanel panel) {
    modifySettings([panel](OrvoSettings& settings) { settings.selectedUtilityPanel = panel; });
    persistSettings();
}

void DockViewModel::selectSessionPanel(SessionPanel panel) {
    modifySettings([panel](OrvoSettings& settings) {
        settings.selectedSessionPanel = selectableSessionPanel(panel);
    });
    persistSettings();
}

}  // namespace lumora
