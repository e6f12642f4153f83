/*
 * Carries out a request to quit, which may end in hiding the windows, in a refusal by the user, or
 * in teardown and exit. requestTermination gathers the state into a context, lets
 * decideTermination choose, and calls applicationWillTerminate before telling the host to stop.
 * hasTerminated_ makes the teardown run once.
 */
#include "app/LumoraApp.h"
#include "platform/Log.h"
#include "window/DockWindowController.h"

namespace lumora {

// Returns true once the application is quitting or has already been torn down, and false if it was
// only hidden or the user declined.
bool LumoraApp::requestTermination(QuitReason reason) {
    if (hasTerminated_) {
        return true;
    }
    const TerminationContext context{
        .reason = reason,
        .helperPresent = hasHelperStatusItem_,
        .explicitlyQuittingHelper = explicitlyQuittingHelper_,
        .restartingForUpdate = restartingForUpdate_,
        .hasPrimaryStrip = dockWindowController_ != nullptr,
        .hasWelcomeWindow = welcomeWindowController_ != nullptr,
        .welcomeFinished = welcomeWindowController_ && welcomeWindowController_->hasFinished(),
    };
    const auto decision = decideTermination(context);
    if (decision == TerminationDecision::hide) {
        hideBannerWindows();
        if (welcomeWindowController_) {
            welcomeWindowController_->orderOut();
        }
        if (aboutPanel_) {
            aboutPanel_->orderOut();
        }
        services_.panels.orderOutPanels();
        return false;
    }
    // Cleared before the confirmation, so that a declined quit doesn't make the next request count
    // as quitting the helper.
    explicitlyQuittingHelper_ = false;
    // Every way out tears the strip down in applicationWillTerminate.
    switch (decision) {
        case TerminationDecision::closeWelcomeAndTerminate:
            welcomeWindowController_->closeUnfinished();
            break;
        case TerminationDecision::confirmQuit:
            if (!dockWindowController_->confirmQuit()) {
                return false;
            }
            break;
        case TerminationDecision::tearDownAndTerminate:
        case TerminationDecision::terminate:
        case TerminationDecision::hide:
            break;
    }
    log::line("Lumora quitting (" + std::string(describe(reason)) + ")");
    applicationWillTerminate();
    services_.host.terminate();
    return true;
}

void LumoraApp::applicationWillTerminate() {
    if (hasTerminated_) {
        return;
    }
    // Set before anything closes, so a call that comes back here during the teardown returns at
    // once.
    hasTerminated_ = true;
    if (initialAutomationTask_) {
        *initialAutomationTask_ = false;
        initialAutomationTask_.reset();
    }
    // The observers go before the windows, so they are no longer registered when those close.
    closeMainWindowObserver_.reset();
    windowBehaviorObserver_.reset();
    if (welcomeWindowController_) {
        welcomeWindowController_->closeUnfinished();
    }
    if (aboutPanel_) {
        aboutPanel_->close();
    }
    services_.panels.closePanels();
    if (hasHelperStatusItem_) {
        services_.host.removeStatusItem();
        hasHelperStatusItem_ = false;
    }
    if (dockWindowController_) {
        dockWindowController_->tearDown();
    }
}

}  // namespace lumora
