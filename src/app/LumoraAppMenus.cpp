/*
 * Ties the application's menus to its behaviour: it assembles the main menu from the current
 * state, hands it to the host, and runs whatever command a chosen item carries. Changes of
 * language, window behavior and dock position go through the primary strip's preferences, after
 * which the menu is rebuilt so that its check marks follow. The menu is a snapshot, so a change to
 * something it shows needs another buildMainMenu call. hasHelperStatusItem_ links the parts: it
 * decides whether hiding is allowed and whether the strip offers a context menu.
 */
#include "app/LumoraApp.h"
#include "window/DockWindowController.h"
#include "workspace/DockViewModel.h"

namespace lumora {

void LumoraApp::buildMainMenu() {
    const auto settings = currentSettings();
    // The qualified name reaches the free function; unqualified, it would find this member
    // function instead.
    mainMenu_ = lumora::buildMainMenu(MainMenuState{
        .windowStackingMode = settings.windowStackingMode,
        .dockEdge = settings.dockEdge,
        .appLanguage = settings.appLanguage,
        .automaticallyChecksForUpdates = services_.updater.automaticallyChecksForUpdates(),
        .canShowAfterHiding = hasHelperStatusItem_,
    });
    services_.host.setMainMenu(mainMenu_);
}

// With a status item installed the list is empty. Otherwise the caller gets its own copy of the
// rebuilt menu.
std::vector<MenuItem> LumoraApp::stripContextMenuItems() {
    if (hasHelperStatusItem_) {
        return {};
    }
    // Built afresh: a dock position chosen a moment ago in the strip's own items, or a language
    // chosen in the preferences, shows its check mark here too.
    buildMainMenu();
    return mainMenu_;
}

void LumoraApp::perform(const MenuItem& item) {
    // Null while there is no strip. The setting commands below then store nothing through it,
    // though the menu is still rebuilt.
    DockViewModel* primary = dockWindowController_ ? &dockWindowController_->viewModel() : nullptr;
    switch (item.command) {
        case MenuCommand::none:
            return;
        case MenuCommand::showAboutPanel:
            showAboutPanel();
            return;
        case MenuCommand::showWelcomeGuide:
            showWelcomeWindow();
            return;
        case MenuCommand::showPreferences:
            showPreferencesWindow();
            return;
        case MenuCommand::checkForUpdates:
            services_.updater.checkForUpdates();
            return;
        case MenuCommand::toggleAutomaticUpdateChecks: {
            // The updater is switched even without a strip; only passing on the outcome needs the
            // strip's preferences. The rebuild then asks the updater again, so the check mark
            // shows what it reports.
            const auto saved = services_.updater.setAutomaticallyChecksForUpdates(
                !services_.updater.automaticallyChecksForUpdates());
            if (primary) {
                primary->preferences().showUnsavedChange(saved, "automatic update checks");
            }
            buildMainMenu();
            return;
        }
        case MenuCommand::setAppLanguage:
            // The item carries the choice as raw text. Text that matches no language yields no
            // value, and then neither the setting nor the menu is touched; the two cases below
            // work the same way.
            if (auto language = fromRawValue(AppLanguage{}, item.representedValue)) {
                if (primary) {
                    primary->preferences().setAppLanguage(*language);
                }
                buildMainMenu();
            }
            return;
        case MenuCommand::setWindowStackingMode:
            if (auto mode = fromRawValue(WindowStackingMode{}, item.representedValue)) {
                if (primary) {
                    primary->preferences().setWindowStackingMode(*mode);
                }
                buildMainMenu();
            }
            return;
        case MenuCommand::setDockEdge:
            if (auto edge = fromRawValue(DockEdge{}, item.representedValue)) {
                if (primary) {
                    primary->preferences().setDockEdge(*edge);
                }
                buildMainMenu();
            }
            return;
        case MenuCommand::loadSavedProfile:
            if (primary) {
                primary->presets().promptLoadSavedPreset();
            }
            return;
        case MenuCommand::saveCurrentProfile:
            if (primary) {
                primary->presets().promptSaveCurrentPreset();
            }
            return;
        case MenuCommand::hideApplication:
            // Whatever still asks for it (a shortcut of an older menu): nothing would bring
            // Lumora back.
            if (!hasHelperStatusItem_) {
                return;
            }
            services_.host.hideApplication();
            applicationDidHide();
            return;
        case MenuCommand::terminate:
            // The result is ignored because a quit may end in hiding or be declined, and neither
            // needs more work here.
            requestTermination(QuitReason::userRequest);
            return;
        case MenuCommand::undo:
        case MenuCommand::redo:
        case MenuCommand::cut:
        case MenuCommand::copy:
        case MenuCommand::paste:
        case MenuCommand::selectAll:
            services_.host.sendEditCommand(item.command);
            return;
        case MenuCommand::closeFrontWindow:
            closeFrontWindow();
            return;
        case MenuCommand::contactSupport:
            contactSupport();
            return;
        case MenuCommand::reportBug:
            reportBug();
            return;
        case MenuCommand::showBannerFromStatusItem:
            showBannerFromStatusItem();
            return;
        case MenuCommand::hideBannerFromStatusItem:
            hideBannerFromStatusItem();
            return;
        case MenuCommand::quitFromStatusItem:
            quitFromStatusItem();
            return;
    }
}

// Does nothing when the item exists already or no tray is available, so it can be called
// repeatedly. The flag has to be set before the menu is rebuilt, because buildMainMenu reads it to
// decide whether hiding is enabled.
void LumoraApp::installHelperStatusItem() {
    if (hasHelperStatusItem_ || !services_.host.isStatusItemAvailable()) {
        return;
    }
    services_.host.installStatusItem(buildHelperStatusMenu());
    hasHelperStatusItem_ = true;
    // "Hide Lumora" can now be shown again from the tray.
    buildMainMenu();
}

void LumoraApp::showBannerFromStatusItem() {
    presentBannerWindows(true);
    if (dockWindowController_) {
        if (auto* window = dockWindowController_->window()) {
            window->makeKeyAndOrderFront();
        }
    }
    services_.host.activateApplication();
}

void LumoraApp::hideBannerFromStatusItem() {
    hideBannerWindows();
}

void LumoraApp::quitFromStatusItem() {
    // Set first, because requestTermination copies it into the context it decides on. A quit
    // declined at the confirmation finds it cleared again.
    explicitlyQuittingHelper_ = true;
    requestTermination(QuitReason::userRequest);
}

// With no front window the command still applies to the strip; only a different front window is
// left to the host.
void LumoraApp::closeFrontWindow() {
    switch (services_.host.frontWindow()) {
        case FrontWindow::none:
        case FrontWindow::strip:
            closeBannerWindows();
            return;
        case FrontWindow::other:
            services_.host.closeFrontWindow();
            return;
    }
}

}  // namespace lumora
