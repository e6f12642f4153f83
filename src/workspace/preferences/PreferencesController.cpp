/*
 * Writes single preferences into the settings record and reports the result on the status line.
 * The menu setters go through store(), which shows a failed save itself, so each adds its
 * confirmation only when store() returns true. Window mode and dock edge are also announced
 * through the notification center, since the windows must lay themselves out again. The two panel
 * selectors bypass store() and confirm nothing.
 */
#include "workspace/preferences/PreferencesController.h"

#include <string>
#include <string_view>

#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"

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
    // Reached only by a value outside the enumerators, which the switch lets through.
    return "Set";
}

// The mode travels as its raw text under modeUserInfoKey, so a receiver has to look for a string
// there and not for the enumeration.
platform::Notification windowNotification(std::string_view name, std::any object,
                                          WindowStackingMode mode) {
    return platform::Notification{
        .name = std::string(name),
        .object = std::move(object),
        .userInfo = {{std::string(notifications::modeUserInfoKey), std::string(toRawValue(mode))}},
    };
}

// Tells the strip windows that the window behaviour (or the edge) changed.
void postWindowSettingsChange(platform::NotificationCenter& center, WindowStackingMode mode) {
    // The object is left empty: this notification names no strip, unlike the stacking mode one,
    // which carries sender_.
    center.post(windowNotification(notifications::windowSettingsDidChange, {}, mode));
}

}  // namespace

bool PreferencesController::store(const std::function<void(OrvoSettings&)>& change,
                                  std::string_view what) {
    // A failed write has put the record back as it is saved.
    return !showFailedSave(context_, settings_.changeAndStore(change), what);
}

// `what` has to be worded the same for the failed try and the later one, because the line now
// shown is checked against it. After a success showFailedSave has nothing to report and the result
// is false.
bool PreferencesController::showUnsavedChange(const std::expected<void, std::string>& outcome,
                                              std::string_view what) {
    // Saved after all: the line, live reads following its outcome or not, no longer says it
    // was not.
    if (outcome && saysCouldNotSave(context_.shownOutcome(), what)) {
        context_.showStatus("Saved " + std::string(what), StatusKind::confirmation);
    }
    return showFailedSave(context_, outcome, what);
}

PreferencesController::PreferencesController(const WorkspaceContext& context,
                                             platform::NotificationCenter& notificationCenter,
                                             SettingsAccess settings, std::any sender)
    : context_(context),
      notificationCenter_(notificationCenter),
      settings_(std::move(settings)),
      sender_(std::move(sender)) {}

void PreferencesController::postWindowStackingModeChange(WindowStackingMode mode) {
    // Two notifications go out for one mode change, the general one first and then the one that
    // names this strip.
    postWindowSettingsChange(notificationCenter_, mode);
    notificationCenter_.post(
        windowNotification(notifications::windowStackingModeDidChange, sender_, mode));
}

void PreferencesController::setWindowStackingMode(WindowStackingMode mode) {
    // With no refusal installed every mode is accepted. A refused one returns before the store and
    // before both notifications.
    if (refusal_) {
        if (auto reason = refusal_(mode)) {
            context_.showStatus(std::move(*reason));
            return;
        }
    }
    // Both fields change in one store, so a failed write takes them back together and the record
    // never holds the new mode beside the old keepAboveOtherWindows.
    if (store(
            [mode](OrvoSettings& settings) {
                settings.windowStackingMode = mode;
                settings.keepAboveOtherWindows = false;
            },
            "the window behavior")) {
        context_.showStatus("Window behavior: " + std::string(menuTitle(mode)));
    }
    // The application shell also calls this when it presents the strip, with the mode it
    // already holds: the windows lay themselves out on every call, changed or not.
    postWindowStackingModeChange(mode);
}

void PreferencesController::setDockEdge(DockEdge edge) {
    if (store([edge](OrvoSettings& settings) { settings.dockEdge = edge; }, "the dock position")) {
        context_.showStatus("Dock position: " + std::string(menuTitle(edge)));
    }
    // The notification carries a window mode and not the edge, so the current mode is read back
    // from the settings to fill it.
    postWindowSettingsChange(notificationCenter_, settings_.read().windowStackingMode);
}

void PreferencesController::setThemeColor(ThemeColor theme) {
    // The Capture One accent is shown as orange and stored as such.
    const auto stored = theme == ThemeColor::captureOne ? ThemeColor::orange : theme;
    if (store([stored](OrvoSettings& settings) { settings.themeColor = stored; },
              "the theme color")) {
        // The line names the stored color: choosing captureOne is confirmed with the title of
        // orange.
        context_.showStatus("Theme color: " + std::string(title(stored)));
    }
}

void PreferencesController::setAppLanguage(AppLanguage language) {
    if (store([language](OrvoSettings& settings) { settings.appLanguage = language; },
              "the language")) {
        context_.showStatus("Language: " + std::string(title(language)));
    }
}

void PreferencesController::setSlotLabelStyle(SetSlotLabelStyle style) {
    if (store(
            [style](OrvoSettings& settings) {
                // The record keeps this style as text, so the enumeration is turned into its raw
                // value; the status line uses the readable title instead.
                settings.slotLabelStyle = std::string(toRawValue(style));
            },
            "the Set indicator")) {
        context_.showStatus("Set indicator: " + std::string(setIndicatorTitle(style)));
    }
}

void PreferencesController::selectUtilityPanel(UtilityPanel panel) {
    settings_.changeAndTryStore(
        [panel](OrvoSettings& settings) { settings.selectedUtilityPanel = panel; });
}

void PreferencesController::selectSessionPanel(SessionPanel panel) {
    settings_.changeAndTryStore([panel](OrvoSettings& settings) {
        // The choice passes through selectableSessionPanel first, so the stored panel can differ
        // from the one asked for.
        settings.selectedSessionPanel = selectableSessionPanel(panel);
    });
}

}  // namespace lumora
