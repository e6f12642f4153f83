/*
 * Walks the dock through its start-up sequence as a chain of short steps: start the helper server,
 * request the first reads, wait for them, then begin polling and clear the establishing flag.
 * Along the way it publishes a message and a rising progress value for the overlay. runLaunchStep
 * calls itself for the next step, directly or through after(), and checks the TaskHandle it was
 * given on entry, so a cancelled handle ends the chain there.
 */
#include <algorithm>

#include "platform/Clock.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

namespace {

// Lets the strip draw its overlay before the first step, and after the last ones.
constexpr double launchStepPause = 0.18;
constexpr double launchReadPollInterval = 0.09;
// Counted from the moment the reads were requested; reads that settle sooner still wait this long.
constexpr double launchMinimumWait = 0.65;
// Once this has passed, the launch goes on even if a read is still running.
constexpr double launchMaximumWait = 5;

// The steps run in this order; done has no case of its own and is handled by the default branch.
enum LaunchStep { connect, waitForReads, finish, ready, done };

}  // namespace

// Runs once per model. The flag is set before anything is posted, so a second call made before the
// first step runs does nothing.
void DockViewModel::startLaunchEstablishment() {
    if (hasStartedLaunchEstablishment_) {
        return;
    }
    hasStartedLaunchEstablishment_ = true;
    TaskHandle task;
    launchEstablishmentTask_ = task;
    post([task](DockViewModel& self) {
        self.after(launchStepPause,
                   [task](DockViewModel& model) { model.runLaunchStep(connect, 0, task); });
    });
}

void DockViewModel::runLaunchStep(int step, double startedAt, TaskHandle task) {
    if (task.isCancelled()) {
        return;
    }
    auto show = [this](std::string message, double progress) {
        publish(&DockViewModelState::launchEstablishmentMessage, std::move(message));
        publish(&DockViewModelState::launchEstablishmentProgress, progress);
    };
    // Uptime, not wall time: a clock set back while the overlay shows must not hold it up.
    auto elapsedSince = [this](double start) { return clock_.uptime() - start; };
    switch (step) {
        case connect: {
            show("Starting device services", 0.18);
            if (role_ == DockViewModelRole::primary) {
                startHelperServer();
            }
            show("Connecting to Capture One", 0.34);
            // Without a session nothing is read; the wait below then only gives the overlay its
            // minimum time.
            if (automaticPollInterval()) {
                startOpenSessionRefresh(true);
                refreshLiveSettings();
                refreshSessionFolders(true);
            }
            // This start time is passed on through each repeat of the wait, so elapsed covers the
            // whole wait and not one poll.
            runLaunchStep(waitForReads, clock_.uptime(), task);
            return;
        }
        case waitForReads: {
            const double elapsed = elapsedSince(startedAt);
            // Reads that were not started leave both flags false and count as settled. The
            // open-session refresh is not waited for.
            const bool settled =
                !state_.isRefreshingLiveSettings && !state_.isRefreshingSessionFolders;
            if ((settled && elapsed >= launchMinimumWait) || elapsed >= launchMaximumWait) {
                runLaunchStep(finish, startedAt, task);
                return;
            }
            // The bar follows time, not finished work: after 2.5 of 5 seconds it shows 0.46 + 0.22
            // = 0.68. The cap at 0.9 keeps it below the 0.94 of the next step.
            show(state_.isRefreshingLiveSettings ? "Reading camera settings"
                                                 : "Reading session folders",
                 std::min(0.46 + 0.44 * elapsed / launchMaximumWait, 0.9));
            after(launchReadPollInterval, [startedAt, task](DockViewModel& self) {
                self.runLaunchStep(waitForReads, startedAt, task);
            });
            return;
        }
        case finish:
            show("Finishing setup", 0.94);
            recordWiredLinkSample();
            if (role_ == DockViewModelRole::primary && automaticPollInterval()) {
                pollPlateProtocol();
            }
            startPolling();
            after(launchStepPause,
                  [task](DockViewModel& self) { self.runLaunchStep(ready, 0, task); });
            return;
        case ready:
            show("Ready", 1.0);
            // Replaces only the start-up text; a status that something else published meanwhile
            // stays.
            if (state_.statusMessage == "Starting Lumora...") {
                publish(&DockViewModelState::statusMessage, std::string("Ready"));
            }
            after(launchStepPause,
                  [task](DockViewModel& self) { self.runLaunchStep(done, 0, task); });
            return;
        default:
            publish(&DockViewModelState::isEstablishingAfterLaunch, false);
            launchEstablishmentTask_.reset();
            return;
    }
}

// Without a factory, or when the factory returns nothing, helperServer_ stays as it was and the
// launch carries on.
void DockViewModel::startHelperServer() {
    if (!services_.makeHelperService) {
        return;
    }
    auto server = services_.makeHelperService(helperCredentialMap());
    if (!server) {
        return;
    }
    // The mobile helper's command handling is installed by the mobile feature.
    helperServer_ = std::move(server);
    helperServer_->start();
}

}  // namespace lumora
