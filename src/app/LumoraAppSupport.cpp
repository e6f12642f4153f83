/*
 * Opens the preferences window for the strip in use and handles the two support commands. A bug
 * report is first written to disk and then offered as an email with the file attached; if that
 * can't be done, a prepared mail link and the file manager let the user attach it by hand.
 * Contacting support needs only the mail link. Both take their address from supportAddress and
 * their version details from bundleFacts.
 */
#include "app/LumoraApp.h"
#include "loginitem/LoginItemManager.h"
#include "platform/Defaults.h"
#include "platform/Prompter.h"
#include "platform/SharingService.h"
#include "platform/Workspace.h"
#include "window/DockWindowController.h"
#include "workspace/DockViewModel.h"

namespace lumora {

void LumoraApp::showPreferencesWindow() {
    // The preferences window works on a strip's view model, so without a strip the banner windows
    // are presented first. If there is still none, nothing opens.
    if (!dockWindowController_) {
        presentBannerWindows(false);
    }
    DockWindowController* chosen = dockWindowController_.get();
    // The second strip is chosen only while its window has the keyboard; in all other cases the
    // primary one is.
    if (secondaryDockWindowController_ && secondaryDockWindowController_->window() &&
        secondaryDockWindowController_->window()->isKeyWindow()) {
        chosen = secondaryDockWindowController_.get();
    }
    if (!chosen) {
        return;
    }
    if (preferencesWindowController_) {
        auto& preferences = *preferencesWindowController_;
        // Already in front: its content is left as it is.
        const bool leftAsItIs =
            preferences.isKeyWindow() ||
            (services_.host.frontWindow() == FrontWindow::none && !preferences.hasWindow());
        // View models are compared by address, so a window already showing the chosen strip isn't
        // switched needlessly.
        if (!leftAsItIs && &preferences.viewModel() != &chosen->viewModel()) {
            preferences.switchViewModel(chosen->viewModel());
        }
    } else {
        if (!services_.makePreferencesWindow) {
            return;
        }
        preferencesWindowController_ = services_.makePreferencesWindow(
            chosen->viewModel(), PreferencesWindowController::frameAutosaveName);
        if (!preferencesWindowController_) {
            return;
        }
    }
    preferencesWindowController_->showWindow();
    services_.host.activateApplication();
}

supportmail::BundleFacts LumoraApp::bundleFacts() const {
    // With no system source set, the mail carries the default values of SystemFacts.
    const auto system =
        services_.bugReportSources.system ? services_.bugReportSources.system() : SystemFacts{};
    return {.version = system.version,
            .build = system.build,
            .operatingSystemVersion = system.operatingSystemVersion};
}

std::string LumoraApp::supportMailFooter() const {
    return supportmail::footer(bundleFacts());
}

// An address stored in the defaults takes precedence over the built-in one. It is returned
// unchecked, so callers have to cope with an unusable one.
std::string LumoraApp::supportAddress() const {
    return services_.defaults.textValue(supportmail::supportAddressKey)
        .value_or(supportmail::defaultSupportAddress);
}

void LumoraApp::reportBug() {
    const auto appState = supportmail::appState(currentSettings());
    BugReport report(services_.bugReportSources);
    const auto written = report.writeBugReport(appState);
    // On failure the result holds the reason as text, which is shown to the user, and no mail is
    // started.
    if (!written) {
        services_.prompter.runModal(platform::Alert{
            .style = platform::Alert::Style::warning,
            .message = "Couldn\u2019t Create Bug Report",
            .informativeText =
                "Lumora couldn\u2019t prepare the diagnostic attachment.\n\n" + written.error(),
            .buttons = {"OK"},
        });
        return;
    }
    const auto address = supportAddress();
    // The order matters: composing is tried only with a usable address. A bad address and a
    // composer that reports failure both lead to the manual way.
    if (supportmail::isUsableAddress(address) &&
        services_.sharing.composeEmail(platform::EmailDraft{
            .recipients = {address},
            .subject = supportmail::bugMailSubject,
            .body = supportmail::bugMailBody(bundleFacts()),
            .attachments = {*written},
        })) {
        services_.host.activateApplication();
        return;
    }
    presentManualAttachmentFallback(*written);
}

void LumoraApp::presentManualAttachmentFallback(const std::filesystem::path& reportURL) {
    // The link attaches nothing, so the body is built with the report's path. If no link can be
    // made, the file is still revealed below.
    if (const auto url =
            supportmail::mailtoURL(supportAddress(), supportmail::bugMailSubject,
                                   supportmail::manualAttachmentBody(bundleFacts(), reportURL))) {
        services_.workspace.openURL(*url);
    }
    services_.workspace.revealInFileManager({reportURL});
    // Comes last because its text says that the report has already been shown.
    services_.prompter.runModal(platform::Alert{
        .message = "Diagnostic Report Ready",
        .informativeText = "Your email app doesn\u2019t support automatic attachments here. "
                           "Lumora showed the report in the file manager so you can attach it "
                           "manually.",
        .buttons = {"OK"},
    });
}

void LumoraApp::contactSupport() {
    const auto url = supportmail::mailtoURL(supportAddress(), supportmail::supportMailSubject,
                                            supportMailFooter());
    if (!url) {
        services_.host.beep();
        return;
    }
    services_.workspace.openURL(*url);
}

}  // namespace lumora
